// The editors a double click opens per figure kind, the dialog commands' undo steps, and the
// text tools that create rich text, round text and field texts.

#include <QFontDialog>

#include "EditorWindowTestSupport.h"
#include "barcodes/Barcode.h"
#include "barcodes/Barcode2D.h"
#include "fields/Zaehlerfeld.h"
#include "richtext/CharSymbol.h"
#include "richtext/RTFTabelle.h"
#include "editor/windows/ToolIcons.h"
#include "fields/TFeldListe.h"
#include "figures/FieldText.h"
#include "figures/PositionDialog.h"
#include "figures/Wordart.h"
#include "richtext/RTFText.h"
#include "richtext/RotateRTFText.h"
#include "shapes/PixelWordart.h"
#include "support/ModalDialogs.h"

namespace {

// What every editor of these tests answers, and how often one was opened.
bool gAnswer = false;
// Reset in SetUp; every hook adds one, so a test can tell that exactly one editor opened.
int gOpened = 0;

// Rich texts whose editor answers as the test says and remembers the format it opened on.
template <class Base>
class TAnswering : public Base {
public:
    using Base::Base;
    // Stands in for the text editor: it records format and text at opening and writes "neu" only
    // on a yes, so a cancel leaves the text as it was.
    bool Edit() override
    {
        ++gOpened;
        FormatAtOpen = this->TextFormat();
        TextAtOpen = this->PlainText();
        if (gAnswer)
            this->SetPlainText(QStringLiteral("neu"));
        return gAnswer;
    }
    TRTFProperty FormatAtOpen;
    // The marker tells an editor that never opened from one that opened on an empty text.
    QString TextAtOpen = QStringLiteral("(not opened)");
};
using TAnsweringRTFText = TAnswering<TRTFText>;
using TAnsweringRotateText = TAnswering<TRotateRTFText>;

class FigureEditorTest : public EditorWindowTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the window exists before the hooks are set.
        EditorWindowTest::SetUp();
        gAnswer = false;
        gOpened = 0;
        // Each dialog hook counts the opening and returns gAnswer; several also change their data
        // so that a confirmed edit has a change to record.
        SetBarcodeDialogHandler([](TKtBarcode&) {
            ++gOpened;
            return gAnswer;
        });
        SetBarcode2DDialogHandler([](TCode2D&) {
            ++gOpened;
            return gAnswer;
        });
        SetFieldChoiceDialog([](const QStringList&, const QStringList&, int& selected, QString& value) {
            ++gOpened;
            // Chooses the second field and the value "Wert", both checked in the field text test.
            selected = 1;
            value = QStringLiteral("Wert");
            return gAnswer;
        });
        SetPositionDialogHandler([](int, TPositionValues& values) {
            ++gOpened;
            // Widens by 1 mm, so a confirmed position dialog changes the figure.
            values.Width += 1;
            return gAnswer;
        });
        SetCounterDialogHandler([](TCounterSettings& settings) {
            ++gOpened;
            settings.Value += 1;
            return gAnswer;
        });
        SetCharSymbolDialogHandler([](TCharSymbolChoice& choice) {
            ++gOpened;
            choice.FontName = QStringLiteral("DejaVu Sans");
            choice.Code = U'#';
            return gAnswer;
        });
        SetRTFTableDialogHandler([](TRTFTabelleData&) {
            ++gOpened;
            return gAnswer;
        });
    }
    void TearDown() override
    {
        // Every hook is reset, including the text dialog hooks that only single tests set, so none
        // is left for the next test.
        SetBarcodeDialogHandler(nullptr);
        SetBarcode2DDialogHandler(nullptr);
        SetFieldChoiceDialog(nullptr);
        SetPositionDialogHandler(nullptr);
        SetCounterDialogHandler(nullptr);
        SetCharSymbolDialogHandler(nullptr);
        SetRTFTableDialogHandler(nullptr);
        SetRTFTextDialogHandler(nullptr);
        SetRotateRTFTextDialogHandler(nullptr);
        EditorWindowTest::TearDown();
    }

    // Press, release, double click and release, as the platform delivers a double click.
    void DoubleClick(QPoint p)
    {
        Press(p);
        Release(p);
        // The double-click event has the left button as both the changed and the held button.
        SendMouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton, {});
        Release(p);
    }
    template <class T>
    T* Add(double left, double top, double width, double height)
    {
        // Places by centre: a left of 10 and a width of 30 give a centre x of 25.
        auto f = MakeFigure<T>(&Child->Document());
        f->SetCenterX(left + width / 2);
        f->SetCenterY(top + height / 2);
        f->SetWidth(width);
        f->SetHeight(height);
        T* raw = f.get();
        Design().AddFigure(std::move(f), false);
        return raw;
    }
    // A point on the figure that its hit test takes: on its upper edge, off the handles.
    QPoint HitPoint(TFigure* figure)
    {
        // A quarter of the width in on the top edge avoids the corner and middle handles; the
        // check makes sure the hit test finds this figure there.
        const QPoint p = Px(figure->GetLeft() + figure->Width() / 4, figure->GetTop());
        EXPECT_EQ(Design().FigureAt(p.x(), p.y()), Design().IndexOf(figure));
        return p;
    }
    // Caption of the newest undo step, which tells which command recorded it.
    QString NewestCaption() { return Design().LastUndoCaption(); }
};

} // namespace

TEST_F(FigureEditorTest, DoubleClickOpensEachKindsEditorAndKeepsTheStepOnlyWhenConfirmed)
{
    struct Case {
        const char* kind;
        // Each case makes its figure only when run, after the design was emptied.
        std::function<TFigure*()> add;
        QString caption;
    };
    const Case cases[] = {
        {"rich text", [this] { return Add<TAnsweringRTFText>(10, 10, 30, 15); }, QStringLiteral("Text ändern")},
        {"round text", [this] { return Add<TAnsweringRotateText>(10, 10, 30, 30); }, QStringLiteral("Text ändern")},
        {"field text", [this] { return Add<TFieldText>(10, 10, 30, 15); }, QStringLiteral("Feldtext ändern")},
        {"barcode", [this] { return Add<TBarcode>(10, 10, 40, 20); }, QStringLiteral("Eigenschaften")},
        {"2D code", [this] { return Add<TBarcode2D>(10, 10, 25, 25); }, QStringLiteral("Eigenschaften")},
        {"counter", [this] { return Add<TZaehlerfeld>(10, 10, 40, 20); }, QStringLiteral("Eigenschaften")},
        {"symbol", [this] { return Add<TCharSymbol>(10, 10, 30, 30); }, QStringLiteral("Eigenschaften")},
        {"table", [this] { return Add<TRTFTabelle>(10, 10, 60, 15); }, QStringLiteral("Eigenschaften")},
        {"rectangle", [this] { return Add<TRechteck>(10, 10, 30, 15); }, QStringLiteral("Position")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Empties the design, so this case's figure is the only one the click can hit.
        while (Design().FigureCount() > 0) {
            Design().SelectAll();
            Design().Delete();
        }
        TFigure* figure = c.add();
        // Clears the flag, so a cancelled edit can be shown to leave it unset.
        Child->Document().SetModified(false);
        const int steps = Design().UndoList().Count();
        gOpened = 0;
        gAnswer = false;
        DoubleClick(HitPoint(figure));
        EXPECT_EQ(gOpened, 1);
        // Cancelled: one editor opened, no undo step, nothing modified.
        EXPECT_EQ(Design().UndoList().Count(), steps);
        EXPECT_FALSE(Child->Modified());
        EXPECT_EQ(Design().TrackerState(), 1); // the handles are back

        // Confirmed: exactly one more step, captioned after the kind of edit, such as "Position"
        // for a rectangle.
        gAnswer = true;
        DoubleClick(HitPoint(figure));
        EXPECT_EQ(gOpened, 2);
        ASSERT_EQ(Design().UndoList().Count(), steps + 1);
        EXPECT_EQ(NewestCaption(), c.caption);
        EXPECT_TRUE(Child->Modified());
    }
}

// A wordart is hit on its letters; a double click there opens the text effect dialog.
TEST_F(FigureEditorTest, DoubleClickOnAWordartOpensItsDialog)
{
    // The wordart hook is set only in this test and removed before its last checks.
    SetWordartDialogHandler([](TPixelWordart& w) {
        ++gOpened;
        if (gAnswer)
            w.SetLines({QStringLiteral("Neu")});
        return gAnswer;
    });
    auto* wordart = Add<TWordart>(10, 10, 40, 20);
    wordart->SetFillColor(clBlack);
    // In the bar of the T that the text begins with.
    const QPoint p = Px(10 + 40 * 0.1, 10 + 20 * 0.06);
    gAnswer = false;
    DoubleClick(p);
    EXPECT_EQ(gOpened, 1);
    // After the cancel the lines stay "Text".
    EXPECT_EQ(wordart->Wordart().Lines(), QStringList{"Text"});
    gAnswer = true;
    DoubleClick(p);
    EXPECT_EQ(gOpened, 2);
    SetWordartDialogHandler(nullptr);
    EXPECT_EQ(wordart->Wordart().Lines(), QStringList{"Neu"});
    // The wordart edit records as "Eigenschaften", and undo brings back the old lines.
    EXPECT_EQ(NewestCaption(), QStringLiteral("Eigenschaften"));
    Child->Undo();
    EXPECT_EQ(wordart->Wordart().Lines(), QStringList{"Text"});
}

// Undoing a confirmed edit restores the figure; a double click with two figures selected
// opens nothing.
TEST_F(FigureEditorTest, ConfirmedEditUndoesAndSeveralSelectedOpenNothing)
{
    auto* text = Add<TAnsweringRTFText>(10, 10, 30, 15);
    text->SetPlainText(QStringLiteral("alt"));
    gAnswer = true;
    // The answering editor writes "neu"; undo brings back "alt".
    DoubleClick(HitPoint(text));
    EXPECT_EQ(text->PlainText(), QStringLiteral("neu"));
    Child->Undo();
    EXPECT_EQ(text->PlainText(), QStringLiteral("alt"));

    TFigure* other = AddRect(50, 10, 10, 10);
    Design().SelectFigure(Design().IndexOf(text));
    Design().SelectFigure(Design().IndexOf(other));
    gOpened = 0;
    // Only the double-click event is sent, without a click before it, so the two figures stay
    // selected.
    SendMouse(QEvent::MouseButtonDblClick, HitPoint(text), Qt::LeftButton, Qt::LeftButton, {});
    Release(HitPoint(text));
    EXPECT_EQ(gOpened, 0);
}

// "Text..." edits only texts, "Eigenschaften..." only figures with a properties dialog;
// anything else only beeps and records nothing.
TEST_F(FigureEditorTest, TextAndPropertiesCommandsNeedTheirKind)
{
    gAnswer = true;
    auto* text = Add<TAnsweringRTFText>(10, 10, 30, 15);
    auto* barcode = Add<TBarcode>(10, 40, 40, 20);
    struct Case {
        TFigure* figure;
        void (TChild::*command)();
        bool opens;
        QString caption;
    };
    // Each row pairs a figure with a command: a text has no properties dialog and a barcode no
    // text editor, while Position opens for the text.
    const Case cases[] = {
        {text, &TChild::EditText, true, QStringLiteral("Text ändern")},
        {text, &TChild::EditProperties, false, {}},
        {barcode, &TChild::EditProperties, true, QStringLiteral("Eigenschaften")},
        {barcode, &TChild::EditText, false, {}},
        {text, &TChild::EditPosition, true, QStringLiteral("Position")},
    };
    for (const Case& c : cases) {
        // Leaves only the case's figure selected, so each command acts on one figure.
        Design().DeselectAll();
        Design().SelectFigure(Design().IndexOf(c.figure));
        const int steps = Design().UndoList().Count();
        const int beeps = TFakeUiServices::Instance().Beeps;
        gOpened = 0;
        (Child.get()->*c.command)();
        EXPECT_EQ(gOpened, c.opens ? 1 : 0);
        // With gAnswer true an opened editor adds one step; a refused command adds none and beeps
        // once.
        EXPECT_EQ(Design().UndoList().Count(), steps + (c.opens ? 1 : 0));
        if (c.opens)
            EXPECT_EQ(NewestCaption(), c.caption);
        else
            EXPECT_EQ(TFakeUiServices::Instance().Beeps, beeps + 1);
    }
}

// A confirmed field choice changes the field's value in the list, one undo step.
TEST_F(FigureEditorTest, FieldTextEditsThroughTheFieldChoice)
{
    auto* field = Add<TFieldText>(10, 10, 30, 15);
    gAnswer = true;
    DoubleClick(HitPoint(field));
    // The hook chose index 1, so the figure now refers to the second field and shows "Wert".
    EXPECT_EQ(field->FieldId(), Design().Fields().IdAt(1));
    EXPECT_EQ(field->GetFieldValue(), QStringLiteral("Wert"));
}

// The text tool opens the new rich text's editor on an empty text in the toolbar's format;
// cancelling creates nothing and records nothing.
TEST_F(FigureEditorTest, TextToolsOpenTheEditorFirstInTheToolbarFormat)
{
    // The toolbar format the text tool reads through the FTextDefaults hook.
    TChild::TTextDefaults defaults;
    defaults.FontName = QStringLiteral("Liberation Serif");
    defaults.FontSize = 20;
    defaults.FontStyle = fsBold | fsUnderline;
    defaults.FontColor = RGB(200, 0, 0);
    defaults.HAlign = 2;
    defaults.VAlign = 1;
    // Captured by reference, so the hook returns defaults as they are when it runs.
    Child->FTextDefaults = [&] { return defaults; };
    TAnsweringRTFText* made = nullptr;
    // Makes the tcRTF tool create an answering text; made keeps a raw pointer to it.
    Child->SetFigureMaker(tcRTF, TChild::TextMaker(
                                     [&made](TFigureOwner* o) -> std::unique_ptr<TFigure> {
                                         auto f = MakeFigure<TAnsweringRTFText>(o);
                                         made = f.get();
                                         return f;
                                     },
                                     true));
    gAnswer = false;
    Child->SetTool(tcRTF);
    Drag(Px(10, 10), Px(40, 25));
    EXPECT_EQ(gOpened, 1);
    EXPECT_EQ(Design().FigureCount(), 0);
    // A cancel leaves no figure and no undo step at all.
    EXPECT_FALSE(Design().UndoList().CanUndo());

    gAnswer = true;
    Child->SetTool(tcRTF);
    Drag(Px(10, 10), Px(40, 25));
    ASSERT_EQ(Design().FigureCount(), 1);
    ASSERT_EQ(Design().Figures(0), made);
    // The editor opened on an empty text in the toolbar's format.
    EXPECT_EQ(made->TextAtOpen, QString());
    EXPECT_EQ(made->FormatAtOpen.FontName, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(made->FormatAtOpen.FontSize, 20);
    EXPECT_EQ(made->FormatAtOpen.FontStyle, 1 | 512); // bold, underline
    EXPECT_EQ(made->FormatAtOpen.FontColor, RGB(200, 0, 0));
    EXPECT_EQ(made->HAlign(), 2);
    EXPECT_EQ(made->VAlign(), 1);
    // What the editor wrote is in that format.
    for (const TRTFToken& t : made->Drawer().TokenList())
        if (t.Kind == rtkWord) {
            EXPECT_EQ(t.FontName, QStringLiteral("Liberation Serif"));
            EXPECT_EQ(t.FontSize, 20);
        }
    EXPECT_NEAR(made->GetLeft(), 10, 1e-4);
    EXPECT_NEAR(made->GetRight(), 40, 1e-4);
    EXPECT_EQ(Design().SelectedCount(), 1);
    EXPECT_EQ(Child->Tool(), tcSelect);
    // The new figure is selected, the tool goes back to select, and the step is captioned "Neues
    // Element".
    EXPECT_EQ(NewestCaption(), QStringLiteral("Neues Element"));
}

TEST_F(FigureEditorTest, RoundTextStaysSquareAndHasNoJustification)
{
    TChild::TTextDefaults defaults;
    defaults.HAlign = 3;
    Child->FTextDefaults = [&] { return defaults; };
    Child->SetFigureMaker(tcRotateText, TChild::TextMaker(
                                            [](TFigureOwner* o) -> std::unique_ptr<TFigure> {
                                                return MakeFigure<TAnsweringRotateText>(o);
                                            },
                                            true));
    gAnswer = true;
    Child->SetTool(tcRotateText);
    // Dragged 40 x 60 mm; the round text ends up 40 x 40.
    Drag(Px(10, 10), Px(50, 70));
    ASSERT_EQ(Design().FigureCount(), 1);
    auto* round = dynamic_cast<TRotateRTFText*>(Design().Figures(0));
    ASSERT_NE(round, nullptr);
    EXPECT_NEAR(round->Width(), 40, 1e-4);
    EXPECT_NEAR(round->Height(), 40, 1e-4);
    // HAlign 3 was asked for, but the round text ends with 1.
    EXPECT_EQ(round->HAlign(), 1);
}

// The real rich text and round text tools hand their dialogs an empty text in the toolbar's
// format; a cancelled dialog creates nothing, a confirmed one the figure as it returned.
TEST_F(FigureEditorTest, RealTextToolsOpenTheirDialogsOnTheToolbarFormat)
{
    TChild::TTextDefaults defaults;
    defaults.FontName = QStringLiteral("Liberation Serif");
    defaults.FontSize = 16;
    defaults.FontStyle = fsBold;
    defaults.FontColor = RGB(0, 0, 200);
    Child->FTextDefaults = [&] { return defaults; };
    TRTFTextDialogData seen;
    SetRTFTextDialogHandler([&](TRTFTextDialogData& data) {
        ++gOpened;
        seen = data;
        // The dialog answers with RTF holding "Hallo", which the confirmed figure then shows.
        data.RTF = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Hallo}";
        return gAnswer;
    });
    TRotateRTFTextDialogData seenRound;
    SetRotateRTFTextDialogHandler([&](TRotateRTFTextDialogData& data) {
        ++gOpened;
        seenRound = data;
        return gAnswer;
    });
    for (const int tool : {tcRTF, tcRotateText}) {
        SCOPED_TRACE(tool);
        EXPECT_TRUE(Child->ToolAvailable(tool));
        gAnswer = false;
        gOpened = 0;
        Child->SetTool(tool);
        // Choosing a text tool sets its bitmap cursor on the viewport.
        EXPECT_EQ(View()->cursor().shape(), Qt::BitmapCursor);
        Drag(Px(10, 10), Px(40, 25));
        EXPECT_EQ(gOpened, 1);
        EXPECT_EQ(Design().FigureCount(), 0);
        EXPECT_FALSE(Design().UndoList().CanUndo());
        // After a cancel the tool stays chosen instead of going back to select.
        EXPECT_EQ(Child->Tool(), tool);
    }
    EXPECT_EQ(seen.TextFormat.FontName, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(seen.TextFormat.FontSize, 16);
    EXPECT_EQ(seen.TextFormat.FontStyle, 1);
    EXPECT_EQ(seen.TextFormat.FontColor, RGB(0, 0, 200));
    EXPECT_EQ(seenRound.TextFormat.FontName, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(seenRound.HAlign, 0);

    gAnswer = true;
    Child->SetTool(tcRTF);
    Drag(Px(10, 10), Px(40, 25));
    ASSERT_EQ(Design().FigureCount(), 1);
    auto* text = dynamic_cast<TRTFText*>(Design().Figures(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->PlainText(), QStringLiteral("Hallo"));
    // A double click opens the same dialog on the figure's text.
    DoubleClick(HitPoint(text));
    // seen now holds the data of the second opening, made on the figure's own RTF.
    EXPECT_TRUE(seen.RTF.contains("Hallo"));
    EXPECT_EQ(NewestCaption(), QStringLiteral("Text ändern"));
}

// The hidden field tool makes a field text of the first field in the toolbar's font.
TEST_F(FigureEditorTest, FieldToolMakesAFieldTextInTheToolbarFont)
{
    TChild::TTextDefaults defaults;
    defaults.FontName = QStringLiteral("Liberation Mono");
    defaults.FontSize = 0; // none chosen
    defaults.FontStyle = fsItalic;
    defaults.HAlign = 1;
    Child->FTextDefaults = [&] { return defaults; };
    Child->SetTool(tcFieldText);
    ASSERT_EQ(Child->Tool(), tcFieldText);
    Drag(Px(10, 10), Px(40, 25));
    ASSERT_EQ(Design().FigureCount(), 1);
    auto* field = dynamic_cast<TFieldText*>(Design().Figures(0));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(gOpened, 0); // no dialog first
    // The field tool uses the first field's id.
    EXPECT_EQ(field->FieldId(), Design().Fields().IdAt(0));
    EXPECT_EQ(field->Font().Name, QStringLiteral("Liberation Mono"));
    // With size 0 the field text takes size 12.
    EXPECT_EQ(field->Font().Size(), 12);
    EXPECT_EQ(field->Font().Style, unsigned(fsItalic));
    EXPECT_EQ(field->HAlign(), 1);
    EXPECT_EQ(Child->Tool(), tcSelect);
}

// "Font..." applies name, size and style of the font dialog as one step.
TEST_F(FigureEditorTest, FontDialogIsOneStep)
{
    auto* text = Add<TRTFText>(10, 10, 30, 15);
    text->SetPlainText(QStringLiteral("Hallo Welt"));
    Design().SelectFigure(Design().IndexOf(text));
    const int steps = Design().UndoList().Count();
    // Runs when the font dialog shows modally, picks Liberation Serif 18 italic and accepts.
    WhenModalShows<QFontDialog>([](QFontDialog& dialog) {
        QFont font(QStringLiteral("Liberation Serif"), 18);
        font.setItalic(true);
        dialog.setCurrentFont(font);
        dialog.accept();
    });
    Child->EditFont();
    // Name, size and style arrive in one "Schriftart" step; italic alone is expected as FontStyle
    // 2.
    ASSERT_EQ(Design().UndoList().Count(), steps + 1);
    EXPECT_EQ(NewestCaption(), QStringLiteral("Schriftart"));
    EXPECT_EQ(text->TextFormat().FontName, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(text->TextFormat().FontSize, 18);
    EXPECT_EQ(text->TextFormat().FontStyle, 2);
}

// Each drawing tool has a cursor of its own.
TEST(ToolCursors, TextToolsDiffer)
{
    // Compares the two text tools' cursor images; the rich text cursor has its hot spot at (8, 8).
    const QImage text = ToolCursor(tcRTF).pixmap().toImage();
    const QImage round = ToolCursor(tcRotateText).pixmap().toImage();
    EXPECT_EQ(ToolCursor(tcRTF).hotSpot(), QPoint(8, 8));
    EXPECT_FALSE(text.isNull());
    EXPECT_NE(text, round);
}
