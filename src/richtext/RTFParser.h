#pragma once
// The RTF tokenizer: knows RTF syntax only (groups, control words and symbols, hexadecimal
// and Unicode escapes, ignored destinations) and reports what it reads through three
// callbacks. Meaning (fonts, colours, formatting) is the business of the caller.

#include <QByteArray>
#include <QString>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "richtext/RTFCodePages.h"

class TMemoryStream;

class RTFParseException : public std::runtime_error {
public:
    explicit RTFParseException(const char* message) : std::runtime_error(message) {}
};

class TRTFParser {
public:
    // Plain text read since the last callback, decoded from the current code page.
    using TTextEvent = std::function<void(TRTFParser& parser, const QString& text)>;
    // A control word not handled inside the parser: name in lower case, parameter as read
    // (0 when it could not be converted).
    using TControlWordEvent =
        std::function<void(TRTFParser& parser, std::string_view name, bool hasParameter, int parameter)>;
    // Called after every change of the group depth.
    using TGroupEvent = std::function<void(TRTFParser& parser)>;

    TRTFParser();

    // Reads the bytes to their end and drives the callbacks. A closing brace without an open
    // group raises RTFParseException("StackUnderflow"); groups left open at the end are
    // accepted.
    void Parse(const char* data, qsizetype size);
    void Parse(const QByteArray& data) { Parse(data.constData(), data.size()); }
    // Reads from the stream's position to its end.
    void Parse(TMemoryStream& stream);

    int Depth() const { return FDepth; }
    // The code page the bytes of the following text are decoded from (the caller follows the
    // current font's character set with it). Text already read keeps the page it was read in.
    void SetCodePage(int codePage);
    int CodePage() const { return FCodePage; }

    static bool IsSkippedDestination(std::string_view lowerName);

    TTextEvent OnText;
    TControlWordEvent OnControlWord;
    TGroupEvent OnGroup;

private:
    enum TState : unsigned char { psNormal = 0, psHex = 2 };
    struct TGroupNode {
        TState State;
        bool Skipping;
        int UnicodeSkipCount;
    };

    void ReadControl();
    void HandleControl(std::string_view name, bool hasParameter, int parameter);
    void AppendByte(char c);
    void AppendChar(char32_t c);
    void HexDigit(char c);
    void DecodePending();
    void Flush();
    void OpenGroup();
    void CloseGroup();
    bool ConsumeFallback();

    const char* FData = nullptr;
    qsizetype FSize = 0;
    qsizetype FPos = 0;

    int FDepth = 0;
    TState FState = psNormal;
    bool FSkipping = false;
    int FHexCount = 0;   // hex digits of the escape read so far
    int FHexValue = 0;
    bool FHexBad = false;
    int FUnicodeSkipCount = 1; // \uc: fallback characters after each \u
    int FUnicodeSkip = 0;      // fallback characters still to drop
    int FCodePage = 1252;
    QByteArray FPending; // bytes not yet decoded
    QString FText;
    std::vector<TGroupNode> FGroupStack;
    TRTFDecoder FDecoder;
};
