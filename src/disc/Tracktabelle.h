#pragma once
// The track table figure: numbered titles of an audio CD with their playing times, drawn
// as a ruled table inside a turned box.

#include <QString>
#include <QStringList>
#include <functional>

#include "dirlist/DirOutline.h"

class TMemoryStream;

// The titles and playing times of a track table and which columns it shows.
class TKtTrackTabelleData {
public:
    QStringList Titles;
    QStringList Durations;
    bool ShowDurations = true;
    bool ShowNumbers = true;

    void Clear();
    void Add(const QString& title, const QString& duration);
    int Count() const { return int(Titles.size()); }
    QString Title(int i) const { return Titles.value(i); }
    QString Duration(int i) const { return Durations.value(i); }
    void Assign(const TKtTrackTabelleData& other) { *this = other; }
    bool operator==(const TKtTrackTabelleData&) const = default;

    // The columns' widths in mm for a box of the given width (zero for a dropped column).
    struct TColumns {
        double Number = 0;
        double Duration = 0;
        double Space = 0;
    };
    TColumns Columns(const TFont& font, double width) const;

    void Draw(TScaleCanvas& canvas, const TFont& font, double angle, double height, double width, double centreY,
              double centreX) const;

    // Plain encoding: Byte ShowNumbers, Byte ShowDurations, Int count, then title and duration.
    void SaveToStream(TMemoryStream& s) const;
    void LoadFromStream(TMemoryStream& s);
};

// The title table dialog as model code sees it: edits the data in place, true on OK.
using TTrackTableDialogHandler = std::function<bool(TKtTrackTabelleData& data)>;
void SetTrackTableDialogHandler(TTrackTableDialogHandler handler);

class TTracktabelle : public TDirOutlineBase {
public:
    explicit TTracktabelle(TFigureOwner* owner);

    bool Edit() override;

    void WriteData(TEtikettFiler& filer) override;
    void ReadData(TEtikettFiler& filer) override;
    void WriteSnapshot(TMemoryStream& stream) override;
    void ReadSnapshot(TMemoryStream& stream) override;
    std::unique_ptr<TFigure> Clone() const override;
    void Assign(const TFigure& source) override;
    QString ClassName() const override;
    std::uint8_t FileCode() const override;
    void DescribeFields(QJsonObject& fields) const override;

    TKtTrackTabelleData& TrackData() { return FTrackData; }
    const TKtTrackTabelleData& TrackData() const { return FTrackData; }

protected:
    void DrawOutline(TScaleCanvas& canvas) override;

private:
    TKtTrackTabelleData FTrackData;
};
