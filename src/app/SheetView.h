#pragma once
// Shows the label sheet of the current stock, fitted into the window.

#include <QWidget>

#include "document/TEtikett.h"

class TSheetView : public QWidget {
public:
    explicit TSheetView(QWidget* parent = nullptr);
    TEtikett& Sheet() { return FSheet; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TEtikett FSheet;
};
