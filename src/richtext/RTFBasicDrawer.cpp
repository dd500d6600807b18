#include "richtext/RTFBasicDrawer.h"

#include <algorithm>

#include "richtext/InstalledFonts.h"
#include "richtext/RTFCodePages.h"
#include "richtext/RTFMeasurer.h"
#include "richtext/RTFParser.h"

namespace {
const QString& SpaceText()
{
    static const QString space = QStringLiteral(" ");
    return space;
}

std::uint8_t CharsetByte(int charset)
{
    return std::uint8_t(charset >= 0 && charset <= 255 ? charset : DEFAULT_CHARSET);
}
// Tokens start at spaces, hyphens (a word piece and an empty space), control words and groups,
// so their count bounds the token list. Reserving it keeps long texts from moving their tokens
// again and again while the list grows; an estimate too low only costs that moving.
std::size_t TokenCountBound(const QByteArray& rtf)
{
    std::size_t n = 1;
    for (const char c : rtf)
        n += c == ' ' || c == '\\' || c == '{' || c == '}' ? 1 : c == '-' ? 2 : 0;
    return n;
}
} // namespace

int ClampRTFFontSize(int points)
{
    return std::clamp(points, kRTFMinFontSize, kRTFMaxFontSize);
}

void ApplyTokenFont(TRTFToken& token, TFont& font)
{
    if (token.FontName == QLatin1String("Default"))
        token.FontName = QStringLiteral("Arial");
    const int size = ClampRTFFontSize(token.FontSize);
    if (font.Name == token.FontName && font.Size() == size && font.Style == token.FontStyle
        && font.Color == token.FontColor && font.Charset == token.Charset)
        return;
    font.Name = token.FontName;
    font.SetSize(size);
    font.Style = token.FontStyle;
    font.Color = token.FontColor;
    font.Charset = token.Charset;
}

TRTFBasicDrawer::TRTFBasicDrawer()
{
    // The platform's default font until the text sets its own.
    const TFont platform;
    FFont.Name = platform.Name;
    FFont.Size = platform.Size();
    FFont.Style = platform.Style;
    FFont.Color = platform.Color;
    FFont.Charset = platform.Charset;
}

TRTFBasicDrawer::~TRTFBasicDrawer() = default;

void TRTFBasicDrawer::Clear()
{
    FTokens.clear();
    FFontNames.clear();
    FColors.clear();
}

void TRTFBasicDrawer::ResetParseState()
{
    FLastDepth = 0;
    FRed = FGreen = FBlue = 0;
    FFontNumber = 0;
    FFontCharset = DEFAULT_CHARSET;
    FDefaultFont = 0;
    FDestination = rdBody;
    FStarDepth = 0;
    FStarSkipping = false;
    FStarPending = false;
    FStarPendingDepth = 0;
    FFieldInstPending = false;
    FDestDepth = 0;
    FSaveStack.clear();
    FDocumentCodePage = 1252;
    FFontName.clear();
    FFontEntryOpen = false;
    FFontEntryDepth = 0;
    // Far more faces than any real document names.
    FFontLookupBudget = 256;
}

void TRTFBasicDrawer::SetRTF(const QByteArray& rtf)
{
    FRTF = rtf;
    TRTFParser parser;
    FParser = &parser;
    Clear();
    ResetParseState();
    // Groups left open by the text must not carry their format into the next text.
    const TRTFFormat startFormat = FFont;
    parser.OnText = [this](TRTFParser& p, const QString& text) { HandleText(p, text); };
    parser.OnControlWord = [this](TRTFParser& p, std::string_view name, bool hasParameter, int value) {
        HandleControlWord(p, name, hasParameter, value);
    };
    parser.OnGroup = [this](TRTFParser& p) { HandleGroup(p); };
    FTokens.reserve(TokenCountBound(FRTF));
    UpdateCodePage();
    try {
        parser.Parse(FRTF);
    } catch (...) {
        FParser = nullptr;
        FFont = startFormat;
        ResetParseState();
        throw;
    }
    FParser = nullptr;
    FFont = startFormat;
    ResetParseState();

    while (!FTokens.empty() && FTokens.back().Kind == rtkParagraph)
        FTokens.pop_back();
    Measure(720);
}

void TRTFBasicDrawer::UpdateCodePage()
{
    if (!FParser)
        return;
    const int charset = FDestination == rdFontTable ? FFontCharset : FFont.Charset;
    FParser->SetCodePage(CodePageForCharset(charset, FDocumentCodePage));
}

// ---- callbacks ----

void TRTFBasicDrawer::HandleGroup(TRTFParser& parser)
{
    const int depth = parser.Depth();
    if (depth < FStarDepth) {
        FStarSkipping = false;
        FStarDepth = 0;
    }
    if (FStarPending && depth < FStarPendingDepth)
        FStarPending = false;
    // A font table entry whose ";" is missing ends with its group.
    if (FDestination == rdFontTable && FFontEntryOpen && depth < FFontEntryDepth && !FFontName.trimmed().isEmpty())
        AddFontEntry();
    if (depth < FDestDepth) {
        FDestination = rdBody;
        FDestDepth = 0;
        FFieldInstPending = false;
        FFontEntryOpen = false;
        FFontName.clear();
    }
    if (depth > FLastDepth) {
        FSaveStack.push_back(FFont);
    } else if (!FSaveStack.empty()) {
        FFont = std::move(FSaveStack.back());
        FSaveStack.pop_back();
    }
    FLastDepth = depth;
    UpdateCodePage();
}

void TRTFBasicDrawer::StartStarSkipping()
{
    FStarSkipping = true;
    FStarDepth = FParser ? FParser->Depth() : 0;
}

void TRTFBasicDrawer::HandleControlWord(TRTFParser& parser, std::string_view name, bool hasParameter, int p)
{
    if (FStarSkipping)
        return;
    // An ignorable destination is skipped wherever it stands. In a field the instruction
    // itself is written as one and is the one destination read there.
    if (name == "*") {
        if (FDestination == rdField) {
            FStarPending = true;
            FStarPendingDepth = parser.Depth();
        } else {
            StartStarSkipping();
        }
        return;
    }
    if (FDestination == rdField) {
        if (name == "fldinst") {
            FFieldInstPending = true;
            FStarPending = false;
        } else if (FStarPending) {
            FStarPending = false;
            FStarSkipping = true;
            FStarDepth = FStarPendingDepth;
        }
        return;
    }
    switch (FDestination) {
    case rdFontTable:
        if (name == "f") {
            // An entry's own character set; one without \fcharset uses the default.
            FFontNumber = p;
            FFontCharset = DEFAULT_CHARSET;
            FFontEntryOpen = true;
            FFontEntryDepth = parser.Depth();
            FFontName.clear();
            UpdateCodePage();
        } else if (name == "fcharset") {
            FFontCharset = CharsetByte(p);
            UpdateCodePage();
        }
        return;
    case rdColorTable:
        if (name == "red")
            FRed = p;
        else if (name == "green")
            FGreen = p;
        else if (name == "blue")
            FBlue = p;
        return;
    default:
        BodyControlWord(name, hasParameter, p);
        return;
    }
}

void TRTFBasicDrawer::BodyControlWord(std::string_view name, bool hasParameter, int p)
{
    const auto setStyle = [&](unsigned bit) {
        if (hasParameter && p == 0)
            FFont.Style &= ~bit;
        else
            FFont.Style |= bit;
    };
    const auto startDestination = [&](TDestination destination) {
        FDestination = destination;
        FDestDepth = FParser ? FParser->Depth() : 0;
    };

    if (name == "par")
        AddToken(rtkParagraph, QString());
    else if (name == "b")
        setStyle(fsBold);
    else if (name == "i")
        setStyle(fsItalic);
    else if (name == "ul")
        setStyle(fsUnderline);
    else if (name == "strike")
        setStyle(fsStrikeOut);
    else if (name == "ulnone")
        FFont.Style &= ~unsigned(fsUnderline);
    else if (name == "f") {
        ApplyFontNumber(p);
        UpdateCodePage();
    } else if (name == "fs")
        FFont.Size = ClampRTFFontSize(p / 2);
    else if (name == "cf")
        FFont.Color = ColorEntry(p);
    else if (name == "plain") {
        Plain();
    } else if (name == "pard") {
        Plain();
        AddAlign(0);
    } else if (name == "ql")
        AddAlign(0);
    else if (name == "qc")
        AddAlign(1);
    else if (name == "qr")
        AddAlign(2);
    else if (name == "qj")
        AddAlign(3);
    else if (name == "tab")
        SplitText(SpaceText());
    else if (name == "fonttbl") {
        startDestination(rdFontTable);
        FFontEntryOpen = false;
        FFontName.clear();
    } else if (name == "colortbl") {
        startDestination(rdColorTable);
        FRed = FGreen = FBlue = 0;
    } else if (name == "field") {
        startDestination(rdField);
        FFieldInstPending = false;
        FStarPending = false;
    } else if (name == "deff")
        FDefaultFont = p;
    else if (name == "ansicpg") {
        if (TRTFDecoder::IsKnown(p))
            FDocumentCodePage = p;
        UpdateCodePage();
    } else if (name == "ansi" || name == "mac" || name == "pc" || name == "pca") {
        FDocumentCodePage = name == "mac" ? 10000 : name == "pc" ? 437 : name == "pca" ? 850 : 1252;
        UpdateCodePage();
    }
    if (name == "plain" || name == "pard")
        UpdateCodePage();
}

void TRTFBasicDrawer::HandleText(TRTFParser&, const QString& text)
{
    if (FStarSkipping)
        return;
    switch (FDestination) {
    case rdField:
        // Only the instruction counts; the field's result text is not drawn.
        if (FFieldInstPending) {
            FFieldInstPending = false;
            AddToken(rtkField, QLatin1Char('<') + text + QLatin1Char('>'));
            FTokens.back().FieldName = text;
        }
        return;
    case rdFontTable:
        FontTableText(text);
        return;
    case rdColorTable:
        ColorTableText(text);
        return;
    default:
        SplitText(text);
        return;
    }
}

// ---- tables ----

void TRTFBasicDrawer::FontTableText(const QString& text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char(';')) {
            if (FFontEntryOpen || !FFontName.trimmed().isEmpty())
                AddFontEntry();
        } else {
            FFontName.append(c);
        }
    }
}

void TRTFBasicDrawer::AddFontEntry()
{
    QString name = FFontName.trimmed();
    if (!IsFontInstalled(name, &FFontLookupBudget))
        name = QStringLiteral("Arial");
    FFontNames.push_back({FFontNumber, name, FFontCharset});
    FFontName.clear();
    FFontEntryOpen = false;
}

void TRTFBasicDrawer::ColorTableText(const QString& text)
{
    // Each ";" ends an entry; a leading one gives entry 0, black (the "automatic" colour).
    for (const QChar c : text) {
        if (c != QLatin1Char(';'))
            continue;
        FColors.push_back(TColor(FRed & 0xFF) | TColor(FGreen & 0xFF) << 8 | TColor(FBlue & 0xFF) << 16);
        FRed = FGreen = FBlue = 0;
    }
}

TColor TRTFBasicDrawer::ColorEntry(int index) const
{
    if (index < 0 || std::size_t(index) >= FColors.size())
        return clBlack;
    return FColors[std::size_t(index)];
}

void TRTFBasicDrawer::ApplyFontNumber(int number)
{
    if (FFontNames.empty()) {
        FFont.Name = QStringLiteral("Arial");
        FFont.Charset = DEFAULT_CHARSET;
        return;
    }
    const auto it = std::find_if(FFontNames.begin(), FFontNames.end(),
                                 [number](const TFontEntry& e) { return e.Number == number; });
    const TFontEntry& entry = it != FFontNames.end() ? *it : FFontNames.front();
    FFont.Name = entry.Name;
    FFont.Charset = entry.Charset;
}

void TRTFBasicDrawer::Plain()
{
    ApplyFontNumber(FDefaultFont);
    FFont.Style = 0;
    FFont.Size = 10;
    FFont.Color = ColorEntry(0);
}

// ---- tokens ----

void TRTFBasicDrawer::AddToken(std::uint8_t kind, QString text)
{
    TRTFToken& t = FTokens.emplace_back();
    t.Kind = kind;
    t.Text = std::move(text);
    t.FontName = FFont.Name;
    t.FontSize = FFont.Size;
    t.FontStyle = FFont.Style;
    t.FontColor = FFont.Color;
    t.Charset = CharsetByte(FFont.Charset);
}

void TRTFBasicDrawer::AddAlign(std::uint8_t align)
{
    TRTFToken& t = FTokens.emplace_back();
    t.Kind = rtkAlign;
    t.Align = align;
    t.FontSize = 0;
    t.Charset = 0;
}

void TRTFBasicDrawer::SplitText(const QString& text)
{
    if (FPerCharacter) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A surrogate pair is one character.
            const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
            SplitWord(QStringView(text).mid(i, n));
            i += n - 1;
        }
        return;
    }
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != QLatin1Char(' '))
            continue;
        if (i > start)
            SplitWord(QStringView(text).mid(start, i - start));
        if (i < text.size())
            AddToken(rtkSpace, SpaceText());
        start = i + 1;
    }
}

void TRTFBasicDrawer::SplitWord(QStringView piece)
{
    // A hyphen ends a word piece and leaves an empty space token, a break opportunity of no
    // width, behind it. A loop, so that long hyphenated runs are split to their end.
    while (!piece.isEmpty()) {
        const qsizetype hyphen = piece.indexOf(QLatin1Char('-'));
        if (hyphen < 0) {
            if (piece == QLatin1String(" "))
                AddToken(rtkSpace, SpaceText());
            else
                AddToken(rtkWord, piece.toString());
            return;
        }
        AddToken(rtkWord, piece.left(hyphen + 1).toString());
        AddToken(rtkSpace, QString());
        piece = piece.mid(hyphen + 1);
    }
}

// ---- measuring ----

void TRTFBasicDrawer::Measure(int dotsPerInch)
{
    if (FTokens.empty())
        return;
    TRTFMeasurer measurer(dotsPerInch);
    if (!measurer.IsActive())
        return;
    const double mmPerPixel = measurer.MMPerPixel();
    for (TRTFToken& t : FTokens) {
        t.CharRight.clear();
        if (t.Kind == rtkAlign) {
            t.Width = t.Height = t.Ascent = 0;
            continue;
        }
        measurer.Select(t);
        const TTextMetric& tm = measurer.Metric();
        t.Height = float((tm.Height + tm.ExternalLeading) * mmPerPixel);
        t.Ascent = float(tm.Ascent * mmPerPixel);
        if (t.Kind == rtkParagraph || t.Text.isEmpty()) {
            t.Width = 0;
            continue;
        }
        t.Width = float(measurer.TextWidth(t.Text) * mmPerPixel);
        if (t.Kind != rtkWord && t.Kind != rtkField)
            continue;

        t.CharRight.resize(std::size_t(t.Text.size()));
        int right = 0;
        for (qsizetype k = 0; k < t.Text.size(); ++k) {
            const QChar c = t.Text[k];
            if (c.isHighSurrogate() && k + 1 < t.Text.size() && t.Text[k + 1].isLowSurrogate()) {
                // A character beyond the BMP takes its whole advance at its first half.
                right += measurer.TextWidth(t.Text.mid(k, 2));
                t.CharRight[std::size_t(k)] = float(right * mmPerPixel);
                ++k;
            } else {
                right += measurer.CharAdvance(c);
            }
            t.CharRight[std::size_t(k)] = float(right * mmPerPixel);
        }
    }
}
