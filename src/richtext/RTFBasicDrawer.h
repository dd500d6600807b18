#pragma once
// The token builder under the rich text drawers: turns RTF into a flat list of tokens (words,
// spaces, paragraph ends, alignment changes, data-field placeholders), each with its complete
// character format and its size in millimetres measured at a fixed resolution, so that line
// breaks do not depend on the zoom or the device.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Types.h"

class TRTFParser;

enum TRTFTokenKind : std::uint8_t {
    rtkWord = 0,
    rtkSpace = 1,
    rtkParagraph = 2,
    rtkAlign = 4,
    rtkField = 5,
};

struct TRTFToken {
    float Width = 0;  // mm; 0 for paragraph and alignment tokens
    float Height = 0; // mm; font height plus external leading
    float Ascent = 0; // mm
    int PixelHeight = 0; // filled at draw time
    int PixelAscent = 0;
    std::uint8_t Kind = rtkWord;
    QString Text;
    QString FieldName;
    QString FontName;
    int FontSize = 0; // points
    unsigned FontStyle = 0; // TFontStyle bits
    TColor FontColor = clBlack;
    std::uint8_t Charset = 1;
    std::uint8_t Align = 0; // 0 left, 1 centre, 2 right, 3 justify
    std::vector<float> CharRight; // mm from the token's start to each character's right edge
};

// A character format: what a token carries and what a group saves.
struct TRTFFormat {
    QString Name;
    int Size = 10;
    unsigned Style = 0;
    TColor Color = clBlack;
    int Charset = 1;
};

// Sizes beyond what a font can be drawn at are held to this range (points).
constexpr int kRTFMinFontSize = 1;
constexpr int kRTFMaxFontSize = 1638;
int ClampRTFFontSize(int points);

// Copies the token's face, size, style, colour and character set into the font, changing
// nothing when all five already match. A token face "Default" becomes "Arial" first.
void ApplyTokenFont(TRTFToken& token, TFont& font);

class TRTFBasicDrawer {
public:
    TRTFBasicDrawer();
    virtual ~TRTFBasicDrawer();
    TRTFBasicDrawer(const TRTFBasicDrawer&) = delete;
    TRTFBasicDrawer& operator=(const TRTFBasicDrawer&) = delete;

    // Parses the RTF into tokens and measures them at 720 dots per inch. A parse error
    // (RTFParseException) passes to the caller; the tokens read until then stay, unmeasured.
    virtual void SetRTF(const QByteArray& rtf);
    // Empties the tokens and the font and colour tables; the current format is kept.
    virtual void Clear();
    // Measures every token at the resolution; needs a GUI application for the fonts and leaves
    // the sizes at 0 without one (command-line use).
    virtual void Measure(int dotsPerInch);

    const QByteArray& RTF() const { return FRTF; }
    int Count() const { return int(FTokens.size()); }
    TRTFToken& Tokens(int i) { return FTokens[std::size_t(i)]; }
    const TRTFToken& Tokens(int i) const { return FTokens[std::size_t(i)]; }
    const std::vector<TRTFToken>& TokenList() const { return FTokens; }
    // Replaces the tokens (placeholder values that bring their own line breaks); measure and
    // lay out again afterwards.
    void SetTokenList(std::vector<TRTFToken> tokens) { FTokens = std::move(tokens); }

    // The format used before the first formatting control word.
    const TRTFFormat& CurrentFormat() const { return FFont; }
    void SetCurrentFormat(const TRTFFormat& format) { FFont = format; }

    struct TFontEntry {
        int Number;
        QString Name;
        int Charset;
    };
    const std::vector<TFontEntry>& FontTable() const { return FFontNames; }
    const std::vector<TColor>& ColorTable() const { return FColors; }

protected:
    enum TDestination : std::uint8_t { rdBody = 0, rdFontTable = 1, rdColorTable = 2, rdField = 3 };

    void HandleText(TRTFParser& parser, const QString& text);
    void HandleControlWord(TRTFParser& parser, std::string_view name, bool hasParameter, int p);
    void HandleGroup(TRTFParser& parser);

    void BodyControlWord(std::string_view name, bool hasParameter, int p);
    void FontTableText(const QString& text);
    void ColorTableText(const QString& text);
    void AddFontEntry();
    void SplitText(const QString& text);
    void SplitWord(QStringView piece);
    void AddToken(std::uint8_t kind, QString text);
    void AddAlign(std::uint8_t align);
    void ApplyFontNumber(int number);
    void Plain();
    TColor ColorEntry(int index) const;
    void StartStarSkipping();
    void UpdateCodePage();
    void ResetParseState();

    QByteArray FRTF;
    std::vector<TRTFToken> FTokens;
    std::vector<TFontEntry> FFontNames; // face names and character sets by font number
    std::vector<TColor> FColors;
    TRTFFormat FFont;
    int FLastDepth = 0;
    int FRed = 0, FGreen = 0, FBlue = 0;
    int FFontNumber = 0;
    int FFontCharset = 1;
    int FDefaultFont = 0;
    TDestination FDestination = rdBody;
    int FStarDepth = 0;
    bool FStarSkipping = false;
    bool FStarPending = false; // "\*" in a field: skipped unless a field instruction follows
    int FStarPendingDepth = 0;
    bool FFieldInstPending = false;
    int FDestDepth = 0;
    std::vector<TRTFFormat> FSaveStack;
    TRTFParser* FParser = nullptr;
    bool FPerCharacter = false;
    int FDocumentCodePage = 1252;
    // The font table entry being read: its name is collected up to the ";".
    QString FFontName;
    bool FFontEntryOpen = false;
    int FFontEntryDepth = 0;
    int FFontLookupBudget = 0; // twin look-ups left for this text's font table
};
