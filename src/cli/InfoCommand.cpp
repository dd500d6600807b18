#include <cstdio>

#include "cli/Commands.h"

int RunInfo(const QStringList& args)
{
    if (args.size() != 1) {
        std::fputs("usage: vornixlabel-cli info FILE\n", stderr);
        return 2;
    }
    return 1;
}
