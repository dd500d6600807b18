/*
 * Recreates figures from a stream. Creators are stored in an array indexed by file code and
 * conversions in one indexed by kind, and both accept only entries allowed by the constant tables.
 * ReadFigure reads a marker, creates the figure, lets it read its own record and then converts
 * obsolete kinds. Because groups call ReadFigure for their members, a thread-local counter limits
 * the nesting. Group member counts are checked against a limit and against the bytes left.
 */
#include "figures/FigureFactory.h"

#include <stdexcept>

#include "document/Etifiler.h"
#include "document/uStreamHelp.h"
#include "locale/Localizer.h"
#include "platform/Errors.h"
#include "platform/MemoryStream.h"
#include "platform/UiServices.h"

namespace {
// Each row is a file code, a kind and a class name, and lookups take the first matching row.
// Register accepts only codes listed here.
constexpr TFigureClassInfo kFigureClasses[] = {
    {fcLinie, fkLinie, "TLinie"},
    {fcRechteck, fkRechteck, "TRechteck"},
    {fcEllipse, fkEllipse, "TEllipse"},
    {fcText, fkText, "TText"},
    {fcBild, fkBild, "TBild"},
    {fcFigureGroup, fkFigureGroup, "TFigureGroup"},
    {fcRotateText, fkRotateText, "TRotateText"},
    {fcDirOutline, fkDirOutline, "TDirOutline"},
    {fcFieldText, fkFieldText, "TFieldText"},
    {fcRTFText, fkRTFText, "TRTFText"},
    {fcRotateRTFText, fkRotateRTFText, "TRotateRTFText"},
    {fcBild32, fkBild32, "TBild32"},
    {fcAutoForm, fkAutoForm, "TAutoForm"},
    {fcWordart, fkWordart, "TWordart"},
    {fcBarcode, fkBarcode, "TBarcode"},
    {fcDirOutline2, fkDirOutline2, "TDirOutline2"},
    {fcCharSymbol, fkCharSymbol, "TCharSymbol"},
    {fcTracktabelle, fkTracktabelle, "TTracktabelle"},
    {fcRTFTabelle, fkRTFTabelle, "TRTFTabelle"},
    {fcZaehlerfeld, fkZaehlerfeld, "TZaehlerfeld"},
    {fcBarcode2D, fkBarcode2D, "TBarcode2D"},
};

// Obsolete kinds, in the order their conversions apply.
constexpr std::uint8_t kConvertedKinds[] = {fkText, fkRotateText, fkBild};

// Nesting of figure reads on this thread; a group reads its members inside its own read.
thread_local int tReadDepth = 0;

class TReadDepth {
public:
    // At depth 256 the next nested read throws. Because the throw comes before the increment, and
    // a constructor that throws runs no destructor, the counter stays balanced.
    TReadDepth()
    {
        if (tReadDepth >= kMaxFigureNesting)
            throw EReadError("figures nested too deeply");
        ++tReadDepth;
    }
    ~TReadDepth() { --tReadDepth; }
    TReadDepth(const TReadDepth&) = delete;
    TReadDepth& operator=(const TReadDepth&) = delete;
};

bool IsConvertedKind(std::uint8_t kind)
{
    for (std::uint8_t k : kConvertedKinds)
        if (k == kind)
            return true;
    return false;
}

// A member takes at least one byte, so announcing 50 members with 10 bytes left throws, as do
// negative counts.
std::int32_t CheckedMemberCount(std::int32_t n, std::int64_t remaining)
{
    if (n < 0 || n > kMaxGroupMembers || n > remaining)
        throw EReadError("damaged member count");
    return n;
}
} // namespace

const TFigureClassInfo* FigureClassOfCode(std::uint8_t code)
{
    for (const TFigureClassInfo& info : kFigureClasses)
        if (info.Code == code)
            return &info;
    return nullptr;
}

const TFigureClassInfo* FigureClassOfKind(std::uint8_t kind)
{
    for (const TFigureClassInfo& info : kFigureClasses)
        if (info.Kind == kind)
            return &info;
    return nullptr;
}

TFigureFactory& TFigureFactory::Instance()
{
    // Function-local statics, so registration runs exactly once, on the first call; the comma
    // expression runs it as part of initialising the flag.
    static TFigureFactory factory;
    static const bool registered = (RegisterStandardFigures(factory), true);
    (void)registered;
    return factory;
}

void TFigureFactory::Register(std::uint8_t code, TCreator creator)
{
    if (!FigureClassOfCode(code))
        throw std::invalid_argument("not a figure file code");
    FCreators[code] = std::move(creator);
}

void TFigureFactory::Unregister(std::uint8_t code)
{
    // Codes beyond the array are ignored rather than rejected.
    if (code < FCreators.size())
        FCreators[code] = nullptr;
}

bool TFigureFactory::IsRegistered(std::uint8_t code) const
{
    // An empty creator counts as unregistered, which is how Unregister takes a class out.
    return code < FCreators.size() && FCreators[code];
}

std::unique_ptr<TFigure> TFigureFactory::Create(std::uint8_t code, TFigureOwner* owner) const
{
    return IsRegistered(code) ? FCreators[code](owner) : nullptr;
}

void TFigureFactory::RegisterConversion(std::uint8_t kind, TConversion conversion)
{
    if (!IsConvertedKind(kind))
        throw std::invalid_argument("no conversion for this figure kind");
    // A later registration for the same kind replaces the earlier one.
    FConversions[kind] = std::move(conversion);
}

void TFigureFactory::UnregisterConversion(std::uint8_t kind)
{
    if (kind < FConversions.size())
        FConversions[kind] = nullptr;
}

std::unique_ptr<TFigure> TFigureFactory::Convert(std::unique_ptr<TFigure> figure) const
{
    // Each step tests the current figure's kind, so the result of one conversion is checked
    // against the later kinds. A conversion that returns null makes the rest of the loop skip, and
    // null is returned.
    for (std::uint8_t kind : kConvertedKinds)
        if (figure && figure->Kind() == kind && FConversions[kind])
            figure = FConversions[kind](std::move(figure));
    return figure;
}

TReadFigureResult ReadFigure(TEtikettFiler& filer, TFigureOwner* owner)
{
    return ReadFigure(filer, owner, TFigureFactory::Instance());
}

TReadFigureResult ReadFigure(TEtikettFiler& filer, TFigureOwner* owner, const TFigureFactory& factory)
{
    // The depth guard is taken before the marker, so end and empty markers count too. It is
    // released on return or on a throw.
    const TReadDepth depth;
    const std::uint8_t code = filer.ReadMarker();
    if (code == fcEndOfList)
        return {false, nullptr};
    if (code == fcEmpty)
        return {true, nullptr};
    std::unique_ptr<TFigure> figure = factory.Create(code, owner);
    // An unknown or unregistered code returns More false, so the caller's loop stops after FAbort
    // is set.
    if (!figure) {
        filer.FAbort = true;
        if (!filer.FQuiet)
            UiServices().ShowError(Localizer().GetText(QStringLiteral("IDS_INVALIDELEMENT")));
        return {false, nullptr};
    }
    figure->ReadData(filer);
    // The figure reads its own record before any conversion sees it.
    return {true, factory.Convert(std::move(figure))};
}

std::int32_t ReadMemberCount(TEtikettFiler& filer)
{
    const std::int32_t n = filer.ReadInteger();
    return CheckedMemberCount(n, filer.FStream->Remaining());
}

std::int32_t ReadMemberCount(TMemoryStream& stream)
{
    const std::int32_t n = StreamReadInt(stream);
    return CheckedMemberCount(n, stream.Remaining());
}
