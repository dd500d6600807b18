/*
 * Builds directory data for tests. MakeBigTree writes a real tree of empty files. AddNode, Add and
 * SampleListing build a TDirNode tree in memory with fixed sizes, times, type names and icon
 * indexes, and SampleTreeData turns it into tree data with the default icons.
 */
#pragma once
// Folder trees made on disk for the listing tests, and a fixed listing that does not depend
// on the disk, the clock or the icon theme.

#include <QDir>
#include <QFile>
#include <QString>
#include <memory>

#include "dirlist/DirIcons.h"
#include "dirlist/DirScanner.h"
#include "dirlist/KtTreeData.h"

// 10 folders of 10 folders of 100 files each: 10,000 files, 110 folders.
inline constexpr int kBigTreeFiles = 10000;
inline constexpr int kBigTreeFolders = 110;

inline void MakeBigTree(const QString& root)
{
    // Folders d0..d9, each holding e0..e9, make 10 + 100 = 110 folders. Files go only into the 100
    // inner ones.
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b) {
            const QString folder = QStringLiteral("%1/d%2/e%3").arg(root).arg(a).arg(b);
            QDir().mkpath(folder);
            for (int f = 0; f < 100; ++f) {
                QFile file(QStringLiteral("%1/f%2.txt").arg(folder).arg(f));
                // Opening for writing creates the file empty, and the QFile closes it on leaving
                // scope.
                file.open(QIODevice::WriteOnly);
            }
        }
}

inline std::unique_ptr<TDirNode> AddNode(TDirNode& parent, const QString& name, bool dir, qint64 size = 0)
{
    auto node = std::make_unique<TDirNode>();
    node->Name = name;
    node->IsDir = dir;
    node->Size = size;
    node->TypeName = dir ? QString() : QStringLiteral("Textdokument");
    node->Modified = QDateTime(QDate(2024, 3, 9), QTime(14, 30));
    // 0 and 1 follow the order folder icon, file icon that SampleTreeData sets.
    node->ImageIndex = dir ? 0 : 1;
    node->Parent = &parent;
    return node;
}

inline TDirNode& Add(TDirNode& parent, const QString& name, bool dir, qint64 size = 0)
{
    parent.Children.push_back(AddNode(parent, name, dir, size));
    // The node lives on the heap under its unique_ptr, so the reference stays valid as more
    // children are added.
    return *parent.Children.back();
}

// Musik/ (Alben/ (Rock/ (a.mp3, b.mp3), Jazz/ (c.mp3)), liesmich.txt), Fotos/ (x.jpg), notiz.txt
inline std::unique_ptr<TDirNode> SampleListing()
{
    auto root = std::make_unique<TDirNode>();
    root->Name = QStringLiteral("CD-ROM");
    root->IsDir = true;
    root->ForcePlus = true;
    root->Expanded = true;
    root->ImageIndex = 0;
    TDirNode& musik = Add(*root, QStringLiteral("Musik"), true);
    musik.Expanded = true;
    TDirNode& alben = Add(musik, QStringLiteral("Alben"), true);
    alben.Expanded = true;
    TDirNode& rock = Add(alben, QStringLiteral("Rock"), true);
    Add(rock, QStringLiteral("a.mp3"), false, 4200000);
    Add(rock, QStringLiteral("b.mp3"), false, 3100000);
    TDirNode& jazz = Add(alben, QStringLiteral("Jazz"), true);
    Add(jazz, QStringLiteral("c.mp3"), false, 10);
    Add(musik, QStringLiteral("liesmich mit einem sehr langen Namen, der nicht passt.txt"), false, 1536000);
    TDirNode& fotos = Add(*root, QStringLiteral("Fotos"), true);
    Add(fotos, QStringLiteral("x.jpg"), false, 2048);
    // The root and its eleven descendants make 12 entries, the count the outline tests expect.
    Add(*root, QStringLiteral("notiz.txt"), false, 700);
    return root;
}

inline TKtTreeData SampleTreeData()
{
    TKtTreeData data;
    data.BuildFrom(*SampleListing());
    data.SetImages({DefaultFolderIcon(), DefaultFileIcon()});
    return data;
}
