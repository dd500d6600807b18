#pragma once
// A shown main window with the PDF printer current, a private folder for files, the close
// query answered from the test, and a clean recent-file list.

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "editor/windows/TChild.h"
#include "editor/windows/TMMWindow.h"
#include "editor/windows/TMaster.h"
#include "figures/ScaleCanvas.h"
#include "locale/PlatformTexts.h"
#include "locale/dialogs/FormLocalizer.h"
#include "platform/PrinterDevice.h"
#include "printing/dialogs/TDlgDruckauswahl.h"
#include "settings/KtRegIniFile.h"
#include "stocks/StockCatalogue.h"
#include "support/FakeUiServices.h"
#include "support/ModalDialogs.h"

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TFakeUiServices::Instance().Clear();
        InstallFormLocalizer(*qApp);
        InstallPlatformTexts();
        Settings().DeleteSection(QStringLiteral("RecentFiles"));
        Settings().DeleteSection(QStringLiteral("MDIFrame"));
        SetCurrentPrinter(TPrinterDevice::ForPdf(File(QStringLiteral("out.pdf"))));
        Master = std::make_unique<TMaster>();
        Master->FAskSave = [this](const QString& text) {
            Asked << text;
            return Answer;
        };
        Master->resize(1100, 800);
        Master->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Master.get()));
        Settle();
    }
    void TearDown() override
    {
        Answer = QMessageBox::No;
        Master.reset();
        SetCurrentPrinter(nullptr);
        Settings().DeleteSection(QStringLiteral("RecentFiles"));
        TFakeUiServices::Instance().Clear();
    }

    QString File(const QString& name) const { return Dir.filePath(name); }
    // Runs the posted command-state refresh and pending paints.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    QAction* Action(const char* name) const
    {
        QAction* action = Master->Action(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }
    QToolButton* Button(const char* name) const
    {
        auto* button = Master->findChild<QToolButton*>(QString::fromLatin1(name));
        EXPECT_NE(button, nullptr) << name;
        return button;
    }
    void Click(const char* button) { QTest::mouseClick(Button(button), Qt::LeftButton); Settle(); }
    bool MenuShown(const char* name) const
    {
        return Master->Menu(QString::fromLatin1(name))->menuAction()->isVisible();
    }
    TChild* Active() const { return Master->ActiveChild(); }
    int ChildCount() const { return int(Master->Children().size()); }

    // A new document on the first built-in stock (one label per page), or on the first
    // with several labels (printed through the wizard), without the stock dialog.
    TChild* NewDocument(bool severalLabels = false)
    {
        Master->FChooseStock = [severalLabels](bool) {
            TMaster::TStockChoice choice;
            choice.Result = QDialog::Accepted;
            for (const auto& stock : LoadAllStocks())
                if (!severalLabels || stock.Sheet->Columns() * stock.Sheet->Rows() > 1) {
                    choice.Sheet = *stock.Sheet;
                    break;
                }
            return choice;
        };
        Master->NewDocument();
        Master->FChooseStock = nullptr;
        Settle();
        return Active();
    }
    // Drags with the given tool over the surface of the active document, mm coordinates.
    void DrawWith(const char* toolButton, double x1, double y1, double x2, double y2)
    {
        Click(toolButton);
        DragOnSurface(x1, y1, x2, y2);
    }
    // Drags with the chosen tool over the surface of the active document, mm coordinates.
    void DragOnSurface(double x1, double y1, double x2, double y2)
    {
        TMMWindow& surface = Active()->Surface();
        TScaleCanvas& c = surface.ScreenCanvas();
        const QPoint a(c.XToPixel(x1), c.YToPixel(y1)), b(c.XToPixel(x2), c.YToPixel(y2));
        QWidget* view = surface.viewport();
        const auto send = [view](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent e(type, QPointF(p), QPointF(view->mapToGlobal(p)), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(view, &e);
        };
        send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, (a + b) / 2, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
        Settle();
    }

    // Answers the next print wizard with its defaults ("Weiter" up to "Drucken").
    static void WhenPrintWizardShows()
    {
        WhenModalShows<TDlgDruckauswahl>([](TDlgDruckauswahl& dialog) {
            auto* next = dialog.findChild<QPushButton*>(QStringLiteral("cmdWeiter"));
            for (int i = 0; i < 5 && next->text() != QStringLiteral("Drucken"); ++i)
                QTest::mouseClick(next, Qt::LeftButton);
            QTest::mouseClick(next, Qt::LeftButton);
        });
    }
    // The same, then the PDF printer's file question answered with pdfFile.
    static void WhenPrintDialogsShow(const QString& pdfFile)
    {
        WhenPrintWizardShows();
        WhenModalShows<QFileDialog>([pdfFile](QFileDialog& dialog) {
            dialog.selectFile(pdfFile);
            QMetaObject::invokeMethod(&dialog, "accept");
        });
    }

    QTemporaryDir Dir;
    std::unique_ptr<TMaster> Master;
    QStringList Asked;
    int Answer = QMessageBox::No;
};
