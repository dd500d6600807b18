/*
 * Parses and checks what a CDDB server sends: the response code from the first three characters,
 * text decoded as UTF-8 or Latin-1, lines stripped of CR, and lists ended by a line holding only
 * ".". The Is... checks guard values taken from answers before they are reused in a URL, a command
 * or a cache key. ReadCddbEntryAnswer validates a whole read answer and passes the lines up to the
 * terminator to TCDDBEntry::Parse. Parse then collects the key=value lines into the entry's
 * fields.
 */
#include "disc/CDDBEntry.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include "disc/CDInfo.h"
#include "platform/Errors.h"

namespace {

bool IsAsciiLower(QChar c) { return c >= u'a' && c <= u'z'; }
bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
// Upper-case ASCII letters pass because they are lowered first.
bool IsAsciiAlnum(QChar c) { return IsAsciiLower(c.toLower()) || IsAsciiDigit(c); }

// The first two words and the rest of a line.
QStringList SplitWords(const QString& line, int words)
{
    // Collects up to the given number of space-separated words, then adds the rest of the line
    // after its leading spaces as one more element, possibly empty. For example, ("rock 1a2b3c4d A
    // / B", 2) gives ["rock", "1a2b3c4d", "A / B"]. If the line runs out of words early, only the
    // words found are returned, with no rest element.
    QStringList result;
    int pos = 0;
    const int n = int(line.size());
    while (int(result.size()) < words) {
        while (pos < n && line[pos] == u' ')
            ++pos;
        const int start = pos;
        while (pos < n && line[pos] != u' ')
            ++pos;
        if (start == pos)
            return result;
        result << line.mid(start, pos - start);
    }
    while (pos < n && line[pos] == u' ')
        ++pos;
    result << line.mid(pos);
    return result;
}

int TerminatorIndex(const QStringList& lines)
{
    // Starts at 1 so the status line is never taken as the terminator; the result is therefore
    // either -1 or positive.
    for (int i = 1; i < lines.size(); ++i)
        if (lines[i] == u".")
            return i;
    return -1;
}

} // namespace

int CddbResponseCode(const QString& text)
{
    // "211 Found inexact" gives 211; "21" or "2x0" gives 0.
    if (text.size() < 3 || !IsAsciiDigit(text[0]) || !IsAsciiDigit(text[1]) || !IsAsciiDigit(text[2]))
        return 0;
    return text.left(3).toInt();
}

QString DecodeCddbText(const QByteArray& bytes)
{
    // Any invalid UTF-8 sequence makes the whole answer fall back to Latin-1, which maps every
    // byte to a character and cannot fail.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

QStringList SplitCddbLines(const QString& text)
{
    // "a\r\nb\r\n" splits into "a\r", "b\r" and "", and ends as "a", "b"; an empty text yields an
    // empty list.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

QString UnescapeCddbValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        // A backslash at the very end, or before any other character, is copied unchanged.
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar c = value[i + 1];
            if (c == u'n') { out += u'\n'; ++i; continue; }
            if (c == u't') { out += u'\t'; ++i; continue; }
            if (c == u'\\') { out += u'\\'; ++i; continue; }
        }
        out += value[i];
    }
    return out;
}

bool IsCddbCategory(const QString& s)
{
    if (s.isEmpty() || s.size() > 64)
        return false;
    for (QChar c : s)
        if (!IsAsciiLower(c))
            return false;
    return true;
}

bool IsCddbDiscId(const QString& s)
{
    if (s.size() != 8)
        return false;
    for (QChar c : s)
        if (!IsAsciiDigit(c) && !(c.toLower() >= u'a' && c.toLower() <= u'f'))
            return false;
    return true;
}

bool IsPlainHostName(const QString& s)
{
    // 253 and 63 are the DNS limits for a name and for a label. Splitting on '.' gives empty
    // labels for "a..b" or a trailing dot, and those fail.
    if (s.isEmpty() || s.size() > 253)
        return false;
    const QStringList labels = s.split(QLatin1Char('.'));
    for (const QString& label : labels) {
        if (label.isEmpty() || label.size() > 63 || label.startsWith(u'-') || label.endsWith(u'-'))
            return false;
        for (QChar c : label)
            if (!IsAsciiAlnum(c) && c != u'-')
                return false;
    }
    return true;
}

bool IsAbsoluteCgiPath(const QString& s)
{
    // A leading "//" would make the path read as a host in the URL built from it.
    if (!s.startsWith(u'/') || s.startsWith(QLatin1String("//")) || s.size() > 1024)
        return false;
    for (QChar c : s)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F || c == u'?' || c == u'#' || c == u'\\')
            return false;
    for (const QString& part : s.split(u'/'))
        if (part == QLatin1String(".."))
            return false;
    return true;
}

bool ParseCddbMatch(const QString& line, TCDDBMatch& match)
{
    // A third element always exists when two words were found, so Title is the rest, possibly
    // empty.
    const QStringList words = SplitWords(line, 2);
    if (words.size() < 2 || !IsCddbCategory(words[0]) || !IsCddbDiscId(words[1]))
        return false;
    match.Category = words[0];
    match.DiscId = words[1].toLower();
    match.Title = words.size() > 2 ? words[2] : QString();
    match.Line = line;
    return true;
}

bool HasCddbTerminator(const QStringList& lines)
{
    return TerminatorIndex(lines) > 0;
}

QStringList CddbMatchLines(const QStringList& lines)
{
    const int end = TerminatorIndex(lines);
    if (end < 0)
        return {};
    // Returns the lines strictly between the status line and the terminator.
    return lines.mid(1, end - 1);
}

QStringList ParseCddbSites(const QString& answer)
{
    const QStringList lines = SplitCddbLines(answer);
    if (lines.isEmpty() || CddbResponseCode(lines[0]) != 210)
        return {};
    QStringList result;
    for (const QString& line : CddbMatchLines(lines)) {
        const QStringList f = SplitWords(line, 6);
        // Splitting into six words always yields seven elements when six words are present, so the
        // description may be empty; the kept line is rebuilt with single spaces.
        if (f.size() < 7 || f[1] != QLatin1String("http") || !IsPlainHostName(f[0]) || !IsAbsoluteCgiPath(f[3]))
            continue;
        bool ok = false;
        const int port = f[2].toInt(&ok);
        if (!ok || port < 1 || port > 65535)
            continue;
        result << f.join(QLatin1Char(' '));
    }
    return result;
}

void TCDDBEntry::Clear()
{
    *this = TCDDBEntry();
}

void TCDDBEntry::Parse(const QStringList& lines, const QString& discId)
{
    Clear();
    DiscId = discId;
    int first = 0;
    // A first line that starts with a code is the status line "code category discid"; its second
    // word becomes Category without a check. Lines without a status line are parsed from the first
    // one.
    if (!lines.isEmpty() && CddbResponseCode(lines[0]) != 0) {
        const QStringList words = SplitWords(lines[0], 2);
        if (words.size() > 1)
            Category = words[1];
        first = 1;
    }
    QHash<QString, QString> values;
    for (int i = first; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line == u".")
            break;
        if (line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // Lines without '=', or with nothing before it, are skipped; the key is trimmed but the
        // value is kept as is.
        if (eq <= 0)
            continue;
        // Values of a key repeated on several lines are joined in order before unescaping, so an
        // escape split over two lines is still resolved.
        values[line.left(eq).trimmed()] += line.mid(eq + 1);
    }
    const QString dtitle = UnescapeCddbValue(values.value(QStringLiteral("DTITLE")));
    // "A / B" gives artist "A" and title "B", and "A/B" is split at the bare slash.
    qsizetype slash = dtitle.indexOf(QLatin1String(" / "));
    qsizetype after = slash + 3;
    if (slash < 0) {
        slash = dtitle.indexOf(u'/');
        after = slash + 1;
    }
    if (slash >= 0) {
        Artist = dtitle.left(slash).trimmed();
        Title = dtitle.mid(after).trimmed();
    } else {
        Artist = dtitle;
        Title = dtitle;
    }
    Year = UnescapeCddbValue(values.value(QStringLiteral("DYEAR"))).trimmed();
    Genre = UnescapeCddbValue(values.value(QStringLiteral("DGENRE"))).trimmed();
    for (int t = 0; t < kCDMaxTracks; ++t) {
        const QString value = UnescapeCddbValue(values.value(QStringLiteral("TTITLE%1").arg(t)));
        // Numbering stops at the first empty or missing title, so a gap hides all later tracks.
        if (value.isEmpty())
            break;
        TrackTitles << value;
    }
}

QStringList ReadCddbEntryAnswer(const QByteArray& bytes, TCDDBEntry& entry)
{
    entry.Clear();
    // The cap applies to bytes from any caller, not only to those that came through Command.
    if (bytes.size() > kCddbMaxAnswerBytes)
        throw ELocalizedError(QStringLiteral("IDS_CDDBTOOLARGE"));
    const QString text = DecodeCddbText(bytes);
    QStringList lines = SplitCddbLines(text);
    QString discId;
    // A line with a status code must be 210, carry a valid category and identifier, and have a
    // terminator; otherwise the answer is refused before any field is parsed.
    if (!lines.isEmpty() && CddbResponseCode(lines[0]) != 0) {
        const int code = CddbResponseCode(lines[0]);
        if (code == 202)
            throw ELocalizedError(QStringLiteral("IDS_CDINFO3"));
        if (code != 210)
            throw ELocalizedError(QStringLiteral("IDS_CDINFO4"), {text});
        const QStringList words = SplitWords(lines[0], 3);
        if (words.size() < 3 || !IsCddbCategory(words[1]) || !IsCddbDiscId(words[2]))
            throw ELocalizedError(QStringLiteral("IDS_CDDBBADANSWER"));
        const int end = TerminatorIndex(lines);
        if (end < 0)
            throw ELocalizedError(QStringLiteral("IDS_CDDBTRUNCATED"));
        // Keeps the lines up to and including ".", dropping anything sent after it.
        lines = lines.mid(0, end + 1);
        discId = words[2].toLower();
    } else if (!lines.isEmpty() && CddbResponseCode(lines[0]) == 0 && lines[0].size() >= 3 &&
               !lines[0].startsWith(u'#') && !lines[0].contains(u'=')) {
        // Neither a status line nor an entry line.
        throw ELocalizedError(QStringLiteral("IDS_CDINFO4"), {text});
    }
    // An empty answer, or one without a DTITLE line, fails here.
    bool hasTitle = false;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("DTITLE=")))
            hasTitle = true;
        if (discId.isEmpty() && line.startsWith(QLatin1String("DISCID="))) {
            // Several identifiers may follow, separated by commas; the first names the entry.
            const QString id = line.mid(7).section(u',', 0, 0).trimmed();
            if (IsCddbDiscId(id))
                discId = id.toLower();
        }
    }
    if (!hasTitle)
        throw ELocalizedError(QStringLiteral("IDS_CDDBBADANSWER"));
    // discId may stay empty when neither the status line nor a valid DISCID supplied one.
    entry.Parse(lines, discId);
    return lines;
}
