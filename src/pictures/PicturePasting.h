#pragma once
// Installs the makers the clipboard uses to turn a pasted image or metafile into a picture
// figure.

void InstallPicturePasting();
