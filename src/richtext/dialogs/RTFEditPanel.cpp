/*
 * Builds the rich text editor panel: a tool row with face and size boxes, style toggles, a colour
 * button, a zoom box and buttons for special characters and text modules, above a QTextEdit. Load
 * parses RTF with TRTFBasicDrawer and imports it into the QTextDocument. RTF runs
 * TRTFDocumentWriter over the same document. Stored sizes and colours ride in each character
 * format's RTFDocumentProperty::Size and Color properties; ApplyDisplay and the setters derive the
 * visible point size and foreground from them. FUpdating is set around the panel's own changes so
 * UpdateControls and CursorMoved ignore the signals these cause, and CursorMoved and eventFilter
 * use FieldAt to keep fields whole.
 */
#include "richtext/dialogs/RTFEditPanel.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "figures/dialogs/DlgFill.h"
#include "pictures/HSLColor.h"
#include "platform/QtColor.h"
#include "richtext/RTFBasicDrawer.h"
#include "richtext/RTFDocumentImporter.h"
#include "richtext/RTFDocumentWriter.h"
#include "richtext/RTFParser.h"
#include "richtext/dialogs/DlgTextbausteine.h"
#include "richtext/dialogs/DlgZeichentabelle.h"

namespace {

constexpr double kMaxShownLightness = 0.86;
// These are the zoom percentages offered. 100 is selected at the start, which matches FZoom's
// initial value.
constexpr int kZoomSteps[] = {50, 75, 100, 125, 150, 200, 300, 400};
// Fields are marked in the editor only; the writer knows nothing of backgrounds.
const QColor kFieldBackground(224, 224, 224);

// Sets the object name and hands the widget back, so creating and naming fit in one expression.
template <class T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The button is checkable, so clicked(bool) passes its new on/off state, which the constructor's
// lambdas turn into a format.
QToolButton* StyleButton(QWidget* parent, const char* name, const QString& letter, const QString& hint)
{
    auto* button = Named(new QToolButton(parent), name);
    button->setText(letter);
    button->setToolTip(hint);
    button->setCheckable(true);
    return button;
}

// The first listed family wins. A format without a families list falls back to its font's family.
QString FaceOf(const QTextCharFormat& f)
{
    const QStringList families = f.fontFamilies().toStringList();
    return families.isEmpty() ? f.font().family() : families.front();
}

// The stored colour property wins over the foreground, because the foreground may be the darkened
// display colour.
TColor StoredColorOf(const QTextCharFormat& f)
{
    if (f.hasProperty(RTFDocumentProperty::Color))
        return TColor(f.property(RTFDocumentProperty::Color).toLongLong());
    return FromQColor(f.foreground().color());
}

// The field fragment that holds the character at the position (start <= position < end).
bool FieldAt(const QTextDocument& document, int position, int& start, int& end)
{
    // Backspace at the very start of the document asks about position -1.
    if (position < 0)
        return false;
    // Only the fragments of the block that holds the position are scanned. start and end are
    // overwritten by every field fragment passed, so callers may read them only when true comes
    // back.
    const QTextBlock block = document.findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid() || !fragment.charFormat().hasProperty(RTFDocumentProperty::FieldName))
            continue;
        start = fragment.position();
        end = start + fragment.length();
        // For example, a field fragment at 10 with length 5 gives start 10 and end 15. Positions
        // 10 to 14 match; 15 does not.
        if (position >= start && position < end)
            return true;
    }
    return false;
}

} // namespace

// Draws a filled 13-by-13 square with a grey border in a transparent 16-pixel pixmap. It uses the
// colour exactly as passed in; callers pass stored colours, not display colours.
QIcon ColorIcon(TColor color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(128, 128, 128));
    painter.setBrush(ToQColor(color));
    painter.drawRect(1, 1, 13, 13);
    return QIcon(pixmap);
}

TRTFEditPanel::TRTFEditPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("panRTFEditor"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QHBoxLayout();
    layout->addLayout(tools);

    cbFontName = Named(new QComboBox(this), "cbFontName");
    cbFontName->setToolTip(QStringLiteral("Schriftart"));
    // The box is editable so a face can be typed. NoInsert keeps typed names out of the list, and
    // the returnPressed handler below applies them.
    cbFontName->setEditable(true);
    cbFontName->setInsertPolicy(QComboBox::NoInsert);
    cbFontName->setMinimumContentsLength(16);
    cbFontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (const QString& family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family))
            cbFontName->addItem(family);
    tools->addWidget(cbFontName);

    cbFontSize = Named(new QComboBox(this), "cbFontSize");
    cbFontSize->setToolTip(QStringLiteral("Schriftgröße"));
    cbFontSize->setEditable(true);
    cbFontSize->setInsertPolicy(QComboBox::NoInsert);
    cbFontSize->setMinimumContentsLength(3);
    cbFontSize->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // ShowSize may later insert further sizes into this box, in order.
    for (const int size : FontSizes())
        cbFontSize->addItem(QString::number(size));
    tools->addWidget(cbFontSize);

    btnBold = StyleButton(this, "btnFett", QStringLiteral("F"), QStringLiteral("Fett"));
    btnItalic = StyleButton(this, "btnKursiv", QStringLiteral("K"), QStringLiteral("Kursiv"));
    btnUnderline = StyleButton(this, "btnUnterstrichen", QStringLiteral("U"), QStringLiteral("Unterstrichen"));
    QFont bold = btnBold->font();
    bold.setBold(true);
    btnBold->setFont(bold);
    QFont italic = btnItalic->font();
    italic.setItalic(true);
    btnItalic->setFont(italic);
    QFont underline = btnUnderline->font();
    underline.setUnderline(true);
    btnUnderline->setFont(underline);
    for (QToolButton* button : {btnBold, btnItalic, btnUnderline})
        tools->addWidget(button);

    btnTextColor = Named(new QToolButton(this), "btnTextfarbe");
    btnTextColor->setToolTip(QStringLiteral("Textfarbe"));
    tools->addWidget(btnTextColor);

    cbZoom = Named(new QComboBox(this), "cbZoom");
    cbZoom->setToolTip(QStringLiteral("Zoom"));
    for (const int percent : kZoomSteps)
        cbZoom->addItem(QString::number(percent) + QLatin1Char('%'), percent);
    // Starts at 100%, the value FZoom starts with.
    cbZoom->setCurrentIndex(cbZoom->findData(100));
    tools->addWidget(cbZoom);
    tools->addStretch();

    btnSonderzeichen = Named(new QPushButton(QStringLiteral("Sonderzeichen einfügen"), this), "btnSonderzeichen");
    btnTextbausteine = Named(new QPushButton(QStringLiteral("Textbausteine"), this), "btnTextbausteine");
    for (QPushButton* button : {btnSonderzeichen, btnTextbausteine}) {
        // With autoDefault off, these buttons do not become the enclosing dialog's default button
        // when they have focus.
        button->setAutoDefault(false);
        tools->addWidget(button);
    }

    reText = Named(new QTextEdit(this), "reText");
    // Pasted text takes the format at the cursor: foreign formats know nothing of fields.
    reText->setAcceptRichText(false);
    reText->setMinimumSize(420, 160);
    layout->addWidget(reText, 1);

    // activated fires only for a choice made by the user, not for the setCurrentIndex calls in
    // UpdateControls, so showing a face never reapplies it.
    connect(cbFontName, &QComboBox::activated, this, [this](int index) { SetFontName(cbFontName->itemText(index)); });
    connect(cbFontName->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (!cbFontName->currentText().trimmed().isEmpty())
            SetFontName(cbFontName->currentText().trimmed());
    });
    // Picking a listed size and pressing Enter after typing one both go through SizeEntered, which
    // checks the number.
    connect(cbFontSize, &QComboBox::activated, this, [this](int) { SizeEntered(); });
    connect(cbFontSize->lineEdit(), &QLineEdit::returnPressed, this, &TRTFEditPanel::SizeEntered);
    connect(btnBold, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        MergeFormat(f);
    });
    connect(btnItalic, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontItalic(on);
        MergeFormat(f);
    });
    connect(btnUnderline, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontUnderline(on);
        MergeFormat(f);
    });
    connect(btnTextColor, &QToolButton::clicked, this, &TRTFEditPanel::ChooseColor);
    connect(cbZoom, &QComboBox::activated, this, [this](int index) { SetZoom(cbZoom->itemData(index).toInt()); });
    connect(btnSonderzeichen, &QPushButton::clicked, this, &TRTFEditPanel::ChooseCharacter);
    connect(btnTextbausteine, &QPushButton::clicked, this, &TRTFEditPanel::ChooseTextModule);
    // The filter sees Backspace and Delete before the editor does, so it can remove a field whole.
    reText->installEventFilter(this);
    // The tool row follows the format at the cursor. Cursor moves first pass through the field
    // rules in CursorMoved, which then refreshes the tool row itself.
    connect(reText, &QTextEdit::currentCharFormatChanged, this, &TRTFEditPanel::UpdateControls);
    connect(reText, &QTextEdit::cursorPositionChanged, this, &TRTFEditPanel::CursorMoved);

    // The panel starts with an empty document in the default format, so the controls show valid
    // values before the first real Load.
    Load(QByteArray(), TRTFProperty{});
}

// The list is a function-local static built on the first call: 11 + 12 + 7 + 4 = 34 sizes.
const std::vector<int>& TRTFEditPanel::FontSizes()
{
    static const std::vector<int> sizes = [] {
        std::vector<int> s;
        for (int v = 2; v <= 12; ++v)
            s.push_back(v);
        for (int v = 14; v <= 36; v += 2)
            s.push_back(v);
        for (int v = 40; v <= 64; v += 4)
            s.push_back(v);
        for (int v : {72, 80, 88, 96})
            s.push_back(v);
        return s;
    }();
    return sizes;
}

// Only the low 24 bits count as colour, and hue and saturation are kept. For example, white
// (lightness 1.0) comes back as a grey at lightness 0.86. A colour at or below 0.86 comes back as
// it is, apart from the cleared top byte.
TColor TRTFEditPanel::DisplayColor(TColor stored)
{
    double h = 0, s = 0, l = 0;
    RGBToHSL(stored & 0x00FFFFFF, h, s, l);
    return l > kMaxShownLightness ? HSLToRGB(h, s, kMaxShownLightness) : (stored & 0x00FFFFFF);
}

// FUpdating silences the control and cursor handlers during the import. Undo is switched off so
// that loading is not an undoable step. Both are restored at the end, and the controls are then
// refreshed once.
void TRTFEditPanel::Load(const QByteArray& rtf, const TRTFProperty& format)
{
    FUpdating = true;
    QTextDocument* document = reText->document();
    document->setUndoRedoEnabled(false);
    TRTFBasicDrawer drawer;
    try {
        drawer.SetRTF(rtf);
    } catch (const RTFParseException&) {
        // The figure shows the tokens read until the error; so does the editor.
    }
    TRTFDocumentImporter::Import(drawer, *document);
    // The cursor is placed at the start of the document.
    QTextCursor cursor(document);
    reText->setTextCursor(cursor);
    if (document->isEmpty()) {
        // Nothing to take the format from: new text starts in the figure's default format.
        QTextCharFormat f;
        // An empty face falls back to Arial and a non-positive size to 12; a positive size is
        // clamped. The size goes into the Size property as well as the point size, so ApplyDisplay
        // can scale it to the zoom.
        f.setFontFamilies(QStringList{format.FontName.isEmpty() ? QStringLiteral("Arial") : format.FontName});
        const int size = format.FontSize > 0 ? ClampRTFFontSize(format.FontSize) : 12;
        f.setFontPointSize(size);
        f.setProperty(RTFDocumentProperty::Size, double(size));
        // The FontStyle bits are 1 for bold, 2 for italic and 512 for underline, the same bits
        // CursorFormat builds.
        f.setFontWeight((format.FontStyle & 1) ? QFont::Bold : QFont::Normal);
        f.setFontItalic(format.FontStyle & 2);
        f.setFontUnderline(format.FontStyle & 512);
        // The value 0xFFFFFFFF is replaced by black. Any other colour is stored and shown as given
        // until ApplyDisplay darkens it.
        const TColor color = format.FontColor != 0xFFFFFFFFu ? format.FontColor : clBlack;
        f.setForeground(ToQColor(color));
        f.setProperty(RTFDocumentProperty::Color, qint64(color));
        reText->setCurrentCharFormat(f);
    }
    // With oldZoom 1.0, a format without a Size property counts its point size as stored, and
    // every size is then scaled to the current zoom.
    ApplyDisplay(1.0);
    document->setUndoRedoEnabled(true);
    // This matches the cursor just placed at 0, so the first field jump is judged from there.
    FLastPosition = 0;
    FUpdating = false;
    UpdateControls();
}

// Every fragment's range and change are computed before any is applied. The stored size is the
// Size property when present, otherwise the point size divided by oldZoom. For example, an
// 18-point fragment without the property at oldZoom 1.5 is stored as 12 and shown as 24 at 200%.
// Writing the Size property means later zooms need no division.
void TRTFEditPanel::ApplyDisplay(double oldZoom)
{
    const double zoom = FZoom / 100.0;
    auto shown = [&](QTextCharFormat f) {
        const double stored =
            f.hasProperty(RTFDocumentProperty::Size) ? f.doubleProperty(RTFDocumentProperty::Size) : f.fontPointSize() / oldZoom;
        QTextCharFormat change;
        // A size of 0, with no point size and no property, leaves the size alone.
        if (stored > 0) {
            change.setProperty(RTFDocumentProperty::Size, stored);
            change.setFontPointSize(stored * zoom);
        }
        // Only formats that carry a stored colour get a display foreground; the others keep
        // theirs.
        if (f.hasProperty(RTFDocumentProperty::Color))
            change.setForeground(ToQColor(DisplayColor(StoredColorOf(f))));
        if (f.hasProperty(RTFDocumentProperty::FieldName))
            change.setBackground(kFieldBackground);
        return change;
    };
    // Fragments are collected first: changing formats may join or split them.
    struct TRange {
        int Start, End;
        QTextCharFormat Change;
    };
    std::vector<TRange> ranges;
    QTextDocument* document = reText->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                ranges.push_back({fragment.position(), fragment.position() + fragment.length(), shown(fragment.charFormat())});
        }
    // mergeCharFormat keeps every other property of each range and changes only those set in the
    // change.
    for (const TRange& r : ranges) {
        QTextCursor range(document);
        range.setPosition(r.Start);
        range.setPosition(r.End, QTextCursor::KeepAnchor);
        range.mergeCharFormat(r.Change);
    }
    // With no selection, the format for the next typed text lives only in the current char format,
    // not in any fragment, so it is converted as well.
    if (!reText->textCursor().hasSelection()) {
        QTextCharFormat current = reText->currentCharFormat();
        current.merge(shown(current));
        reText->setCurrentCharFormat(current);
    }
}

QByteArray TRTFEditPanel::RTF() const
{
    return TRTFDocumentWriter::Write(*reText->document());
}

TRTFProperty TRTFEditPanel::CursorFormat() const
{
    const QTextCharFormat f = reText->currentCharFormat();
    TRTFProperty p;
    p.FontName = FaceOf(f);
    // Without a Size property, the zoom is taken back out of the point size: 15 points at 150%
    // gives 10. A missing size counts as 12, and the result is rounded and clamped.
    const double size =
        f.hasProperty(RTFDocumentProperty::Size) ? f.doubleProperty(RTFDocumentProperty::Size) : f.fontPointSize() * 100.0 / FZoom;
    p.FontSize = ClampRTFFontSize(int(std::lround(size > 0 ? size : 12)));
    // Any weight of QFont::Bold or more counts as bold.
    p.FontStyle = (f.fontWeight() >= QFont::Bold ? 1 : 0) | (f.fontItalic() ? 2 : 0) | (f.fontUnderline() ? 512 : 0);
    p.FontColor = StoredColorOf(f);
    return p;
}

// The format applies to the selection, or to what is typed next when there is no selection. Focus
// goes back to the editor after a tool was clicked.
void TRTFEditPanel::MergeFormat(const QTextCharFormat& format)
{
    reText->mergeCurrentCharFormat(format);
    reText->setFocus();
}

void TRTFEditPanel::SetFontName(const QString& name)
{
    if (name.isEmpty())
        return;
    QTextCharFormat f;
    f.setFontFamilies(QStringList{name});
    MergeFormat(f);
}

void TRTFEditPanel::SetFontSize(int points)
{
    // The clamped size is stored, and the display shows it times the zoom; for example, 12 at 150%
    // is drawn at 18 points. ShowSize puts the clamped value into the box.
    const int size = ClampRTFFontSize(points);
    QTextCharFormat f;
    f.setProperty(RTFDocumentProperty::Size, double(size));
    f.setFontPointSize(size * FZoom / 100.0);
    MergeFormat(f);
    ShowSize(size);
}

void TRTFEditPanel::SetTextColor(TColor color)
{
    QTextCharFormat f;
    // The stored colour drops the top byte, and the foreground is the possibly darkened display
    // colour. The button icon shows the colour as given.
    f.setProperty(RTFDocumentProperty::Color, qint64(color & 0x00FFFFFF));
    f.setForeground(ToQColor(DisplayColor(color)));
    MergeFormat(f);
    btnTextColor->setIcon(ColorIcon(color));
}

void TRTFEditPanel::SetZoom(int percent)
{
    if (percent <= 0 || percent == FZoom)
        return;
    const double oldZoom = FZoom / 100.0;
    FZoom = percent;
    // A percent that is not among kZoomSteps is still applied, but the box keeps showing its
    // previous entry.
    const int index = cbZoom->findData(percent);
    if (index >= 0)
        cbZoom->setCurrentIndex(index);
    // Showing another size is no edit: it does not go on the undo stack.
    const QTextCursor keep = reText->textCursor();
    // FUpdating keeps the control and cursor handlers out of the format changes. The saved cursor
    // is set back afterwards, so the selection survives the rescaling.
    FUpdating = true;
    reText->document()->setUndoRedoEnabled(false);
    ApplyDisplay(oldZoom);
    reText->document()->setUndoRedoEnabled(true);
    reText->setTextCursor(keep);
    FUpdating = false;
}

// The inserted character copies the cursor's format but drops any field marking, so it never joins
// a field. Charset 0 goes with the chosen face. Afterwards the old format is made current again,
// so typing goes on as before.
void TRTFEditPanel::InsertCharacter(const QString& character, const QString& face)
{
    const QTextCharFormat before = reText->currentCharFormat();
    QTextCharFormat inserted = before;
    inserted.clearProperty(RTFDocumentProperty::FieldName);
    inserted.clearBackground();
    inserted.setFontFamilies(QStringList{face});
    // The character is Unicode already: it is written for the face as it is.
    inserted.setProperty(RTFDocumentProperty::Charset, 0);
    QTextCursor cursor = reText->textCursor();
    cursor.insertText(character, inserted);
    reText->setTextCursor(cursor);
    reText->setCurrentCharFormat(before);
    reText->setFocus();
}

void TRTFEditPanel::InsertText(const QString& text)
{
    QString plain = text;
    // CRLF is folded first so it becomes one break, not two; lone CRs then become LF as well.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    reText->insertPlainText(plain);
    reText->setFocus();
}

// For example, 13 is not listed, so the scan stops at 14 (index 11) and 13 is inserted before it.
// A size above 96 is appended at the end.
void TRTFEditPanel::ShowSize(int points)
{
    const QString text = QString::number(points);
    int index = cbFontSize->findText(text);
    if (index < 0) {
        // A size not in the list joins it in its place.
        index = 0;
        while (index < cbFontSize->count() && cbFontSize->itemText(index).toInt() < points)
            ++index;
        cbFontSize->insertItem(index, text);
    }
    cbFontSize->setCurrentIndex(index);
}

void TRTFEditPanel::SizeEntered()
{
    // Text that is not a number, or a size of zero or less, is not applied; the box is reset to
    // the size at the cursor instead.
    bool ok = false;
    const int points = cbFontSize->currentText().trimmed().toInt(&ok);
    if (ok && points > 0)
        SetFontSize(points);
    else
        ShowSize(CursorFormat().FontSize);
}

void TRTFEditPanel::UpdateControls()
{
    // Skipped while the panel itself is changing formats, so half-finished states are never shown.
    if (FUpdating)
        return;
    const TRTFProperty p = CursorFormat();
    // The blockers keep setting the boxes from being taken as a new choice.
    const QSignalBlocker names(cbFontName);
    const QSignalBlocker sizes(cbFontSize);
    // The match ignores case. A face not in the list is shown as edit text instead of an index.
    const int face = cbFontName->findText(p.FontName, Qt::MatchFixedString);
    if (face >= 0)
        cbFontName->setCurrentIndex(face);
    else
        cbFontName->setEditText(p.FontName);
    ShowSize(p.FontSize);
    btnBold->setChecked(p.FontStyle & 1);
    btnItalic->setChecked(p.FontStyle & 2);
    btnUnderline->setChecked(p.FontStyle & 512);
    btnTextColor->setIcon(ColorIcon(p.FontColor));
}

// A cursor at a field's start counts as outside the field. Anywhere further inside, it goes to
// start when it came from end or beyond, otherwise to end. For example, with a field from 10 to
// 15, moving from 16 to 12 lands on 10, and moving from 9 to 12 lands on 15.
void TRTFEditPanel::CursorMoved()
{
    if (FUpdating)
        return;
    QTextCursor cursor = reText->textCursor();
    int position = cursor.position();
    int start = 0, end = 0;
    if (!cursor.hasSelection() && FieldAt(*reText->document(), position, start, end) && position > start) {
        // Coming from behind the field the cursor jumps before it, otherwise behind it.
        position = FLastPosition >= end ? start : end;
        cursor.setPosition(position);
        // FUpdating stops the nested cursorPositionChanged from running this handler again.
        FUpdating = true;
        reText->setTextCursor(cursor);
        FUpdating = false;
    }
    FLastPosition = position;
    // A typing format taken from a field would make new text part of that field. So the field name
    // and grey background are removed from the current format only, and the document is left
    // unchanged.
    if (!cursor.hasSelection()) {
        QTextCharFormat f = reText->currentCharFormat();
        if (f.hasProperty(RTFDocumentProperty::FieldName)) {
            // Text typed next to a field is ordinary text.
            f.clearProperty(RTFDocumentProperty::FieldName);
            f.clearBackground();
            FUpdating = true;
            reText->setCurrentCharFormat(f);
            FUpdating = false;
        }
    }
    UpdateControls();
}

void TRTFEditPanel::ChooseColor()
{
    // The fill dialog's colour choice opens on the stored colour at the cursor. Cancel changes
    // nothing.
    if (const std::optional<TColor> color = TDlgFill::ChooseColor(this, TFillDialogForm::Text, CursorFormat().FontColor))
        SetTextColor(*color);
}

void TRTFEditPanel::ChooseCharacter()
{
    // The character map opens on the cursor's face and may return another face, which is then used
    // for the inserted character.
    QString face = CursorFormat().FontName;
    QString character;
    if (TDlgZeichentabelle::ChooseCharacter(this, face, character))
        InsertCharacter(character, face);
}

void TRTFEditPanel::ChooseTextModule()
{
    if (const std::optional<QString> text = TDlgTextbausteine::ChooseModule(this))
        InsertText(*text);
}

bool TRTFEditPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the editor are handled here; every other event is passed on unchanged.
    if (watched != reText || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    QTextCursor cursor = reText->textCursor();
    if ((key != Qt::Key_Backspace && key != Qt::Key_Delete) || cursor.hasSelection())
        return QWidget::eventFilter(watched, event);
    // A field goes as a whole, never a character of it.
    const int position = key == Qt::Key_Backspace ? cursor.position() - 1 : cursor.position();
    int start = 0, end = 0;
    if (!FieldAt(*reText->document(), position, start, end))
        return QWidget::eventFilter(watched, event);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    reText->setTextCursor(cursor);
    // Returning true keeps the editor from deleting a further character itself.
    return true;
}
