#include <gtest/gtest.h>

#include "PrintEngineSupport.h"
#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "fields/TFeldListe.h"
#include "figures/FieldText.h"
#include "figures/Text.h"
#include "printing/DocumentPrintSource.h"
#include "printing/TEtikettPrinter.h"
#include "richtext/RTFText.h"

// The engine hands its running numbers to the design's placeholders and its design's fields
// to field texts.
TEST(TextPrinting, PlaceholdersAndFieldValuesReachThePrintedTexts)
{
    TLabelDocument doc;
    doc.Sheet().SetColumns(2);
    doc.Sheet().SetRows(1);
    doc.Sheet().SetLabelWidth(90);
    doc.Sheet().SetLabelHeight(40);
    TEinzelEtikett& design = doc.Design(0);
    design.SetUndoSuspended(true);
    const int id = design.Fields().AddField("Kunde", "Meier {LFDNR}");

    auto text = MakeFigure<TText>(&doc);
    text->SetCenterX(40);
    text->SetCenterY(10);
    text->SetWidth(70);
    text->SetHeight(15);
    text->SetText("Etikett {LFDNR}");
    design.AddFigure(std::move(text), false);
    auto field = MakeFigure<TFieldText>(&doc);
    field->SetCenterX(40);
    field->SetCenterY(30);
    field->SetWidth(70);
    field->SetHeight(15);
    field->SetFieldId(QString::number(id));
    design.AddFigure(std::move(field), false);
    auto rich = MakeFigure<TRTFText>(&doc);
    rich->SetCenterX(40);
    rich->SetCenterY(20);
    rich->SetWidth(70);
    rich->SetHeight(8);
    rich->SetPlainText("Nr. {LFDNR}");
    design.AddFigure(std::move(rich), false);

    TDocumentPrintSource source(doc);
    TPrintJobOptions options;
    options.LabelCount = 2;
    TPresetPrintDialogs dialogs(options);
    TFakeOutput output;
    TEtikettPrinter printer(source.Source(), output, dialogs);
    ASSERT_EQ(printer.Print(), TEtikettPrinter::TResult::Printed);

    QStringList texts;
    for (const TRecordedCall& c : output.Recorded().Calls())
        if (c.Name.startsWith("TextOut"))
            texts << c.Text;
    // Rich text draws word by word.
    EXPECT_EQ(texts, (QStringList{"Etikett 1", "Meier 1", "Nr.", " ", "1", "Etikett 2", "Meier 2", "Nr.", " ", "2"}));
}
