#pragma once
// The drawing tools of the document window, by the codes the main window's tool buttons
// hand to TChild::SetTool, and whether a tool can be used yet.

enum TToolCode : int {
    tcSelect = 0,
    tcLine = 1,
    tcRectangle = 2,
    tcEllipse = 3,
    tcText = 4,
    tcPicture = 7,
    tcDirOutline = 9,
    tcZoom = 10,
    tcFieldText = 11,
    tcRTF = 12,
    tcRotateText = 13,
    tcAutoForm = 14,
    tcWordart = 15,
    tcBarcode = 16,
    tcSymbol = 17,
    tcTrackTable = 18,
    tcClipart = 19,
    tcRTFTable = 20,
    tcCounter = 21,
    tcIndexPrint = 22,
    tcCode2D = 23,
};

// The application cursor number a tool shows while hovering (0 for the selection tool,
// whose cursor comes from the trackers).
inline int ToolCursorNumber(int tool, bool ctrl)
{
    switch (tool) {
    case tcLine: return 4;
    case tcRectangle: return 5;
    case tcEllipse: return 6;
    case tcText: return 7;
    case tcPicture: return 10;
    case tcDirOutline: return 13;
    case tcZoom: return ctrl ? 20 : 14;
    case tcFieldText: return 15;
    case tcRTF: return 7;
    case tcRotateText: return 12;
    case tcAutoForm: return 18;
    case tcWordart: return 19;
    case tcBarcode: return 11;
    case tcSymbol: return 21;
    case tcTrackTable: return 22;
    case tcClipart: return 10;
    case tcRTFTable: return 23;
    case tcCounter: return 24;
    case tcIndexPrint: return 10;
    case tcCode2D: return 11;
    default: return 0;
    }
}

// Tools that create a figure by dragging.
inline bool IsCreationTool(int tool)
{
    return tool >= tcLine && tool <= tcCode2D && tool != tcZoom && tool != 5 && tool != 6 && tool != 8;
}
