#pragma once
// Puts the current language on Qt windows. A window's texts are found in the section named
// after its class, under the object name of each child, a point and the property name
// ("cmdNeu.Caption", "rgAusrichtung.Items0"); the window itself is addressed by its own
// object name. The German texts are the windows' own: they are remembered at the first
// localization and come back for every text the language does not have.
//
// Properties: "Caption" (button, label, action and menu text, group box and window title,
// the tab text of a tab page), "Hint" (tool tip; an action's "short|long" hint gives tool
// tip and status tip), "Items" (combo box and list items, the radio buttons of a group box).

#include <QString>

class QApplication;
class QWidget;

// Windows that want to set texts of their own (from message keys, after the others).
class TLocalizerForm {
public:
    virtual ~TLocalizerForm() = default;
    virtual void BeforeLocalize() {}
    virtual void AfterLocalize() {}
};

// Applies the current language to a window and everything it owns (owned windows and forms
// placed inside it with their own section; tool buttons of actions show their action's
// texts); in export mode writes its texts into the language data instead.
void LocalizeForm(QWidget* form);
// The same between the window's BeforeLocalize and AfterLocalize, as at its creation.
void LocalizeWindow(QWidget* window);

// Localizes every window the first time it is shown, and every existing window again after
// a language switch. Installing it again changes nothing.
void InstallFormLocalizer(QApplication& app);
