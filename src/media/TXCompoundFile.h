#pragma once
// Many small named data blocks (subfiles) in folders inside one disk file: the container of
// the CD database cache and of the thumbnail cache. Blocks of 2048 bytes, a 16-bit block
// allocation table and sorted directories.
//
// The caches are rebuilt from their sources, so the container never trusts a file it did not
// close cleanly: an open that finds the file damaged, or left open by a crashed session,
// renames it with the suffix ".damaged" and starts afresh. A lock file beside the cache keeps a
// second user out; that user is told the cache is busy and treats it as a miss.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QLockFile>
#include <QString>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

class QFile;

// A failure of the container: a file that cannot be read or written, a folder handle that does
// not belong to the file, a name that cannot be stored, a full table.
class ECompoundFileError : public std::runtime_error {
public:
    explicit ECompoundFileError(const std::string& what) : std::runtime_error(what) {}
};

// The file's content contradicts itself (bad chains, loops, sizes past the end).
class ECompoundFileDamaged : public ECompoundFileError {
public:
    using ECompoundFileError::ECompoundFileError;
};

enum class TTXEntryKind : std::uint8_t { Folder = 1, Subfile = 2 };

// One directory entry as stored.
struct TTXDirEntry {
    QByteArray Name;               // 8-bit name, at most 255 bytes
    TTXEntryKind Kind = TTXEntryKind::Subfile;
    std::uint16_t FirstBlock = 0;  // 0: no data
    std::uint32_t Size = 0;
    double Time = 0;               // days since 30 December 1899
};

// A folder opened in a compound file; owned by the file and valid until it closes.
struct TTXFolder {
    TTXFolder* Parent = nullptr;   // nullptr for the root
    QByteArray Name;
    std::vector<TTXDirEntry> Entries; // sorted by kind, then name without regard to case
    bool Changed = false;
};

class TTXCompoundFile {
public:
    static constexpr int BlockSize = 2048;
    static constexpr int EntriesPerTableBlock = BlockSize / 2;
    static constexpr std::uint16_t EndOfChain = 0xFFFE;
    static constexpr std::uint16_t FreeBlock = 0xFFFF;
    static constexpr int MaxNameLength = 255;

    enum class TMode {
        OpenOrCreate, // an existing file is opened for reading and writing, a missing one created
        CreateNew,    // any existing content is discarded
    };
    enum class TOpenResult {
        Opened,    // an existing, sound file
        Created,   // a new file (missing, empty or CreateNew)
        Recreated, // the existing file was damaged or not closed cleanly; set aside, new file made
        Busy,      // another user holds the lock; nothing is open
    };

    TTXCompoundFile() = default;
    // Closes like Close but swallows its errors.
    ~TTXCompoundFile();
    TTXCompoundFile(const TTXCompoundFile&) = delete;
    TTXCompoundFile& operator=(const TTXCompoundFile&) = delete;

    // Never blocks on the lock. Raises ECompoundFileError when the file cannot be created,
    // opened or read.
    TOpenResult Open(const QString& fileName, TMode mode = TMode::OpenOrCreate);
    // Writes everything back and closes the file. A file found damaged while open is set aside
    // instead. Raises ECompoundFileError when writing fails (the file is then left marked as
    // not closed cleanly, so the next open starts afresh).
    void Close();
    bool IsOpen() const { return FFile != nullptr; }
    QString FileName() const { return FFileName; }
    // Why the last Open or Close set a file aside; empty when it did not.
    QString DamageReport() const { return FDamageReport; }

    // Prefix cut off the front of every path (compared without regard to case).
    void SetBasePath(const QString& base) { FBasePath = NormalizePath(base); }

    // Paths: components separated by "\" (or "/"), every ":" removed, empty components
    // skipped; the components before the last are folders, created when missing (also by
    // reads). Components are stored as UTF-8 and may not exceed 255 bytes.
    void WriteSubfile(const QString& path, const QByteArray& data, double time);
    bool ReadSubfile(const QString& path, double& time, QByteArray& data);

    // Folder level.
    TTXFolder* RootFolder();
    // Opens the named folder of parent, creating an empty one when missing.
    TTXFolder* AddFolder(TTXFolder* parent, const QByteArray& name);
    void UpdateSubfile(TTXFolder* parent, const QByteArray& name, const QByteArray& data, double time);
    bool FindSubfile(TTXFolder* parent, const QByteArray& name, double& time, QByteArray& data);
    // The folder's entries as they stand; valid until the folder next changes.
    const std::vector<TTXDirEntry>& Entries(TTXFolder* folder) const;

    // Bytes of the marker in the header's free space that says "open for writing".
    static constexpr int DirtyMarkerOffset = 28;

private:
    static QString NormalizePath(const QString& path);
    QList<QByteArray> SplitPath(const QString& path) const;
    TTXFolder* FolderForPath(const QList<QByteArray>& components);

    void CreateNewFile();
    void LoadAndCheck();
    void CheckStructure();
    void SetAside(const QString& reason);
    void ReleaseFile();

    void RequireOpen() const;
    bool IsOwnFolder(const TTXFolder* folder) const;
    [[noreturn]] void Damaged(const std::string& what);

    // Chains and blocks.
    std::vector<std::uint16_t> CollectChain(std::uint16_t first);
    QByteArray ReadChain(std::uint16_t first, std::uint32_t size);
    void WriteChain(std::uint16_t first, const QByteArray& data);
    void FreeChain(std::uint16_t first);
    std::uint16_t AllocateBlock();
    void ReadBlocks(int first, int count, char* dest);
    void WriteBlocks(int first, int count, const char* src);
    void WriteRaw(int first, int count, const char* src);
    void BeginWrite();
    void WriteBack();

    // Directories.
    std::vector<TTXDirEntry> ParseDirectory(const QByteArray& data);
    static QByteArray SerializeDirectory(const std::vector<TTXDirEntry>& entries);
    TTXFolder* OpenFolder(TTXFolder* parent, const QByteArray& name);
    void StoreSubfile(TTXFolder* folder, const QByteArray& name, const QByteArray& data, double time);
    bool LoadSubfile(TTXFolder* folder, const QByteArray& name, double& time, QByteArray& data);
    TTXDirEntry* FindEntry(TTXFolder* folder, TTXEntryKind kind, const QByteArray& name);
    TTXDirEntry& FindOrAddEntry(TTXFolder* folder, TTXEntryKind kind, const QByteArray& name);

    QString FFileName;
    QString FBasePath;
    QString FDamageReport;
    std::unique_ptr<QLockFile> FLock;
    std::unique_ptr<QFile> FFile;
    QByteArray FHeader;                    // block 0 as read or made
    std::vector<std::uint16_t> FTable;     // one entry per block number covered
    std::vector<std::uint16_t> FTableBlocks; // the table blocks in chain order
    int FBlockCount = 0;                   // blocks in the file
    std::size_t FFirstFree = 0;            // no free entry below this
    std::vector<std::unique_ptr<TTXFolder>> FFolders; // in opening order, root first
    QHash<QByteArray, TTXFolder*> FFolderIndex; // parent address + folded name -> folder
    bool FWriting = false;                 // the dirty marker is on disk
    bool FDamaged = false;                 // damage found while open
};

// Delphi-style date of now in local time: days since 30 December 1899.
double TXNow();
