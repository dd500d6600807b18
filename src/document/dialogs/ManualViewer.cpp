#include "document/dialogs/ManualViewer.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

TManualViewer::TManualViewer(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TManualViewer"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FBrowser = new QTextBrowser(this);
    FBrowser->setObjectName(QStringLiteral("tbAnleitung"));
    // Only the manual's own pages: web links are not followed from here.
    FBrowser->setOpenLinks(false);
    connect(FBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        const QUrl target = FBrowser->source().resolved(link);
        if (target.isLocalFile())
            FBrowser->setSource(target);
    });
    layout->addWidget(FBrowser);
    resize(800, 700);
}

void TManualViewer::ShowFile(const QString& file)
{
    FBrowser->setSearchPaths({QFileInfo(file).absolutePath()});
    FBrowser->setSource(QUrl::fromLocalFile(file));
    const QString title = FBrowser->documentTitle();
    setWindowTitle(title.isEmpty() ? QFileInfo(file).completeBaseName() : title);
}

TManualViewer* ShowManualViewer(QWidget* parent, const QString& file)
{
    auto* viewer = new TManualViewer(parent);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->ShowFile(file);
    viewer->show();
    return viewer;
}
