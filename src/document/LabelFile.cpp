#include "document/LabelFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "document/Etifiler.h"
#include "document/TEinzelEtikett.h"
#include "document/TEtikett.h"
#include "document/TLabelDocument.h"
#include "figures/FigureFactory.h"
#include "locale/Localizer.h"
#include "platform/Errors.h"
#include "platform/UiServices.h"

Q_LOGGING_CATEGORY(lcLabelFile, "vornix.labelfile", QtWarningMsg)

namespace {
constexpr std::uint8_t kDatabaseMarker = 24;
constexpr std::uint8_t kSheetMarker = 3;
} // namespace

TMemoryStream ReadFileIntoStream(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ELocalizedError("IDS_CANNOTREADFILE", {fileName});
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ELocalizedError("IDS_CANNOTREADFILE", {fileName});
    return TMemoryStream(std::move(data));
}

bool ReadSheetSection(TEtikettFiler& filer, TEtikett& sheet, TMemoryStream& databaseBlock)
{
    std::uint8_t marker = filer.ReadMarker();
    if (marker == kDatabaseMarker) {
        filer.ReadInteger(); // block version
        const std::int32_t length = filer.ReadInteger();
        databaseBlock.Clear();
        if (length > 0)
            filer.ReadStream(databaseBlock, length);
        marker = filer.ReadMarker();
    }
    if (marker != kSheetMarker)
        return false;
    sheet.ReadData(filer);
    return true;
}

TLabelFileSheet ReadSheetOfFile(const QString& fileName, TEtikett& sheet)
{
    TMemoryStream stream = ReadFileIntoStream(fileName);
    TEtikettFiler filer;
    filer.FStream = &stream;
    try {
        filer.ReadHeader();
        TMemoryStream databaseBlock;
        if (!ReadSheetSection(filer, sheet, databaseBlock))
            throw ELocalizedError("IDS_CANNOTREADFILE", {fileName});
    } catch (const EReadError&) {
        throw ELocalizedError("IDS_CANNOTREADFILE", {fileName});
    }
    return {filer.FOldFormat};
}

// ---- Whole documents ------------------------------------------------------------------

namespace {
constexpr std::uint8_t kDesignMarker = 1;
constexpr std::uint8_t kEndMarker = 0;
// The smallest design: marker, tagged empty string, end byte. An old-generation string
// has a 1-byte length.
constexpr std::int64_t kMinDesignBytes = 1 + 5 + 1;
constexpr std::int64_t kMinOldDesignBytes = 1 + 2 + 1;
// Large files go to disk in blocks so a failing disk is noticed early.
constexpr qint64 kSaveBlock = 1 << 20;

bool IsReadOnly(const QFileInfo& info)
{
    // The owner's write bit stands in for the read-only attribute; root ignores the bits,
    // so both are asked.
    return !(info.permissions() & QFileDevice::WriteOwner) || !info.isWritable();
}

// The name the bytes finally go to: a link is followed so it stays a link.
QString SaveTarget(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (info.isSymLink() && info.exists())
        return info.canonicalFilePath();
    return fileName;
}

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes the bytes to "<target>.tmp-XXXXXX", flushes them to disk and renames the temporary
// file over the target. Any failure removes the temporary file and throws.
void WriteFileAtomically(const QString& target, const QByteArray& bytes, const std::function<bool(int)>& hook)
{
    int step = 0;
    const auto allowed = [&] { return !hook || hook(++step); };
    QByteArray tmpName = QFile::encodeName(target) + ".tmp-XXXXXX";
    int fd = allowed() ? ::mkstemp(tmpName.data()) : -1;
    if (fd < 0)
        throw std::runtime_error("cannot create the temporary file");
    const auto fail = [&](const char* what) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(tmpName.constData());
        throw std::runtime_error(what);
    };
    struct stat old {};
    const mode_t mode = ::stat(QFile::encodeName(target).constData(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
    ::fchmod(fd, mode); // best effort: the content matters more than the mode

    for (qint64 at = 0; at < bytes.size();) {
        const qint64 n = std::min(kSaveBlock, bytes.size() - at);
        if (!allowed())
            fail("write failed");
        qint64 done = 0;
        while (done < n) {
            const ssize_t w = ::write(fd, bytes.constData() + at + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                fail("write failed");
            done += w;
        }
        at += n;
    }
    if (!allowed() || ::fsync(fd) != 0)
        fail("flush failed");
    const int closed = ::close(fd);
    fd = -1;
    if (!allowed() || closed != 0)
        fail("close failed");
    if (!allowed() || ::rename(tmpName.constData(), QFile::encodeName(target).constData()) != 0)
        fail("rename failed");
    // The rename itself reaches the disk with the folder.
    const QByteArray dir = QFile::encodeName(QFileInfo(target).absolutePath());
    const int dirFd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}
} // namespace

QByteArray TEtikettFiler::DocumentBytes()
{
    TMemoryStream stream;
    FStream = &stream;
    struct TReset {
        TEtikettFiler& f;
        ~TReset() { f.FStream = nullptr; }
    } reset{*this};
    WriteHeader();
    // No database connection exists, so its block is never written.
    FChild->Sheet().WriteToFiler(*this);
    WriteLongint(FChild->DesignCount());
    for (int i = 0; i < FChild->DesignCount(); ++i) {
        WriteMarker(kDesignMarker);
        WriteString(FChild->DesignName(i));
        FCurrentDesign = &FChild->Design(i);
        FCurrentDesign->WriteFigures(*this);
        WriteMarker(kEndMarker);
    }
    return stream.Data();
}

bool TEtikettFiler::SaveToFile(const QString& fileName)
{
    FOldFormat = false;
    const QFileInfo info(fileName);
    if (info.exists() && IsReadOnly(info))
        throw ELocalizedError("IDS_CANNOTSAVEFILE2", {fileName});
    try {
        const QByteArray bytes = DocumentBytes();
        WriteFileAtomically(SaveTarget(fileName), bytes, FWriteHook);
    } catch (const std::exception& e) {
        qCWarning(lcLabelFile, "saving %s failed: %s", qPrintable(fileName), e.what());
        throw ELocalizedError("IDS_CANNOTSAVEFILE", {fileName});
    }
    return true;
}

bool TEtikettFiler::LoadFromFile(const QString& fileName)
{
    TMemoryStream stream = ReadFileIntoStream(fileName);
    FStream = &stream;
    struct TReset {
        TEtikettFiler& f;
        ~TReset() { f.FStream = nullptr; }
    } reset{*this};
    try {
        ReadHeader();
        if (!ReadDocument())
            throw ELocalizedError("IDS_CANNOTREADFILE", {fileName});
        FChild->SetModified(false);
        ReportDamagedValues();
    } catch (const EReadError&) {
        throw ELocalizedError("IDS_CANNOTREADFILE", {fileName});
    } catch (const std::bad_alloc&) {
        throw ELocalizedError("IDS_CANNOTREADFILE", {fileName});
    }
    return true;
}

bool TEtikettFiler::ReadDocument()
{
    TLabelDocument& doc = *FChild;
    // The database block is kept as read: nothing here connects to a database, so taking it
    // over cannot fail short of damage, which ends the load like any other.
    if (!ReadSheetSection(*this, doc.Sheet(), doc.DatabaseBlock()))
        return false;

    const std::int32_t count = ReadLongint();
    qCDebug(lcLabelFile, "Anzahl: %d", count);
    // Every design takes a few bytes: a count the file cannot hold is damage.
    if (count < 0 || count > FStream->Remaining() / (FOldFormat ? kMinOldDesignBytes : kMinDesignBytes))
        return false;

    int figuresRead = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        if (ReadMarker() != kDesignMarker)
            return false;
        const QString name = ReadString();
        // The new tab takes the stored name at once: no default name is searched for.
        if (i < doc.DesignCount())
            doc.SetDesignName(i, name);
        else
            doc.AppendDesign(name);
        TEinzelEtikett& design = doc.Design(i);
        FCurrentDesign = &design;
        const bool suspended = design.UndoSuspended();
        design.SetUndoSuspended(true);
        struct TResume {
            TEinzelEtikett& d;
            bool s;
            ~TResume() { d.SetUndoSuspended(s); }
        } resume{design, suspended};
        for (;;) {
            TReadFigureResult r = ReadFigure(*this, &doc);
            const bool read = r.Figure != nullptr;
            if (read)
                design.AddFigure(std::move(r.Figure), true);
            if (FAbort) {
                FAbort = false;
                return false;
            }
            // Only figures count: the end of a design's list is no element.
            if (read)
                ++figuresRead;
            if (read && doc.Host())
                doc.SetStatusText(Localizer().FormatText("IDS_LOADFILE", {figuresRead}));
            if (!r.More)
                break;
        }
        design.DeselectAll();
        design.UndoList().Clear();
    }
    doc.SetCurrentIndex(0);
    return true;
}
