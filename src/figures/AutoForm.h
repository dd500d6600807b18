#pragma once
// The autoform: a rectangle whose outline is any shape of the catalogue, picked by class
// name. It draws, hit-tests and drags like the ellipse (whose shape machinery it shares); it
// adds the class and the shape's parameters to its record and snapshot, and the parameter
// handles of the tracker, which drag the shape's items within their ranges.

#include <QString>

#include "figures/Ellipse.h"

struct THotTrackItem;

class TAutoForm : public TEllipse {
public:
    explicit TAutoForm(TFigureOwner* owner);

    // The shape the editor draws until the user picks another in the flyout.
    static QString DefaultShapeClass() { return QStringLiteral("TPfeilShape"); }
    // The shape a newly constructed autoform holds (a record or the editor replaces it).
    static QString NewShapeClass() { return QStringLiteral("TBanderoleShape"); }

    // A new shape of the class when it differs (case-insensitively) from the current one; an
    // unknown name gives the rectangle shape with the registry's message. Parameters of the
    // old shape are not carried over.
    void SetShapeClass(const QString& className);
    QString ShapeClass() const;

    void CreateTracker() override;
    void UpdateTracker() override;
    // The shape's update rectangle, grown by the pen, joined with the rectangle's.
    TRect GetRepaintBounds() override;
    void Invalidate() override;

    // A parameter handle is dragged: the outline with the item in light blue, nothing kept.
    void PreviewHandle(int index, const THotTrackItem& item);
    // The handle was released on the item: it becomes the shape's.
    void CommitHandle(int index, const THotTrackItem& item);

    // After the rectangle's values: the class name (tagged string), then the 228-byte block.
    void WriteData(TEtikettFiler& filer) override;
    void ReadData(TEtikettFiler& filer) override;
    // The snapshot carries the class name too, so that undoing a change of shape class
    // brings the old shape back.
    void WriteSnapshot(TMemoryStream& stream) override;
    void ReadSnapshot(TMemoryStream& stream) override;

    std::unique_ptr<TFigure> Clone() const override;
    // Takes the rectangle's values; from another autoform also its shape class and parameters.
    void Assign(const TFigure& source) override;

    QString ClassName() const override;
    std::uint8_t FileCode() const override;

private:
    // Installs the shape, binds its change notice and hands its block to the tracker.
    void AdoptShape(std::unique_ptr<TAbstractAutoShape> shape);
    int PenPixels() const;
};
