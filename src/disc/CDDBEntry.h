#pragma once
// Answers of a CD database server and the entries it sends: the response code, the text's
// character set, the lines, the checks on anything that steers the next request, and the
// entry itself (disc title, artist, year, genre, track titles).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// No answer is read beyond this; a real entry is a few kilobytes.
constexpr qsizetype kCddbMaxAnswerBytes = 1 << 20;

// The number formed by the first three characters; 0 when they are not digits.
int CddbResponseCode(const QString& text);
// Entries come in ISO-8859-1 or UTF-8 (the format allows both): UTF-8 when the bytes are
// valid UTF-8, else ISO-8859-1.
QString DecodeCddbText(const QByteArray& bytes);
// Lines without their CR LF or LF; a last empty line (after the final line end) is dropped.
QStringList SplitCddbLines(const QString& text);
// "\n", "\t" and "\\" as the characters they stand for; any other backslash stays.
QString UnescapeCddbValue(const QString& value);

// Checks on values taken from answers before they go into a request or a file name.
bool IsCddbCategory(const QString& s);      // [a-z]+, at most 64 characters
bool IsCddbDiscId(const QString& s);        // exactly 8 hexadecimal digits
bool IsPlainHostName(const QString& s);     // letters, digits, "-" and "." labels; no port, user or path
bool IsAbsoluteCgiPath(const QString& s);   // "/" then printable characters without "?", "#", "\" or ".."

// One line of a list of matches: "category discid title".
struct TCDDBMatch {
    QString Category;
    QString DiscId;
    QString Title;
    QString Line;
};
// The match named by a line of a 200 answer (after the code) or of a 210/211 list; false when
// its category or identifier fails the checks above.
bool ParseCddbMatch(const QString& line, TCDDBMatch& match);
// The lines of a 210 or 211 answer between the status line and the terminating ".";
// empty when there is no terminator (a cut-off answer).
QStringList CddbMatchLines(const QStringList& lines);
bool HasCddbTerminator(const QStringList& lines);

// The server lines of a "sites" answer ("host protocol port path latitude longitude
// description") that the client can use: protocol "http", a plain host, a port in range, an
// absolute path. Empty for an answer that is not a 210 list or has no terminator.
QStringList ParseCddbSites(const QString& answer);

class TCDDBEntry {
public:
    QString Title;
    QString Artist;
    QString Category;
    QString DiscId;
    QString Year;
    QString Genre;
    QStringList TrackTitles;

    void Clear();
    int TrackCount() const { return int(TrackTitles.size()); }
    QString TrackTitle(int i) const { return i >= 0 && i < TrackTitles.size() ? TrackTitles[i] : QString(); }

    // Fills the entry from the lines of a read answer (status line first) or of a stored
    // entry. A key given on several lines is the lines' values joined; escapes are resolved
    // after joining. The artist and title are split at the first " / ", else at the first
    // "/"; without one both are the whole value. Track titles run from TTITLE0 up to the
    // first missing or empty one, at most 99.
    void Parse(const QStringList& lines, const QString& discId);
};

// Reads a whole read answer (or a stored entry without status line) as the client accepts
// it. Raises ELocalizedError: IDS_CDDBTOOLARGE past the size cap, IDS_CDINFO3 for "no match",
// IDS_CDINFO4 with the answer for any other code than 210, IDS_CDDBBADANSWER for a status line
// whose category or identifier fails the checks or an entry without "DTITLE", IDS_CDDBTRUNCATED
// when a 210 answer has no terminating ".". The entry's identifier is the status line's, else
// the value of "DISCID" when it is a valid one.
QStringList ReadCddbEntryAnswer(const QByteArray& bytes, TCDDBEntry& entry);
