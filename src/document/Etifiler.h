#pragma once
// The tagged value stream of label files and the figure clipboard: every value is a one-byte
// type tag and a little-endian payload. Reads both generations; writes the current one.
// Reading past the end, or a length that cannot be right, raises EReadError, which the file
// loader turns into its "cannot read" error.

#include <QString>
#include <cstdint>

#include "platform/MemoryStream.h"

class TChild;
class TEinzelEtikett;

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
    explicit TEtikettFiler(TChild* child = nullptr) : FChild(child) {}

    bool FOldFormat = false;
    bool FAbort = false;
    TMemoryStream* FStream = nullptr; // not owned
    TChild* FChild = nullptr;
    TEinzelEtikett* FCurrentDesign = nullptr;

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

private:
    // Consumes the tag; false (after reporting) when it is not the expected one.
    bool CheckTag(TValueTag expected, const char* message);
    int FWrongTags = 0;
};

// The magic of current and old label files.
inline constexpr char kMagicCurrent[] = "KELM_0101";
inline constexpr char kMagicOld[] = "KELM_0196";
