#pragma once
// The rich text figure: formatted text (several fonts, sizes, colours, paragraph alignments)
// drawn into its box less the inner margins, with an optional frame whose corners are square,
// chamfered or rounded. Plain text figures of older files become this figure when read.

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

#include "figures/Rechteck.h"
#include "richtext/RTFDrawer.h"

class QTextCharFormat;
class TSuchTabelle;

// The default character format of a rich text: style bits 1 bold, 2 italic, 512 underline;
// colour -1 (0xFFFFFFFF) when not set.
struct TRTFProperty {
    QString FontName;
    int FontSize = 0;
    int FontStyle = 0;
    TColor FontColor = 0xFFFFFFFFu;
};

// What the text dialog edits of a rich text figure.
struct TRTFTextDialogData {
    QByteArray RTF;
    TRTFProperty TextFormat;
    double MarginLeft = 0, MarginRight = 0, MarginTop = 0, MarginBottom = 0; // mm
    std::uint8_t FrameShape = 0;
    float CornerSize = 2.0f;
    TColor PenColor = 0;
    float PenWidth = 0.1f;
    bool ShowFrame = false;
};

// The text dialog as model code sees it: edits the data, true on OK. The program installs
// the real dialog at start; without one every edit counts as cancelled.
using TRTFTextDialogHandler = std::function<bool(TRTFTextDialogData& data)>;
void SetRTFTextDialogHandler(TRTFTextDialogHandler handler);

class TRTFText : public TRechteck {
public:
    enum TFrameShape : std::uint8_t { frSquare = 0, frChamfer = 1, frRound = 2 };
    static constexpr float kDefaultCornerSize = 2.0f;

    explicit TRTFText(TFigureOwner* owner);
    ~TRTFText() override;

    void Paint() override;
    void PaintTo(TScaleCanvas& canvas) override;
    void Print(TScaleCanvas& canvas) override;
    void PaintClipped(TScaleCanvas& canvas) override;
    bool HitTest(TPoint point) override;
    // The text dialog: text, default format, inner margins and frame; true on OK.
    bool Edit() override;

    bool SetTextAlignment(std::uint8_t horizontal, std::uint8_t vertical) override;
    // Each applies to the whole text through the editing engine; fields stay.
    bool SetFontName(const QString& name) override;
    bool SetFontSize(int size) override;
    // which: 0 bold, italic and underline from style; 1 only bold; 2 only italic; 3 only
    // underline; other values change nothing.
    bool SetFontStyle(unsigned style, std::uint8_t which) override;
    // -1 changes nothing and reports false.
    bool SetFontColor(TColor color) override;

    void WriteData(TEtikettFiler& filer) override;
    void ReadData(TEtikettFiler& filer) override;
    void WriteSnapshot(TMemoryStream& stream) override;
    void ReadSnapshot(TMemoryStream& stream) override;

    std::unique_ptr<TFigure> Clone() const override;
    void Assign(const TFigure& source) override;
    QString ClassName() const override;
    std::uint8_t FileCode() const override;
    // Adds the plain text, the alignment, the frame and the default format.
    void DescribeFields(QJsonObject& fields) const override;
    // Adds the lines of the RTF, the default format, the alignment and "IsRTF".
    void SaveTemplateProperties(TKtRegIniFile& ini, const QString& section) override;

    virtual void SetRTFText(const QByteArray& rtf);
    const QByteArray& RTFText() const { return FRTFText; }
    // Replaces the content by a plain text in the default format.
    void SetPlainText(const QString& text);
    // Replaces the content by a plain text in the font's face, size, colour and styles;
    // the font is the default format too (all an empty text has).
    void SetPlainTextWithFont(const QString& text, const TFont& font);
    // The text of the tokens: words, spaces and fields, paragraphs as line breaks.
    QString PlainText() const;

    std::uint8_t HAlign() const { return FHAlign; }
    std::uint8_t VAlign() const { return FVAlign; }
    std::uint8_t FrameShape() const { return FFrameShape; }
    float CornerSize() const { return FCornerSize; }
    void SetFrame(std::uint8_t shape, float cornerSize);
    void SetInnerMargins(double left, double top, double right, double bottom);
    const TRTFProperty& TextFormat() const { return FTextFormat; }
    // mm: the text as last drawn in the document window.
    struct TMMRect {
        double Left = 0, Top = 0, Right = 0, Bottom = 0;
    };
    const TMMRect& TextRect() const { return FTextRect; }
    const TRTFDrawer& Drawer() const { return FDrawer; }

    // The frame string of the record: "RAHMEN1", shape, corner size (binary32 little-endian),
    // RTF; a string without the prefix, or too short for it, is the RTF alone.
    QByteArray FrameString() const;
    void ReadFrameString(const QByteArray& bytes);

    // The factory's conversion of a plain text figure (code 7) into a rich text.
    static std::unique_ptr<TFigure> FromPlainText(std::unique_ptr<TFigure> figure);

protected:
    // The drawer that holds the tokens of what is drawn.
    virtual TRTFBasicDrawer& ActiveDrawer() { return FDrawer; }
    const TRTFBasicDrawer& ActiveDrawerConst() const { return const_cast<TRTFText*>(this)->ActiveDrawer(); }
    // Parses the RTF into the active drawer; a rejected RTF keeps what was read.
    void LoadDrawer();
    // The content drawn on the canvas: frame, fill and text; the placeholders of the table
    // replaced for this drawing.
    virtual void DrawContent(TScaleCanvas& canvas, const TSuchTabelle* table, bool screen);
    // The frame outline in device pixels, turned with the figure.
    std::vector<TPoint> FrameOutline(const TCustomScaler& scaler) const;
    bool HasFrame() const;
    // Within 5 pixels of one of the four box edges.
    bool NearBoxEdge(const TScaleCanvas& canvas, TPoint point) const;
    // Default format taken from the first text token.
    void TakeTextFormat();
    // Merges the format into the whole text through the editing engine.
    void FormatWholeText(const QTextCharFormat& format);
    // Takes the text and format the dialog returned, with the figure's area repainted.
    void TakeEditedText(const QByteArray& rtf, const TRTFProperty& format);

    TMMRect FTextRect;
    TRTFDrawer FDrawer;
    QByteArray FRTFText;
    std::uint8_t FFrameShape = frSquare;
    float FCornerSize = kDefaultCornerSize;
    std::uint8_t FHAlign = 1;
    std::uint8_t FVAlign = 1;
    TRTFProperty FTextFormat;
};
