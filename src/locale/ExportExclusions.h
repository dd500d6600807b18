#pragma once
class TLocalizer;
// Registers the window texts that are never exported for translation: separators, values,
// printer names, lists filled from data, texts set by code from message keys.
void RegisterExportExclusions(TLocalizer& localizer);
