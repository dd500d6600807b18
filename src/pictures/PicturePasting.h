#pragma once
// Installs the maker the clipboard uses to turn a pasted image into a picture figure.

void InstallPicturePasting();
