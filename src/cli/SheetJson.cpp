#include "cli/SheetJson.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "document/TEtikett.h"

namespace {
// The shortest decimal that reads back as the same Single, so 0.1 shows as 0.1.
double Shortest(float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::strtod(std::string(buffer, result.ptr).c_str(), nullptr);
}
} // namespace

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
