#pragma once
// The rich text editor of the text dialogs: a QTextEdit loaded through our RTF reader and
// saved through our RTF writer, with face, size, style and colour tools for the selection,
// a zoom, special characters and text modules. The editor may show sizes (zoom) and colours
// (too light to see) other than those stored: the stored ones travel in the formats'
// properties and are what is written and reported. Fields stay whole: the cursor does not
// stop inside one, Backspace and Delete take all of it, and text typed next to one is no part
// of it.

#include <QByteArray>
#include <QIcon>
#include <QWidget>
#include <vector>

#include "richtext/RTFText.h"

class QComboBox;
class QPushButton;
class QTextCharFormat;
class QTextEdit;
class QToolButton;

// The small square of a colour the dialogs' colour buttons show.
QIcon ColorIcon(TColor color);

class TRTFEditPanel : public QWidget {
    Q_OBJECT
public:
    explicit TRTFEditPanel(QWidget* parent = nullptr);

    // The text, and the format new text starts with when there is none.
    void Load(const QByteArray& rtf, const TRTFProperty& format);
    QByteArray RTF() const;
    // Face, size, style and colour at the cursor, as stored.
    TRTFProperty CursorFormat() const;

    // The sizes offered: 2-12, 14-36 in steps of 2, 40-64 in steps of 4, 72, 80, 88, 96.
    static const std::vector<int>& FontSizes();
    // A colour lighter than 0.86 is shown at lightness 0.86.
    static TColor DisplayColor(TColor stored);

    // Each applies to the selection, or to what is typed next.
    void SetFontName(const QString& name);
    void SetFontSize(int points);
    void SetTextColor(TColor color);
    // percent of the stored sizes
    void SetZoom(int percent);
    int Zoom() const { return FZoom; }
    // Inserts a character in the face; the format at the cursor stays what it was.
    void InsertCharacter(const QString& character, const QString& face);
    // Inserts a text at the cursor in the cursor's format; line breaks start paragraphs.
    void InsertText(const QString& text);

    QComboBox* cbFontName = nullptr;
    QComboBox* cbFontSize = nullptr;
    QToolButton* btnBold = nullptr;
    QToolButton* btnItalic = nullptr;
    QToolButton* btnUnderline = nullptr;
    QToolButton* btnTextColor = nullptr;
    QComboBox* cbZoom = nullptr;
    QPushButton* btnSonderzeichen = nullptr;
    QPushButton* btnTextbausteine = nullptr;
    QTextEdit* reText = nullptr;

protected:
    // Backspace and Delete next to a field remove the whole field.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MergeFormat(const QTextCharFormat& format);
    // Shows the sizes at the zoom and too light colours darker, throughout the document.
    void ApplyDisplay(double oldZoom);
    void ShowSize(int points);
    void UpdateControls();
    void CursorMoved();
    void ChooseColor();
    void ChooseCharacter();
    void ChooseTextModule();
    void SizeEntered();

    int FZoom = 100;
    int FLastPosition = 0;
    bool FUpdating = false;
};
