#pragma once
// The table of contents of an audio CD and the disc identifier of the CD database protocol.
// The contents are read once through libcdio from a drive or a disc image (CUE/BIN, TOC,
// NRG); the drive is not held afterwards.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

constexpr int kCDFramesPerSecond = 75;
// A disc holds at most 99 tracks; anything that claims more is damaged.
constexpr int kCDMaxTracks = 99;
// Track 1 of a standard disc starts after the two-second lead-in.
constexpr int kCDLeadInFrames = 150;

// Minute, second and frame of a time on the disc.
struct TMSF {
    int Minutes = 0;
    int Seconds = 0;
    int Frames = 0;
    static TMSF FromFrames(int frames);
    int ToFrames() const { return Minutes * 4500 + Seconds * 75 + Frames; }
};

struct TCDTrack {
    int StartFrame = 0; // absolute, lead-in included
    bool Audio = true;
};

// Every frame value is absolute: the lead-in of 150 frames is part of it.
struct TCDToc {
    std::vector<TCDTrack> Tracks;
    int LeadOutFrame = 0;

    int TrackCount() const { return int(Tracks.size()); }
    // At most 99 tracks, starts not negative and rising, the lead-out after the last start.
    bool IsValid() const;
};

// Playing time in seconds: the lead-out less the start of track 1, each taken in whole seconds.
int CddbDiscLength(const TCDToc& toc);
// The 32-bit identifier: digit sums of the track starts in seconds, the length, the count.
std::uint32_t CddbDiscId(const TCDToc& toc);
// "%8.8x".
QString CddbDiscIdText(std::uint32_t id);
// The arguments of a query joined by "+": id, count, each start in frames, and the playing
// time in seconds from the start of the disc (the lead-out in seconds).
QString CddbQueryArguments(const TCDToc& toc);

class TCDInfo {
public:
    // The first drive that holds a disc whose track 1 is audio; else the first drive with a
    // disc; else none.
    TCDInfo();
    // A drive's device file or a disc image.
    explicit TCDInfo(const QString& source);

    // Drives libcdio finds on this system.
    static QStringList Drives();

    bool DrivePresent() const { return FDrivePresent; }
    QString Source() const { return FSource; }
    bool MediaPresent() const { return FMediaPresent; }
    // Track 1 is an audio track.
    bool IsAudioDisc() const;
    int TrackCount() const { return FToc.TrackCount(); }
    // Tracks count from 1; a number outside gives zero.
    TMSF TrackStart(int n) const;
    TMSF TrackLength(int n) const;
    int DiscLength() const { return CddbDiscLength(FToc); }
    const TCDToc& Toc() const { return FToc; }

    // Raise IDS_CDNODRIVE when there is no drive, IDS_CDINFO2 when there is no audio disc.
    void CheckAudioDisc() const;
    std::uint32_t DiscId() const;
    QString DiscIdText() const { return CddbDiscIdText(DiscId()); }

    // Builds the contents from known values (tests, the command-line tool).
    static TCDInfo FromToc(const TCDToc& toc);

private:
    struct TFromValues {};
    explicit TCDInfo(TFromValues) {}
    bool ReadFrom(const QString& source);

    QString FSource;
    bool FDrivePresent = false;
    bool FMediaPresent = false;
    TCDToc FToc;
};
