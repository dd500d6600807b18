#pragma once
// Read-only files shipped with the program (the manual) and where they are found: in an
// installation under <prefix>/share/vornixlabel beside <prefix>/bin, when run from a build
// tree in the source tree. VORNIX_DATA_DIR in the environment names another folder.

#include <QString>

// The folder of the shipped data files, without a trailing "/". Empty when none is found.
QString ProgramDataDir();

// The manual for a language code ("deu", "eng" …): vornixlabel_<code>.pdf, else .html, in
// <data>/manual/ or <data>/docs/manual/; the German and then the English manual when that
// language has none. Empty when there is no manual at all.
QString ManualFile(const QString& languageCode);

// True when path lies on a CD or DVD (ISO 9660 or UDF file system, or an optical drive
// device). Such files cannot be saved back in place.
bool IsOnOpticalDrive(const QString& path);
