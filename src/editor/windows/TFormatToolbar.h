#pragma once
// The format toolbar of the main window: font name and size, font style, text alignment,
// pen colour and width, fill colour and style, text colour and the grid step. It knows
// nothing of documents: it emits what the user chose, and its setters show the values of
// the current selection without emitting anything.

#include <QToolBar>
#include <cstdint>
#include <vector>

#include "platform/Types.h"

class QButtonGroup;
class QComboBox;
class QToolButton;
class TColorPopup;
class TGridStepButton;
class TPenWidthButton;

class TFormatToolbar : public QToolBar {
    Q_OBJECT
public:
    enum TStyleBits : unsigned { kBold = 1, kItalic = 2, kUnderline = 4 };
    // Fill styles of the list (brush styles as the figures read them).
    enum TFillStyle : std::uint8_t { kFillSolid = 0, kFillClear = 1 };

    explicit TFormatToolbar(QWidget* parent = nullptr);

    // Enables or disables every control of the bar (the bar itself stays usable).
    void SetControlsEnabled(bool enabled);

    // Show the values of the selection; none of them emits a signal.
    void SetFontName(const QString& name);
    void SetFontSize(int size);
    void SetFontStyle(unsigned styleBits);
    // horizontal 0 left, 1 centre, 2 right, 3 justified; vertical 0 top, 1 centre, 2 bottom.
    // Values out of range leave that group as it is.
    void SetTextAlignment(std::uint8_t horizontal, std::uint8_t vertical);
    void SetPenColor(TColor color);
    void SetPenWidth(float mm);
    void SetFillColor(TColor color);
    void SetFontColor(TColor color);
    void SetFillStyle(std::uint8_t style);
    void SetGridStep(double mm);

    // What the controls show.
    QString FontName() const;
    int FontSize() const;
    unsigned FontStyle() const;
    std::uint8_t HorizontalAlignment() const;
    std::uint8_t VerticalAlignment() const;

    // The font initially shown: "Arial" when installed, else the family the font
    // matching puts in its place.
    static QString DefaultFontName();
    static const std::vector<int>& FontSizes();

    QComboBox* FontNameBox() const { return FFontName; }
    QComboBox* FontSizeBox() const { return FFontSize; }
    QComboBox* FillStyleBox() const { return FFillStyle; }
    QToolButton* StyleButton(unsigned styleBit) const;
    // By value: horizontal 0...3, vertical 0...2.
    QToolButton* HorizontalButton(int value) const;
    QToolButton* VerticalButton(int value) const;
    TColorPopup* PenColorPopup() const { return FPenColor; }
    TColorPopup* FillColorPopup() const { return FFillColor; }
    TColorPopup* FontColorPopup() const { return FFontColor; }
    TPenWidthButton* PenWidthButton() const { return FPenWidth; }
    TGridStepButton* GridStepButton() const { return FGridStep; }

signals:
    void fontNameChosen(const QString& name);
    void fontSizeChosen(int size);
    // styleBits: the state of all three buttons; button: 1 bold, 2 italic, 3 underline.
    void fontStyleClicked(unsigned styleBits, std::uint8_t button);
    void textAlignmentChosen(std::uint8_t horizontal, std::uint8_t vertical);
    void penColorChosen(TColor color);
    void penWidthChosen(float mm);
    void fillColorChosen(TColor color);
    void fontColorChosen(TColor color);
    void fillStyleChosen(std::uint8_t style);
    void gridStepChosen(double mm);
    // The "more colours" buttons of the three colour pop-ups, and the fill dialog buttons.
    void penMoreColorsRequested();
    void fillMoreColorsRequested();
    void fontMoreColorsRequested();
    void fillDialogRequested(bool gradientPage);
    // After a font name was chosen from the closed list: the document should take the
    // keyboard focus back.
    void focusBackRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* AddToolButton(const char* name, const QString& hint, const QIcon& icon);
    void ChooseFontName(const QString& name);
    void ChooseFontSize(const QString& text);
    void StyleClicked(std::uint8_t button);
    void AlignmentClicked();

    QComboBox* FFontName = nullptr;
    QComboBox* FFontSize = nullptr;
    QToolButton* FBold = nullptr;
    QToolButton* FItalic = nullptr;
    QToolButton* FUnderline = nullptr;
    QButtonGroup* FHorizontal = nullptr;
    QButtonGroup* FVertical = nullptr;
    TColorPopup* FPenColor = nullptr;
    TPenWidthButton* FPenWidth = nullptr;
    TColorPopup* FFillColor = nullptr;
    QComboBox* FFillStyle = nullptr;
    TColorPopup* FFontColor = nullptr;
    TGridStepButton* FGridStep = nullptr;
    std::vector<QWidget*> FControls;
};
