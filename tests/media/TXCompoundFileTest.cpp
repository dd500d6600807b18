// The compound cache file: its byte layout, round trips, and what it does with files that
// lie about themselves, with a second user and after a crash.

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

#include "media/TXCompoundFile.h"

namespace {
constexpr int kBlock = 2048;

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

std::uint16_t U16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<std::uint16_t>(b.constData() + at); }
std::uint32_t U32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<std::uint32_t>(b.constData() + at); }
void PutU16(QByteArray& b, qsizetype at, std::uint16_t v) { qToLittleEndian(v, b.data() + at); }
void PutU32(QByteArray& b, qsizetype at, std::uint32_t v) { qToLittleEndian(v, b.data() + at); }

// Byte offset of allocation table entry n, following the table chain as stored.
qsizetype TableOffset(const QByteArray& file, int n)
{
    int tableBlock = 1;
    for (int k = 0; k < n / 1024; ++k)
        tableBlock = U16(file, qsizetype(tableBlock) * kBlock + 2 * (tableBlock % 1024));
    return qsizetype(tableBlock) * kBlock + 2 * (n % 1024);
}
std::uint16_t Entry(const QByteArray& file, int n) { return U16(file, TableOffset(file, n)); }

// Offset of the root directory entry with this name (the root fits in block 2 here).
qsizetype RootEntryOffset(const QByteArray& file, const QByteArray& name)
{
    qsizetype pos = 2 * kBlock + 4;
    for (std::uint32_t i = 0, n = U32(file, 2 * kBlock); i < n; ++i) {
        const int length = static_cast<unsigned char>(file[pos]);
        if (file.mid(pos + 1, length) == name)
            return pos;
        pos += 1 + length + 19;
    }
    return -1;
}
// Within an entry: kind at 1 + L, first block at 2 + L, size at 4 + L.
qsizetype FirstBlockOffset(const QByteArray& file, const QByteArray& name)
{
    const qsizetype pos = RootEntryOffset(file, name);
    return pos < 0 ? -1 : pos + 2 + name.size();
}

QByteArray Pattern(int size, int seed)
{
    QByteArray data(size, Qt::Uninitialized);
    char* p = data.data();
    for (int i = 0; i < size; ++i)
        p[i] = char((i * 31 + seed * 7) & 0xFF);
    return data;
}

class CompoundFileTest : public ::testing::Test {
protected:
    // Setting a file aside is logged; the tests look at the report instead.
    void SetUp() override { QLoggingCategory::setFilterRules(QStringLiteral("vornix.compound.warning=false")); }
    void TearDown() override { QLoggingCategory::setFilterRules(QString()); }

    QString Path() const { return FDir.filePath(QStringLiteral("cache.dat")); }

    // Root subfiles "a" (5000 bytes, blocks 3-5) and "b" (3000 bytes, blocks 6-7), and a folder
    // "f" holding "c" (100 bytes, block 8) whose directory takes block 9.
    QByteArray MakeSample()
    {
        TTXCompoundFile file;
        EXPECT_EQ(file.Open(Path(), TTXCompoundFile::TMode::CreateNew), TTXCompoundFile::TOpenResult::Created);
        file.WriteSubfile(QStringLiteral("a"), Pattern(5000, 1), 1.0);
        file.WriteSubfile(QStringLiteral("b"), Pattern(3000, 2), 2.0);
        file.WriteSubfile(QStringLiteral("f\\c"), Pattern(100, 3), 3.0);
        file.Close();
        return ReadAll(Path());
    }

    QTemporaryDir FDir;
};

TEST_F(CompoundFileTest, NewFileIsHeaderTableAndEmptyRoot)
{
    {
        TTXCompoundFile file;
        EXPECT_EQ(file.Open(Path()), TTXCompoundFile::TOpenResult::Created);
    }
    const QByteArray bytes = ReadAll(Path());
    ASSERT_EQ(bytes.size(), 6144);
    EXPECT_EQ(bytes.left(16), QByteArray("TXCompoundFile10"));
    EXPECT_EQ(U32(bytes, 16), 2048u);
    EXPECT_EQ(U32(bytes, 20), 1u);
    EXPECT_EQ(U32(bytes, 24), 0u);
    EXPECT_EQ(bytes.mid(28, kBlock - 28), QByteArray(kBlock - 28, '\0'));
    for (int n = 0; n < 1024; ++n)
        ASSERT_EQ(Entry(bytes, n), n < 3 ? 0xFFFE : 0xFFFF) << n;
    EXPECT_EQ(bytes.mid(2 * kBlock), QByteArray(kBlock, '\0'));

    TTXCompoundFile again;
    EXPECT_EQ(again.Open(Path()), TTXCompoundFile::TOpenResult::Opened);
    EXPECT_TRUE(again.Entries(again.RootFolder()).empty());
}

// 5000 bytes take three blocks, the last padded; a shorter rewrite keeps the first block and
// frees the rest; empty data frees the whole chain.
TEST_F(CompoundFileTest, ChainsGrowShrinkAndPad)
{
    TTXCompoundFile file;
    file.Open(Path());
    file.WriteSubfile(QStringLiteral("a"), Pattern(5000, 1), 0);
    file.Close();
    QByteArray bytes = ReadAll(Path());
    ASSERT_EQ(bytes.size(), 6 * kBlock);
    EXPECT_EQ(Entry(bytes, 3), 4);
    EXPECT_EQ(Entry(bytes, 4), 5);
    EXPECT_EQ(Entry(bytes, 5), 0xFFFE);
    EXPECT_EQ(bytes.mid(3 * kBlock, 5000), Pattern(5000, 1));
    EXPECT_EQ(bytes.mid(5 * kBlock + 904), QByteArray(1144, char(0xCC)));
    EXPECT_EQ(U16(bytes, FirstBlockOffset(bytes, "a")), 3);
    EXPECT_EQ(U32(bytes, FirstBlockOffset(bytes, "a") + 2), 5000u);

    file.Open(Path());
    file.WriteSubfile(QStringLiteral("a"), Pattern(100, 2), 0);
    file.Close();
    bytes = ReadAll(Path());
    EXPECT_EQ(Entry(bytes, 3), 0xFFFE);
    EXPECT_EQ(Entry(bytes, 4), 0xFFFF);
    EXPECT_EQ(Entry(bytes, 5), 0xFFFF);
    EXPECT_EQ(U16(bytes, FirstBlockOffset(bytes, "a")), 3);

    file.Open(Path());
    double time = -1;
    QByteArray data;
    ASSERT_TRUE(file.ReadSubfile(QStringLiteral("a"), time, data));
    EXPECT_EQ(data, Pattern(100, 2));
    file.WriteSubfile(QStringLiteral("a"), QByteArray(), 0);
    const TTXDirEntry& entry = file.Entries(file.RootFolder()).front();
    EXPECT_EQ(entry.FirstBlock, 0);
    EXPECT_EQ(entry.Size, 0u);
    file.Close();
    bytes = ReadAll(Path());
    EXPECT_EQ(Entry(bytes, 3), 0xFFFF);
    EXPECT_EQ(U16(bytes, FirstBlockOffset(bytes, "a")), 0);

    file.Open(Path());
    ASSERT_TRUE(file.ReadSubfile(QStringLiteral("a"), time, data));
    EXPECT_TRUE(data.isEmpty());
}

TEST_F(CompoundFileTest, PathsAddressOneEntryWhateverTheirSpelling)
{
    TTXCompoundFile file;
    file.Open(Path());
    file.SetBasePath(QStringLiteral("C:\\Data"));
    file.WriteSubfile(QStringLiteral("Disc\\ABC"), "first", 1.5);
    struct Case {
        const char* path;
        const char* expected; // nullptr: a miss
    } cases[] = {
        {"disc\\abc", "first"},
        {"DISC/Abc", "first"},
        {"Di:sc\\\\abc", "first"},
        {"\\disc\\abc\\", "first"},
        {"c:\\data\\Disc\\ABC", "first"},   // the base is cut off
        {"C:\\Database\\Disc\\ABC", nullptr}, // but only at a folder boundary
        {"ABC", nullptr},
    };
    for (const Case& c : cases) {
        double time = 0;
        QByteArray data;
        const bool found = file.ReadSubfile(QString::fromLatin1(c.path), time, data);
        EXPECT_EQ(found, c.expected != nullptr) << c.path;
        if (c.expected) {
            EXPECT_EQ(data, QByteArray(c.expected)) << c.path;
            EXPECT_EQ(time, 1.5);
        }
    }
    file.WriteSubfile(QStringLiteral("DISC\\abc"), "second", 2.5);
    int discs = 0;
    for (const TTXDirEntry& e : file.Entries(file.RootFolder()))
        if (e.Name.toUpper() == "DISC") {
            ++discs;
            EXPECT_EQ(e.Name, QByteArray("Disc"));
        }
    EXPECT_EQ(discs, 1);
    const auto& disc = file.Entries(file.AddFolder(file.RootFolder(), "disc"));
    ASSERT_EQ(disc.size(), 1u);
    EXPECT_EQ(disc.front().Name, QByteArray("ABC"));
    EXPECT_EQ(disc.front().Time, 2.5);
}

TEST_F(CompoundFileTest, NamesOver255BytesAreRefused)
{
    TTXCompoundFile file;
    file.Open(Path());
    const QString longest(255, QLatin1Char('n'));
    file.WriteSubfile(QStringLiteral("f\\") + longest, "ok", 0);
    double time;
    QByteArray data;
    EXPECT_TRUE(file.ReadSubfile(QStringLiteral("F\\") + longest, time, data));
    const QString tooLong(256, QLatin1Char('n'));
    const QString umlauts(128, QChar(0x00E4)); // 128 characters, 256 bytes
    for (const QString& path : {tooLong, tooLong + QStringLiteral("\\x"), QStringLiteral("g\\") + umlauts}) {
        EXPECT_THROW(file.WriteSubfile(path, "x", 0), ECompoundFileError);
        EXPECT_THROW(file.ReadSubfile(path, time, data), ECompoundFileError);
    }
    EXPECT_THROW(file.UpdateSubfile(file.RootFolder(), QByteArray(256, 'n'), "x", 0), ECompoundFileError);
    EXPECT_THROW(file.AddFolder(file.RootFolder(), QByteArray(256, 'n')), ECompoundFileError);
    // Nothing of the refused paths was created.
    EXPECT_EQ(file.Entries(file.RootFolder()).size(), 1u);
}

TEST_F(CompoundFileTest, ForeignFolderHandlesAreRefused)
{
    TTXCompoundFile file, other;
    file.Open(Path());
    other.Open(FDir.filePath(QStringLiteral("other.dat")));
    TTXFolder* foreign = other.AddFolder(other.RootFolder(), "x");
    try {
        file.AddFolder(foreign, "y");
        FAIL();
    } catch (const ECompoundFileError& e) {
        EXPECT_STREQ(e.what(), "TTXCompoundFile.AddFolder: parent is not valid handle");
    }
    try {
        file.UpdateSubfile(foreign, "y", "data", 0);
        FAIL();
    } catch (const ECompoundFileError& e) {
        EXPECT_STREQ(e.what(), "TTXCompoundFile.UpdateSubfile: parent is not valid handle");
    }
}

// A new file has room for 1021 data blocks; the next allocation appends a table block.
TEST_F(CompoundFileTest, FullTableGrowsByATableBlock)
{
    TTXCompoundFile file;
    file.Open(Path());
    file.WriteSubfile(QStringLiteral("big"), Pattern(1021 * kBlock, 4), 0);
    file.WriteSubfile(QStringLiteral("small"), "x", 0);
    file.Close();
    const QByteArray bytes = ReadAll(Path());
    EXPECT_EQ(U32(bytes, 20), 2u);
    EXPECT_EQ(bytes.size(), 1026 * kBlock);
    EXPECT_EQ(Entry(bytes, 1), 1024);    // the first table block leads to the second
    EXPECT_EQ(Entry(bytes, 1024), 0xFFFE);
    EXPECT_EQ(Entry(bytes, 1025), 0xFFFE);
    EXPECT_EQ(Entry(bytes, 1026), 0xFFFF);
    EXPECT_EQ(U16(bytes, FirstBlockOffset(bytes, "small")), 1025);

    ASSERT_EQ(file.Open(Path()), TTXCompoundFile::TOpenResult::Opened);
    double time;
    QByteArray data;
    ASSERT_TRUE(file.ReadSubfile(QStringLiteral("big"), time, data));
    EXPECT_EQ(data, Pattern(1021 * kBlock, 4));
    ASSERT_TRUE(file.ReadSubfile(QStringLiteral("small"), time, data));
    EXPECT_EQ(data, QByteArray("x"));
}

// Block numbers stop below 0xFFFE: a write that needs more is refused, leaves its entry
// empty, and the file stays sound.
TEST_F(CompoundFileTest, FullFileRefusesWritesAndStaysSound)
{
    TTXCompoundFile file;
    file.Open(Path());
    const int chunk = 1023 * kBlock;
    for (int i = 0; i < 63; ++i)
        file.WriteSubfile(QStringLiteral("big%1").arg(i), Pattern(chunk, i), 0);
    // Header, first table block, root, 63 more table blocks and 63 chunks leave 1019 blocks.
    EXPECT_THROW(file.WriteSubfile(QStringLiteral("last"), Pattern(1020 * kBlock, 98), 0), ECompoundFileError);
    file.WriteSubfile(QStringLiteral("last"), Pattern(1019 * kBlock, 99), 0);
    EXPECT_THROW(file.WriteSubfile(QStringLiteral("more"), "x", 0), ECompoundFileError);
    file.Close();
    const QByteArray header = ReadAll(Path()).left(kBlock);
    EXPECT_EQ(U32(header, 20), 64u);
    EXPECT_EQ(QFile(Path()).size(), qint64(0xFFFE) * kBlock);

    ASSERT_EQ(file.Open(Path()), TTXCompoundFile::TOpenResult::Opened) << file.DamageReport().toStdString();
    double time;
    QByteArray data;
    ASSERT_TRUE(file.ReadSubfile(QStringLiteral("big62"), time, data));
    EXPECT_EQ(data, Pattern(chunk, 62));
    ASSERT_TRUE(file.ReadSubfile(QStringLiteral("last"), time, data));
    EXPECT_EQ(data, Pattern(1019 * kBlock, 99));
    ASSERT_TRUE(file.ReadSubfile(QStringLiteral("more"), time, data));
    EXPECT_TRUE(data.isEmpty());
}

TEST_F(CompoundFileTest, FiveThousandSubfilesInFoldersRoundTrip)
{
    auto pathOf = [](int i) { return QStringLiteral("Folder%1\\Sub%2\\file%3.jpg").arg(i % 37).arg(i % 5).arg(i); };
    {
        TTXCompoundFile file;
        file.Open(Path());
        for (int i = 0; i < 5000; ++i)
            file.WriteSubfile(pathOf(i), Pattern((i * 97) % 4500, i), 40000.0 + i);
        // Rewrites in between move chains around.
        for (int i = 0; i < 5000; i += 7)
            file.WriteSubfile(pathOf(i), Pattern((i * 13) % 2100, i + 1), 50000.0 + i);
    }
    TTXCompoundFile file;
    ASSERT_EQ(file.Open(Path()), TTXCompoundFile::TOpenResult::Opened) << file.DamageReport().toStdString();
    for (int i = 0; i < 5000; ++i) {
        double time = 0;
        QByteArray data;
        ASSERT_TRUE(file.ReadSubfile(pathOf(i).toLower(), time, data)) << i;
        const bool rewritten = i % 7 == 0;
        ASSERT_EQ(data, rewritten ? Pattern((i * 13) % 2100, i + 1) : Pattern((i * 97) % 4500, i)) << i;
        ASSERT_EQ(time, rewritten ? 50000.0 + i : 40000.0 + i) << i;
    }
    const auto& root = file.Entries(file.RootFolder());
    ASSERT_EQ(root.size(), 37u);
    for (std::size_t i = 1; i < root.size(); ++i)
        EXPECT_LT(root[i - 1].Name.toUpper(), root[i].Name.toUpper());
}

struct TDamage {
    const char* name;
    std::function<void(QByteArray&)> apply;
    const char* report; // part of the damage report
};

// Every kind of damage is found on open; the file is set aside and a fresh one made.
TEST_F(CompoundFileTest, DamagedFilesAreSetAsideAndStartedAfresh)
{
    const QByteArray sample = MakeSample();
    const qsizetype rootEntryA = RootEntryOffset(sample, "a");
    ASSERT_GT(rootEntryA, 0);
    const TDamage damages[] = {
        {"short file", [](QByteArray& b) { b.truncate(4096); }, "wrong size"},
        {"odd length", [](QByteArray& b) { b.append(100, '\0'); }, "wrong size"},
        {"signature", [](QByteArray& b) { b[3] = 'x'; }, "header invalid"},
        {"block size", [](QByteArray& b) { PutU32(b, 16, 4096); }, "header invalid"},
        {"no table", [](QByteArray& b) { PutU32(b, 20, 0); }, "header invalid"},
        {"missing table block", [](QByteArray& b) { PutU32(b, 20, 2); }, "table"},
        {"marker left set", [](QByteArray& b) { b[28] = 'O'; }, "not closed cleanly"},
        {"loop back to the head", [](QByteArray& b) { PutU16(b, TableOffset(b, 5), 3); }, "loop"},
        {"block names itself", [](QByteArray& b) { PutU16(b, TableOffset(b, 4), 4); }, "loop"},
        {"link past the end", [](QByteArray& b) { PutU16(b, TableOffset(b, 4), 5000); }, "past the end"},
        {"used entry past the end", [](QByteArray& b) { PutU16(b, TableOffset(b, 600), 0xFFFE); }, "past the end"},
        {"chain into a free block", [](QByteArray& b) { PutU16(b, TableOffset(b, 4), 0xFFFF); }, "free block"},
        {"chains joined", [](QByteArray& b) { PutU16(b, TableOffset(b, 5), 6); }, "two chains"},
        {"head inside another chain", [](QByteArray& b) { PutU16(b, FirstBlockOffset(b, "b"), 4); }, "two chains"},
        {"first block past the end", [](QByteArray& b) { PutU16(b, FirstBlockOffset(b, "a"), 4000); }, "past the end"},
        {"size longer than its chain", [](QByteArray& b) { PutU32(b, FirstBlockOffset(b, "a") + 2, 3 * kBlock + 1); }, "longer than its chain"},
        {"size without data", [](QByteArray& b) { PutU16(b, FirstBlockOffset(b, "a"), 0); }, "no data"},
        {"root size past its chain", [](QByteArray& b) { PutU32(b, 24, 70000); }, "longer than its chain"},
        {"entry count past the data", [](QByteArray& b) { PutU32(b, 2 * kBlock, 0xFFFFFFFF); }, "count"},
        {"entry past the data", [](QByteArray& b) { PutU32(b, 24, 30); }, "past its data"},
        {"unknown kind", [rootEntryA](QByteArray& b) { b[rootEntryA + 2] = 7; }, "kind"},
        {"folder directory garbled", [](QByteArray& b) { PutU32(b, 9 * kBlock, 1000); }, "count"},
    };
    for (const TDamage& damage : damages) {
        QByteArray bytes = sample;
        damage.apply(bytes);
        WriteAll(Path(), bytes);
        TTXCompoundFile file;
        ASSERT_EQ(file.Open(Path()), TTXCompoundFile::TOpenResult::Recreated) << damage.name;
        EXPECT_TRUE(file.DamageReport().contains(QLatin1String(damage.report))) << damage.name << ": "
                                                                             << file.DamageReport().toStdString();
        EXPECT_EQ(ReadAll(Path() + QStringLiteral(".damaged")), bytes) << damage.name;
        double time;
        QByteArray data;
        EXPECT_FALSE(file.ReadSubfile(QStringLiteral("a"), time, data)) << damage.name;
        file.WriteSubfile(QStringLiteral("new"), "fresh", 0);
        file.Close();
        ASSERT_EQ(file.Open(Path()), TTXCompoundFile::TOpenResult::Opened) << damage.name;
        EXPECT_TRUE(file.ReadSubfile(QStringLiteral("new"), time, data));
    }
}

TEST_F(CompoundFileTest, TruncationAnywhereIsFound)
{
    const QByteArray sample = MakeSample();
    for (qsizetype length = 0; length < sample.size(); length += 512) {
        WriteAll(Path(), sample.left(length));
        TTXCompoundFile file;
        // An empty file is simply a new one.
        const auto expected = length == 0 ? TTXCompoundFile::TOpenResult::Created : TTXCompoundFile::TOpenResult::Recreated;
        ASSERT_EQ(file.Open(Path()), expected) << length;
        EXPECT_EQ(QFile(Path()).size(), 6144) << length;
    }
}

// Damage made while the file is open (by a program ignoring the lock) is reported, not
// followed, and the file is set aside when it closes.
TEST_F(CompoundFileTest, DamageFoundWhileOpenSetsTheFileAside)
{
    MakeSample();
    TTXCompoundFile file;
    ASSERT_EQ(file.Open(Path()), TTXCompoundFile::TOpenResult::Opened);
    {
        QFile raw(Path());
        ASSERT_TRUE(raw.open(QIODevice::ReadWrite));
        raw.seek(9 * kBlock);
        const QByteArray count(4, char(0xFF));
        raw.write(count);
    }
    double time;
    QByteArray data;
    EXPECT_THROW(file.ReadSubfile(QStringLiteral("f\\c"), time, data), ECompoundFileDamaged);
    EXPECT_THROW(file.WriteSubfile(QStringLiteral("a"), "x", 0), ECompoundFileDamaged);
    file.Close();
    EXPECT_TRUE(QFile::exists(Path() + QStringLiteral(".damaged")));
    EXPECT_FALSE(QFile::exists(Path()));
    EXPECT_EQ(file.Open(Path()), TTXCompoundFile::TOpenResult::Created);
}

TEST_F(CompoundFileTest, SecondUserFindsTheFileBusy)
{
    TTXCompoundFile first, second;
    ASSERT_EQ(first.Open(Path()), TTXCompoundFile::TOpenResult::Created);
    first.WriteSubfile(QStringLiteral("disc"), "lines", 0);
    EXPECT_EQ(second.Open(Path()), TTXCompoundFile::TOpenResult::Busy);
    EXPECT_FALSE(second.IsOpen());
    double time;
    QByteArray data;
    EXPECT_THROW(second.ReadSubfile(QStringLiteral("disc"), time, data), ECompoundFileError);
    first.Close();
    ASSERT_EQ(second.Open(Path()), TTXCompoundFile::TOpenResult::Opened);
    EXPECT_TRUE(second.ReadSubfile(QStringLiteral("disc"), time, data));
    EXPECT_EQ(data, QByteArray("lines"));
    EXPECT_EQ(first.Open(Path()), TTXCompoundFile::TOpenResult::Busy);
}

// The header's free space carries a marker from the first write to a clean close; a file
// still carrying it (the state a crash leaves) is not trusted.
TEST_F(CompoundFileTest, FileNotClosedCleanlyIsRecreated)
{
    const QByteArray clean = MakeSample();
    EXPECT_EQ(U32(clean, TTXCompoundFile::DirtyMarkerOffset), 0u);

    // Reading alone never marks the file.
    {
        TTXCompoundFile file;
        ASSERT_EQ(file.Open(Path()), TTXCompoundFile::TOpenResult::Opened);
        double time;
        QByteArray data;
        ASSERT_TRUE(file.ReadSubfile(QStringLiteral("f\\c"), time, data));
        EXPECT_EQ(ReadAll(Path()), clean);
    }
    EXPECT_EQ(ReadAll(Path()), clean);

    QByteArray crashed;
    {
        TTXCompoundFile file;
        ASSERT_EQ(file.Open(Path()), TTXCompoundFile::TOpenResult::Opened);
        file.WriteSubfile(QStringLiteral("a"), Pattern(9000, 5), 0);
        crashed = ReadAll(Path());
        EXPECT_NE(U32(crashed, TTXCompoundFile::DirtyMarkerOffset), 0u);
    }
    EXPECT_EQ(U32(ReadAll(Path()), TTXCompoundFile::DirtyMarkerOffset), 0u);

    WriteAll(Path(), crashed);
    TTXCompoundFile file;
    EXPECT_EQ(file.Open(Path()), TTXCompoundFile::TOpenResult::Recreated);
    EXPECT_TRUE(file.DamageReport().contains(QLatin1String("not closed cleanly")));
    EXPECT_EQ(ReadAll(Path() + QStringLiteral(".damaged")), crashed);
}
} // namespace
