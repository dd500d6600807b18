#pragma once
class TLocalizer;
// Registers the built-in German texts of the messages and captions code shows by key.
void RegisterDefaultTexts(TLocalizer& localizer);
