#pragma once
// The folders the program keeps its per-user files in. Nothing is ever written next to the
// program: its folder is read-only on Linux, so it only serves as a source of data files
// shipped with older installations.

#include <QString>

// The program's folder (where the executable lives), with a trailing "/".
QString ProgramFolder();

// The per-user data folder, XDG_DATA_HOME/Pellmark/VornixLabel/ (with a trailing "/"),
// created with its parents. When it cannot be created, the generic XDG data folder
// (XDG_DATA_HOME/) is used instead: the result is still an absolute folder path callers can
// append file names to, and writing there fails like any other write rather than landing in
// the current or program folder. Empty only when the system reports no data folder at all.
QString UserDataFolder();

// The user's documents folder with a trailing "/"; the home folder when there is none.
QString DocumentsFolder();

// The path of a data file in the per-user data folder. When no file exists there but one of
// that name exists in the program's folder, it is copied over first (never over an existing
// file); the original stays where it is. Copy failures are ignored.
QString UserDataFile(const QString& name);
// The same with the folder to take older copies from given explicitly (tests).
QString UserDataFile(const QString& name, const QString& programFolder);
