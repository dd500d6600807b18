// Finding the manual, optical discs, and the helpers of the save dialog.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <memory>
#include <gtest/gtest.h>

#include "document/dialogs/LabelFileDialogs.h"
#include "document/dialogs/ManualViewer.h"
#include "locale/Localizer.h"
#include "platform/ProgramFiles.h"
#include "support/FakeUiServices.h"

namespace {
// Fixture that points VORNIX_DATA_DIR at a fresh temporary folder for each test, so ManualFile and
// OpenManual see only the files the test creates. It also empties the messages recorded by the
// shared fake UI services.
class ManualFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FData.isValid());
        // Both the old value and whether it was set at all are kept, because an empty value and an
        // unset variable differ; TearDown restores exactly the state that was found.
        FOld = qgetenv("VORNIX_DATA_DIR");
        FHadOld = qEnvironmentVariableIsSet("VORNIX_DATA_DIR");
        qputenv("VORNIX_DATA_DIR", FData.path().toLocal8Bit());
        // Errors left by an earlier test would still sit in the shared fake and break the exact
        // list comparisons below.
        TFakeUiServices::Instance().Clear();
    }
    void TearDown() override
    {
        if (FHadOld)
            qputenv("VORNIX_DATA_DIR", FOld);
        else
            qunsetenv("VORNIX_DATA_DIR");
    }
    // Writes a small file at the given path below the data folder, creating any missing parent
    // folders first, and returns its absolute path so it can be compared with what ManualFile
    // returns.
    QString Make(const QString& relative)
    {
        const QString path = FData.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("manual");
        return QFileInfo(path).absoluteFilePath();
    }

    QTemporaryDir FData;
    QByteArray FOld;
    bool FHadOld = false;
};
} // namespace

// Traces the lookup order. With no file the result is empty, and a lone English HTML is used for
// any code. A German file then wins over English for a code without its own, and the requested
// language wins over both. For one language the PDF beats the HTML even when the two lie in
// different folders (docs/manual and manual).
TEST_F(ManualFiles, LanguageThenGermanThenEnglishPdfBeforeHtml)
{
    EXPECT_EQ(ManualFile("fra"), "");
    const QString eng = Make("docs/manual/vornixlabel_eng.html");
    EXPECT_EQ(ManualFile("fra"), eng);
    const QString deu = Make("manual/vornixlabel_deu.html");
    EXPECT_EQ(ManualFile("fra"), deu);
    EXPECT_EQ(ManualFile("eng"), eng);
    const QString fraHtml = Make("manual/vornixlabel_fra.html");
    EXPECT_EQ(ManualFile("fra"), fraHtml);
    const QString fraPdf = Make("docs/manual/vornixlabel_fra.pdf");
    EXPECT_EQ(ManualFile("fra"), fraPdf);
    // A code is a file name part, never a way into other folders.
    Make("manual/vornixlabel_a/keep");
    Make("manual/b.pdf");
    // The code containing a folder step must not reach manual/b.pdf through the vornixlabel_a
    // folder, so the lookup falls back to the German manual made earlier.
    EXPECT_EQ(ManualFile("a/../b"), deu);
}

TEST_F(ManualFiles, OpenManualReportsAMissingFileAndAFailingViewer)
{
    QList<QUrl> opened;
    // Each returned lambda records the URL it is asked to open and reports success or failure as
    // chosen, acting as the desktop's file opener.
    auto viewer = [&opened](bool works) {
        return [&opened, works](const QUrl& url) {
            opened << url;
            return works;
        };
    };
    TFakeUiServices& ui = TFakeUiServices::Instance();

    // No manual exists yet, so the viewer is never called and only the error text for
    // IDS_NOPDFFILE is reported.
    OpenManual("deu", viewer(true));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(ui.Errors, QStringList(Localizer().GetText("IDS_NOPDFFILE")));

    const QString deu = Make("manual/vornixlabel_deu.pdf");
    ui.Clear();
    // With the file present but a viewer that fails, the IDS_NOACROBAT error is reported instead.
    OpenManual("deu", viewer(false));
    EXPECT_EQ(ui.Errors, QStringList(Localizer().GetText("IDS_NOACROBAT")));

    ui.Clear();
    opened.clear();
    // The successful run passes the PDF as a local file URL and reports no error.
    OpenManual("deu", viewer(true));
    EXPECT_TRUE(ui.Errors.isEmpty());
    EXPECT_EQ(opened, QList<QUrl>({QUrl::fromLocalFile(deu)}));
}

// Without a desktop viewer an HTML manual shows in our own window; a PDF cannot.
TEST_F(ManualFiles, WithoutAViewerAnHtmlManualShowsInTheBuiltInViewer)
{
    QStringList builtIn;
    const auto noViewer = [](const QUrl&) { return false; };
    const auto show = [&builtIn](const QString& file) { builtIn << file; };
    TFakeUiServices& ui = TFakeUiServices::Instance();

    const QString html = Make("manual/vornixlabel_deu.html");
    // The third argument is the built-in display. With only an HTML manual and a failing viewer it
    // receives the file path, and no error is raised.
    OpenManual("deu", noViewer, show);
    EXPECT_EQ(builtIn, QStringList{html});
    EXPECT_TRUE(ui.Errors.isEmpty());

    Make("manual/vornixlabel_deu.pdf");
    builtIn.clear();
    // Once a German PDF exists it is chosen over the HTML. The built-in window takes only HTML, so
    // show is not called and the viewer error is reported.
    OpenManual("deu", noViewer, show);
    EXPECT_TRUE(builtIn.isEmpty());
    EXPECT_EQ(ui.Errors, QStringList(Localizer().GetText("IDS_NOACROBAT")));

    // The viewer itself: the page with its title, links to its own pages followed.
    QFile page(html);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Overwrites the HTML manual with a page that has a title, a relative link to the second page
    // written next, and an external link.
    page.write("<html><head><title>Anleitung</title></head><body><p>Erste Schritte</p>"
               "<a href=\"teil2.html\">weiter</a> <a href=\"https://example.org/\">Netz</a></body></html>");
    page.close();
    QFile second(FData.filePath("manual/teil2.html"));
    ASSERT_TRUE(second.open(QIODevice::WriteOnly));
    second.write("<html><body><p>Zweiter Teil</p></body></html>");
    second.close();
    std::unique_ptr<TManualViewer> viewer(ShowManualViewer(nullptr, html));
    // Without this the window would delete itself on close, so the unique_ptr is kept as its only
    // owner.
    viewer->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Anleitung"));
    EXPECT_TRUE(viewer->Browser()->toPlainText().contains(QStringLiteral("Erste Schritte")));
    // Following the external link leaves the shown page unchanged, while the relative link loads
    // teil2.html from the manual's folder.
    Q_EMIT viewer->Browser()->anchorClicked(QUrl(QStringLiteral("https://example.org/")));
    EXPECT_TRUE(viewer->Browser()->toPlainText().contains(QStringLiteral("Erste Schritte")));
    Q_EMIT viewer->Browser()->anchorClicked(QUrl(QStringLiteral("teil2.html")));
    EXPECT_TRUE(viewer->Browser()->toPlainText().contains(QStringLiteral("Zweiter Teil")));
}

// Runs without the fixture, so with the variable unset the lookup must reach the source tree's
// docs/manual HTML files for both German and English.
TEST(ProgramFiles, ManualOfTheSourceTreeIsFoundWithoutInstalling)
{
    ASSERT_FALSE(qEnvironmentVariableIsSet("VORNIX_DATA_DIR"));
    for (const char* code : {"deu", "eng"}) {
        const QString file = ManualFile(code);
        EXPECT_TRUE(file.endsWith(QStringLiteral("/docs/manual/vornixlabel_%1.html").arg(code)))
            << file.toStdString();
    }
}

TEST(ProgramFiles, OrdinaryFoldersAreNotOpticalDiscs)
{
    QTemporaryDir dir;
    // An empty path, the system temp folder and a path that does not exist yet all report false.
    EXPECT_FALSE(IsOnOpticalDrive(""));
    EXPECT_FALSE(IsOnOpticalDrive(QDir::tempPath()));
    EXPECT_FALSE(IsOnOpticalDrive(dir.filePath("not/yet/there.lab")));
}

TEST(SaveDialog, StartsInTheFilesFolderUnlessItIsMissing)
{
    QTemporaryDir dir;
    const QString fallback = "/fallback";
    // The folder of the given file is used only when it exists; a missing folder or an empty path
    // gives the fallback unchanged.
    EXPECT_EQ(SaveDialogFolder(dir.filePath("Datei1.lab"), fallback), dir.path());
    EXPECT_EQ(SaveDialogFolder(dir.filePath("gone/Datei1.lab"), fallback), fallback);
    EXPECT_EQ(SaveDialogFolder("", fallback), fallback);
}

TEST(SaveDialog, PipeFiltersBecomeQtNameFilters)
{
    // Each case converts description/pattern pairs joined by pipes. "*.*" becomes "*", and
    // semicolon-separated patterns replace the bracketed part, separated by spaces. A description
    // without brackets gets its pattern appended, a trailing description without a pattern is
    // dropped, and an empty string gives no filters.
    struct {
        QString pipes;
        QStringList filters;
    } const cases[] = {
        {"lab-Datei (*.lab)|*.lab|alle Dateien (*.*)|*.*", {"lab-Datei (*.lab)", "alle Dateien (*)"}},
        {"ZPT-Datei (*.lab, *.cre)|*.lab;*.cre", {"ZPT-Datei (*.lab *.cre)"}},
        {"Text ohne Klammern|*.txt|Rest ohne Muster", {"Text ohne Klammern (*.txt)"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameFiltersFromPipeList(c.pipes), c.filters) << c.pipes.toStdString();
}
