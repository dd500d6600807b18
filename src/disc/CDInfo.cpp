/*
 * Reads an audio CD's table of contents through libcdio and derives the CD database identifier and
 * query arguments from it. ReadFrom opens a drive or image, checks track numbers and frame values,
 * and stores the contents in FToc only once they pass TCDToc::IsValid. The constructors decide
 * which source to read. The free Cddb functions work on any TCDToc, so FromToc can feed them
 * values without a drive.
 */
#include "disc/CDInfo.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <memory>
#include <mutex>

#include "platform/Errors.h"

Q_LOGGING_CATEGORY(lcCdio, "vornix.cdio")

namespace {

// libcdio writes its warnings to stderr by default; they belong in our log.
void CdioLog(cdio_log_level_t level, const char* message)
{
    // Messages below the warning level are dropped.
    if (level >= CDIO_LOG_WARN)
        qCDebug(lcCdio) << message;
}

void InitCdio()
{
    static std::once_flag once;
    // call_once installs the handler and initialises libcdio a single time, even when Drives and
    // ReadFrom run on several threads.
    std::call_once(once, [] {
        cdio_log_set_handler(CdioLog);
        cdio_init();
    });
}

int DigitSum(int n)
{
    int sum = 0;
    // Sums the decimal digits; zero or negative input gives 0. Example: 2664 gives 18.
    for (; n > 0; n /= 10)
        sum += n % 10;
    return sum;
}

struct TCdioCloser {
    // Lets a unique_ptr release the libcdio handle on every return path of ReadFrom.
    void operator()(CdIo_t* p) const { cdio_destroy(p); }
};

} // namespace

TMSF TMSF::FromFrames(int frames)
{
    if (frames < 0)
        frames = 0;
    // 4500 frames make a minute. Example: 4650 frames give 1 minute, 2 seconds, 0 frames. Minutes
    // are not capped.
    return {frames / 4500, (frames / 75) % 60, frames % 75};
}

bool TCDToc::IsValid() const
{
    if (Tracks.size() > std::size_t(kCDMaxTracks))
        return false;
    int previous = -1;
    for (const TCDTrack& t : Tracks) {
        // Starts must rise strictly, so a repeated start fails; previous begins at -1 so that
        // frame 0 is accepted.
        if (t.StartFrame < 0 || t.StartFrame <= previous)
            return false;
        previous = t.StartFrame;
    }
    // An empty list is valid whatever the lead-out holds.
    return Tracks.empty() || LeadOutFrame > previous;
}

int CddbDiscLength(const TCDToc& toc)
{
    if (toc.Tracks.empty())
        return 0;
    // Each value is truncated to whole seconds before subtracting: lead-out 4650 and start 150
    // give 62 - 2 = 60.
    return toc.LeadOutFrame / kCDFramesPerSecond - toc.Tracks.front().StartFrame / kCDFramesPerSecond;
}

std::uint32_t CddbDiscId(const TCDToc& toc)
{
    std::uint32_t n = 0;
    for (const TCDTrack& t : toc.Tracks)
        n += std::uint32_t(DigitSum(t.StartFrame / kCDFramesPerSecond));
    // The top byte is the digit-sum total modulo 255, bits 8 to 23 the length, the low byte the
    // count. Example: one track at 150 with lead-out 4650 gives 2, 60 and 1, so 0x02003C01.
    return ((n % 255) << 24) | ((std::uint32_t(CddbDiscLength(toc)) & 0xFFFF) << 8) |
           (std::uint32_t(toc.TrackCount()) & 0xFF);
}

QString CddbDiscIdText(std::uint32_t id)
{
    // Zero-padded lowercase hexadecimal: 0x02003C01 gives "02003c01".
    return QStringLiteral("%1").arg(id, 8, 16, QLatin1Char('0'));
}

QString CddbQueryArguments(const TCDToc& toc)
{
    QStringList words{CddbDiscIdText(CddbDiscId(toc)), QString::number(toc.TrackCount())};
    for (const TCDTrack& t : toc.Tracks)
        words << QString::number(t.StartFrame);
    // The protocol's playing length counts from the start of the disc, lead-in included,
    // unlike the length inside the identifier.
    words << QString::number(toc.LeadOutFrame / kCDFramesPerSecond);
    // For the one-track example disc this gives "02003c01+1+150+62".
    return words.join(QLatin1Char('+'));
}

TCDInfo::TCDInfo()
{
    const QStringList drives = Drives();
    FDrivePresent = !drives.isEmpty();
    QString firstWithDisc;
    for (const QString& drive : drives) {
        // Each ReadFrom overwrites the state, so the first audio disc is kept by returning at
        // once.
        if (ReadFrom(drive) && FMediaPresent) {
            if (IsAudioDisc())
                return;
            if (firstWithDisc.isEmpty())
                firstWithDisc = drive;
        }
    }
    // After the loop the state is the last drive's, so the first drive with a disc is read again.
    if (!firstWithDisc.isEmpty())
        ReadFrom(firstWithDisc);
    else {
        FToc = {};
        FMediaPresent = false;
        // With no disc anywhere, the first drive, if any, is still reported as the source.
        FSource = drives.isEmpty() ? QString() : drives.front();
    }
}

TCDInfo::TCDInfo(const QString& source)
{
    // Only an open failure counts as no drive; an empty drive or a rejected TOC still leaves it
    // present.
    FDrivePresent = ReadFrom(source);
}

QStringList TCDInfo::Drives()
{
    InitCdio();
    QStringList result;
    char** list = cdio_get_devices(DRIVER_DEVICE);
    if (!list)
        return result;
    // libcdio's device list ends with a null entry and is freed by libcdio's own function.
    for (char** p = list; *p; ++p)
        result << QString::fromLocal8Bit(*p);
    cdio_free_device_list(list);
    return result;
}

bool TCDInfo::ReadFrom(const QString& source)
{
    InitCdio();
    FSource = source;
    // State is cleared before opening, so any early return leaves no media and an empty TOC, with
    // FSource already set.
    FToc = {};
    FMediaPresent = false;
    const QByteArray path = source.toLocal8Bit();
    std::unique_ptr<CdIo_t, TCdioCloser> cd(cdio_open(path.constData(), DRIVER_UNKNOWN));
    if (!cd)
        return false;
    const track_t first = cdio_get_first_track_num(cd.get());
    const track_t count = cdio_get_num_tracks(cd.get());
    // The drive answered but holds no readable disc, which is reported as success with no media.
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0)
        return true; // a drive without a disc
    // Track numbers must lie in 1..99: first 2 with count 99 would end at 100 and is rejected.
    if (count > kCDMaxTracks || first < 1 || int(first) + int(count) - 1 > kCDMaxTracks) {
        qCDebug(lcCdio) << source << "claims" << count << "tracks from" << first;
        return true;
    }
    TCDToc toc;
    for (int t = first; t < int(first) + int(count); ++t) {
        const lba_t lba = cdio_get_track_lba(cd.get(), track_t(t));
        if (lba == CDIO_INVALID_LBA)
            return true;
        // Track numbers run from first to first + count - 1, and each track records whether
        // libcdio reports it as audio.
        toc.Tracks.push_back({int(lba), cdio_get_track_format(cd.get(), track_t(t)) == TRACK_FORMAT_AUDIO});
    }
    const lba_t leadOut = cdio_get_track_lba(cd.get(), CDIO_CDROM_LEADOUT_TRACK);
    if (leadOut == CDIO_INVALID_LBA)
        return true;
    toc.LeadOutFrame = int(leadOut);
    if (!toc.IsValid()) {
        qCDebug(lcCdio) << source << "has a table of contents out of order";
        return true;
    }
    // FToc is replaced only after every check has passed, so it never holds a partial TOC.
    FToc = std::move(toc);
    FMediaPresent = true;
    return true;
}

bool TCDInfo::IsAudioDisc() const
{
    // Only track 1 decides: a disc whose first track is data is not an audio disc.
    return FMediaPresent && !FToc.Tracks.empty() && FToc.Tracks.front().Audio;
}

TMSF TCDInfo::TrackStart(int n) const
{
    if (n < 1 || n > TrackCount())
        return {};
    // Tracks count from 1 here but index from 0 in FToc.Tracks.
    return TMSF::FromFrames(FToc.Tracks[std::size_t(n - 1)].StartFrame);
}

TMSF TCDInfo::TrackLength(int n) const
{
    if (n < 1 || n > TrackCount())
        return {};
    // The last track ends at the lead-out. Example: starts 150 and 4650 with lead-out 9000 give
    // track 2 a length of 4350 frames, 0:58:00.
    const int end = n < TrackCount() ? FToc.Tracks[std::size_t(n)].StartFrame : FToc.LeadOutFrame;
    return TMSF::FromFrames(end - FToc.Tracks[std::size_t(n - 1)].StartFrame);
}

void TCDInfo::CheckAudioDisc() const
{
    // The drive check comes first, so a missing drive is reported as such, not as a missing disc.
    if (!FDrivePresent)
        throw ELocalizedError(QStringLiteral("IDS_CDNODRIVE"));
    if (!IsAudioDisc())
        throw ELocalizedError(QStringLiteral("IDS_CDINFO2"));
}

std::uint32_t TCDInfo::DiscId() const
{
    // Throws before computing, so no identifier is produced for an empty or non-audio TOC.
    CheckAudioDisc();
    return CddbDiscId(FToc);
}

TCDInfo TCDInfo::FromToc(const TCDToc& toc)
{
    // The tag constructor skips drive scanning.
    TCDInfo info{TFromValues{}};
    info.FDrivePresent = true;
    // A TOC that fails IsValid or has no tracks is dropped, while the drive is still reported
    // present.
    info.FMediaPresent = toc.IsValid() && !toc.Tracks.empty();
    if (info.FMediaPresent)
        info.FToc = toc;
    return info;
}
