#pragma once
// The options kept per printer (settings section "Druckoption\" + printer key): gradient
// fills sent as bitmap scan lines, and the disc print style.

// Disc print styles.
enum TDruckstil { dsInkjet = 0, dsLaser = 1, dsNotAsked = 2 };

// The current printer's stored scan-line option; also sets the fill drawing's flag to it.
bool LoadScanlineOption();
void SaveScanlineOption(bool on);
int LoadDruckstil();
void SaveDruckstil(int style);
