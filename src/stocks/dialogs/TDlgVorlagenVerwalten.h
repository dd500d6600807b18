#pragma once
// "Vorlagen verwalten": renames and deletes the document templates, and the document's
// "Speichern als Vorlage" command.

#include <QDialog>
#include <functional>

#include "stocks/TemplateStore.h"

class QListWidget;
class QPushButton;

class TDlgVorlagenVerwalten : public QDialog {
    Q_OBJECT
public:
    explicit TDlgVorlagenVerwalten(QWidget* parent = nullptr);
    // The templates of another folder (tests, tools).
    TDlgVorlagenVerwalten(const QString& folder, QWidget* parent);

    QListWidget* lbStyles = nullptr;
    QPushButton* BtnUmbenennen = nullptr;
    QPushButton* BtnLoeschen = nullptr;
    QPushButton* BtnOK = nullptr;

private:
    void Build();
    void Fill();
    void UpdateButtons();
    void Rename();
    void Delete();

    TTemplateStore FStore;
};

// Asks for one line of text in a modal input dialog; false when cancelled.
bool AskText(QWidget* parent, const QString& title, const QString& label, QString& text);

// "Speichern als Vorlage": asks for the description and saves the document as a new template
// through saveDocument (which writes the document to the path it is given). Reports the
// outcome to the user; true when a template was saved.
bool SaveAsTemplate(QWidget* parent, const std::function<void(const QString& path)>& saveDocument,
                    const QString& folder = TemplateFolder());
