#include <QJsonDocument>
#include <QJsonObject>
#include <charconv>
#include <cstdio>

#include "cli/Commands.h"
#include "document/LabelFile.h"
#include "document/TEtikett.h"
#include "platform/Errors.h"

namespace {
// The shortest decimal that reads back as the same Single, so 0.1 shows as 0.1.
double Shortest(float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::strtod(std::string(buffer, result.ptr).c_str(), nullptr);
}

QJsonObject SheetJson(const TEtikett& s)
{
    return QJsonObject{
        {"name", s.Name()},
        {"article", s.Article()},
        {"labelWidth", Shortest(s.LabelWidth())},
        {"labelHeight", Shortest(s.LabelHeight())},
        {"marginLeft", Shortest(s.MarginLeft())},
        {"marginTop", Shortest(s.MarginTop())},
        {"gapX", Shortest(s.GapX())},
        {"gapY", Shortest(s.GapY())},
        {"columns", s.Columns()},
        {"rows", s.Rows()},
        {"orientation", s.Orientation()},
        {"spareFlag", s.SpareFlag()},
        {"restrictions", s.Restrictions()},
        {"cornerRadius", Shortest(s.CornerRadius())},
        {"inlayVariant", s.InlayVariant()},
        {"ringVariant", s.RingVariant()},
        {"paperWidth", Shortest(s.PaperWidth())},
        {"paperHeight", Shortest(s.PaperHeight())},
        {"cutMarks", s.CutMarks()},
    };
}
} // namespace

int RunInfo(const QStringList& args)
{
    if (args.size() != 1 || args[0].startsWith('-')) {
        std::fputs("usage: vornixlabel-cli info FILE\n", stderr);
        return 2;
    }
    try {
        TEtikett sheet;
        const TLabelFileSheet file = ReadSheetOfFile(args[0], sheet);
        const QJsonObject info{
            {"format", file.OldFormat ? "old" : "current"},
            {"sheet", SheetJson(sheet)},
        };
        std::fputs(QJsonDocument(info).toJson(QJsonDocument::Indented).constData(), stdout);
        return 0;
    } catch (const ELocalizedError& e) {
        std::fprintf(stderr, "%s\n", e.Message().toUtf8().constData());
        return 1;
    }
}
