#pragma once
// The manual in a plain window of our own, for desktops without a browser that can be
// started. Links inside the manual are followed there; nothing is fetched from outside.

#include <QDialog>

class QTextBrowser;

class TManualViewer : public QDialog {
    Q_OBJECT
public:
    explicit TManualViewer(QWidget* parent = nullptr);
    // Shows an HTML file; the window takes the document's title.
    void ShowFile(const QString& file);
    QTextBrowser* Browser() const { return FBrowser; }

private:
    QTextBrowser* FBrowser = nullptr;
};

// Opens a viewer on the file that frees itself when closed, and returns it.
TManualViewer* ShowManualViewer(QWidget* parent, const QString& file);
