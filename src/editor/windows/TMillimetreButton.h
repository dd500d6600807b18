#pragma once
// A tool button holding a length in mm: its drop-down lists fixed values and a
// "Weitere..." entry asking for any other value up to a maximum. Setters show a value
// without emitting anything; only a choice of the user emits valueChosen.

#include <QIcon>
#include <QString>
#include <QToolButton>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;

class TMillimetreButton : public QToolButton {
    Q_OBJECT
public:
    struct TSetup {
        std::vector<double> Values;
        double Initial = 0;
        // Other values are taken from 0 to Maximum.
        double Maximum = 0;
        // Localizer keys: the "more" entry, and title and prompt of the number dialog.
        QString MoreKey;
        QString TitleKey;
        QString PromptKey;
        // With ValueIcon the face is that icon of the value alone, the list entries carry
        // the icons of theirs and the entry of the value shown is checked. Without it the
        // face is Icon with the value as text beside it.
        std::function<QIcon(double mm)> ValueIcon;
        QIcon Icon;
    };

    explicit TMillimetreButton(TSetup setup, QWidget* parent = nullptr);

    double Value() const { return FValue; }
    // Shows a value without emitting anything.
    void SetValue(double mm);

    const std::vector<double>& Values() const { return FSetup.Values; }
    double Maximum() const { return FSetup.Maximum; }

    // Asks for another value (the current one is given); no value when cancelled. Tests
    // replace it; without it a number dialog is shown.
    std::function<std::optional<double>(double current)> FAsk;

    QMenu* DropDown() const { return FMenu; }
    // The drop-down entry of Values()[index], and the one for other values.
    QAction* ValueAction(int index) const;
    QAction* MoreAction() const { return FMore; }
    // The value as written on the face (kept out of the button's caption, which belongs
    // to the localizer).
    QString FaceText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void valueChosen(double mm);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool ShowsText() const { return !FSetup.ValueIcon; }
    void Choose(double mm);
    void AskOther();
    void MarkValue();

    TSetup FSetup;
    double FValue = 0;
    QMenu* FMenu = nullptr;
    QActionGroup* FGroup = nullptr;
    std::vector<QAction*> FValueActions;
    QAction* FMore = nullptr;
};
