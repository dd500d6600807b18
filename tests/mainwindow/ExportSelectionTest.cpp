// "Auswahl exportieren...": the selected figures as an enhanced metafile or SVG file.

#include <QFile>
#include <QFileDialog>

#include "MainWindowTestSupport.h"
#include "settings/KtRegIniFile.h"

namespace {

QByteArray Contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(MainWindowTest, ExportSelectionWritesTheChosenTypeAndNeedsASelection)
{
    Settings().DeleteSection(QStringLiteral("Allgemein"));
    NewDocument();
    QAction* command = Action("mnuAuswahlExportieren");
    EXPECT_FALSE(command->isEnabled());
    DrawWith("cmdRechteck", 10, 8, 40, 25);
    ASSERT_TRUE(command->isEnabled());

    // A name without a suffix becomes an enhanced metafile ...
    WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        dialog.selectFile(File(QStringLiteral("auswahl")));
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    command->trigger();
    const QByteArray emf = Contents(File(QStringLiteral("auswahl.emf")));
    ASSERT_GE(emf.size(), 44);
    EXPECT_EQ(emf.mid(40, 4), QByteArray(" EMF"));

    // ... the SVG type gives SVG, and the dialog starts in the folder used last.
    WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
        EXPECT_EQ(QDir(dialog.directory().absolutePath()), QDir(Dir.path()));
        dialog.selectNameFilter(dialog.nameFilters().value(1));
        emit dialog.filterSelected(dialog.nameFilters().value(1));
        dialog.selectFile(File(QStringLiteral("auswahl")));
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    command->trigger();
    EXPECT_TRUE(Contents(File(QStringLiteral("auswahl.svg"))).contains("<svg"));
    Settings().DeleteSection(QStringLiteral("Allgemein"));
}
