#include "locale/Localizer.h"

#include "locale/DefaultTexts.h"

TLocalizer::TLocalizer()
{
    RegisterDefaultTexts(*this);
}

QString TLocalizer::Slot(const QString& section, const QString& name)
{
    return section.toLower() + QChar('\x1f') + name.toLower();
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

QString TLocalizer::GetSectionText(const QString& section, const QString& name) const
{
    const QString slot = Slot(section, name);
    auto it = FLanguageData.constFind(slot);
    if (it == FLanguageData.constEnd()) {
        it = FDefaults.constFind(slot);
        if (it == FDefaults.constEnd())
            return QStringLiteral("kein Defaultwert definiert");
    }
    QString text = *it;
    text.replace(QLatin1String("#13#"), QLatin1String("\r"));
    text.replace(QLatin1String("#10#"), QLatin1String("\n"));
    return text;
}

void TLocalizer::SetDefaultText(const QString& section, const QString& name, const QString& text)
{
    QString stored = text;
    stored.replace(QLatin1String("\r"), QLatin1String("#13#"));
    stored.replace(QLatin1String("\n"), QLatin1String("#10#"));
    FDefaults.insert(Slot(section, name), stored);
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
