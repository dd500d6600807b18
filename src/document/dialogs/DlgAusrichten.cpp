/*
 * Builds the alignment dialog from tabs of radio-button groups whose button ids are the Align flag
 * bits, so Flags only has to OR together the ids of the checked buttons. The distribution tab and
 * its widgets are created only when the constructor sets FDistribution; otherwise those pointers
 * stay null and Flags skips them. Execute shows the dialog modally with the program's settings and
 * hands back the flags only when the user confirms.
 */
#include "document/dialogs/DlgAusrichten.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "document/TEinzelEtikett.h"
#include "platform/dialogs/OkCancelButtons.h"
#include "settings/KtRegIniFile.h"

namespace {
// One radio button: its object name, its caption and the flag it stands for, which becomes its id
// in the group.
struct TChoice {
    const char* Name;
    const char* Caption;
    unsigned Flag; // 0: none
};

// A framed column of radio buttons; the button ids are the flags.
QButtonGroup* AddChoices(QWidget* page, QLayout* layout, const char* boxName, const char* groupName,
                         const QString& caption, std::initializer_list<TChoice> choices)
{
    auto* box = new QGroupBox(caption, page);
    box->setObjectName(QString::fromLatin1(boxName));
    auto* column = new QVBoxLayout(box);
    // The group is a child of the box, so it is freed together with the box.
    auto* group = new QButtonGroup(box);
    group->setObjectName(QString::fromLatin1(groupName));
    for (const TChoice& choice : choices) {
        auto* button = new QRadioButton(QString::fromUtf8(choice.Caption), box);
        button->setObjectName(QString::fromLatin1(choice.Name));
        group->addButton(button, int(choice.Flag));
        column->addWidget(button);
    }
    // Starting with a button checked means the group always has a checked id; the choices must not
    // be empty, or first() has nothing to return.
    group->buttons().first()->setChecked(true);
    layout->addWidget(box);
    return group;
}

unsigned Checked(const QButtonGroup* group)
{
    // QButtonGroup::checkedId gives -1 when no button is checked; that and the id 0 of the
    // no-change choices both count as no flag.
    const int id = group->checkedId();
    return id > 0 ? unsigned(id) : 0u;
}
} // namespace

TDlgAusrichten::TDlgAusrichten(int selectedCount, QWidget* parent, const TKtRegIniFile* store) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgAusrichten"));
    setWindowTitle(QStringLiteral("Elemente ausrichten"));
    auto* layout = new QVBoxLayout(this);
    pcAusrichten = new QTabWidget(this);
    pcAusrichten->setObjectName(QStringLiteral("pcAusrichten"));
    layout->addWidget(pcAusrichten);

    tsAusrichten = new QWidget(pcAusrichten);
    tsAusrichten->setObjectName(QStringLiteral("tsAusrichten"));
    auto* alignLayout = new QVBoxLayout(tsAusrichten);
    auto* axes = new QHBoxLayout;
    alignLayout->addLayout(axes);
    rgHorizontal = AddChoices(tsAusrichten, axes, "gbHorizontal", "rgHorizontal", QStringLiteral("Horizontal"),
                              {{"rbHKeine", "Keine Änderung", 0},
                               {"rbHLinks", "Linke Kanten", alLeft},
                               {"rbHMitte", "Mitten", alCenterH},
                               {"rbHRechts", "Rechte Kanten", alRight}});
    rgVertikal = AddChoices(tsAusrichten, axes, "gbVertikal", "rgVertikal", QStringLiteral("Vertikal"),
                            {{"rbVKeine", "Keine Änderung", 0},
                             {"rbVOben", "Obere Kanten", alTop},
                             {"rbVMitte", "Mitten", alCenterV},
                             {"rbVUnten", "Untere Kanten", alBottom}});
    rgBezug = AddChoices(tsAusrichten, alignLayout, "gbBezug", "rgBezug", QStringLiteral("Ausrichten an"),
                         {{"rbBezugAuswahl", "Auswahl", alRefSelection},
                          {"rbBezugDesign", "Design", alRefDesign},
                          {"rbBezugLetztes", "Zuletzt ausgewähltes Element", alRefLastSelected}});
    // The buttons are looked up by their flag ids; the casts hold because AddChoices creates only
    // radio buttons.
    rbBezugAuswahl = static_cast<QRadioButton*>(rgBezug->button(int(alRefSelection)));
    rbBezugDesign = static_cast<QRadioButton*>(rgBezug->button(int(alRefDesign)));
    rbBezugLetztes = static_cast<QRadioButton*>(rgBezug->button(int(alRefLastSelected)));
    // One figure can only be aligned to the design area.
    if (selectedCount < 2) {
        rbBezugAuswahl->setEnabled(false);
        rbBezugLetztes->setEnabled(false);
        // The default check sits on the now disabled Auswahl button, so it must move: the
        // exclusive group unchecks Auswahl, and a single figure yields alRefDesign.
        rbBezugDesign->setChecked(true);
    }
    pcAusrichten->addTab(tsAusrichten, QStringLiteral("Ausrichten"));

    TKtRegIniFile programStore;
    // A store passed in is used; otherwise the default-constructed one is read.
    const TKtRegIniFile& settings = store ? *store : programStore;
    // The setting is read only for three or more figures; with two figures FDistribution is false
    // whatever the store holds.
    FDistribution =
        selectedCount >= 3 && settings.ReadInteger(QStringLiteral("Ausrichten"), QStringLiteral("Verteilen"), 0) != 0;
    if (FDistribution) {
        tsVerteilen = new QWidget(pcAusrichten);
        tsVerteilen->setObjectName(QStringLiteral("tsVerteilen"));
        auto* distLayout = new QVBoxLayout(tsVerteilen);
        auto* distAxes = new QHBoxLayout;
        distLayout->addLayout(distAxes);
        rgVerteilenH = AddChoices(tsVerteilen, distAxes, "gbVerteilenH", "rgVerteilenH", QStringLiteral("Horizontal"),
                                  {{"rbDHKeine", "Keine Änderung", 0},
                                   {"rbDHLinks", "Linke Kanten", alDistLeft},
                                   {"rbDHMitte", "Mitten", alDistCenterH},
                                   {"rbDHRechts", "Rechte Kanten", alDistRight},
                                   {"rbDHAbstand", "Gleiche Abstände", alDistGapH}});
        rgVerteilenV = AddChoices(tsVerteilen, distAxes, "gbVerteilenV", "rgVerteilenV", QStringLiteral("Vertikal"),
                                  {{"rbDVKeine", "Keine Änderung", 0},
                                   {"rbDVOben", "Obere Kanten", alDistTop},
                                   {"rbDVMitte", "Mitten", alDistCenterV},
                                   {"rbDVUnten", "Untere Kanten", alDistBottom},
                                   {"rbDVAbstand", "Gleiche Abstände", alDistGapV}});
        cbGanzesDesign = new QCheckBox(QStringLiteral("Über das ganze Design verteilen"), tsVerteilen);
        cbGanzesDesign->setObjectName(QStringLiteral("cbGanzesDesign"));
        distLayout->addWidget(cbGanzesDesign);
        pcAusrichten->addTab(tsVerteilen, QStringLiteral("Verteilen"));
    }

    // The OK and Cancel row is added to the outer layout below the tab widget.
    const TOkCancelButtons buttons = MakeOkCancelButtons(this, QStringLiteral("btnOK"), QStringLiteral("btnCancel"));
    btnOK = buttons.Ok;
    btnCancel = buttons.Cancel;
    layout->addLayout(buttons.Row);
}

unsigned TDlgAusrichten::Flags() const
{
    // Example: Linke Kanten, Obere Kanten and Design give alLeft | alTop | alRefDesign; a Keine
    // Änderung choice adds nothing.
    unsigned flags = Checked(rgHorizontal) | Checked(rgVertikal) | Checked(rgBezug);
    // Without the distribution page, rgVerteilenH, rgVerteilenV and cbGanzesDesign are null, so
    // they are touched only inside this check.
    if (FDistribution) {
        flags |= Checked(rgVerteilenH) | Checked(rgVerteilenV);
        if (cbGanzesDesign->isChecked())
            flags |= alDistOverDesign;
    }
    return flags;
}

bool TDlgAusrichten::Execute(int selectedCount, unsigned& flags, QWidget* parent)
{
    // No store is passed, so the program's settings decide whether the distribution page appears.
    TDlgAusrichten dialog(selectedCount, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // On cancel, flags keeps the value the caller passed in.
    flags = dialog.Flags();
    return true;
}
