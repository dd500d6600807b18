/*
 * Lets the user pick one text module from a tree of module groups on the left and the chosen
 * group's modules in a word-wrapped list on the right; a hint label takes the list's place when a
 * group has no modules. The constructor loads the module file and keeps any error text, which
 * ChooseModule shows before opening. SetModules copies the modules and rebuilds the tree, and
 * GroupChanged refills the list from the group index stored on each tree item. OK is enabled only
 * while a module is selected, and a double click accepts at once.
 */
#include "richtext/dialogs/DlgTextbausteine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProxyStyle>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "locale/Localizer.h"
#include "platform/UiServices.h"
#include "platform/dialogs/OkCancelButtons.h"

namespace {
constexpr int kGroupRole = Qt::UserRole + 1;
constexpr int kTextRole = Qt::UserRole + 2;
// Every entry gets a fixed height of four lines plus 6 px; with a line spacing of 16 px that is 70
// px.
constexpr int kLinesPerModule = 4;
constexpr int kHintDelay = 800; // ms the mouse rests on a module before its full text shows

// The list's hints come after their own delay; everything else is the application's style.
class THintDelayStyle : public QProxyStyle {
public:
    // Only the tooltip wake-up delay is changed; every other hint is answered by the application's
    // style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        return hint == SH_ToolTip_WakeUpDelay ? kHintDelay : QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// The root's title comes from the localizer rather than from the module file, so AfterLocalize can
// set it again.
QString RootTitle()
{
    return Localizer().GetText(QStringLiteral("IDS_TEXTMODULE_ROOT"));
}
} // namespace

TDlgTextbausteine::TDlgTextbausteine(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TDlgTextbausteine"));
    setWindowTitle(QStringLiteral("Textbausteine"));
    auto* layout = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout();
    layout->addLayout(lists, 1);

    tvGruppen = new QTreeWidget(this);
    tvGruppen->setObjectName(QStringLiteral("tvGruppen"));
    tvGruppen->setHeaderHidden(true);
    tvGruppen->setMinimumWidth(200);
    lists->addWidget(tvGruppen, 2);

    auto* right = new QVBoxLayout();
    lists->addLayout(right, 3);
    lbBausteine = new QListWidget(this);
    lbBausteine->setObjectName(QStringLiteral("lbBausteine"));
    lbBausteine->setWordWrap(true);
    lbBausteine->setAlternatingRowColors(true);
    lbBausteine->setTextElideMode(Qt::ElideNone);
    lbBausteine->setMinimumWidth(300);
    // setStyle does not take ownership, so the dialog is made the style's parent; the style is set
    // on the viewport, where the item tooltips appear.
    auto* hintStyle = new THintDelayStyle;
    hintStyle->setParent(this);
    lbBausteine->viewport()->setStyle(hintStyle);
    right->addWidget(lbBausteine, 1);
    lblKeineBausteine = new QLabel(QStringLiteral("Bitte wählen Sie eine Untergruppe aus"), this);
    lblKeineBausteine->setObjectName(QStringLiteral("lblKeineBausteine"));
    lblKeineBausteine->setAlignment(Qt::AlignCenter);
    lblKeineBausteine->setWordWrap(true);
    right->addWidget(lblKeineBausteine, 1);

    const TOkCancelButtons buttons = MakeOkCancelButtons(this, QStringLiteral("btnOK"), QStringLiteral("btnCancel"));
    btnOK = buttons.Ok;
    btnCancel = buttons.Cancel;
    layout->addLayout(buttons.Row);
    resize(620, 420);

    connect(tvGruppen, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { GroupChanged(item); });
    connect(lbBausteine, &QListWidget::itemSelectionChanged, this, &TDlgTextbausteine::UpdateButtons);
    // A double click first makes the item current, so SelectedText returns it after accept.
    connect(lbBausteine, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item) {
            lbBausteine->setCurrentItem(item);
            accept();
        }
    });

    TTextModules modules;
    // On failure the groups read before the error are still shown, and the error text waits for
    // ChooseModule.
    if (!modules.Load())
        FLoadError = modules.ErrorText();
    SetModules(modules);
}

void TDlgTextbausteine::SetModules(const TTextModules& modules)
{
    // The dialog keeps its own copy, so the group indices on the tree items stay valid regardless
    // of the caller's object.
    FModules = modules;
    tvGruppen->clear();
    auto* root = new QTreeWidgetItem(tvGruppen, QStringList{RootTitle()});
    // The root item carries group 0; every other item carries its index in Groups().
    root->setData(0, kGroupRole, 0);
    // Parents come before their groups: one pass builds the tree, however deep it nests.
    const std::vector<TTextModuleGroup>& groups = FModules.Groups();
    std::vector<QTreeWidgetItem*> items{root};
    for (std::size_t i = 1; i < groups.size(); ++i) {
        // Parent indexes items, which already holds every earlier group; only group 0 has parent
        // -1, and the loop skips it.
        auto* item = new QTreeWidgetItem(items[std::size_t(groups[i].Parent)], QStringList{groups[i].Title});
        item->setData(0, kGroupRole, int(i));
        items.push_back(item);
    }
    tvGruppen->expandAll();
    tvGruppen->setCurrentItem(root);
    GroupChanged(root);
}

void TDlgTextbausteine::GroupChanged(QTreeWidgetItem* item)
{
    lbBausteine->clear();
    // A null item, as while the tree is being cleared, gives -1 and so an empty list.
    const int group = item ? item->data(0, kGroupRole).toInt() : -1;
    if (group >= 0 && std::size_t(group) < FModules.Groups().size()) {
        const int height = kLinesPerModule * lbBausteine->fontMetrics().lineSpacing() + 6;
        for (const QString& text : FModules.Groups()[std::size_t(group)].Modules) {
            auto* entry = new QListWidgetItem(text, lbBausteine);
            // The full text is stored under its own role, and SelectedText reads it from there
            // rather than from the display text.
            entry->setData(kTextRole, text);
            entry->setToolTip(text);
            entry->setSizeHint(QSize(0, height));
        }
    }
    // An empty group shows the hint label in the list's place.
    const bool none = lbBausteine->count() == 0;
    lbBausteine->setVisible(!none);
    lblKeineBausteine->setVisible(none);
    UpdateButtons();
}

QString TDlgTextbausteine::SelectedText() const
{
    const QList<QListWidgetItem*> items = lbBausteine->selectedItems();
    // Returns an empty string when nothing is selected.
    return items.isEmpty() ? QString() : items.front()->data(kTextRole).toString();
}

void TDlgTextbausteine::UpdateButtons()
{
    btnOK->setEnabled(!lbBausteine->selectedItems().isEmpty());
}

void TDlgTextbausteine::AfterLocalize()
{
    // Only the root's title is localized; group titles stay as the file gives them.
    if (QTreeWidgetItem* root = tvGruppen->topLevelItem(0))
        root->setText(0, RootTitle());
}

std::optional<QString> TDlgTextbausteine::ChooseModule(QWidget* parent)
{
    TDlgTextbausteine dialog(parent);
    // A load error is shown before the dialog opens, and the dialog still opens with whatever was
    // read.
    if (!dialog.LoadError().isEmpty())
        UiServices().ShowError(dialog.LoadError());
    // Cancel, or OK without a selection, returns no value.
    if (dialog.exec() != QDialog::Accepted || dialog.lbBausteine->selectedItems().isEmpty())
        return std::nullopt;
    return dialog.SelectedText();
}
