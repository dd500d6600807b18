/*
 * Loads text modules, the "baustein" elements, from an XML file into a tree of groups. FindFile
 * looks in the user data folder first, then in the program data folder and its resources folder.
 * Load resets the groups, then Read parses the file. Group 0 is the root, each group stores its
 * parent's index, and a module goes to the group that is open when its element starts.
 */
#include "richtext/TextModules.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include "locale/Localizer.h"
#include "platform/ProgramFiles.h"
#include "settings/UserFolders.h"

namespace {

QString TrimLineBreaks(const QString& text)
{
    // Only CR and LF are cut from both ends, while spaces and tabs stay; for example "\n a \r\n"
    // gives " a ".
    qsizetype begin = 0, end = text.size();
    auto isBreak = [](QChar c) { return c == u'\r' || c == u'\n'; };
    while (begin < end && isBreak(text[begin]))
        ++begin;
    while (end > begin && isBreak(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

bool IsFile(const QString& path)
{
    return QFileInfo(path).isFile();
}

} // namespace

QString TTextModules::FileName()
{
    return QStringLiteral("VornixLabel Textbausteine.xml");
}

QString TTextModules::FindFile()
{
    const QString user = UserDataFolder();
    if (!user.isEmpty() && IsFile(user + FileName()))
        return user + FileName();
    const QString data = ProgramDataDir();
    // Without a program data folder there is no file, which Load treats as success with only the
    // empty root.
    if (data.isEmpty())
        return {};
    // Installed beside the other data; in a source tree among the resources.
    for (const QString& folder : {data + QLatin1Char('/'), data + QStringLiteral("/resources/")})
        if (IsFile(folder + FileName()))
            return folder + FileName();
    return {};
}

bool TTextModules::Read(const QByteArray& xml)
{
    // Every Read starts again from a single root group, so groups from an earlier read do not
    // remain.
    FGroups.assign(1, TTextModuleGroup{});
    FError.clear();
    QXmlStreamReader reader(xml);
    int current = 0;
    // The module being read and the group it belongs to; none outside "baustein".
    bool inModule = false;
    int moduleGroup = 0;
    QString module;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (reader.name() == QLatin1String("group")) {
                // The new group's parent is the group open now, and the new group becomes the
                // current one.
                FGroups.push_back(TTextModuleGroup{reader.attributes().value(QLatin1String("title")).toString(), current, {}});
                current = int(FGroups.size()) - 1;
            } else if (reader.name() == QLatin1String("baustein")) {
                inModule = true;
                moduleGroup = current;
                module.clear();
            }
            break;
        case QXmlStreamReader::EndElement:
            if (reader.name() == QLatin1String("group")) {
                // A closing group tag at the root leaves the root current.
                if (current != 0)
                    current = FGroups[std::size_t(current)].Parent;
            } else if (reader.name() == QLatin1String("baustein") && inModule) {
                // The module holds all character data collected between its tags, including text
                // inside nested elements.
                FGroups[std::size_t(moduleGroup)].Modules << TrimLineBreaks(module);
                inModule = false;
            }
            break;
        case QXmlStreamReader::Characters:
            if (inModule) {
                module += reader.text();
            } else if (!reader.text().trimmed().isEmpty()) {
                // Indentation between elements is no stray text.
                FError = Localizer().FormatText(QStringLiteral("IDS_TEXTMODULE_NOMODULE"), {reader.text().toString()});
                return false;
            }
            break;
        default:
            break;
        }
    }
    // On malformed XML the reader's own message becomes the error, and partial groups remain.
    if (reader.hasError()) {
        FError = reader.errorString();
        return false;
    }
    return true;
}

bool TTextModules::Load()
{
    FGroups.assign(1, TTextModuleGroup{});
    FError.clear();
    const QString path = FindFile();
    // A missing file is not an error; the module list is simply empty.
    if (path.isEmpty())
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        FError = file.errorString();
        return false;
    }
    return Read(file.readAll());
}
