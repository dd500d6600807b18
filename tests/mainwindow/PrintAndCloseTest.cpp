// Printing from the main window (the PDF printer's file, the job's modality) and closing the
// program with several changed documents.

#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QMenuBar>

#include "MainWindowTestSupport.h"
#include "printing/dialogs/TDlgDruckAbbrechen.h"
#include "settings/UserFolders.h"

namespace {

TDlgDruckAbbrechen* VisibleCancelWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<TDlgDruckAbbrechen*>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

QByteArray Contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class MainWindowPrintTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        Settings().DeleteSection(QStringLiteral("Drucker"));
        MainWindowTest::SetUp();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        Settings().DeleteSection(QStringLiteral("Drucker"));
    }
};

TEST_F(MainWindowPrintTest, PdfPrinterAsksForTheFileAndTellsWhereItWent)
{
    NewDocument(true);
    DrawWith("cmdRechteck", 10, 8, 40, 25);
    auto& ui = TFakeUiServices::Instance();
    ui.Clear();

    // The first time: the documents folder and the document's name; cancelling prints nothing.
    QString offered, offeredFolder;
    WhenPrintWizardShows();
    WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        offered = dialog.selectedFiles().value(0);
        offeredFolder = dialog.directory().absolutePath();
        dialog.reject();
    });
    Click("cmdDrucken");
    EXPECT_EQ(QFileInfo(offered).fileName(), QStringLiteral("Datei1.pdf"));
    EXPECT_EQ(QDir(offeredFolder), QDir(DocumentsFolder()));
    EXPECT_FALSE(QFile::exists(File(QStringLiteral("out.pdf")))); // the old default is not written
    EXPECT_TRUE(ui.Messages.isEmpty());
    EXPECT_TRUE(ui.Errors.isEmpty());

    // A file chosen: written there, and the user is told where.
    const QString target = File(QStringLiteral("Etiketten.pdf"));
    WhenPrintDialogsShow(target);
    Click("cmdDrucken");
    EXPECT_TRUE(Contents(target).startsWith("%PDF"));
    EXPECT_EQ(ui.Messages, QStringList{QStringLiteral("Die PDF-Datei wurde gespeichert:\n") + target});

    // The next job starts in that folder; an existing file is replaced only after the
    // question: "Nein" keeps the dialog open and the file, "Ja" replaces it.
    QFile::resize(target, 0);
    int questions = 0;
    const auto answer = [&](QMessageBox& box) {
        ++questions;
        box.button(questions == 1 ? QMessageBox::No : QMessageBox::Yes)->click();
    };
    WhenPrintWizardShows();
    WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
        EXPECT_EQ(QDir(dialog.directory().absolutePath()), QDir(Dir.path()));
        WhenModalShows<QMessageBox>(answer);
        dialog.selectFile(target);
        QMetaObject::invokeMethod(&dialog, "accept");
        EXPECT_EQ(questions, 1);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(QFileInfo(target).size(), 0);
        WhenModalShows<QMessageBox>(answer);
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    Click("cmdDrucken");
    EXPECT_EQ(questions, 2);
    EXPECT_TRUE(Contents(target).startsWith("%PDF"));
}

// While a job runs the program answers only its cancel window: the document can be neither
// closed nor changed under the engine.
TEST_F(MainWindowPrintTest, ClosingAndEditingAreRefusedWhilePrinting)
{
    TChild* child = NewDocument(true);
    DrawWith("cmdRechteck", 10, 8, 40, 25);
    child->Design().SelectAll();
    Settle();
    ASSERT_TRUE(Action("mnuLoeschen")->isEnabled());
    const int figures = child->Design().FigureCount();

    bool tried = false;
    QTimer midJob; // runs whenever events are processed, the cancel window's included
    midJob.setInterval(0);
    QObject::connect(&midJob, &QTimer::timeout, [&] {
        TDlgDruckAbbrechen* cancel = VisibleCancelWindow();
        if (tried || !cancel)
            return;
        tried = true;
        EXPECT_EQ(QApplication::activeModalWidget(), cancel);
        // The user turns to the main window: a click on "Datei", then the keys of
        // "Schließen", "Löschen" and "Beenden".
        Master->activateWindow();
        QCoreApplication::processEvents();
        QMenuBar* bar = Master->menuBar();
        const QPoint file = bar->actionGeometry(Master->Menu(QStringLiteral("mnuDatei"))->menuAction()).center();
        QTest::mouseClick(Master->windowHandle(), Qt::LeftButton, {}, bar->mapTo(Master.get(), file));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QTest::keyClick(Master->windowHandle(), Qt::Key_F4, Qt::ControlModifier);
        QTest::keyClick(Master->windowHandle(), Qt::Key_Delete);
        QTest::keyClick(Master->windowHandle(), Qt::Key_F4, Qt::AltModifier);
        QCoreApplication::processEvents();
        EXPECT_TRUE(Master->isVisible());
        EXPECT_EQ(ChildCount(), 1);
        EXPECT_EQ(child->Design().FigureCount(), figures);
    });
    midJob.start();
    WhenPrintDialogsShow(File(QStringLiteral("job.pdf")));
    Click("cmdDrucken");
    midJob.stop();
    EXPECT_TRUE(tried);
    EXPECT_TRUE(Contents(File(QStringLiteral("job.pdf"))).startsWith("%PDF"));
    // Afterwards the program answers again.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    Master->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Master.get()));
    QTest::keyClick(Master->windowHandle(), Qt::Key_Delete);
    EXPECT_EQ(child->Design().FigureCount(), figures - 1);
}

// "Nein" for the first document and "Abbrechen" for the second keeps the program with both
// documents changed; a later close asks for both again.
TEST_F(MainWindowTest, CancelledCloseLeavesEveryDocumentAsItWas)
{
    TChild* first = NewDocument();
    DrawWith("cmdRechteck", 10, 8, 40, 25);
    TChild* second = NewDocument();
    DrawWith("cmdEllipse", 10, 8, 40, 25);
    ASSERT_TRUE(first->Modified());
    ASSERT_TRUE(second->Modified());

    QList<int> answers{QMessageBox::No, QMessageBox::Cancel};
    Master->FAskSave = [&](const QString& text) {
        Asked << text;
        return answers.isEmpty() ? int(QMessageBox::Cancel) : answers.takeFirst();
    };
    EXPECT_FALSE(Master->close());
    EXPECT_EQ(Asked.size(), 2);
    EXPECT_EQ(ChildCount(), 2);
    EXPECT_TRUE(first->Modified());
    EXPECT_TRUE(first->isWindowModified());
    EXPECT_TRUE(second->Modified());

    answers = {QMessageBox::No, QMessageBox::No};
    EXPECT_TRUE(Master->close());
    EXPECT_EQ(Asked.size(), 4);
}
