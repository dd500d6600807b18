#pragma once
// "Textbausteine": the groups of the text module file as a tree and the modules of the chosen
// group as a list; OK or a double click hands the module's text back.

#include <QDialog>
#include <optional>

#include "locale/dialogs/FormLocalizer.h"
#include "richtext/TextModules.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TDlgTextbausteine : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    // Reads the module file; LoadError() says what went wrong with it.
    explicit TDlgTextbausteine(QWidget* parent = nullptr);

    void SetModules(const TTextModules& modules);
    const QString& LoadError() const { return FLoadError; }
    // The text of the selected module; empty while none is selected.
    QString SelectedText() const;
    // The root's title follows the language.
    void AfterLocalize() override;

    // Runs the dialog (telling of a damaged file first); the chosen text, none when cancelled.
    static std::optional<QString> ChooseModule(QWidget* parent);

    QTreeWidget* tvGruppen = nullptr;
    QListWidget* lbBausteine = nullptr;
    QLabel* lblKeineBausteine = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void GroupChanged(QTreeWidgetItem* item);
    void UpdateButtons();

    TTextModules FModules;
    QString FLoadError;
};
