/*
 * Keeps the designs as a vector of named tabs, each owning its design through a unique_ptr, with
 * FCurrent as the index of the current one. Every index-taking method checks its index first. Each
 * change to the list, a name or the current index ends by calling DesignsChanged on the host, if
 * one is attached. Status text, toolbar, cursor, tool, snap step and window requests are passed to
 * the host; without a host they do nothing or return null or zero.
 */
#include "document/TLabelDocument.h"

#include <stdexcept>

#include "document/TEinzelEtikett.h"
#include "figures/ScaleCanvas.h"
#include "locale/Localizer.h"

TLabelDocument::TLabelDocument()
{
    // FHost is still null here, so the first design is added without any notification and becomes
    // current at index 0.
    AddDesign();
    // A fresh document has nothing to save yet.
    FModified = false;
}

TLabelDocument::~TLabelDocument()
{
    // Designs free their figures; they must go while the document they refer to exists.
    FDesigns.clear();
}

void TLabelDocument::SetHost(TDocumentHost* host)
{
    FHost = host;
    // Regions built earlier came from the previous host's screen canvas, so they are dropped.
    FScreenRegions.clear();
}

void TLabelDocument::CheckIndex(int index) const
{
    if (index < 0 || index >= DesignCount())
        throw std::out_of_range("design index");
}

TEinzelEtikett& TLabelDocument::Design(int index) const
{
    CheckIndex(index);
    return *FDesigns[std::size_t(index)].Design;
}

QString TLabelDocument::DesignName(int index) const
{
    CheckIndex(index);
    return FDesigns[std::size_t(index)].Name;
}

void TLabelDocument::SetDesignName(int index, const QString& name)
{
    CheckIndex(index);
    FDesigns[std::size_t(index)].Name = name;
    if (FHost)
        FHost->DesignsChanged();
}

int TLabelDocument::AddDesign()
{
    const QString base = Localizer().GetText(QStringLiteral("IDS_CHILDMSG1"));
    QString name;
    // Tries n = 1, 2, … until no tab has the name; with tabs named base 1 and base 3 the result is
    // base 2.
    for (int n = 1;; ++n) {
        name = base + QLatin1Char(' ') + QString::number(n);
        bool used = false;
        for (const TDesignTab& tab : FDesigns)
            used = used || tab.Name == name;
        if (!used)
            break;
    }
    FDesigns.push_back(TDesignTab{name, std::make_unique<TEinzelEtikett>(*this)});
    FCurrent = DesignCount() - 1;
    if (FHost)
        FHost->DesignsChanged();
    return FCurrent;
}

int TLabelDocument::AppendDesign(const QString& name)
{
    // The name is taken as given, even when another tab already has it, and FCurrent is left
    // unchanged.
    FDesigns.push_back(TDesignTab{name, std::make_unique<TEinzelEtikett>(*this)});
    if (FHost)
        FHost->DesignsChanged();
    return DesignCount() - 1;
}

bool TLabelDocument::RemoveDesign(int index)
{
    CheckIndex(index);
    if (DesignCount() <= 1)
        return false;
    FDesigns.erase(FDesigns.begin() + index);
    // Shifts FCurrent when a tab before it went or it now points past the end. With three designs
    // and current 2, removing 2 gives current 1; removing 0 also gives 1, still the same design.
    if (index < FCurrent || FCurrent >= DesignCount())
        --FCurrent;
    if (FHost)
        FHost->DesignsChanged();
    return true;
}

void TLabelDocument::MoveDesign(int from, int to)
{
    CheckIndex(from);
    CheckIndex(to);
    if (from == to)
        return;
    // The current design is remembered by address, because its unique_ptr moves with its tab.
    // Example: moving tab 0 to 2 of three puts that tab last.
    TEinzelEtikett* current = FDesigns[std::size_t(FCurrent)].Design.get();
    TDesignTab tab = std::move(FDesigns[std::size_t(from)]);
    FDesigns.erase(FDesigns.begin() + from);
    FDesigns.insert(FDesigns.begin() + to, std::move(tab));
    // The current design stays current wherever it went.
    for (int i = 0; i < DesignCount(); ++i)
        if (FDesigns[std::size_t(i)].Design.get() == current)
            FCurrent = i;
    if (FHost)
        FHost->DesignsChanged();
}

void TLabelDocument::SetCurrentIndex(int index)
{
    CheckIndex(index);
    if (index == FCurrent)
        return;
    FCurrent = index;
    if (FHost)
        FHost->DesignsChanged();
}

void TLabelDocument::SetModified(bool value)
{
    if (!value) {
        // After saving, the next change of any design must mark the document again.
        for (TDesignTab& tab : FDesigns)
            tab.Design->SetModified(0);
    }
    // Designs are reset even when the flag already was false; only a real change of the flag
    // notifies the host.
    if (value == FModified)
        return;
    FModified = value;
    if (FHost)
        FHost->DocumentModified();
}

void TLabelDocument::SetStatusText(const QString& text)
{
    if (FHost)
        FHost->SetStatusText(text);
}

void TLabelDocument::RefreshToolbar()
{
    if (FHost)
        FHost->RefreshToolbar();
}

void TLabelDocument::SetSurfaceCursor(int cursor)
{
    if (FHost)
        FHost->SetSurfaceCursor(cursor);
}

void TLabelDocument::SelectArrowTool()
{
    if (FHost)
        FHost->SelectArrowTool();
}

TFigureWindow* TLabelDocument::Window()
{
    return FHost ? FHost->Window() : nullptr;
}

bool TLabelDocument::ClipOptionVisible() const
{
    return FSheet.Regions().HasClipRegions();
}

const TDeviceRegionList& TLabelDocument::ScreenClipRegions()
{
    // The list is rebuilt on every call, and the returned reference is to the member, so its
    // content changes on the next call or SetHost.
    FScreenRegions.clear();
    if (TFigureWindow* window = Window())
        FSheet.BuildClipRegions(window->ScreenCanvas(), FScreenRegions);
    return FScreenRegions;
}

void TLabelDocument::RecordUndo(const QString& caption)
{
    CurrentDesign().RecordProperties(caption);
}

double TLabelDocument::SnapStep() const
{
    return FHost ? FHost->SnapStep() : 0.0;
}
