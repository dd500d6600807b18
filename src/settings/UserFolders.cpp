#include "settings/UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString WithSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

QString ProgramFolder()
{
    return WithSlash(QCoreApplication::applicationDirPath());
}

QString UserDataFolder()
{
    // Built from the generic location rather than AppDataLocation so that the folder does
    // not depend on the application and organisation names being set.
    const QString generic = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (generic.isEmpty())
        return {};
    const QString folder = WithSlash(generic) + QStringLiteral("Pellmark/VornixLabel/");
    if (QDir().mkpath(folder) && QFileInfo(folder).isDir())
        return folder;
    QDir().mkpath(generic);
    return WithSlash(generic);
}

QString DocumentsFolder()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!docs.isEmpty() && QFileInfo(docs).isDir())
        return WithSlash(docs);
    return WithSlash(QDir::homePath());
}

QString UserDataFile(const QString& name)
{
    return UserDataFile(name, ProgramFolder());
}

QString UserDataFile(const QString& name, const QString& programFolder)
{
    const QString folder = UserDataFolder();
    if (folder.isEmpty())
        return {};
    const QString result = folder + name;
    if (!QFileInfo::exists(result) && !programFolder.isEmpty()) {
        const QString older = WithSlash(programFolder) + name;
        // A copy, not a move: the program folder is not ours to change.
        if (QFileInfo(older).isFile())
            QFile::copy(older, result);
    }
    return result;
}
