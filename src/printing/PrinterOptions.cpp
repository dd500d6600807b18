#include "printing/PrinterOptions.h"

#include "figures/FillData.h"
#include "printing/TPrinterSupport.h"
#include "settings/KtRegIniFile.h"

bool LoadScanlineOption()
{
    const bool on = Settings().ReadBool(PrinterSupport().OptionSection(), QStringLiteral("UseBMPScanlines"), false);
    SetFillScanlines(on);
    return on;
}

void SaveScanlineOption(bool on)
{
    Settings().WriteBool(PrinterSupport().OptionSection(), QStringLiteral("UseBMPScanlines"), on);
}

int LoadDruckstil()
{
    const int style = Settings().ReadInteger(PrinterSupport().OptionSection(), QStringLiteral("Druckstil"), dsNotAsked);
    return style == dsInkjet || style == dsLaser ? style : dsNotAsked;
}

void SaveDruckstil(int style)
{
    Settings().WriteInteger(PrinterSupport().OptionSection(), QStringLiteral("Druckstil"), style);
}
