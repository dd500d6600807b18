#pragma once
// The data step of the sheet print wizard: the table file or database the labels take their
// rows from, a preview of its first rows, the rows to print (all, a range, ticked ones), a
// copies column and what that makes in labels and sheets.

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/DataTable.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

class TDataStep : public QWidget {
    Q_OBJECT
public:
    // Rows shown (and open to ticking) in the preview.
    static constexpr int kPreviewRows = 500;

    explicit TDataStep(QWidget* parent = nullptr);

    // How the wizard words the count: labels of all designs and sheets, from the labels of one.
    void SetSummary(std::function<QString(int labelsPerDesign)> summary);
    // The file dialog of "Durchsuchen..."; tests put their own.
    void SetChooseFile(std::function<QString()> choose) { FChooseFile = std::move(choose); }

    // Reads the source named in the file field; false (with the reason shown) when it could not.
    bool Load();
    std::shared_ptr<const TDataTable> Table() const { return FTable; }
    // The rows chosen, from 0; none means all.
    std::optional<std::vector<int>> Rows() const;
    QString CopiesColumn() const;
    // Labels one design prints with the choices; 0 without data or with a bad choice.
    int LabelsPerDesign() const;
    QTableWidget* Preview() const { return FPreview; }
    QString ErrorText() const;

    void UpdateSummary();

signals:
    void Changed();

private:
    void ChooseFile();
    void FileChanged();
    void FillPreview();

    std::shared_ptr<const TDataTable> FTable;
    std::function<QString(int)> FSummary;
    std::function<QString()> FChooseFile;
    QLineEdit* FFile = nullptr;
    QComboBox* FSeparator = nullptr;
    QComboBox* FEncoding = nullptr;
    QCheckBox* FHeader = nullptr;
    QComboBox* FTableName = nullptr;
    QLineEdit* FQuery = nullptr;
    QLabel* FError = nullptr;
    QTableWidget* FPreview = nullptr;
    QRadioButton* FAll = nullptr;
    QRadioButton* FRange = nullptr;
    QRadioButton* FTicked = nullptr;
    QLineEdit* FFrom = nullptr;
    QLineEdit* FTo = nullptr;
    QComboBox* FCopies = nullptr;
    QLabel* FCount = nullptr;
};
