/*
 * Converts a label file by loading it and saving it again under the name given after -o, in
 * whatever form the filer writes. The exit status is 2 for wrong arguments and 1 for a failed read
 * or write, with the message on stderr.
 */
#include <cstdio>

#include "cli/Commands.h"
#include "document/Etifiler.h"
#include "document/TLabelDocument.h"
#include "platform/Errors.h"

// Loading converts old files and old figure kinds; saving writes the current form.
int RunConvert(const QStringList& args)
{
    // Only the exact order FILE -o OUT is accepted, and neither file name may begin with a dash.
    if (args.size() != 3 || args[0].startsWith('-') || args[1] != "-o" || args[2].startsWith('-')) {
        std::fputs("usage: vornixlabel-cli convert FILE -o OUT\n", stderr);
        return 2;
    }
    TLabelDocument doc;
    try {
        TEtikettFiler reader(&doc);
        reader.LoadFromFile(args[0]);
    } catch (const ELocalizedError& e) {
        std::fprintf(stderr, "%s\n", e.Message().toUtf8().constData());
        return 1;
    }
    try {
        TEtikettFiler writer(&doc);
        if (!writer.SaveToFile(args[2])) {
            std::fprintf(stderr, "vornixlabel-cli: cannot write %s\n", qPrintable(args[2]));
            return 1;
        }
    } catch (const ELocalizedError& e) {
        std::fprintf(stderr, "%s\n", e.Message().toUtf8().constData());
        return 1;
    }
    return 0;
}
