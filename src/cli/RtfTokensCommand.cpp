#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

#include "cli/Commands.h"
#include "platform/Errors.h"
#include "richtext/RTFBasicDrawer.h"
#include "richtext/RTFParser.h"

namespace {
QString KindName(std::uint8_t kind)
{
    switch (kind) {
    case rtkWord: return QStringLiteral("word");
    case rtkSpace: return QStringLiteral("space");
    case rtkParagraph: return QStringLiteral("paragraph");
    case rtkAlign: return QStringLiteral("align");
    case rtkField: return QStringLiteral("field");
    default: return QString::number(kind);
    }
}

QJsonObject TokenJson(const TRTFToken& t)
{
    QJsonObject o{
        {"kind", KindName(t.Kind)},
        {"text", t.Text},
        {"font", t.FontName},
        {"size", t.FontSize},
        {"style", int(t.FontStyle)}, // 1 bold, 2 italic, 4 underline, 8 strike-out
        {"color", qint64(t.FontColor)}, // 0x00BBGGRR
        {"charset", int(t.Charset)},
        {"align", int(t.Align)},
    };
    if (t.Kind == rtkField)
        o.insert("fieldName", t.FieldName);
    return o;
}
} // namespace

int RunRtfTokens(const QStringList& args)
{
    if (args.size() != 1 || args[0].startsWith('-')) {
        std::fputs("usage: vornixlabel-cli rtf-tokens FILE\n", stderr);
        return 2;
    }
    const QString fileName = args[0];
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s\n", ELocalizedError("IDS_CANNOTREADFILE", {fileName}).Message().toUtf8().constData());
        return 1;
    }
    const QByteArray rtf = file.readAll();
    TRTFBasicDrawer drawer;
    try {
        drawer.SetRTF(rtf);
    } catch (const RTFParseException& e) {
        std::fprintf(stderr, "%s %s\n", ELocalizedError("IDS_CANNOTREADFILE", {fileName}).Message().toUtf8().constData(),
                     e.what());
        return 1;
    }
    QJsonArray tokens;
    for (const TRTFToken& t : drawer.TokenList())
        tokens.append(TokenJson(t));
    std::fputs(QJsonDocument(tokens).toJson(QJsonDocument::Indented).constData(), stdout);
    return 0;
}
