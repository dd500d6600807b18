#pragma once
// Every window class of the program, each with a way to create one instance with default
// arguments (no parent, no modal loop, no files written). The template export walks it so
// that translators get the texts of every window, not only of those opened in one session.

#include <QString>
#include <functional>
#include <vector>

class QWidget;

struct TWindowFactory {
    // The class name as Qt reports it: the section of the window's texts.
    QString ClassName;
    std::function<QWidget*()> Create;
};

std::vector<TWindowFactory> AllWindows();

// Creates each window once (hidden), localizes it and deletes it. In export mode this
// writes the texts of every window into the language data.
void ExportAllWindowTexts();
