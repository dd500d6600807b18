#pragma once
// Recreating figures from a stream: a registry of figure classes by file code, the
// conversions of obsolete kinds applied after reading, and the figure reader used for the
// figure lists of designs, groups and the clipboard.
//
// A figure class registers itself in RegisterStandardFigures (FigureClasses.cpp) with
//   factory.Register<TLinie>(fcLinie);
// and a class that replaces an obsolete kind with
//   factory.RegisterConversion(fkText, ConvertPlainText);
// A file code of the class table whose class is not registered reads like an unknown code.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "figures/Figures.h"

class TEtikettFiler;
class TMemoryStream;

// One row of the class table.
struct TFigureClassInfo {
    std::uint8_t Code;
    std::uint8_t Kind;
    const char* ClassName;
};
// The row of a file code or of a kind; none for codes and kinds outside the table.
const TFigureClassInfo* FigureClassOfCode(std::uint8_t code);
const TFigureClassInfo* FigureClassOfKind(std::uint8_t kind);

// How deeply figures may hold figures (groups in groups) in a record.
constexpr int kMaxFigureNesting = 256;
// Most members a group record may announce.
constexpr std::int32_t kMaxGroupMembers = 100000;

class TFigureFactory {
public:
    // A new figure of a class for a document.
    using TCreator = std::function<std::unique_ptr<TFigure>(TFigureOwner* owner)>;
    // Replaces a figure of an obsolete kind; the old one is freed with the argument.
    using TConversion = std::function<std::unique_ptr<TFigure>(std::unique_ptr<TFigure> figure)>;

    // The program's factory, with every existing figure class registered.
    static TFigureFactory& Instance();

    // Registers the class of a file code of the class table; std::invalid_argument for
    // any other code.
    void Register(std::uint8_t code, TCreator creator);
    template <class T>
    void Register(std::uint8_t code)
    {
        Register(code, [](TFigureOwner* owner) -> std::unique_ptr<TFigure> { return MakeFigure<T>(owner); });
    }
    void Unregister(std::uint8_t code);
    bool IsRegistered(std::uint8_t code) const;
    // None for a code without a registered class.
    std::unique_ptr<TFigure> Create(std::uint8_t code, TFigureOwner* owner) const;

    // Conversions exist for the plain text (kind 4), circular text (7) and old picture (5);
    // std::invalid_argument for other kinds.
    void RegisterConversion(std::uint8_t kind, TConversion conversion);
    void UnregisterConversion(std::uint8_t kind);
    // Applies the conversions in the order plain text, circular text, old picture.
    std::unique_ptr<TFigure> Convert(std::unique_ptr<TFigure> figure) const;

private:
    std::array<TCreator, 27> FCreators;
    std::array<TConversion, 27> FConversions;
};

// Registers every figure class of the program (FigureClasses.cpp).
void RegisterStandardFigures(TFigureFactory& factory);

struct TReadFigureResult {
    bool More = false;              // more figures follow
    std::unique_ptr<TFigure> Figure; // none at the end, at an empty place, or after an error
};

// Reads one file code and, for a figure class, the figure's record (converted when its kind
// is obsolete). Code 0 ends the list; code 2 is an empty place. Any other code sets the
// filer's FAbort, shows IDS_INVALIDELEMENT (unless the filer is quiet) and ends the list. Figures nested deeper than
// kMaxFigureNesting, and damaged records, raise EReadError.
TReadFigureResult ReadFigure(TEtikettFiler& filer, TFigureOwner* owner);
TReadFigureResult ReadFigure(TEtikettFiler& filer, TFigureOwner* owner, const TFigureFactory& factory);

// The member count of a group record (tagged Integer): EReadError when it is negative, above
// kMaxGroupMembers or larger than the bytes left (every member takes at least one).
std::int32_t ReadMemberCount(TEtikettFiler& filer);
// The same for a snapshot (plain Int).
std::int32_t ReadMemberCount(TMemoryStream& stream);
