// Reader -> editing engine -> writer -> reader gives the tokens it started from.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QTextCursor>
#include <QTextDocument>

#include "RtfTestPrint.h"
#include "richtext/RTFBasicDrawer.h"
#include "richtext/RTFDocumentImporter.h"
#include "richtext/RTFDocumentWriter.h"
#include "richtext/RTFParser.h"

namespace {

// The shared test data beside the project; VORNIX_SHARED_TESTDATA names another place (a
// worktree elsewhere).
QString RtfFolder()
{
    return qEnvironmentVariable("VORNIX_SHARED_TESTDATA", QStringLiteral(VORNIX_SHARED_TESTDATA)) + "/rtf";
}

void Read(TRTFBasicDrawer& drawer, const QByteArray& rtf)
{
    try {
        drawer.SetRTF(rtf);
    } catch (const RTFParseException&) {
        // A rejected RTF keeps the tokens read so far; those are what the editor gets.
    }
}

// Every drawn token with its complete format and the alignment its paragraph ends with (the
// one the drawer gives its last line); the alignment tokens themselves depend on how the RTF
// spelled them.
QStringList Drawn(const TRTFBasicDrawer& d)
{
    QStringList out;
    QStringList paragraph;
    int align = 0;
    auto close = [&] {
        for (const QString& t : paragraph)
            out << t + QString(" a%1").arg(align);
        paragraph.clear();
    };
    for (const TRTFToken& t : d.TokenList()) {
        if (t.Kind == rtkAlign) {
            align = t.Align;
            continue;
        }
        if (t.Kind == rtkParagraph) {
            close();
            out << QStringLiteral("¶");
            continue;
        }
        paragraph << QString("%1 '%2' %3 %4 %5 %6 %7 %8")
                         .arg(t.Kind)
                         .arg(t.Text, t.FieldName, t.FontName)
                         .arg(t.FontSize)
                         .arg(t.FontStyle)
                         .arg(t.FontColor, 0, 16)
                         .arg(t.Charset);
    }
    close();
    return out;
}

QByteArray ThroughEditor(const TRTFBasicDrawer& d)
{
    QTextDocument document;
    TRTFDocumentImporter::Import(d, document);
    return TRTFDocumentWriter::Write(document);
}

} // namespace

TEST(RTFDocumentRoundTrip, EveryTestDataFileComesBackWithTheSameTokens)
{
    if (!QDir(RtfFolder()).exists())
        GTEST_SKIP() << "shared RTF test data not found at " << RtfFolder().toStdString();
    int files = 0;
    QDirIterator it(RtfFolder(), {"*.rtf"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        TRTFBasicDrawer first;
        Read(first, f.readAll());
        const QByteArray written = ThroughEditor(first);
        TRTFBasicDrawer second;
        EXPECT_NO_THROW(second.SetRTF(written)) << path.toStdString();
        EXPECT_EQ(Drawn(second), Drawn(first)) << path.toStdString() << "\n" << written.left(2000).toStdString();
        ++files;
    }
    EXPECT_GT(files, 0);
}

TEST(RTFDocumentRoundTrip, FieldsUnicodeCharsetsAndAlignmentSurvive)
{
    const QByteArray cases[] = {
        // Neighbouring equal fields, a field in bold red, text around them.
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}{\\colortbl;\\red255\\green0\\blue0;}"
        "\\f0\\fs24 Nr. {\\field{\\*\\fldinst LFDNR}{\\fldrslt 1}}{\\field{\\*\\fldinst LFDNR}{\\fldrslt 1}}"
        " {\\b\\cf1 {\\field{\\*\\fldinst Kunde}{\\fldrslt x}}} Ende}",
        // Characters with and without a Windows-1252 code, braces and backslashes.
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 \\u8364? \\u945? \\'e4\\'df \\{x\\} a\\\\b}",
        // A Cyrillic font, its bytes and paragraphs with their own alignment.
        "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset204 Arial;}{\\f1 Courier New;}}"
        "\\pard\\qc\\f0\\fs28 \\'cf\\'f0\\'e8\\par\\pard\\qr\\f1\\fs16\\i\\ul rechts\\par\\pard\\qj Block\\strike x}",
    };
    for (const QByteArray& rtf : cases) {
        TRTFBasicDrawer first;
        Read(first, rtf);
        ASSERT_GT(first.Count(), 0) << rtf.toStdString();
        const QByteArray written = ThroughEditor(first);
        TRTFBasicDrawer second;
        second.SetRTF(written);
        EXPECT_EQ(Drawn(second), Drawn(first)) << written.toStdString();
    }
}

// Typing in the engine keeps the fields: they stay whole fragments with their instruction.
TEST(RTFDocumentRoundTrip, EditsAroundAFieldKeepIt)
{
    TRTFBasicDrawer first;
    Read(first, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 A {\\field{\\*\\fldinst Name}{\\fldrslt N}} B}");
    QTextDocument document;
    TRTFDocumentImporter::Import(first, document);
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(" neu");
    cursor.movePosition(QTextCursor::Start);
    cursor.insertText("Vorher ");
    TRTFBasicDrawer second;
    second.SetRTF(TRTFDocumentWriter::Write(document));
    QStringList texts;
    for (const TRTFToken& t : second.TokenList())
        if (t.Kind != rtkAlign)
            texts << t.Text + (t.Kind == rtkField ? "=" + t.FieldName : QString());
    EXPECT_EQ(texts, (QStringList{"Vorher", " ", "A", " ", "<Name>=Name", " ", "B", " ", "neu"}));
}
