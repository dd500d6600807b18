#pragma once
// One open label document without any window: its sheet, its designs (one per tab, each
// with its name), the current design, the modified state and the opaque database block.
// The document window shows it and attaches itself as the host; the command-line tool and
// the tests use it alone. Figures reach the document through TFigureOwner.

#include <QString>
#include <memory>
#include <vector>

#include "document/DocumentHost.h"
#include "document/TEtikett.h"
#include "figures/FigureOwner.h"
#include "platform/MemoryStream.h"

class TEinzelEtikett;

class TLabelDocument : public TFigureOwner {
public:
    // With one empty design named "Design 1" and the default sheet.
    TLabelDocument();
    ~TLabelDocument() override;
    TLabelDocument(const TLabelDocument&) = delete;
    TLabelDocument& operator=(const TLabelDocument&) = delete;

    // The window showing the document; none for a headless document. Not owned.
    void SetHost(TDocumentHost* host);
    TDocumentHost* Host() const { return FHost; }

    TEtikett& Sheet() { return FSheet; }
    const TEtikett& Sheet() const { return FSheet; }

    // Designs in tab order.
    int DesignCount() const { return int(FDesigns.size()); }
    TEinzelEtikett& Design(int index) const;
    QString DesignName(int index) const;
    void SetDesignName(int index, const QString& name);
    // Appends an empty design named "Design n" (n the smallest number from 1 not yet a
    // tab's name), makes it current and returns its index.
    int AddDesign();
    // Appends an empty design under the given name without making it current.
    int AppendDesign(const QString& name);
    // Frees the design; the last one cannot be removed (false). The current index stays
    // valid: removing the current design makes the one now at its place (or the last) current.
    bool RemoveDesign(int index);
    void MoveDesign(int from, int to);

    int CurrentIndex() const { return FCurrent; }
    void SetCurrentIndex(int index);
    TEinzelEtikett& CurrentDesign() const { return Design(FCurrent); }

    // Unsaved changes.
    bool Modified() const { return FModified; }
    void SetModified(bool value);

    QString FileName() const { return FFileName; }
    void SetFileName(const QString& name) { FFileName = name; }

    // The database block of a loaded file, kept as read and never written.
    TMemoryStream& DatabaseBlock() { return FDatabaseBlock; }

    // Progress text for the host's status panel (nothing without a host).
    void SetStatusText(const QString& text);
    // Toolbar refresh, cursor and tool requests of the designs, passed to the host.
    void RefreshToolbar();
    void SetSurfaceCursor(int cursor);
    void SelectArrowTool();

    // "Etiketten abgrenzen".
    void SetClipToLabels(bool value) { FClipToLabels = value; }

    // TFigureOwner
    TFigureWindow* Window() override;
    bool ClipOptionVisible() const override;
    bool ClipToLabels() const override { return FClipToLabels; }
    // Built from the sheet on the window's screen canvas; empty without a window.
    const TDeviceRegionList& ScreenClipRegions() override;
    // Records the properties of the current design's selection.
    void RecordUndo(const QString& caption) override;
    double SnapStep() const override;
    void MarkModified() override { SetModified(true); }

private:
    struct TDesignTab {
        QString Name;
        std::unique_ptr<TEinzelEtikett> Design;
    };
    void CheckIndex(int index) const;

    TDocumentHost* FHost = nullptr;
    TEtikett FSheet;
    std::vector<TDesignTab> FDesigns;
    int FCurrent = 0;
    bool FModified = false;
    bool FClipToLabels = false;
    QString FFileName;
    TMemoryStream FDatabaseBlock;
    TDeviceRegionList FScreenRegions;
};
