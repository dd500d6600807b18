#include "locale/Localizer.h"

#include "locale/DefaultTexts.h"
#include "locale/ExportExclusions.h"

#include <QFile>
#include <QLocale>
#include <QLoggingCategory>
#include <QSaveFile>
#include <stdexcept>

#include "locale/Languages.h"
#include "platform/Resources.h"
#include "platform/UiServices.h"
#include "settings/KtRegIniFile.h"

Q_LOGGING_CATEGORY(lcLocalizer, "vornix.localizer", QtWarningMsg)

namespace {
QString LanguageResource(int index)
{
    return QStringLiteral(":/lang/%1.ini").arg(100 + index);
}
} // namespace

TLocalizer::TLocalizer()
{
    RegisterDefaultTexts(*this);
}

QString TLocalizer::Unescape(QString text)
{
    text.replace(QLatin1String("#13#"), QLatin1String("\r"));
    text.replace(QLatin1String("#10#"), QLatin1String("\n"));
    return text;
}

QString TLocalizer::Escape(QString text)
{
    text.replace(QLatin1String("\r"), QLatin1String("#13#"));
    text.replace(QLatin1String("\n"), QLatin1String("#10#"));
    return text;
}

QString TLocalizer::GetText(const QString& key) const
{
    return GetSectionText(QStringLiteral("Default"), key);
}

QString TLocalizer::FormatText(const QString& key, const QVariantList& args) const
{
    const QString text = GetText(key);
    QString out;
    return FormatPrintf(text, args, out) ? out : text;
}

bool TLocalizer::FindSectionText(const QString& section, const QString& name, QString& text) const
{
    if (FLanguageData.ValueExists(section, name))
        text = FLanguageData.ReadString(section, name);
    else if (FDefaults.ValueExists(section, name))
        text = FDefaults.ReadString(section, name);
    else
        return false;
    text = Unescape(text);
    return true;
}

QString TLocalizer::GetSectionText(const QString& section, const QString& name) const
{
    QString text;
    return FindSectionText(section, name, text) ? text : QStringLiteral("kein Defaultwert definiert");
}

void TLocalizer::SetDefaultText(const QString& section, const QString& name, const QString& text)
{
    FDefaults.WriteString(section, name, Escape(text));
}

bool TLocalizer::IsLanguageAvailable(int index) const
{
    if (index < 0 || index >= 32 || !(FAllowedLanguages >> index & 1U) || index >= kLanguageCount)
        return false;
    EnsureResources();
    return index == 0 || QFile::exists(LanguageResource(index));
}

QString TLocalizer::LanguageCode() const
{
    return QString::fromLatin1(LanguageInfo(FLanguage).Code);
}

void TLocalizer::SetLanguage(int index)
{
    if (FResWrite) {
        UiServices().ShowMessage(QStringLiteral("Sprachumschaltung nicht möglich, da Resourcenschreibmodus aktiviert ist"));
        return;
    }
    if (!IsLanguageAvailable(index)) {
        UiServices().ShowMessage(QStringLiteral("Ausgewählte Sprache steht nicht zur Verfügung"));
        return;
    }
    FLanguage = index;
    FLanguageData.Clear();
    if (index != 0) {
        QFile file(LanguageResource(index));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error((GetSectionText(QStringLiteral("Localizer"), QStringLiteral("NoLanguageFile"))
                                      + QStringLiteral(": ") + LanguageCode())
                                         .toStdString());
        FLanguageData.LoadFromBytes(file.readAll());
    }
    // Copy: a listener may add or remove listeners.
    const auto listeners = FListeners;
    for (const auto& [id, listener] : listeners)
        listener();
}

void TLocalizer::SelectStartLanguage()
{
    const int stored = Settings().ReadInteger(QString(), QStringLiteral("Sprache"), -99);
    const int found = ChooseStartLanguage(stored, UserLanguageIndex(QLocale::system()),
                                          FAllowedLanguages, [this](int i) { return IsLanguageAvailable(i); });
    if (found < 0)
        return;
    try {
        SetLanguage(found);
    } catch (const std::exception& e) {
        qCWarning(lcLocalizer) << "start language" << found << e.what();
    }
}

int TLocalizer::AddLanguageListener(std::function<void()> listener)
{
    const int id = FNextListener++;
    FListeners.emplace(id, std::move(listener));
    return id;
}

void TLocalizer::RemoveLanguageListener(int id)
{
    FListeners.erase(id);
}

void TLocalizer::SetResWrite(bool value)
{
    FResWrite = value;
    if (value && FExcluded.isEmpty())
        RegisterExportExclusions(*this);
}

void TLocalizer::ExcludeProperty(const QString& form, const QString& component, const QString& property)
{
    if (FResWrite)
        FExcluded << (form + QLatin1Char('.') + component + QLatin1Char('.') + property).toLower();
}

bool TLocalizer::IsExcluded(const QString& form, const QString& component, const QString& property) const
{
    const QString prefix = (form + QLatin1Char('.') + component).toLower();
    return FExcluded.contains(prefix + QLatin1Char('.') + property.toLower()) || FExcluded.contains(prefix + QStringLiteral(".*"));
}

void TLocalizer::WriteExportText(const QString& section, const QString& name, const QString& text)
{
    FLanguageData.WriteString(section, name, Escape(text));
}

bool TLocalizer::SaveTemplateExport(const QString& fileName) const
{
    TMyMemIniFile result;
    QFile existing(fileName);
    if (existing.open(QIODevice::ReadOnly))
        result.LoadFromBytes(existing.readAll());
    existing.close();
    TMyMemIniFile collected = FLanguageData;
    collected.Merge(FDefaults);
    result.Merge(collected);
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(result.SaveToBytes());
    return out.commit();
}

void TLocalizer::LoadLanguageText(const QByteArray& bytes)
{
    FLanguageData.Clear();
    FLanguageData.LoadFromBytes(bytes);
}

TLocalizer& Localizer()
{
    static TLocalizer instance;
    return instance;
}

bool FormatPrintf(const QString& format, const QVariantList& args, QString& out)
{
    out.clear();
    qsizetype argIndex = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (++i >= format.size())
            return false;
        if (format[i] == '%') {
            out += '%';
            continue;
        }
        bool leftAlign = false;
        if (format[i] == '-') {
            leftAlign = true;
            ++i;
        }
        int width = 0;
        while (i < format.size() && format[i].isDigit())
            width = width * 10 + format[i++].digitValue();
        int precision = -1;
        if (i < format.size() && format[i] == '.') {
            precision = 0;
            ++i;
            while (i < format.size() && format[i].isDigit())
                precision = precision * 10 + format[i++].digitValue();
        }
        if (i >= format.size() || argIndex >= args.size())
            return false;
        const QVariant& arg = args[argIndex++];
        const QChar conv = format[i].toLower();
        QString piece;
        bool ok = true;
        switch (conv.unicode()) {
        case 's':
            piece = arg.toString();
            if (precision >= 0)
                piece.truncate(precision);
            break;
        case 'd':
        case 'u': {
            const qlonglong v = arg.toLongLong(&ok);
            piece = QString::number(v);
            if (precision > 0 && piece.size() < precision + (v < 0 ? 1 : 0)) {
                const bool neg = v < 0;
                QString digits = neg ? piece.mid(1) : piece;
                piece = (neg ? "-" : "") + digits.rightJustified(precision, '0');
            }
            break;
        }
        case 'x':
            piece = QString::number(arg.toLongLong(&ok), 16).toUpper();
            if (precision > 0)
                piece = piece.rightJustified(precision, '0');
            break;
        case 'f':
        case 'n':
        case 'm':
            piece = QString::number(arg.toDouble(&ok), 'f', precision < 0 ? 2 : precision);
            break;
        case 'g':
            piece = QString::number(arg.toDouble(&ok), 'g', precision < 0 ? 15 : precision);
            break;
        case 'e':
            piece = QString::number(arg.toDouble(&ok), 'e', precision < 0 ? 15 : precision);
            break;
        default:
            return false;
        }
        if (!ok)
            return false;
        out += leftAlign ? piece.leftJustified(width) : piece.rightJustified(width);
    }
    return true;
}
