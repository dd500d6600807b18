// The text module reader on arbitrary bytes: every group's parent comes before it, so the
// tree the dialog builds from it is finite, and a failed read says why.

#include <cstddef>
#include <cstdint>

#include "richtext/TextModules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TTextModules modules;
    const bool ok = modules.Read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!ok && modules.ErrorText().isEmpty())
        __builtin_trap();
    const auto& groups = modules.Groups();
    if (groups.empty() || groups[0].Parent != -1)
        __builtin_trap();
    for (std::size_t i = 1; i < groups.size(); ++i)
        if (groups[i].Parent < 0 || std::size_t(groups[i].Parent) >= i)
            __builtin_trap();
    for (const auto& group : groups)
        for (const QString& text : group.Modules)
            if (text.startsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\n')) ||
                text.startsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\r')))
                __builtin_trap();
    return 0;
}
