#include "platform/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace {
bool IsDir(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// The source tree the program was built from (set by the build); lets a program run from its
// build folder find the manual without being installed.
QString SourceTreeDir()
{
#ifdef VORNIX_SOURCE_DIR
    const QString dir = QString::fromUtf8(VORNIX_SOURCE_DIR);
    return QFileInfo(dir).isAbsolute() ? QDir::cleanPath(dir) : QString();
#else
    return {};
#endif
}

// A code becomes part of a file name, so it may not carry folder parts.
bool IsPlainCode(const QString& code)
{
    if (code.isEmpty() || code.size() > 16)
        return false;
    for (QChar c : code)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'-'))
            return false;
    return true;
}
} // namespace

QString ProgramDataDir()
{
    const QString env = qEnvironmentVariable("VORNIX_DATA_DIR");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    if (QCoreApplication::instance()) {
        const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath()
                                                  + QStringLiteral("/../share/vornixlabel"));
        if (IsDir(installed))
            return installed;
    }
    const QString source = SourceTreeDir();
    if (IsDir(source + QStringLiteral("/docs/manual")))
        return source;
    return {};
}

QString ManualFile(const QString& languageCode)
{
    const QString data = ProgramDataDir();
    if (data.isEmpty())
        return {};
    QStringList codes;
    for (const QString& code : {languageCode, QStringLiteral("deu"), QStringLiteral("eng")})
        if (IsPlainCode(code) && !codes.contains(code))
            codes << code;
    const QStringList folders = {data + QStringLiteral("/manual/"), data + QStringLiteral("/docs/manual/")};
    for (const QString& code : codes)
        for (const char* ext : {".pdf", ".html"})
            for (const QString& folder : folders) {
                const QFileInfo file(folder + QStringLiteral("vornixlabel_") + code + QLatin1String(ext));
                if (file.isFile())
                    return file.absoluteFilePath();
            }
    return {};
}

bool IsOnOpticalDrive(const QString& path)
{
    if (path.isEmpty())
        return false;
    // A file about to be written does not exist yet: ask about the nearest folder that does.
    QFileInfo info(path);
    QString existing = info.absoluteFilePath();
    while (!QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).absolutePath();
        if (parent == existing)
            return false;
        existing = parent;
    }
    const QStorageInfo storage(existing);
    if (!storage.isValid())
        return false;
    const QByteArray type = storage.fileSystemType().toLower();
    if (type == "iso9660" || type == "udf")
        return true;
    const QByteArray device = storage.device();
    return device.startsWith("/dev/sr") || device.startsWith("/dev/cdrom");
}
