#include "media/TXCompoundFile.h"

#include <QDateTime>
#include <QFile>
#include <QLoggingCategory>
#include <QtEndian>
#include <algorithm>
#include <cstring>

Q_LOGGING_CATEGORY(lcCompound, "vornix.compound")

namespace {
constexpr char kSignature[16] = {'T', 'X', 'C', 'o', 'm', 'p', 'o', 'u', 'n', 'd', 'F', 'i', 'l', 'e', '1', '0'};
constexpr int kBlock = TTXCompoundFile::BlockSize;
constexpr qint64 kMinFileSize = 3 * kBlock;
// Block numbers are 16 bits and the two highest values mark chain ends and free blocks, so
// no file can use more blocks than this, nor more table blocks than cover them.
constexpr int kMaxBlocks = TTXCompoundFile::EndOfChain;
constexpr std::size_t kMaxTableBlocks = 64;
// Name length byte, kind, first block, size, time, reserved.
constexpr int kEntryFixedSize = 1 + 1 + 2 + 4 + 8 + 4;
constexpr std::uint32_t kDirtyMarker = 0x4E45504F; // "OPEN"
constexpr char kPadding = char(0xCC);

std::uint32_t GetU32(const char* p) { return qFromLittleEndian<std::uint32_t>(p); }
void PutU32(char* p, std::uint32_t v) { qToLittleEndian(v, p); }

unsigned char FoldCase(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c; }

int CompareNames(const QByteArray& a, const QByteArray& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char ca = FoldCase(static_cast<unsigned char>(a[i]));
        const unsigned char cb = FoldCase(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool EntryLess(const TTXDirEntry& a, const TTXDirEntry& b)
{
    if (a.Kind != b.Kind)
        return a.Kind < b.Kind;
    return CompareNames(a.Name, b.Name) < 0;
}

QByteArray FolderKey(const TTXFolder* parent, const QByteArray& name)
{
    QByteArray key(reinterpret_cast<const char*>(&parent), sizeof parent);
    key.reserve(key.size() + name.size());
    for (char c : name)
        key.append(char(FoldCase(static_cast<unsigned char>(c))));
    return key;
}

std::string Text(const QString& s) { return s.toStdString(); }

void CheckName(const QByteArray& name)
{
    if (name.size() > TTXCompoundFile::MaxNameLength)
        throw ECompoundFileError("TTXCompoundFile: name longer than 255 bytes");
}
} // namespace

double TXNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 localMs = now.toMSecsSinceEpoch() + qint64(now.offsetFromUtc()) * 1000;
    return 25569.0 + double(localMs) / 86400000.0;
}

TTXCompoundFile::~TTXCompoundFile()
{
    try {
        Close();
    } catch (const std::exception& e) {
        qCWarning(lcCompound, "closing %s: %s", qPrintable(FFileName), e.what());
    }
}

// ---- opening and closing ----

TTXCompoundFile::TOpenResult TTXCompoundFile::Open(const QString& fileName, TMode mode)
{
    Close();
    FDamageReport.clear();
    auto lock = std::make_unique<QLockFile>(fileName + QStringLiteral(".lock"));
    // The lock is held for a whole session; only a dead owner makes it stale, never its age.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError)
            return TOpenResult::Busy;
        throw ECompoundFileError("cannot lock " + Text(fileName));
    }
    FLock = std::move(lock);
    FFileName = fileName;
    try {
        auto file = std::make_unique<QFile>(fileName);
        const bool existing = mode == TMode::OpenOrCreate && file->exists() && file->size() > 0;
        // Unbuffered: every block goes straight to the file, so the dirty marker is on disk before
        // the first change and nothing is read from a stale buffer.
        QIODevice::OpenMode flags = QIODevice::ReadWrite | QIODevice::Unbuffered;
        if (mode == TMode::CreateNew)
            flags |= QIODevice::Truncate;
        if (!file->open(flags))
            throw ECompoundFileError("cannot open " + Text(fileName) + ": " + Text(file->errorString()));
        FFile = std::move(file);
        if (!existing) {
            CreateNewFile();
            return TOpenResult::Created;
        }
        try {
            LoadAndCheck();
            return TOpenResult::Opened;
        } catch (const ECompoundFileDamaged& e) {
            SetAside(QString::fromStdString(e.what()));
            auto fresh = std::make_unique<QFile>(fileName);
            if (!fresh->open(QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Unbuffered))
                throw ECompoundFileError("cannot create " + Text(fileName) + ": " + Text(fresh->errorString()));
            FFile = std::move(fresh);
            CreateNewFile();
            return TOpenResult::Recreated;
        }
    } catch (...) {
        ReleaseFile();
        throw;
    }
}

void TTXCompoundFile::Close()
{
    if (!FFile) {
        ReleaseFile();
        return;
    }
    try {
        if (FDamaged) {
            SetAside(FDamageReport);
        } else {
            const bool changed = std::any_of(FFolders.begin(), FFolders.end(),
                                             [](const auto& f) { return f->Changed; });
            if (FWriting || changed)
                WriteBack();
        }
    } catch (...) {
        ReleaseFile();
        throw;
    }
    ReleaseFile();
}

void TTXCompoundFile::ReleaseFile()
{
    if (FFile)
        FFile->close();
    FFile.reset();
    FFolders.clear();
    FFolderIndex.clear();
    FTable.clear();
    FTableBlocks.clear();
    FHeader.clear();
    FBlockCount = 0;
    FFirstFree = 0;
    FWriting = false;
    FDamaged = false;
    if (FLock)
        FLock->unlock();
    FLock.reset();
}

void TTXCompoundFile::SetAside(const QString& reason)
{
    FDamageReport = reason;
    qCWarning(lcCompound, "%s set aside: %s", qPrintable(FFileName), qPrintable(reason));
    if (FFile)
        FFile->close();
    FFile.reset();
    const QString aside = FFileName + QStringLiteral(".damaged");
    QFile::remove(aside);
    if (!QFile::rename(FFileName, aside) && !QFile::remove(FFileName))
        throw ECompoundFileError("cannot set aside the damaged file " + Text(FFileName));
}

void TTXCompoundFile::CreateNewFile()
{
    FHeader = QByteArray(kBlock, '\0');
    std::memcpy(FHeader.data(), kSignature, sizeof kSignature);
    PutU32(FHeader.data() + 16, kBlock);
    PutU32(FHeader.data() + 20, 1);
    PutU32(FHeader.data() + 24, 0);
    FTable.assign(EntriesPerTableBlock, FreeBlock);
    FTable[0] = FTable[1] = FTable[2] = EndOfChain;
    FTableBlocks = {1};
    FBlockCount = 0;
    FFirstFree = 3;
    FWriting = false;
    FDamaged = false;

    QByteArray blocks(3 * kBlock, '\0');
    std::memcpy(blocks.data(), FHeader.constData(), kBlock);
    for (int i = 0; i < EntriesPerTableBlock; ++i)
        qToLittleEndian(FTable[i], blocks.data() + kBlock + 2 * i);
    WriteRaw(0, 3, blocks.constData());
    if (!FFile->flush())
        throw ECompoundFileError("cannot write " + Text(FFileName));

    FFolders.clear();
    FFolderIndex.clear();
    FFolders.push_back(std::make_unique<TTXFolder>());
}

void TTXCompoundFile::LoadAndCheck()
{
    const qint64 size = FFile->size();
    if (size < kMinFileSize || size % kBlock != 0)
        Damaged("Stream is not a compound file: wrong size");
    if (size / kBlock > kMaxBlocks)
        Damaged("compound file damaged: more blocks than block numbers");
    FBlockCount = int(size / kBlock);

    FHeader = QByteArray(kBlock, Qt::Uninitialized);
    ReadBlocks(0, 1, FHeader.data());
    const std::uint32_t tableCount = GetU32(FHeader.constData() + 20);
    if (std::memcmp(FHeader.constData(), kSignature, sizeof kSignature) != 0
        || GetU32(FHeader.constData() + 16) != std::uint32_t(kBlock) || tableCount < 1)
        Damaged("Stream is not a compound file: header invalid");
    if (GetU32(FHeader.constData() + DirtyMarkerOffset) != 0)
        Damaged("compound file was not closed cleanly");
    if (tableCount > kMaxTableBlocks || std::uint64_t(tableCount) * EntriesPerTableBlock < std::uint64_t(FBlockCount))
        Damaged("compound file damaged: the allocation table does not cover the file");

    // The table blocks chain through the table itself: each block's own entry must already be
    // loaded when it is read, which holds since a new table block covers its own number.
    FTable.clear();
    FTableBlocks.clear();
    FTable.reserve(std::size_t(tableCount) * EntriesPerTableBlock);
    std::uint32_t block = 1;
    QByteArray buffer(kBlock, Qt::Uninitialized);
    for (std::uint32_t k = 0; k < tableCount; ++k) {
        if (block == 0 || block >= std::uint32_t(FBlockCount))
            Damaged("compound file damaged: table block past the end");
        if (std::find(FTableBlocks.begin(), FTableBlocks.end(), block) != FTableBlocks.end())
            Damaged("compound file damaged: loop in the table block chain");
        FTableBlocks.push_back(std::uint16_t(block));
        ReadBlocks(int(block), 1, buffer.data());
        for (int i = 0; i < EntriesPerTableBlock; ++i)
            FTable.push_back(qFromLittleEndian<std::uint16_t>(buffer.constData() + 2 * i));
        if (k + 1 < tableCount)
            block = block < FTable.size() ? FTable[block] : FreeBlock;
    }
    if (FTable[FTableBlocks.back()] != EndOfChain)
        Damaged("compound file damaged: the table block chain does not end");

    CheckStructure();

    FFolders.clear();
    FFolderIndex.clear();
    auto root = std::make_unique<TTXFolder>();
    root->Entries = ParseDirectory(ReadChain(2, GetU32(FHeader.constData() + 24)));
    FFolders.push_back(std::move(root));
    FFirstFree = 0;
}

// Every chain of the file is followed once: the table may hold no loops, no two links into
// one block, no link past the end, and each chain must reach as far as its recorded size.
void TTXCompoundFile::CheckStructure()
{
    const std::size_t n = std::size_t(FBlockCount);
    for (std::size_t b = 0; b < FTable.size(); ++b) {
        const std::uint16_t next = FTable[b];
        if (b >= n) {
            if (next != FreeBlock)
                Damaged("compound file damaged: block " + std::to_string(b) + " in use past the end");
        } else if (next != EndOfChain && next != FreeBlock && (next == 0 || next >= n)) {
            Damaged("compound file damaged: block " + std::to_string(b) + " is followed by block "
                    + std::to_string(next) + ", past the end");
        }
    }
    // 0 not yet seen, 1 on the walk in progress, 2 done.
    std::vector<std::uint8_t> state(n, 0);
    auto follow = [&](std::size_t b) { return FTable[b] < n ? std::size_t(FTable[b]) : n; };
    for (std::size_t start = 0; start < n; ++start) {
        std::size_t b = start;
        while (b < n && state[b] == 0) {
            state[b] = 1;
            b = follow(b);
        }
        if (b < n && state[b] == 1)
            Damaged("compound file damaged: loop in the allocation table at block " + std::to_string(b));
        for (b = start; b < n && state[b] == 1; b = follow(b))
            state[b] = 2;
    }
    std::vector<std::uint8_t> linked(n, 0);
    for (std::size_t b = 0; b < n; ++b) {
        const std::uint16_t next = FTable[b];
        if (next < n) {
            if (linked[next])
                Damaged("compound file damaged: two chains join at block " + std::to_string(next));
            linked[next] = 1;
        }
    }

    std::vector<std::uint8_t> owned(n, 0);
    auto claim = [&](std::uint16_t first, std::uint64_t size) {
        std::vector<std::uint16_t> chain = CollectChain(first);
        for (std::uint16_t b : chain) {
            if (owned[b])
                Damaged("compound file damaged: block " + std::to_string(b) + " belongs to two chains");
            owned[b] = 1;
        }
        if (std::uint64_t(chain.size()) * kBlock < size)
            Damaged("compound file damaged: a size is longer than its chain");
        return chain;
    };
    if (FTable[0] != EndOfChain)
        Damaged("compound file damaged: the header block is chained");
    owned[0] = 1;
    if (claim(1, 0) != FTableBlocks)
        Damaged("compound file damaged: the table block chain is broken");
    const std::uint32_t rootSize = GetU32(FHeader.constData() + 24);
    claim(2, rootSize);
    std::vector<std::vector<TTXDirEntry>> pending;
    pending.push_back(ParseDirectory(ReadChain(2, rootSize)));
    while (!pending.empty()) {
        const std::vector<TTXDirEntry> entries = std::move(pending.back());
        pending.pop_back();
        for (const TTXDirEntry& e : entries) {
            if (e.FirstBlock == 0) {
                if (e.Size != 0)
                    Damaged("compound file damaged: an entry has a size but no data");
                continue;
            }
            claim(e.FirstBlock, e.Size);
            if (e.Kind == TTXEntryKind::Folder)
                pending.push_back(ParseDirectory(ReadChain(e.FirstBlock, e.Size)));
        }
    }
}

void TTXCompoundFile::WriteBack()
{
    BeginWrite();
    const double now = TXNow();
    // Children were opened after their parents, so going backwards writes each folder before
    // the parent entry that records its size.
    for (std::size_t i = FFolders.size(); i-- > 1;) {
        TTXFolder* folder = FFolders[i].get();
        if (!folder->Changed)
            continue;
        TTXDirEntry& entry = FindOrAddEntry(folder->Parent, TTXEntryKind::Folder, folder->Name);
        if (folder->Entries.empty()) {
            if (entry.FirstBlock != 0)
                FreeChain(entry.FirstBlock);
            entry.FirstBlock = 0;
            entry.Size = 0;
        } else {
            const QByteArray data = SerializeDirectory(folder->Entries);
            if (entry.FirstBlock == 0)
                entry.FirstBlock = AllocateBlock();
            WriteChain(entry.FirstBlock, data);
            entry.Size = std::uint32_t(data.size());
        }
        entry.Time = now;
        folder->Parent->Changed = true;
        folder->Changed = false;
    }
    TTXFolder* root = FFolders.front().get();
    if (root->Changed) {
        const QByteArray data = SerializeDirectory(root->Entries);
        WriteChain(2, data);
        PutU32(FHeader.data() + 24, std::uint32_t(data.size()));
        root->Changed = false;
    }
    QByteArray buffer(kBlock, Qt::Uninitialized);
    for (std::size_t k = 0; k < FTableBlocks.size(); ++k) {
        for (int i = 0; i < EntriesPerTableBlock; ++i)
            qToLittleEndian(FTable[k * EntriesPerTableBlock + i], buffer.data() + 2 * i);
        WriteRaw(FTableBlocks[k], 1, buffer.constData());
    }
    // Everything else reaches the file before the header clears the marker.
    if (!FFile->flush())
        throw ECompoundFileError("cannot write " + Text(FFileName));
    PutU32(FHeader.data() + DirtyMarkerOffset, 0);
    WriteRaw(0, 1, FHeader.constData());
    if (!FFile->flush())
        throw ECompoundFileError("cannot write " + Text(FFileName));
    FWriting = false;
}

// ---- blocks and chains ----

void TTXCompoundFile::Damaged(const std::string& what)
{
    FDamaged = true;
    FDamageReport = QString::fromStdString(what);
    throw ECompoundFileDamaged(what);
}

void TTXCompoundFile::RequireOpen() const
{
    if (!FFile)
        throw ECompoundFileError("TTXCompoundFile: file is not open");
    if (FDamaged)
        throw ECompoundFileDamaged("TTXCompoundFile: file is damaged");
}

bool TTXCompoundFile::IsOwnFolder(const TTXFolder* folder) const
{
    return folder && std::any_of(FFolders.begin(), FFolders.end(),
                                 [folder](const auto& f) { return f.get() == folder; });
}

std::vector<std::uint16_t> TTXCompoundFile::CollectChain(std::uint16_t first)
{
    std::vector<std::uint16_t> chain;
    std::uint16_t b = first;
    for (;;) {
        // Blocks allocated in this session may lie past the file's end until they are written;
        // on open every entry past the end has been checked to be free.
        if (b == 0 || b >= FTable.size())
            Damaged("compound file damaged: a chain runs to block " + std::to_string(b) + ", past the end");
        if (chain.size() >= FTable.size())
            Damaged("compound file damaged: a chain runs in a loop");
        const std::uint16_t next = FTable[b];
        if (next == FreeBlock)
            Damaged("compound file damaged: a chain runs into free block " + std::to_string(b));
        chain.push_back(b);
        if (next == EndOfChain)
            return chain;
        b = next;
    }
}

QByteArray TTXCompoundFile::ReadChain(std::uint16_t first, std::uint32_t size)
{
    if (size == 0)
        return {};
    const std::vector<std::uint16_t> chain = CollectChain(first);
    const std::size_t needed = (std::size_t(size) + kBlock - 1) / kBlock;
    if (chain.size() < needed)
        Damaged("compound file damaged: a size is longer than its chain");
    QByteArray data(qsizetype(needed) * kBlock, Qt::Uninitialized);
    for (std::size_t i = 0; i < needed;) {
        std::size_t j = i + 1;
        while (j < needed && chain[j] == chain[j - 1] + 1)
            ++j;
        ReadBlocks(chain[i], int(j - i), data.data() + i * kBlock);
        i = j;
    }
    data.truncate(size);
    return data;
}

void TTXCompoundFile::WriteChain(std::uint16_t first, const QByteArray& data)
{
    const std::vector<std::uint16_t> old = CollectChain(first);
    for (std::size_t i = 1; i < old.size(); ++i) {
        FTable[old[i]] = FreeBlock;
        FFirstFree = std::min<std::size_t>(FFirstFree, old[i]);
    }
    FTable[first] = EndOfChain;
    const std::size_t needed = std::max<std::size_t>(1, (std::size_t(data.size()) + kBlock - 1) / kBlock);
    std::vector<std::uint16_t> chain{first};
    while (chain.size() < needed) {
        const std::uint16_t b = AllocateBlock();
        FTable[chain.back()] = b;
        chain.push_back(b);
    }
    QByteArray padded = data;
    padded.resize(qsizetype(needed) * kBlock, kPadding);
    for (std::size_t i = 0; i < needed;) {
        std::size_t j = i + 1;
        while (j < needed && chain[j] == chain[j - 1] + 1)
            ++j;
        WriteBlocks(chain[i], int(j - i), padded.constData() + i * kBlock);
        i = j;
    }
}

void TTXCompoundFile::FreeChain(std::uint16_t first)
{
    for (std::uint16_t b : CollectChain(first)) {
        FTable[b] = FreeBlock;
        FFirstFree = std::min<std::size_t>(FFirstFree, b);
    }
}

std::uint16_t TTXCompoundFile::AllocateBlock()
{
    const std::size_t limit = std::min<std::size_t>(FTable.size(), kMaxBlocks);
    for (std::size_t b = FFirstFree; b < limit; ++b) {
        if (FTable[b] == FreeBlock) {
            FTable[b] = EndOfChain;
            FFirstFree = b + 1;
            return std::uint16_t(b);
        }
    }
    FFirstFree = limit;
    // The table is full: a new table block at the end covers the next 1024 block numbers,
    // itself the first of them.
    const std::size_t tableBlock = FTable.size();
    if (FTableBlocks.size() >= kMaxTableBlocks || tableBlock + 1 >= std::size_t(kMaxBlocks))
        throw ECompoundFileError("TTXCompoundFile: the file is full");
    FTable.resize(tableBlock + EntriesPerTableBlock, FreeBlock);
    FTable[FTableBlocks.back()] = std::uint16_t(tableBlock);
    FTable[tableBlock] = EndOfChain;
    FTableBlocks.push_back(std::uint16_t(tableBlock));
    PutU32(FHeader.data() + 20, std::uint32_t(FTableBlocks.size()));
    const QByteArray empty(kBlock, char(0xFF));
    WriteBlocks(int(tableBlock), 1, empty.constData());
    const std::size_t b = tableBlock + 1;
    FTable[b] = EndOfChain;
    FFirstFree = b + 1;
    return std::uint16_t(b);
}

void TTXCompoundFile::ReadBlocks(int first, int count, char* dest)
{
    const qint64 bytes = qint64(count) * kBlock;
    if (!FFile->seek(qint64(first) * kBlock) || FFile->read(dest, bytes) != bytes)
        throw ECompoundFileError("cannot read " + Text(FFileName) + ": " + Text(FFile->errorString()));
}

void TTXCompoundFile::WriteRaw(int first, int count, const char* src)
{
    const qint64 bytes = qint64(count) * kBlock;
    if (!FFile->seek(qint64(first) * kBlock) || FFile->write(src, bytes) != bytes)
        throw ECompoundFileError("cannot write " + Text(FFileName) + ": " + Text(FFile->errorString()));
    FBlockCount = std::max(FBlockCount, first + count);
}

void TTXCompoundFile::WriteBlocks(int first, int count, const char* src)
{
    BeginWrite();
    WriteRaw(first, count, src);
}

// Marks the file as open for writing before its first change reaches the disk; only a clean
// close clears the mark, so a crash leaves it set.
void TTXCompoundFile::BeginWrite()
{
    if (FWriting)
        return;
    PutU32(FHeader.data() + DirtyMarkerOffset, kDirtyMarker);
    WriteRaw(0, 1, FHeader.constData());
    if (!FFile->flush())
        throw ECompoundFileError("cannot write " + Text(FFileName));
    FWriting = true;
}

// ---- directories ----

std::vector<TTXDirEntry> TTXCompoundFile::ParseDirectory(const QByteArray& data)
{
    std::vector<TTXDirEntry> entries;
    if (data.isEmpty())
        return entries;
    if (data.size() < 4)
        Damaged("compound file damaged: directory too short");
    const char* p = data.constData();
    const qsizetype size = data.size();
    const std::uint32_t count = GetU32(p);
    if (count > std::uint64_t(size - 4) / kEntryFixedSize)
        Damaged("compound file damaged: directory count past its data");
    entries.reserve(count);
    qsizetype pos = 4;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (pos + 1 > size)
            Damaged("compound file damaged: directory entry past its data");
        const int length = static_cast<unsigned char>(p[pos]);
        if (pos + kEntryFixedSize + length > size)
            Damaged("compound file damaged: directory entry past its data");
        TTXDirEntry e;
        e.Name = QByteArray(p + pos + 1, length);
        pos += 1 + length;
        const int kind = static_cast<unsigned char>(p[pos]);
        if (kind != int(TTXEntryKind::Folder) && kind != int(TTXEntryKind::Subfile))
            Damaged("compound file damaged: unknown entry kind " + std::to_string(kind));
        e.Kind = TTXEntryKind(kind);
        e.FirstBlock = qFromLittleEndian<std::uint16_t>(p + pos + 1);
        e.Size = GetU32(p + pos + 3);
        e.Time = qFromLittleEndian<double>(p + pos + 7);
        pos += kEntryFixedSize - 1;
        entries.push_back(std::move(e));
    }
    // Lookups are binary searches; a file sorted by another collation still finds its names.
    std::stable_sort(entries.begin(), entries.end(), EntryLess);
    return entries;
}

QByteArray TTXCompoundFile::SerializeDirectory(const std::vector<TTXDirEntry>& entries)
{
    qsizetype size = 4;
    for (const TTXDirEntry& e : entries)
        size += kEntryFixedSize + e.Name.size();
    QByteArray data(size, '\0');
    char* p = data.data();
    PutU32(p, std::uint32_t(entries.size()));
    qsizetype pos = 4;
    for (const TTXDirEntry& e : entries) {
        p[pos] = char(e.Name.size());
        std::memcpy(p + pos + 1, e.Name.constData(), std::size_t(e.Name.size()));
        pos += 1 + e.Name.size();
        p[pos] = char(e.Kind);
        qToLittleEndian(e.FirstBlock, p + pos + 1);
        PutU32(p + pos + 3, e.Size);
        qToLittleEndian(e.Time, p + pos + 7);
        PutU32(p + pos + 15, 0);
        pos += kEntryFixedSize - 1;
    }
    return data;
}

TTXDirEntry* TTXCompoundFile::FindEntry(TTXFolder* folder, TTXEntryKind kind, const QByteArray& name)
{
    TTXDirEntry key;
    key.Kind = kind;
    key.Name = name;
    auto it = std::lower_bound(folder->Entries.begin(), folder->Entries.end(), key, EntryLess);
    if (it != folder->Entries.end() && it->Kind == kind && CompareNames(it->Name, name) == 0)
        return &*it;
    return nullptr;
}

TTXDirEntry& TTXCompoundFile::FindOrAddEntry(TTXFolder* folder, TTXEntryKind kind, const QByteArray& name)
{
    TTXDirEntry key;
    key.Kind = kind;
    key.Name = name;
    auto it = std::lower_bound(folder->Entries.begin(), folder->Entries.end(), key, EntryLess);
    if (it != folder->Entries.end() && it->Kind == kind && CompareNames(it->Name, name) == 0)
        return *it;
    CheckName(name);
    key.Time = TXNow();
    return *folder->Entries.insert(it, std::move(key));
}

TTXFolder* TTXCompoundFile::OpenFolder(TTXFolder* parent, const QByteArray& name)
{
    const QByteArray key = FolderKey(parent, name);
    if (TTXFolder* open = FFolderIndex.value(key))
        return open;
    auto folder = std::make_unique<TTXFolder>();
    folder->Parent = parent;
    folder->Name = name;
    if (const TTXDirEntry* entry = FindEntry(parent, TTXEntryKind::Folder, name)) {
        folder->Name = entry->Name;
        folder->Entries = ParseDirectory(ReadChain(entry->FirstBlock, entry->Size));
    } else {
        FindOrAddEntry(parent, TTXEntryKind::Folder, name);
        parent->Changed = true;
    }
    TTXFolder* result = folder.get();
    FFolders.push_back(std::move(folder));
    FFolderIndex.insert(key, result);
    return result;
}

void TTXCompoundFile::StoreSubfile(TTXFolder* folder, const QByteArray& name, const QByteArray& data, double time)
{
    TTXDirEntry& entry = FindOrAddEntry(folder, TTXEntryKind::Subfile, name);
    folder->Changed = true;
    if (data.isEmpty()) {
        if (entry.FirstBlock != 0)
            FreeChain(entry.FirstBlock);
        entry.FirstBlock = 0;
    } else {
        try {
            if (entry.FirstBlock == 0)
                entry.FirstBlock = AllocateBlock();
            WriteChain(entry.FirstBlock, data);
        } catch (const ECompoundFileDamaged&) {
            throw;
        } catch (const ECompoundFileError&) {
            // A full file: the entry must not claim data its chain lost.
            if (entry.FirstBlock != 0)
                FreeChain(entry.FirstBlock);
            entry.FirstBlock = 0;
            entry.Size = 0;
            throw;
        }
    }
    entry.Size = std::uint32_t(data.size());
    entry.Time = time;
}

bool TTXCompoundFile::LoadSubfile(TTXFolder* folder, const QByteArray& name, double& time, QByteArray& data)
{
    const TTXDirEntry* entry = FindEntry(folder, TTXEntryKind::Subfile, name);
    if (!entry)
        return false;
    data = ReadChain(entry->FirstBlock, entry->Size);
    time = entry->Time;
    return true;
}

// ---- public operations ----

QString TTXCompoundFile::NormalizePath(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    p.remove(QLatin1Char(':'));
    while (p.contains(QLatin1String("\\\\")))
        p.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    return p;
}

QList<QByteArray> TTXCompoundFile::SplitPath(const QString& path) const
{
    QString p = NormalizePath(path);
    // The base is cut only at a folder boundary, so "Data" never eats the front of "Database".
    if (!FBasePath.isEmpty() && p.startsWith(FBasePath, Qt::CaseInsensitive)
        && (FBasePath.endsWith(QLatin1Char('\\')) || p.size() == FBasePath.size()
            || p[FBasePath.size()] == QLatin1Char('\\')))
        p = p.mid(FBasePath.size());
    QList<QByteArray> parts;
    for (const QString& component : p.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        parts.append(component.toUtf8());
        CheckName(parts.back());
    }
    if (parts.isEmpty())
        throw ECompoundFileError("TTXCompoundFile: empty path");
    return parts;
}

TTXFolder* TTXCompoundFile::FolderForPath(const QList<QByteArray>& components)
{
    TTXFolder* folder = FFolders.front().get();
    for (qsizetype i = 0; i + 1 < components.size(); ++i)
        folder = OpenFolder(folder, components[i]);
    return folder;
}

void TTXCompoundFile::WriteSubfile(const QString& path, const QByteArray& data, double time)
{
    RequireOpen();
    const QList<QByteArray> parts = SplitPath(path);
    StoreSubfile(FolderForPath(parts), parts.back(), data, time);
}

bool TTXCompoundFile::ReadSubfile(const QString& path, double& time, QByteArray& data)
{
    RequireOpen();
    const QList<QByteArray> parts = SplitPath(path);
    return LoadSubfile(FolderForPath(parts), parts.back(), time, data);
}

TTXFolder* TTXCompoundFile::RootFolder()
{
    RequireOpen();
    return FFolders.front().get();
}

TTXFolder* TTXCompoundFile::AddFolder(TTXFolder* parent, const QByteArray& name)
{
    RequireOpen();
    if (!IsOwnFolder(parent))
        throw ECompoundFileError("TTXCompoundFile.AddFolder: parent is not valid handle");
    CheckName(name);
    return OpenFolder(parent, name);
}

void TTXCompoundFile::UpdateSubfile(TTXFolder* parent, const QByteArray& name, const QByteArray& data, double time)
{
    RequireOpen();
    if (!IsOwnFolder(parent))
        throw ECompoundFileError("TTXCompoundFile.UpdateSubfile: parent is not valid handle");
    CheckName(name);
    StoreSubfile(parent, name, data, time);
}

bool TTXCompoundFile::FindSubfile(TTXFolder* parent, const QByteArray& name, double& time, QByteArray& data)
{
    RequireOpen();
    if (!IsOwnFolder(parent))
        throw ECompoundFileError("TTXCompoundFile.FindSubfile: parent is not valid handle");
    CheckName(name);
    return LoadSubfile(parent, name, time, data);
}

const std::vector<TTXDirEntry>& TTXCompoundFile::Entries(TTXFolder* folder) const
{
    RequireOpen();
    if (!IsOwnFolder(folder))
        throw ECompoundFileError("TTXCompoundFile.Entries: folder is not valid handle");
    return folder->Entries;
}
