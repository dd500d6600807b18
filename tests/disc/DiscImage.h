#pragma once
// Audio disc images written by the tests: a sparse BIN and a CUE sheet naming its tracks.

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

inline constexpr int kSectorBytes = 2352;

inline QString Msf(int frames)
{
    return QStringLiteral("%1:%2:%3")
        .arg(frames / 4500, 2, 10, QLatin1Char('0'))
        .arg((frames / 75) % 60, 2, 10, QLatin1Char('0'))
        .arg(frames % 75, 2, 10, QLatin1Char('0'));
}

// A sparse BIN of the given number of sectors and a CUE naming the tracks at their sector
// offsets within it (the image starts after the lead-in).
inline QString WriteCue(const QTemporaryDir& dir, const std::vector<int>& offsets, int sectors,
                 const QStringList& kinds = {})
{
    QFile bin(dir.filePath("disc.bin"));
    EXPECT_TRUE(bin.open(QIODevice::WriteOnly));
    bin.resize(qint64(sectors) * kSectorBytes);
    bin.close();
    QString cue = QStringLiteral("FILE \"disc.bin\" BINARY\n");
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const QString kind = i < std::size_t(kinds.size()) ? kinds[int(i)] : QStringLiteral("AUDIO");
        cue += QStringLiteral("  TRACK %1 %2\n    INDEX 01 %3\n").arg(i + 1, 2, 10, QLatin1Char('0')).arg(kind, Msf(offsets[i]));
    }
    QFile f(dir.filePath("disc.cue"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cue.toUtf8());
    return f.fileName();
}
