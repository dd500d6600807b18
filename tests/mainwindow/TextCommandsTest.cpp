// The main window's text commands: the format toolbar and colour bar on selected rich
// texts, the states of the Format menu's dialog commands, their keys, the undo item's
// caption and closing the active document from anywhere.

#include <QComboBox>
#include <QLineEdit>

#include "MainWindowTestSupport.h"
#include "barcodes/Barcode.h"
#include "editor/windows/TColorBar.h"
#include "editor/windows/TColorPopup.h"
#include "editor/windows/TFormatToolbar.h"
#include "figures/FieldText.h"
#include "figures/Rechteck.h"
#include "richtext/RTFText.h"
#include "richtext/RotateRTFText.h"

namespace {

const QByteArray kFieldRTF = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Nr. {\\field{\\*\\fldinst LFDNR}"
                             "{\\fldrslt 1}} vom Lager}";

int FieldCount(const TRTFText& text)
{
    int fields = 0;
    for (const TRTFToken& t : text.Drawer().TokenList())
        fields += t.Kind == rtkField && t.FieldName == "LFDNR";
    return fields;
}

// A rich text whose editor answers as the test says.
class TAnsweringRTFText : public TRTFText {
public:
    using TRTFText::TRTFText;
    bool Edit() override
    {
        ++Opened;
        return Answer;
    }
    bool Answer = false;
    int Opened = 0;
};

// Stands in for the counter, a rich text of its own kind with a properties dialog.
class TCounterLike : public TRTFText {
public:
    explicit TCounterLike(TFigureOwner* owner) : TRTFText(owner) { FKind = fkZaehlerfeld; }
};

class TextCommandsTest : public MainWindowTest {
protected:
    template <class T>
    T* Add(TChild& child, double left, double top, double width, double height)
    {
        auto f = MakeFigure<T>(&child.Document());
        f->SetCenterX(left + width / 2);
        f->SetCenterY(top + height / 2);
        f->SetWidth(width);
        f->SetHeight(height);
        T* raw = f.get();
        child.Design().AddFigure(std::move(f), false);
        return raw;
    }
    void SelectOnly(TChild& child, std::initializer_list<TFigure*> figures)
    {
        child.Design().DeselectAll();
        for (TFigure* f : figures)
            child.Design().SelectFigure(child.Design().IndexOf(f));
        child.Design().ShowTrackers(1);
        Settle();
    }
    void Type(QComboBox* box, const QString& text)
    {
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), text);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        Settle();
    }
    QWidget* FormatControl(const char* name) { return Master->FormatToolbar()->findChild<QWidget*>(name); }
};

} // namespace

// Each control of the format toolbar, and Ctrl + click on the colour bar, is one undo step
// on the selected rich text; its field survives every one; undoing them all gives the text
// back as it was.
TEST_F(TextCommandsTest, FormatToolbarAndColourBarChangeASelectedRichTextKeepingItsField)
{
    TChild* child = NewDocument();
    auto* text = Add<TRTFText>(*child, 10, 10, 60, 20);
    text->SetRTFText(kFieldRTF);
    const QByteArray original = text->RTFText();
    SelectOnly(*child, {text});
    TFormatToolbar* bar = Master->FormatToolbar();
    TColorBar* colors = Master->ColorBar();
    const int red = 17;
    ASSERT_EQ(colors->SwatchColor(red), RGB(255, 0, 0));

    struct Step {
        const char* caption;
        std::function<void()> act;
        std::function<void(const TRTFToken&)> check;
    };
    const Step steps[] = {
        {"Schriftart", [&] { Type(bar->FontNameBox(), QStringLiteral("Liberation Serif")); },
         [](const TRTFToken& t) { EXPECT_EQ(t.FontName, QStringLiteral("Liberation Serif")); }},
        {"Schriftgröße", [&] { Type(bar->FontSizeBox(), QStringLiteral("20")); },
         [](const TRTFToken& t) { EXPECT_EQ(t.FontSize, 20); }},
        {"Schriftstil", [&] { QTest::mouseClick(bar->StyleButton(TFormatToolbar::kBold), Qt::LeftButton); },
         [](const TRTFToken& t) { EXPECT_TRUE(t.FontStyle & fsBold); }},
        {"Schriftstil", [&] { QTest::mouseClick(bar->StyleButton(TFormatToolbar::kItalic), Qt::LeftButton); },
         [](const TRTFToken& t) { EXPECT_TRUE(t.FontStyle & fsItalic); }},
        {"Textausrichtung", [&] { QTest::mouseClick(bar->HorizontalButton(2), Qt::LeftButton); }, nullptr},
        {"Schriftfarbe",
         [&] { QTest::mouseClick(colors, Qt::LeftButton, Qt::ControlModifier, colors->SwatchRect(red).center()); },
         [](const TRTFToken& t) { EXPECT_EQ(t.FontColor, RGB(255, 0, 0)); }},
    };
    int count = child->Design().UndoList().Count();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.caption);
        step.act();
        Settle();
        ASSERT_EQ(child->Design().UndoList().Count(), ++count);
        EXPECT_EQ(child->Design().LastUndoCaption(), QString::fromUtf8(step.caption));
        EXPECT_EQ(FieldCount(*text), 1);
        if (step.check)
            for (const TRTFToken& t : text->Drawer().TokenList())
                if (t.Kind == rtkWord || t.Kind == rtkField)
                    step.check(t);
    }
    EXPECT_EQ(text->HAlign(), 2);
    // The fill stays as it was: Ctrl + click is the text colour only.
    EXPECT_EQ(text->Fill().Kind(), fkNone);
    EXPECT_TRUE(child->Modified());
    for (const Step& step : steps) {
        (void)step;
        Action("mnuRueckgaengig")->trigger();
    }
    Settle();
    EXPECT_EQ(text->RTFText(), original);
    EXPECT_EQ(text->HAlign(), 1);
}

// The Format menu's dialog commands are enabled as the selection allows.
TEST_F(TextCommandsTest, DialogCommandStatesFollowTheSelectedKinds)
{
    TChild* child = NewDocument();
    TFigure* rich = Add<TRTFText>(*child, 5, 5, 20, 10);
    TFigure* round = Add<TRotateRTFText>(*child, 30, 5, 20, 20);
    TFigure* field = Add<TFieldText>(*child, 5, 30, 20, 10);
    TFigure* barcode = Add<TBarcode>(*child, 30, 30, 30, 15);
    TFigure* barcode2 = Add<TBarcode>(*child, 30, 50, 30, 15);
    TFigure* rect = Add<TRechteck>(*child, 5, 50, 10, 10);
    TFigure* counter = Add<TCounterLike>(*child, 5, 70, 20, 10);
    struct Case {
        const char* name;
        std::initializer_list<TFigure*> selection;
        bool text, font, alignment, properties;
    };
    const Case cases[] = {
        {"rich text", {rich}, true, true, true, false},
        {"round text", {round}, true, true, false, false},
        {"field text", {field}, false, true, true, false},
        {"barcode", {barcode}, false, false, false, true},
        {"two barcodes", {barcode, barcode2}, false, false, false, false},
        {"rich text and rectangle", {rich, rect}, false, true, true, false},
        {"rectangle", {rect}, false, false, false, false},
        {"counter", {counter}, false, true, false, true},
        {"nothing", {}, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectOnly(*child, c.selection);
        EXPECT_EQ(Action("mnuText")->isEnabled(), c.text);
        EXPECT_EQ(Action("mnuFont")->isEnabled(), c.font);
        EXPECT_EQ(Action("mnuAusrichtung")->isEnabled(), c.alignment);
        EXPECT_EQ(Action("mnuEigenschaften")->isEnabled(), c.properties);
    }
}

// Ctrl+T edits the selected text, Alt+Enter opens the barcode's properties; a cancelled
// dialog leaves no step behind.
TEST_F(TextCommandsTest, KeysOpenTheTextEditorAndThePropertiesDialog)
{
    TChild* child = NewDocument();
    auto* text = Add<TAnsweringRTFText>(*child, 10, 10, 40, 15);
    auto* barcode = Add<TBarcode>(*child, 10, 40, 40, 20);
    int barcodeOpened = 0;
    bool barcodeAnswer = true;
    SetBarcodeDialogHandler([&](TKtBarcode&) {
        ++barcodeOpened;
        return barcodeAnswer;
    });
    TEinzelEtikett& design = child->Design();
    const int steps = design.UndoList().Count();

    SelectOnly(*child, {text});
    QTest::keyClick(Master.get(), Qt::Key_T, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(text->Opened, 1);
    EXPECT_EQ(design.UndoList().Count(), steps);
    text->Answer = true;
    QTest::keyClick(Master.get(), Qt::Key_T, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(text->Opened, 2);
    EXPECT_EQ(design.LastUndoCaption(), QStringLiteral("Text ändern"));

    SelectOnly(*child, {barcode});
    QTest::keyClick(Master.get(), Qt::Key_Return, Qt::AltModifier);
    Settle();
    EXPECT_EQ(barcodeOpened, 1);
    EXPECT_EQ(design.LastUndoCaption(), QStringLiteral("Eigenschaften"));
    barcodeAnswer = false;
    const int before = design.UndoList().Count();
    QTest::keyClick(Master.get(), Qt::Key_Return, Qt::AltModifier);
    Settle();
    SetBarcodeDialogHandler(nullptr);
    EXPECT_EQ(barcodeOpened, 2);
    EXPECT_EQ(design.UndoList().Count(), before);
}

// New texts take the toolbar's font, size (12 when the box is empty), style, colour and
// alignment; the text tools are on the drawing toolbar, the field tool is not.
TEST_F(TextCommandsTest, TextToolsTakeTheFormatToolbar)
{
    TChild* child = NewDocument();
    EXPECT_TRUE(Button("cmdRTF")->isVisible());
    EXPECT_TRUE(Button("cmdRotateText")->isVisible());
    EXPECT_TRUE(Button("cmdRotateText")->isEnabled());
    EXPECT_FALSE(Action("cmdFieldText")->isVisible());

    TFormatToolbar* bar = Master->FormatToolbar();
    bar->SetFontName(QStringLiteral("Liberation Serif"));
    bar->FontSizeBox()->setEditText(QString());
    bar->SetFontStyle(TFormatToolbar::kItalic);
    bar->FontColorPopup()->SetColor(RGB(0, 0, 200));
    QTest::mouseClick(bar->HorizontalButton(1), Qt::LeftButton);
    QTest::mouseClick(bar->VerticalButton(2), Qt::LeftButton);
    TAnsweringRTFText* made = nullptr;
    child->SetFigureMaker(tcRTF, TChild::TextMaker(
                                     [&made](TFigureOwner* o) -> std::unique_ptr<TFigure> {
                                         auto f = MakeFigure<TAnsweringRTFText>(o);
                                         f->Answer = true;
                                         made = f.get();
                                         return f;
                                     },
                                     true));
    DrawWith("cmdRTF", 10, 10, 50, 30);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(child->Design().FigureCount(), 1);
    EXPECT_EQ(made->TextFormat().FontName, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(made->TextFormat().FontSize, 12);
    EXPECT_EQ(made->TextFormat().FontStyle, 2);
    EXPECT_EQ(made->TextFormat().FontColor, RGB(0, 0, 200));
    EXPECT_EQ(made->HAlign(), 1);
    EXPECT_EQ(made->VAlign(), 2);
    EXPECT_TRUE(Button("cmdPfeil")->isChecked());
}

// The undo item names the step it takes back; undoing keeps the modified flag as it is.
TEST_F(TextCommandsTest, UndoItemNamesTheNewestStep)
{
    TChild* child = NewDocument();
    QAction* undo = Action("mnuRueckgaengig");
    EXPECT_EQ(undo->text(), QStringLiteral("Rückgängig"));
    EXPECT_FALSE(undo->isEnabled());
    DrawWith("cmdRechteck", 5, 5, 20, 20);
    DrawWith("cmdRechteck", 25, 5, 40, 20);
    EXPECT_EQ(undo->text(), QStringLiteral("Rückgängig - Neues Element"));
    Action("mnuAllesAuswaehlen")->trigger();
    Action("mnuLoeschen")->trigger();
    Settle();
    EXPECT_EQ(undo->text(), QStringLiteral("Rückgängig - Löschen"));
    EXPECT_TRUE(Button("cmdZurueck")->isEnabled());

    // Steps that change nothing else still show when the menu opens.
    undo->trigger();
    Settle();
    QTest::keyClick(&child->Surface(), Qt::Key_Right);
    Q_EMIT Master->Menu(QStringLiteral("mnuBearbeiten"))->aboutToShow();
    EXPECT_EQ(undo->text(), QStringLiteral("Rückgängig - Position"));

    // A document marked saved stays so when a step is undone.
    child->Document().SetModified(false);
    undo->trigger();
    Settle();
    EXPECT_FALSE(child->Modified());
    EXPECT_EQ(undo->text(), QStringLiteral("Rückgängig - Neues Element"));
    undo->trigger();
    undo->trigger();
    Settle();
    EXPECT_EQ(undo->text(), QStringLiteral("Rückgängig"));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(child->Modified());
}

// Datei › Schließen (Ctrl+F4) closes the active document window wherever the focus is, and
// even while no document window is active in the frame (another window of the program is).
TEST_F(TextCommandsTest, CtrlF4ClosesTheActiveDocumentWithoutItsFocus)
{
    NewDocument();
    TChild* second = NewDocument();
    TChild* third = NewDocument();
    ASSERT_EQ(ChildCount(), 3);
    ASSERT_EQ(Active(), third);
    Master->MdiArea()->setActiveSubWindow(nullptr);
    Action("mnuSchliessen")->trigger();
    Settle();
    EXPECT_EQ(ChildCount(), 2);
    EXPECT_FALSE(Master->Children().contains(third));

    Master->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(second->parentWidget()));
    QComboBox* font = Master->FormatToolbar()->FontNameBox();
    font->setFocus();
    Settle();
    ASSERT_FALSE(second->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(font, Qt::Key_F4, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(ChildCount(), 1);
    EXPECT_FALSE(Master->Children().contains(second));

    // With the focus on the surface: the frame's own close key does not compete.
    TChild* first = Active();
    ASSERT_NE(first, nullptr);
    first->Surface().setFocus();
    QTest::keyClick(&first->Surface(), Qt::Key_F4, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(ChildCount(), 0);
}

// The table tool is on the drawing toolbar and its button chooses the tool.
TEST_F(TextCommandsTest, TableToolButtonChoosesTheTableTool)
{
    TChild* child = NewDocument();
    Settle();
    QToolButton* button = Button("cmdRTFTabelle");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(button->isEnabled());
    Click("cmdRTFTabelle");
    EXPECT_EQ(child->Tool(), tcRTFTable);
}
