#include "richtext/RTFParser.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "platform/MemoryStream.h"

namespace {
// Destinations whose whole group is ignored, sorted for the binary search.
constexpr std::array<std::string_view, 32> kSkipList = {
    "author", "bin", "buptim", "comment", "creatim", "doccomm", "footer", "footerf",
    "footerl", "footerr", "footnote", "ftncn", "ftnsep", "ftnspec", "header", "headerf",
    "headerl", "headerr", "info", "keywords", "operator", "pict", "printim", "private1",
    "revtim", "rxe", "stylesheet", "subject", "tc", "title", "txe", "xe"};

// RTF limits names to 32 letters; longer runs are read on but not kept.
constexpr std::size_t kMaxNameLength = 40;

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

TRTFParser::TRTFParser()
{
    static_assert(std::is_sorted(kSkipList.begin(), kSkipList.end()));
}

bool TRTFParser::IsSkippedDestination(std::string_view lowerName)
{
    return std::binary_search(kSkipList.begin(), kSkipList.end(), lowerName);
}

void TRTFParser::SetCodePage(int codePage)
{
    if (codePage == FCodePage)
        return;
    // Bytes read so far belong to the page they were read in.
    DecodePending();
    FCodePage = codePage;
}

void TRTFParser::Parse(TMemoryStream& stream)
{
    const qsizetype start = qsizetype(stream.Position());
    const qsizetype size = qsizetype(stream.Size()) - start;
    stream.SetPosition(stream.Size());
    if (size > 0)
        Parse(stream.Memory() + start, size);
}

void TRTFParser::Parse(const char* data, qsizetype size)
{
    FData = data;
    FSize = size;
    FPos = 0;
    while (FPos < FSize) {
        const char c = FData[FPos++];
        if (FState == psHex) {
            if (c == '\r' || c == '\n')
                continue;
            if (c != '\\' && c != '{' && c != '}') {
                HexDigit(c);
                continue;
            }
            // A backslash or brace ends an unfinished escape, which is dropped.
            FState = psNormal;
        }
        switch (c) {
        case '\r':
        case '\n':
        case '\0': // the terminator some writers leave after the last brace
            break;
        case '\\':
            ReadControl();
            break;
        case '{':
            OpenGroup();
            break;
        case '}':
            CloseGroup();
            break;
        case '\t':
            AppendByte(' ');
            break;
        default:
            AppendByte(c);
            break;
        }
    }
    // An escape cut off by the end of the text is dropped; the text before it stands.
    FState = psNormal;
    Flush();
    FData = nullptr;
    FSize = 0;
}

void TRTFParser::OpenGroup()
{
    Flush();
    FGroupStack.push_back({FState, FSkipping, FUnicodeSkipCount});
    FState = psNormal;
    FUnicodeSkip = 0;
    ++FDepth;
    if (OnGroup)
        OnGroup(*this);
}

void TRTFParser::CloseGroup()
{
    Flush();
    if (FGroupStack.empty())
        throw RTFParseException("StackUnderflow");
    const TGroupNode node = FGroupStack.back();
    FGroupStack.pop_back();
    FState = node.State;
    FSkipping = node.Skipping;
    FUnicodeSkipCount = node.UnicodeSkipCount;
    FUnicodeSkip = 0;
    --FDepth;
    if (OnGroup)
        OnGroup(*this);
}

void TRTFParser::HexDigit(char c)
{
    const int v = HexValue(c);
    if (v < 0)
        FHexBad = true;
    else
        FHexValue = FHexValue * 16 + v;
    if (++FHexCount < 2)
        return;
    FState = psNormal;
    // A malformed escape is dropped; the text around it stands.
    if (FHexBad)
        return;
    AppendByte(char(FHexValue));
}

bool TRTFParser::ConsumeFallback()
{
    if (FUnicodeSkip <= 0)
        return false;
    --FUnicodeSkip;
    return true;
}

void TRTFParser::AppendByte(char c)
{
    if (FSkipping || ConsumeFallback())
        return;
    FPending.append(c);
}

void TRTFParser::AppendChar(char32_t c)
{
    if (FSkipping)
        return;
    DecodePending();
    if (c > 0xFFFF) {
        FText.append(QChar(QChar::highSurrogate(c)));
        FText.append(QChar(QChar::lowSurrogate(c)));
    } else {
        FText.append(QChar(char16_t(c)));
    }
}

void TRTFParser::DecodePending()
{
    if (FPending.isEmpty())
        return;
    FText.append(FDecoder.Decode(FPending, FCodePage));
    FPending.clear();
}

void TRTFParser::Flush()
{
    DecodePending();
    if (FText.isEmpty())
        return;
    const QString text = FText;
    FText.clear();
    if (OnText)
        OnText(*this, text);
}

void TRTFParser::ReadControl()
{
    // A backslash at the end, or one whose only following byte is the last of the text, is
    // dropped.
    if (FPos + 1 >= FSize) {
        FPos = FSize;
        return;
    }
    const char first = FData[FPos++];
    if (!IsLetter(first)) {
        // "\" before a line end is an old spelling of \par.
        if (first == '\r' || first == '\n') {
            HandleControl("par", false, 0);
            return;
        }
        const char symbol = Lower(first);
        HandleControl(std::string_view(&symbol, 1), false, 0);
        return;
    }

    char name[kMaxNameLength];
    std::size_t length = 0;
    name[length++] = Lower(first);
    while (FPos < FSize && IsLetter(FData[FPos])) {
        if (length < kMaxNameLength)
            name[length] = Lower(FData[FPos]);
        ++length;
        ++FPos;
    }
    // A name longer than any control word is kept cut, so that it matches nothing.
    const std::string_view nameView(name, std::min(length, kMaxNameLength));

    bool hasParameter = false;
    bool negative = false;
    if (FPos < FSize && FData[FPos] == '-') {
        ++FPos;
        if (FPos >= FSize)
            return;
        negative = true;
        hasParameter = true;
    }
    // Digits are read to their end; a value beyond 32 bits counts as 0.
    std::int64_t value = 0;
    bool overflow = false;
    while (FPos < FSize && IsDigit(FData[FPos])) {
        hasParameter = true;
        if (!overflow) {
            value = value * 10 + (FData[FPos] - '0');
            if (value > std::int64_t(std::numeric_limits<int>::max()) + 1)
                overflow = true;
        }
        ++FPos;
    }
    if (negative)
        value = -value;
    if (overflow || value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        value = 0;
    if (FPos < FSize && FData[FPos] == ' ')
        ++FPos;
    HandleControl(nameView, hasParameter, int(value));
}

void TRTFParser::HandleControl(std::string_view name, bool hasParameter, int parameter)
{
    if (name == "'") {
        FState = psHex;
        FHexCount = 0;
        FHexValue = 0;
        FHexBad = false;
        return;
    }
    // After \uN the next characters are the fallback for readers without Unicode; a control
    // word or symbol there counts as one of them.
    if (!FSkipping && ConsumeFallback())
        return;

    if (name.size() == 1) {
        switch (name[0]) {
        case '{':
        case '}':
        case '\\':
            AppendByte(name[0]);
            return;
        case '~':
            AppendChar(0x00A0); // non-breaking space
            return;
        case '_':
            AppendChar(0x2011); // non-breaking hyphen
            return;
        default:
            break;
        }
    }
    if (name == "lquote")
        return AppendChar(0x2018);
    if (name == "rquote")
        return AppendChar(0x2019);
    if (name == "ldblquote")
        return AppendChar(0x201C);
    if (name == "rdblquote")
        return AppendChar(0x201D);
    if (name == "bullet")
        return AppendChar(0x2022);
    if (name == "endash")
        return AppendChar(0x2013);
    if (name == "emdash")
        return AppendChar(0x2014);
    if (name == "u" && hasParameter) {
        if (FSkipping)
            return;
        // Values are signed 16-bit; some writers give code points beyond the BMP directly.
        std::int64_t code = parameter;
        if (code < 0)
            code += 0x10000;
        if (code >= 0 && code <= 0x10FFFF)
            AppendChar(char32_t(code));
        FUnicodeSkip = FUnicodeSkipCount;
        return;
    }
    if (name == "uc" && hasParameter) {
        FUnicodeSkipCount = std::max(parameter, 0);
        return;
    }

    Flush();
    if (IsSkippedDestination(name)) {
        FSkipping = true;
        // Binary data follows \binN: N raw bytes, never read as RTF.
        if (name == "bin" && hasParameter && parameter > 0)
            FPos += std::min<qsizetype>(parameter, FSize - FPos);
        return;
    }
    if (!FSkipping && OnControlWord)
        OnControlWord(*this, name, hasParameter, parameter);
}
