// The text dialogs through their widgets, opened by the figures' Edit: typing, formatting a
// selection, OK and cancel, margins and frame, the round text's place and spacing, the
// character map, text modules, fields and colours that the editor shows otherwise.

#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include "figures/FigureTestSupport.h"
#include "figures/dialogs/DlgFill.h"
#include "pictures/HSLColor.h"
#include "richtext/RTFBasicDrawer.h"
#include "richtext/RTFDocumentImporter.h"
#include "richtext/RTFParser.h"
#include "richtext/RTFText.h"
#include "richtext/RotateRTFText.h"
#include "richtext/dialogs/DlgRTFText.h"
#include "richtext/dialogs/DlgRotateRTFText.h"
#include "richtext/dialogs/DlgTextbausteine.h"
#include "richtext/dialogs/DlgZeichentabelle.h"
#include "richtext/dialogs/RTFEditPanel.h"
#include "support/ModalDialogs.h"

namespace {

// Minimal RTF with one Arial font, a colour table whose first real entry is black, size \fs24 and
// the single word "Hallo". Tokens reports this word as "Hallo//Arial/12/0/000000", so a size of 24
// here reads back as 12.
const QByteArray kRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red0\\green0\\blue0;}\\f0\\fs24\\cf1 Hallo}";
// The same font with a field whose instruction is LFDNR and whose result is 1, placed between
// "Nr." and "Ende". Tokens lists it as three entries, and the middle one carries LFDNR as its
// field name.
const QByteArray kFieldRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Nr. "
                             "{\\field{\\*\\fldinst LFDNR}{\\fldrslt 1}} Ende}";

// Each text token as "text/field/face/size/style/colour".
QStringList Tokens(const QByteArray& rtf)
{
    // The RTF goes through the basic drawer rather than back through the dialog, so each test
    // checks what the dialog wrote against the reader that draws the figures.
    TRTFBasicDrawer drawer;
    // A parse error is recorded as a failure instead of being thrown on. The function then still
    // returns whatever the drawer's token list holds, and the test runs to its end.
    try {
        drawer.SetRTF(rtf);
    } catch (const RTFParseException&) {
        ADD_FAILURE() << "the dialog wrote RTF our reader rejects";
    }
    QStringList out;
    // Only word and field tokens are listed and tokens of any other kind are skipped. The expected
    // lists therefore hold words like "Nr." and "Ende" with no entries between them.
    for (const TRTFToken& t : drawer.TokenList())
        if (t.Kind == rtkWord || t.Kind == rtkField)
            out << QStringLiteral("%1/%2/%3/%4/%5/%6")
                       .arg(t.Text, t.FieldName, t.FontName)
                       .arg(t.FontSize)
                       .arg(t.FontStyle)
                       .arg(t.FontColor, 6, 16, QLatin1Char('0'));
    return out;
}

// Goes to the end of the document with Ctrl+End, then extends the selection one character per
// Shift+Left. For example, 4 after "Hallo Welt" selects "Welt".
void SelectLast(QTextEdit* edit, int characters)
{
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    for (int i = 0; i < characters; ++i)
        QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
}

// Clears the editable size box first so the typed digits replace the shown size rather than being
// appended to it. Return then confirms the value the way a user would.
void EnterSize(TRTFEditPanel* panel, const QString& size)
{
    panel->cbFontSize->lineEdit()->clear();
    QTest::keyClicks(panel->cbFontSize->lineEdit(), size);
    QTest::keyClick(panel->cbFontSize->lineEdit(), Qt::Key_Return);
}

class TextDialogs : public ::testing::Test {
protected:
    // Each test starts with the real dialogs installed as the handlers that the figures' Edit
    // calls.
    void SetUp() override
    {
        InstallRTFTextDialog();
        InstallRotateRTFTextDialog();
    }
    // Both handlers are reset after every test, so no handler stays installed for the next test in
    // the same process.
    void TearDown() override
    {
        SetRTFTextDialogHandler(nullptr);
        SetRotateRTFTextDialogHandler(nullptr);
    }
    // This document owns the figures that MakeFigure creates in each test.
    TFakeFigureDocument FDoc;
};

} // namespace

TEST_F(TextDialogs, TypedAndFormattedTextGoesToTheFigureOnOkOnly)
{
    auto text = MakeFigure<TRTFText>(&FDoc);
    text->SetRTFText(kRtf);
    const QByteArray before = text->RTFText();

    // WhenModalShows registers the callback before Edit opens the modal dialog. The callback runs
    // while the dialog is shown and has to close it itself.
    WhenModalShows<TDlgRTFText>([](TDlgRTFText& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Text bearbeiten");
        QTest::keyClick(dialog.Editor->reText, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(dialog.Editor->reText, " Welt");
        // Cancel closes the dialog with the typed " Welt" still in it. Edit must then return
        // false, and the figure's RTF must stay byte for byte as before.
        QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(text->Edit());
    EXPECT_EQ(text->RTFText(), before);

    WhenModalShows<TDlgRTFText>([](TDlgRTFText& dialog) {
        TRTFEditPanel* panel = dialog.Editor;
        QTest::keyClick(panel->reText, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(panel->reText, " Welt");
        // Selects only "Welt", so bold, size 20 and the new colour apply to it alone, and "Hallo"
        // keeps size 12 and black.
        SelectLast(panel->reText, 4);
        QTest::mouseClick(panel->btnBold, Qt::LeftButton);
        EnterSize(panel, "20");
        // The text colour button opens a fill dialog modally, so its answer is scripted here,
        // before the click that shows it.
        WhenModalShows<TDlgFill>([](TDlgFill& colours) {
            colours.SetColor(0x000000C0);
            colours.accept();
        });
        QTest::mouseClick(panel->btnTextColor, Qt::LeftButton);
        // Moves the cursor to the end, behind the formatted word, so the format at the cursor is
        // bold, 20 and 0000C0.
        QTest::keyClick(panel->reText, Qt::Key_End, Qt::ControlModifier);
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(text->Edit());
    // Two tokens come back because the space is not a token. Only the second token is bold (style
    // 1), size 20 and coloured 0000c0.
    EXPECT_EQ(Tokens(text->RTFText()),
              QStringList({"Hallo//Arial/12/0/000000", "Welt//Arial/20/1/0000c0"}));
    // The format at the cursor becomes the default format.
    EXPECT_EQ(text->TextFormat().FontSize, 20);
    EXPECT_EQ(text->TextFormat().FontStyle, 1);
    EXPECT_EQ(text->TextFormat().FontColor, TColor(0x0000C0));
    EXPECT_EQ(text->PlainText(), "Hallo Welt");
}

TEST_F(TextDialogs, WithoutAHandlerEditChangesNothing)
{
    // Both handlers are removed explicitly after SetUp installed them. Edit on either kind of
    // figure then returns false.
    SetRTFTextDialogHandler(nullptr);
    SetRotateRTFTextDialogHandler(nullptr);
    auto text = MakeFigure<TRTFText>(&FDoc);
    text->SetRTFText(kRtf);
    EXPECT_FALSE(text->Edit());
    auto round = MakeFigure<TRotateRTFText>(&FDoc);
    round->SetRTFText(kRtf);
    EXPECT_FALSE(round->Edit());
    // Without a handler the round text keeps its RTF exactly as it was set.
    EXPECT_EQ(round->RTFText(), kRtf);
}

TEST_F(TextDialogs, MarginsAndFrameControls)
{
    auto text = MakeFigure<TRTFText>(&FDoc);
    text->SetRTFText(kRtf);
    // Margins are given in the order left, top, right, bottom, as the four spin box checks below
    // confirm.
    text->SetInnerMargins(1, 2, 3, 4);
    text->SetFrame(TRTFText::frSquare, 2.0f);

    WhenModalShows<TDlgRTFText>([](TDlgRTFText& dialog) {
        EXPECT_DOUBLE_EQ(dialog.seLinks->value(), 1);
        EXPECT_DOUBLE_EQ(dialog.seOben->value(), 2);
        EXPECT_DOUBLE_EQ(dialog.seRechts->value(), 3);
        EXPECT_DOUBLE_EQ(dialog.seUnten->value(), 4);
        EXPECT_TRUE(dialog.btnEckig->isChecked());
        // The radius belongs to cut and rounded corners; pen settings to a shown frame.
        EXPECT_FALSE(dialog.seRadius->isEnabled());
        EXPECT_FALSE(dialog.chRahmen->isChecked());
        EXPECT_FALSE(dialog.seStiftbreite->isEnabled());
        EXPECT_FALSE(dialog.btnStiftfarbe->isEnabled());
        // Switching the corner shape toggles the radius control. Cut corners enable the radius and
        // its label, square corners disable them again, and rounded corners enable them for the
        // 3.5 that follows.
        QTest::mouseClick(dialog.btnAbgeschraegt, Qt::LeftButton);
        EXPECT_TRUE(dialog.seRadius->isEnabled());
        EXPECT_TRUE(dialog.lblRadius->isEnabled());
        QTest::mouseClick(dialog.btnEckig, Qt::LeftButton);
        EXPECT_FALSE(dialog.seRadius->isEnabled());
        QTest::mouseClick(dialog.btnAbgerundet, Qt::LeftButton);
        dialog.seRadius->setValue(3.5);
        // click() is used rather than setChecked so the checkbox's own click handling runs. The
        // pen width and pen colour controls are enabled right after it.
        dialog.chRahmen->click();
        EXPECT_TRUE(dialog.seStiftbreite->isEnabled());
        EXPECT_TRUE(dialog.btnStiftfarbe->isEnabled());
        dialog.seStiftbreite->setValue(0.5);
        // The colour is scripted before the pen colour button opens the fill dialog modally.
        WhenModalShows<TDlgFill>([](TDlgFill& colours) {
            colours.SetColor(0x00FF0000);
            colours.accept();
        });
        QTest::mouseClick(dialog.btnStiftfarbe, Qt::LeftButton);
        dialog.seLinks->setValue(0);
        dialog.seUnten->setValue(5.5);
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    // After OK the figure has rounded corners with radius 3.5, pen width 0.5, the chosen pen
    // colour, pen style 0, left margin 0 and bottom margin 5.5. Top and right stay 2 and 3, and
    // the text tokens are unchanged.
    ASSERT_TRUE(text->Edit());
    EXPECT_DOUBLE_EQ(text->InnerLeft(), 0);
    EXPECT_DOUBLE_EQ(text->InnerTop(), 2);
    EXPECT_DOUBLE_EQ(text->InnerRight(), 3);
    EXPECT_DOUBLE_EQ(text->InnerBottom(), 5.5);
    EXPECT_EQ(text->FrameShape(), TRTFText::frRound);
    EXPECT_FLOAT_EQ(text->CornerSize(), 3.5f);
    EXPECT_EQ(text->PenStyle(), 0);
    EXPECT_FLOAT_EQ(text->PenWidth(), 0.5f);
    EXPECT_EQ(text->PenColor(), TColor(0x00FF0000));
    EXPECT_EQ(Tokens(text->RTFText()), Tokens(kRtf));

    // Unchecking the frame clears the pen; a dashed frame left shown stays dashed.
    WhenModalShows<TDlgRTFText>([](TDlgRTFText& dialog) {
        EXPECT_TRUE(dialog.chRahmen->isChecked());
        dialog.chRahmen->click();
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    ASSERT_TRUE(text->Edit());
    // With the frame unchecked, OK stores pen style 5.
    EXPECT_EQ(text->PenStyle(), 5);
    // Style 2 is set directly on the figure. The dialog then opens with the frame shown, and OK
    // keeps 2 instead of replacing it.
    text->SetPenStyle(2);
    WhenModalShows<TDlgRTFText>([](TDlgRTFText& dialog) { QTest::mouseClick(dialog.btnOK, Qt::LeftButton); });
    ASSERT_TRUE(text->Edit());
    EXPECT_EQ(text->PenStyle(), 2);
}

TEST_F(TextDialogs, RoundTextPositionButtonsAndKerningFactor)
{
    auto round = MakeFigure<TRotateRTFText>(&FDoc);
    round->SetRTFText(kRtf);
    // 1.25 lies between the dialog's steps of 0.1. The box shows it rounded to 1.3, yet OK without
    // touching the box stores exactly 1.25 back.
    round->SetKerning(1.25);

    // Left where it was, a factor between the steps stays as it was.
    WhenModalShows<TDlgRotateRTFText>([](TDlgRotateRTFText& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Rundtext bearbeiten");
        // btnPosition is indexed by row and then column, and [0][1] is the button checked for a
        // newly made round text.
        EXPECT_TRUE(dialog.btnPosition[0][1]->isChecked());
        EXPECT_EQ(dialog.seKerning->text(), QLocale().toString(1.3, 'f', 2));
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    ASSERT_TRUE(round->Edit());
    EXPECT_DOUBLE_EQ(round->Kerning(), 1.25);

    WhenModalShows<TDlgRotateRTFText>([](TDlgRotateRTFText& dialog) {
        // Pressing [1][2] unchecks the previous button. After OK it yields RotTextStyle 1 and
        // HAlign 2, and [0][0] later yields 0 and 0, so the row sets the style and the column the
        // alignment.
        QTest::mouseClick(dialog.btnPosition[1][2], Qt::LeftButton);
        EXPECT_FALSE(dialog.btnPosition[0][1]->isChecked());
        // The box counts tenths: its value 15 is shown as 1.50 and stored as a kerning of 1.5.
        dialog.seKerning->setValue(15);
        EXPECT_EQ(dialog.seKerning->text(), QLocale().toString(1.5, 'f', 2));
        QTest::keyClick(dialog.Editor->reText, Qt::Key_End, Qt::ControlModifier);
        // The text editor shares the dialog with the position controls, so "!" typed here reaches
        // the round text as "Hallo!".
        QTest::keyClicks(dialog.Editor->reText, "!");
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    ASSERT_TRUE(round->Edit());
    EXPECT_EQ(round->RotTextStyle(), 1);
    EXPECT_EQ(round->HAlign(), 2);
    EXPECT_DOUBLE_EQ(round->Kerning(), 1.5);
    EXPECT_EQ(round->PlainText(), "Hallo!");

    // The least position is 1, a factor of 0.1; cancel keeps everything.
    WhenModalShows<TDlgRotateRTFText>([](TDlgRotateRTFText& dialog) {
        EXPECT_TRUE(dialog.btnPosition[1][2]->isChecked());
        // A value of 0 is clamped to the box's minimum of 1, which is shown and stored as a factor
        // of 0.1.
        dialog.seKerning->setValue(0);
        EXPECT_EQ(dialog.seKerning->value(), 1);
        EXPECT_EQ(dialog.seKerning->text(), QLocale().toString(0.1, 'f', 2));
        QTest::mouseClick(dialog.btnPosition[0][0], Qt::LeftButton);
        // The position was changed before Cancel, but Edit returns false and the style and kerning
        // stay at 1 and 1.5.
        QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(round->Edit());
    EXPECT_EQ(round->RotTextStyle(), 1);
    EXPECT_DOUBLE_EQ(round->Kerning(), 1.5);

    WhenModalShows<TDlgRotateRTFText>([](TDlgRotateRTFText& dialog) {
        QTest::mouseClick(dialog.btnPosition[0][0], Qt::LeftButton);
        // The minimum value 1 passes through OK as a kerning of 0.1, together with the top-left
        // position.
        dialog.seKerning->setValue(1);
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    ASSERT_TRUE(round->Edit());
    EXPECT_EQ(round->RotTextStyle(), 0);
    EXPECT_EQ(round->HAlign(), 0);
    EXPECT_DOUBLE_EQ(round->Kerning(), 0.1);
}

TEST_F(TextDialogs, AFieldSurvivesEditingAndFormattingAroundIt)
{
    auto text = MakeFigure<TRTFText>(&FDoc);
    text->SetRTFText(kFieldRtf);
    const QStringList before = Tokens(text->RTFText());
    ASSERT_EQ(before.size(), 3);
    // The field is the middle token and carries LFDNR as its field name. Its text is compared
    // whole after editing.
    ASSERT_TRUE(before[1].contains("/LFDNR/")) << before[1].toStdString();

    WhenModalShows<TDlgRTFText>([](TDlgRTFText& dialog) {
        QTextEdit* edit = dialog.Editor->reText;
        // The cursor never stops inside the field: stepping into it passes it.
        QTest::keyClick(edit, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(edit, Qt::Key_Right);
        // "Nr. " takes four Right presses. The fifth enters the field, which the editor shows as
        // "<LFDNR>", and lands past it, so the position is beyond 5.
        const int afterField = edit->textCursor().position();
        EXPECT_GT(afterField, 5);
        // What is typed right behind the field is no part of it.
        QTest::keyClicks(edit, "x");
        QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(edit, " neu");
        // Selects only "neu" so that italic applies to it and not to the preceding space or words.
        SelectLast(edit, 3);
        QTest::mouseClick(dialog.Editor->btnItalic, Qt::LeftButton);
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    ASSERT_TRUE(text->Edit());
    const QStringList after = Tokens(text->RTFText());
    // The field entry must appear exactly once, unchanged. The "x" typed right behind it is a
    // separate word in the default format, and "neu" has style 2.
    EXPECT_EQ(after.count(before[1]), 1) << after.join(" | ").toStdString();
    EXPECT_EQ(after.filter("/LFDNR/").size(), 1);
    EXPECT_TRUE(after.contains("x//Arial/12/0/000000")) << after.join(" | ").toStdString();
    EXPECT_TRUE(after.contains("neu//Arial/12/2/000000")) << after.join(" | ").toStdString();
}

TEST_F(TextDialogs, BackspaceAndDeleteRemoveAFieldWhole)
{
    // The dialog is used directly, without a figure. LoadFrom fills its widgets from the data, and
    // StoreTo writes the edited RTF back into it.
    TDlgRTFText dialog;
    TRTFTextDialogData data;
    data.RTF = kFieldRtf;
    dialog.LoadFrom(data);
    QTextEdit* edit = dialog.Editor->reText;
    const QString shown = edit->toPlainText();
    // The editor shows the field as its instruction name in angle brackets, not as its result "1".
    ASSERT_EQ(shown, "Nr. <LFDNR> Ende");

    // From behind the field.
    QTest::keyClick(edit, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(edit, Qt::Key_Right);
    // The first Backspace removes the whole field and leaves the two spaces that surrounded it.
    // The second Backspace removes a single space.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->toPlainText(), "Nr.  Ende");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->toPlainText(), "Nr. Ende");

    // From before it, and once it is gone the key deletes characters again.
    dialog.LoadFrom(data);
    QTest::keyClick(edit, Qt::Key_Home, Qt::ControlModifier);
    // Four Right presses put the cursor just before the field.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(edit, Qt::Key_Right);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->toPlainText(), "Nr.  Ende");
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->toPlainText(), "Nr. Ende");
    dialog.StoreTo(data);
    // After both deletions only the two words remain, and no field token is written to the RTF.
    EXPECT_EQ(Tokens(data.RTF), QStringList({"Nr.//Arial/12/0/000000", "Ende//Arial/12/0/000000"}));
}

TEST_F(TextDialogs, TooLightColoursAreShownDarkerAndStoredAsTheyAre)
{
    // DisplayColor leaves a dark colour unchanged, but pure white comes back with a lightness of
    // about 0.86.
    EXPECT_EQ(TRTFEditPanel::DisplayColor(0x00123456), TColor(0x00123456));
    double h, s, l;
    RGBToHSL(TRTFEditPanel::DisplayColor(0x00FFFFFF), h, s, l);
    EXPECT_NEAR(l, 0.86, 0.01);

    auto text = MakeFigure<TRTFText>(&FDoc);
    text->SetRTFText("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red255\\green255\\blue255;}\\f0\\fs24\\cf1 weiss}");
    WhenModalShows<TDlgRTFText>([](TDlgRTFText& dialog) {
        // The first fragment is drawn in a colour other than white, while CursorFormat still
        // reports white. The darker shade is used for display only, and the format the panel
        // reports keeps the stored colour.
        const QTextCharFormat shown = dialog.Editor->reText->document()->begin().begin().fragment().charFormat();
        EXPECT_NE(shown.foreground().color(), QColor(Qt::white));
        EXPECT_EQ(dialog.Editor->CursorFormat().FontColor, TColor(0x00FFFFFF));
        QTest::keyClick(dialog.Editor->reText, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(dialog.Editor->reText, "er");
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    ASSERT_TRUE(text->Edit());
    // The appended "er" takes the stored white from the cursor, so the word is written as ffffff
    // and white becomes the figure's default colour.
    EXPECT_EQ(Tokens(text->RTFText()), QStringList({"weisser//Arial/12/0/ffffff"}));
    EXPECT_EQ(text->TextFormat().FontColor, TColor(0x00FFFFFF));
}

TEST_F(TextDialogs, SizeListZoomAndEmptyTextFormat)
{
    // The size list is static, from 2 to 96. It holds 12, 14 and 16 at positions 10 to 12, and 44
    // and 48 once each.
    const std::vector<int>& sizes = TRTFEditPanel::FontSizes();
    EXPECT_EQ(sizes.front(), 2);
    EXPECT_EQ(std::vector<int>(sizes.begin() + 10, sizes.begin() + 13), std::vector<int>({12, 14, 16}));
    EXPECT_EQ(sizes.back(), 96);
    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), 44), 1);
    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), 48), 1);

    TDlgRTFText dialog;
    TRTFTextDialogData data;
    // No RTF is given, so the empty editor starts in this default format: face, size 13 and
    // colour.
    data.TextFormat.FontName = "Liberation Serif";
    data.TextFormat.FontSize = 13;
    data.TextFormat.FontColor = 0x000000FF;
    dialog.LoadFrom(data);
    TRTFEditPanel* panel = dialog.Editor;
    // A size not in the list joins it in its place.
    EXPECT_EQ(panel->cbFontSize->currentText(), "13");
    // 13 is not a listed size, so it is inserted in order between 12 and 14 and becomes the
    // current item.
    const int at = panel->cbFontSize->currentIndex();
    EXPECT_EQ(panel->cbFontSize->itemText(at - 1), "12");
    EXPECT_EQ(panel->cbFontSize->itemText(at + 1), "14");
    EXPECT_EQ(panel->cbZoom->currentText(), "100%");

    // The zoom shows other sizes; what is stored stays.
    QTest::keyClicks(panel->reText, "abc");
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to run the
    // panel's zoom handling.
    panel->cbZoom->setCurrentIndex(panel->cbZoom->findText("200%"));
    emit panel->cbZoom->activated(panel->cbZoom->currentIndex());
    EXPECT_EQ(panel->Zoom(), 200);
    // At 200% the stored size 13 is shown as 26 points in the editor.
    EXPECT_DOUBLE_EQ(panel->reText->document()->begin().begin().fragment().charFormat().fontPointSize(), 26);
    QTest::keyClicks(panel->reText, "d");
    EnterSize(panel, "20");
    EXPECT_EQ(panel->cbFontSize->currentText(), "20");
    QTest::keyClicks(panel->reText, "e");
    dialog.StoreTo(data);
    // "abcd" keeps size 13 even though "d" was typed under zoom, and "e", typed after 20 was
    // entered, gets 20. The face and colour from TextFormat reach the RTF, and the size at the
    // cursor becomes the new default.
    EXPECT_EQ(Tokens(data.RTF), QStringList({"abcd//Liberation Serif/13/0/0000ff", "e//Liberation Serif/20/0/0000ff"}));
    EXPECT_EQ(data.TextFormat.FontSize, 20);
    EXPECT_EQ(data.TextFormat.FontName, "Liberation Serif");
}

TEST_F(TextDialogs, CharacterMapInsertsInItsFaceAndTheCursorKeepsTheFace)
{
    TDlgRTFText dialog;
    TRTFTextDialogData data;
    data.RTF = kRtf;
    dialog.LoadFrom(data);
    QTextEdit* edit = dialog.Editor->reText;
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    // The map opens with the face at the cursor, Arial, and is switched to another face before
    // U+263A is chosen. OK stays disabled until a character is selected, and the label then shows
    // the code point.
    WhenModalShows<TDlgZeichentabelle>([](TDlgZeichentabelle& map) {
        EXPECT_EQ(map.Face(), "Arial");
        map.SetFace("DejaVu Sans");
        ASSERT_GT(map.grZeichen->rowCount(), 10);
        EXPECT_FALSE(map.btnOK->isEnabled());
        ASSERT_TRUE(map.SelectCharacter(QChar(0x263A)));
        EXPECT_TRUE(map.btnOK->isEnabled());
        EXPECT_EQ(map.lblZeichen->text(), "U+263A");
        QTest::mouseClick(map.btnOK, Qt::LeftButton);
    });
    // The special character button opens the map. The inserted character gets the map's face,
    // while the "z" typed next is Arial again and the default face stays Arial.
    QTest::mouseClick(dialog.Editor->btnSonderzeichen, Qt::LeftButton);
    QTest::keyClicks(edit, "z");
    dialog.StoreTo(data);
    const QStringList tokens = Tokens(data.RTF);
    ASSERT_FALSE(tokens.isEmpty());
    EXPECT_TRUE(tokens.contains(QString(QChar(0x263A)) + "//DejaVu Sans/12/0/000000")) << tokens.join(" | ").toStdString();
    EXPECT_TRUE(tokens.last().startsWith("z//Arial/12")) << tokens.join(" | ").toStdString();
    EXPECT_EQ(data.TextFormat.FontName, "Arial");

    // A double click on a character chooses it too.
    TDlgZeichentabelle map;
    map.SetFace("DejaVu Sans");
    ASSERT_TRUE(map.SelectCharacter(QChar('A')));
    QTableWidgetItem* item = map.grZeichen->currentItem();
    const QRect cell = map.grZeichen->visualItemRect(item);
    map.show();
    // A double click follows the press of its first click.
    QTest::mouseClick(map.grZeichen->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(map.grZeichen->viewport(), Qt::LeftButton, {}, cell.center());
    // The double click on the selected cell accepts the dialog, and Character returns that cell's
    // character.
    EXPECT_EQ(map.result(), QDialog::Accepted);
    EXPECT_EQ(map.Character(), "A");
}

TEST_F(TextDialogs, TextModuleDialogListsGroupsAndReturnsTheChosenText)
{
    TTextModules modules;
    // Two groups sit under the root: "Post" with two modules, the second of them spanning a CR LF,
    // and "Leer", which holds only the subgroup "Tief".
    ASSERT_TRUE(modules.Read("<m><group title='Post'><baustein>Nicht knicken!</baustein>"
                             "<baustein>Zeile 1\r\nZeile 2</baustein></group>"
                             "<group title='Leer'><group title='Tief'><baustein>t</baustein></group></group></m>"));
    TDlgTextbausteine dialog;
    EXPECT_EQ(dialog.windowTitle(), "Textbausteine");
    dialog.SetModules(modules);
    dialog.show();
    // The tree has a single top item, titled "Textbausteine", standing for the root group. Both it
    // and the group that only holds a subgroup open expanded.
    QTreeWidgetItem* root = dialog.tvGruppen->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), "Textbausteine");
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_TRUE(root->child(1)->isExpanded());
    EXPECT_EQ(root->child(1)->child(0)->text(0), "Tief");

    // The root has no modules of its own.
    EXPECT_TRUE(dialog.lbBausteine->isHidden());
    EXPECT_FALSE(dialog.lblKeineBausteine->isHidden());
    EXPECT_EQ(dialog.lblKeineBausteine->text(), "Bitte wählen Sie eine Untergruppe aus");
    EXPECT_FALSE(dialog.btnOK->isEnabled());

    // Choosing a group that has modules shows its list and hides the hint. OK stays disabled until
    // a module is chosen.
    dialog.tvGruppen->setCurrentItem(root->child(0));
    ASSERT_EQ(dialog.lbBausteine->count(), 2);
    EXPECT_FALSE(dialog.lbBausteine->isHidden());
    EXPECT_TRUE(dialog.lblKeineBausteine->isHidden());
    EXPECT_FALSE(dialog.btnOK->isEnabled());
    EXPECT_TRUE(dialog.lbBausteine->alternatingRowColors());
    EXPECT_TRUE(dialog.lbBausteine->wordWrap());
    QListWidgetItem* second = dialog.lbBausteine->item(1);
    // The tooltip shows the module's CR LF as a single LF.
    EXPECT_EQ(second->toolTip(), "Zeile 1\nZeile 2");
    // The list's viewport uses a style with a tooltip wake-up delay of 800 ms.
    EXPECT_EQ(dialog.lbBausteine->viewport()->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 800);
    // Each item is at least four line spacings tall, even for a two-line module.
    EXPECT_GE(second->sizeHint().height(), 4 * dialog.lbBausteine->fontMetrics().lineSpacing());

    dialog.lbBausteine->setCurrentItem(dialog.lbBausteine->item(0));
    EXPECT_TRUE(dialog.btnOK->isEnabled());
    EXPECT_EQ(dialog.SelectedText(), "Nicht knicken!");

    const QRect rect = dialog.lbBausteine->visualItemRect(second);
    QTest::mouseClick(dialog.lbBausteine->viewport(), Qt::LeftButton, {}, rect.center());
    // The click first selects the second module, and the double click then accepts the dialog. The
    // returned text uses LF line breaks.
    QTest::mouseDClick(dialog.lbBausteine->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.SelectedText(), "Zeile 1\nZeile 2");
}

TEST_F(TextDialogs, ChosenModuleIsInsertedAtTheCursorAsParagraphs)
{
    TDlgRTFText dialog;
    TRTFTextDialogData data;
    data.RTF = kRtf;
    dialog.LoadFrom(data);
    QTest::keyClick(dialog.Editor->reText, Qt::Key_End, Qt::ControlModifier);
    WhenModalShows<TDlgTextbausteine>([](TDlgTextbausteine& modules) {
        TTextModules own;
        // The XML entities form a CR LF inside a module held by the root group itself, so row 0 of
        // the list is that module.
        own.Read("<m><baustein>Zeile 1&#13;&#10;Zeile 2</baustein></m>");
        modules.SetModules(own);
        modules.lbBausteine->setCurrentRow(0);
        QTest::mouseClick(modules.btnOK, Qt::LeftButton);
    });
    QTest::mouseClick(dialog.Editor->btnTextbausteine, Qt::LeftButton);
    // The module is inserted at the cursor directly after "Hallo", with no space added. Its line
    // break becomes a new paragraph, so four separate word tokens come back, all in the format at
    // the cursor.
    EXPECT_EQ(dialog.Editor->reText->toPlainText(), "HalloZeile 1\nZeile 2");
    dialog.StoreTo(data);
    EXPECT_EQ(Tokens(data.RTF), QStringList({"HalloZeile//Arial/12/0/000000", "1//Arial/12/0/000000",
                                             "Zeile//Arial/12/0/000000", "2//Arial/12/0/000000"}));
}
