#pragma once
// Text modules: ready-made texts in nested groups, read from an XML file that users may keep
// in their data folder (it wins) or that comes with the program. Groups are "group" elements
// with a "title", modules "baustein" elements whose text (or CDATA) is the module; other
// elements only pass their content on.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

struct TTextModuleGroup {
    QString Title;
    int Parent = -1; // index of the parent group; -1 for the root
    QStringList Modules;
};

class TTextModules {
public:
    static QString FileName();
    // The module file: in the user data folder, else in the program's data; empty when none.
    static QString FindFile();

    // Replaces the groups by those of the XML; false with ErrorText() when the data is not
    // well-formed or has text outside a module. The groups read until the error stay.
    bool Read(const QByteArray& xml);
    // Reads FindFile(); no file gives only the empty root group, and true.
    bool Load();

    // Group 0 is the root; a group's parent always comes before it.
    const std::vector<TTextModuleGroup>& Groups() const { return FGroups; }
    const QString& ErrorText() const { return FError; }

private:
    std::vector<TTextModuleGroup> FGroups{TTextModuleGroup{}};
    QString FError;
};
