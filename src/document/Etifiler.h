#pragma once
// The tagged value stream of label files and the figure clipboard: every value is a one-byte
// type tag and a little-endian payload. Reads both generations; writes the current one.
// Reading past the end, or a length that cannot be right, raises EReadError, which the file
// loader turns into its "cannot read" error.

#include <QString>
#include <cstdint>
#include <functional>

#include "platform/MemoryStream.h"

class TEinzelEtikett;
class TLabelDocument;

enum TValueTag : std::uint8_t {
    vtBoolean = 0,
    vtInteger = 2,
    vtLongint = 3,
    vtSingle = 4,
    vtDouble = 5,
    vtString = 6,
    vtStream = 8,
};

class TEtikettFiler {
public:
    explicit TEtikettFiler(TLabelDocument* child = nullptr) : FChild(child) {}

    bool FOldFormat = false;
    bool FAbort = false;
    // Nothing is shown (thumbnails read files nobody opened): wrong tags are only logged,
    // an unknown figure, in a group too, only ends the list.
    bool FQuiet = false;
    TMemoryStream* FStream = nullptr; // not owned
    TLabelDocument* FChild = nullptr;  // not owned
    TEinzelEtikett* FCurrentDesign = nullptr;

    // Whole documents (FChild). Saving builds the file in memory, writes it beside the old
    // one and renames it over the old one only when it is complete and on disk, so a failure
    // or a kill at any point leaves the old file or the new one, never a partial file.
    // Raises IDS_CANNOTSAVEFILE2 for a read-only file and IDS_CANNOTSAVEFILE otherwise.
    bool SaveToFile(const QString& fileName);
    // The document as it would be saved.
    QByteArray DocumentBytes();
    // IDS_INVALIDFILE for a foreign file, IDS_CANNOTREADFILE for a damaged one.
    bool LoadFromFile(const QString& fileName);
    // Database block, sheet and designs from the current position of FStream into FChild;
    // false when the structure is wrong. Damaged records raise EReadError.
    bool ReadDocument();

    // Test seam: called before every write to disk of a save (creating the file, each
    // block, flushing to disk, renaming) with its running number from 1; false makes
    // that write fail.
    std::function<bool(int write)> FWriteHook;

    void WriteBoolean(bool value);
    void WriteInteger(std::int32_t value);
    void WriteLongint(std::int32_t value);
    void WriteSingle(float value);
    void WriteDouble(double value);
    void WriteString(const QString& value);
    // Copies count bytes from the source's position.
    void WriteStream(TMemoryStream& source, std::int64_t count);
    void WriteMarker(std::uint8_t value);

    bool ReadBoolean();
    std::int32_t ReadInteger();
    std::int32_t ReadLongint();
    float ReadSingle();
    double ReadDouble();
    // Leaves value unchanged on a wrong tag.
    void ReadString(QString& value);
    QString ReadString();
    // Fills dest with count bytes; dest's position is left at its end.
    void ReadStream(TMemoryStream& dest, std::int64_t count);
    std::uint8_t ReadMarker();

    void WriteHeader();
    // Checks the magic and sets FOldFormat; raises IDS_INVALIDFILE when it is not a label file.
    bool ReadHeader();

    // Wrong tags met so far; the first one of a filer's life is shown, the rest only logged.
    int WrongTagCount() const { return FWrongTags; }

    // A figure's reader met a damaged number (not finite, or beyond any label) and used the
    // default in its place; the figure and the rest of the file are kept.
    void NoteDamagedValue() { ++FDamagedValues; }
    int DamagedValueCount() const { return FDamagedValues; }
    // Tells the user once, after reading, that values were replaced (not when quiet).
    void ReportDamagedValues();

private:
    // Consumes the tag; false (after reporting) when it is not the expected one.
    bool CheckTag(TValueTag expected, const char* message);
    int FWrongTags = 0;
    int FDamagedValues = 0;
};

// The magic of current and old label files.
inline constexpr char kMagicCurrent[] = "KELM_0101";
inline constexpr char kMagicOld[] = "KELM_0196";
