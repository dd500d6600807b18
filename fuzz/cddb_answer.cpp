// The CD database answer readers on arbitrary bytes: an accepted entry has at most 99 track
// titles, none empty; match lines and server lines that pass only carry checked values.

#include <cstddef>
#include <cstdint>

#include "disc/CDDBEntry.h"
#include "platform/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TCDDBEntry entry;
    try {
        ReadCddbEntryAnswer(bytes, entry);
        if (entry.TrackCount() > 99)
            __builtin_trap();
        for (const QString& t : entry.TrackTitles)
            if (t.isEmpty())
                __builtin_trap();
        if (!entry.DiscId.isEmpty() && !IsCddbDiscId(entry.DiscId))
            __builtin_trap();
    } catch (const ELocalizedError&) {
    }
    const QString text = DecodeCddbText(bytes);
    const QStringList lines = SplitCddbLines(text);
    for (const QString& line : CddbMatchLines(lines)) {
        TCDDBMatch match;
        if (ParseCddbMatch(line, match) && (!IsCddbCategory(match.Category) || !IsCddbDiscId(match.DiscId)))
            __builtin_trap();
    }
    for (const QString& site : ParseCddbSites(text)) {
        const QStringList f = site.split(QLatin1Char(' '));
        if (f.size() < 7 || !IsPlainHostName(f[0]) || !IsAbsoluteCgiPath(f[3]))
            __builtin_trap();
    }
    return 0;
}
