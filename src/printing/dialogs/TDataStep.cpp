#include "printing/dialogs/TDataStep.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/DataSource.h"
#include "data/SqliteSource.h"

namespace {

template <class T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The separators of the separator list after "detected".
constexpr char16_t kSeparators[] = {u',', u';', u'\t', u'|'};
constexpr TTextEncoding kEncodings[] = {TTextEncoding::Auto, TTextEncoding::Utf8, TTextEncoding::Utf16,
                                        TTextEncoding::Cp1252};

} // namespace

TDataStep::TDataStep(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsDaten"));
    FFile = Named(new QLineEdit(this), "edDatei");
    auto* browse = Named(new QPushButton(QStringLiteral("Durchsuchen..."), this), "cmdDurchsuchen");
    browse->setAutoDefault(false);
    auto* load = Named(new QPushButton(QStringLiteral("Laden"), this), "cmdLaden");
    load->setAutoDefault(false);
    FSeparator = Named(new QComboBox(this), "cbTrenner");
    FSeparator->addItems({QStringLiteral("Automatisch"), QStringLiteral(","), QStringLiteral(";"),
                          QStringLiteral("Tabulator"), QStringLiteral("|")});
    FEncoding = Named(new QComboBox(this), "cbKodierung");
    FEncoding->addItems({QStringLiteral("Automatisch"), QStringLiteral("UTF-8"), QStringLiteral("UTF-16"),
                         QStringLiteral("Windows-1252")});
    FHeader = Named(new QCheckBox(QStringLiteral("Erste Zeile enthält die Spaltennamen"), this), "chKopfzeile");
    FHeader->setChecked(true);
    FTableName = Named(new QComboBox(this), "cbTabelle");
    FQuery = Named(new QLineEdit(this), "edAbfrage");
    FQuery->setPlaceholderText(QStringLiteral("SELECT ..."));
    FError = Named(new QLabel(this), "lblDatenFehler");
    FError->setWordWrap(true);
    FError->setTextFormat(Qt::PlainText);
    FPreview = Named(new QTableWidget(this), "tbVorschau");
    FPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FPreview->setMinimumHeight(160);
    FAll = Named(new QRadioButton(QStringLiteral("Alle Zeilen"), this), "rbAlleZeilen");
    FAll->setChecked(true);
    FRange = Named(new QRadioButton(QStringLiteral("Zeilen von"), this), "rbZeilenBereich");
    FFrom = Named(new QLineEdit(QStringLiteral("1"), this), "edZeileVon");
    FTo = Named(new QLineEdit(this), "edZeileBis");
    FTicked = Named(new QRadioButton(QStringLiteral("Angehakte Zeilen"), this), "rbAngehakt");
    FCopies = Named(new QComboBox(this), "cbAnzahlSpalte");
    FCount = Named(new QLabel(this), "lblDatenUmfang");

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(FFile, 1);
    fileRow->addWidget(browse);
    fileRow->addWidget(load);
    auto* form = new QFormLayout;
    form->addRow(Named(new QLabel(QStringLiteral("Datei:"), this), "lblDatei"), fileRow);
    form->addRow(Named(new QLabel(QStringLiteral("Trennzeichen:"), this), "lblTrenner"), FSeparator);
    form->addRow(Named(new QLabel(QStringLiteral("Zeichenkodierung:"), this), "lblKodierung"), FEncoding);
    form->addRow(QString(), FHeader);
    form->addRow(Named(new QLabel(QStringLiteral("Tabelle:"), this), "lblTabelle"), FTableName);
    form->addRow(Named(new QLabel(QStringLiteral("Abfrage:"), this), "lblAbfrage"), FQuery);
    auto* range = new QHBoxLayout;
    range->addWidget(FAll);
    range->addWidget(FRange);
    range->addWidget(FFrom);
    range->addWidget(Named(new QLabel(QStringLiteral("bis"), this), "lblZeileBis"));
    range->addWidget(FTo);
    range->addWidget(FTicked);
    range->addStretch();
    auto* copies = new QHBoxLayout;
    copies->addWidget(Named(new QLabel(QStringLiteral("Anzahl je Zeile aus Spalte:"), this), "lblAnzahlSpalte"));
    copies->addWidget(FCopies, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Named(new QLabel(QStringLiteral("Drucken aus Daten"), this), "lblDaten"));
    layout->addLayout(form);
    layout->addWidget(FError);
    layout->addWidget(FPreview, 1);
    layout->addLayout(range);
    layout->addLayout(copies);
    layout->addWidget(FCount);

    FChooseFile = [this] {
        return QFileDialog::getOpenFileName(this, QString(), FFile->text(),
                                            QStringLiteral("Daten (*.csv *.tsv *.txt *.sqlite *.sqlite3 *.db);;* (*)"));
    };
    connect(browse, &QPushButton::clicked, this, &TDataStep::ChooseFile);
    connect(load, &QPushButton::clicked, this, &TDataStep::Load);
    connect(FFile, &QLineEdit::editingFinished, this, &TDataStep::FileChanged);
    const auto changed = [this] {
        UpdateSummary();
        emit Changed();
    };
    for (QRadioButton* r : {FAll, FRange, FTicked})
        connect(r, &QRadioButton::toggled, this, changed);
    connect(FFrom, &QLineEdit::textChanged, this, [this, changed] {
        FRange->setChecked(true);
        changed();
    });
    connect(FTo, &QLineEdit::textChanged, this, [this, changed] {
        FRange->setChecked(true);
        changed();
    });
    connect(FCopies, &QComboBox::currentIndexChanged, this, changed);
    connect(FPreview, &QTableWidget::itemChanged, this, [this, changed](QTableWidgetItem* item) {
        if (item->column() == 0 && !FTicked->isChecked())
            FTicked->setChecked(true);
        changed();
    });
    FTableName->setEnabled(false);
    FQuery->setEnabled(false);
    UpdateSummary();
}

void TDataStep::SetSummary(std::function<QString(int)> summary)
{
    FSummary = std::move(summary);
    UpdateSummary();
}

void TDataStep::ChooseFile()
{
    const QString file = FChooseFile ? FChooseFile() : QString();
    if (file.isEmpty())
        return;
    FFile->setText(file);
    FileChanged();
}

void TDataStep::FileChanged()
{
    // A database offers its tables; the choice is read by "Laden".
    const QString file = FFile->text().trimmed();
    const bool database = !file.isEmpty() && IsDatabaseFile(file);
    FTableName->setEnabled(database);
    FQuery->setEnabled(database);
    FSeparator->setEnabled(!database);
    FEncoding->setEnabled(!database);
    FHeader->setEnabled(!database);
    FTableName->clear();
    if (database) {
        try {
            FTableName->addItems(SqliteTables(file));
        } catch (const EDataError& e) {
            FError->setText(e.Message());
        }
    }
}

bool TDataStep::Load()
{
    FTable.reset();
    FError->clear();
    const QString file = FFile->text().trimmed();
    bool ok = false;
    if (!file.isEmpty()) {
        TDataSourceOptions options;
        const int s = FSeparator->currentIndex();
        if (s > 0)
            options.Csv.Separator = QChar(kSeparators[s - 1]);
        options.Csv.Encoding = kEncodings[std::max(0, FEncoding->currentIndex())];
        options.Csv.Header = FHeader->isChecked();
        if (IsDatabaseFile(file)) {
            if (FTableName->count() == 0)
                FileChanged();
            options.Query = FQuery->text().trimmed();
            if (options.Query.isEmpty())
                options.Table = FTableName->currentText();
        }
        try {
            FTable = std::make_shared<TDataTable>(LoadDataSource(file, options));
            ok = true;
        } catch (const EDataError& e) {
            FError->setText(e.Message());
        }
    }
    FillPreview();
    UpdateSummary();
    emit Changed();
    return ok;
}

void TDataStep::FillPreview()
{
    const QSignalBlocker block(FPreview);
    FPreview->clear();
    FCopies->blockSignals(true);
    FCopies->clear();
    FCopies->addItem(QStringLiteral("-"));
    if (!FTable) {
        FPreview->setRowCount(0);
        FPreview->setColumnCount(0);
        FCopies->blockSignals(false);
        return;
    }
    FCopies->addItems(FTable->Columns);
    FCopies->blockSignals(false);
    const int rows = std::min(FTable->RowCount(), kPreviewRows);
    FPreview->setColumnCount(int(FTable->Columns.size()) + 1);
    FPreview->setHorizontalHeaderLabels(QStringList{QStringLiteral("#")} + FTable->Columns);
    FPreview->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        auto* tick = new QTableWidgetItem(QString::number(r + 1));
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        tick->setCheckState(Qt::Checked);
        FPreview->setItem(r, 0, tick);
        const QStringList& fields = FTable->Rows[std::size_t(r)];
        for (int c = 0; c < fields.size(); ++c) {
            // One line per cell: line breaks show as a mark.
            QString text = fields.at(c);
            text.replace(QLatin1String("\r\n"), QStringLiteral(" \u21b5 "));
            FPreview->setItem(r, c + 1, new QTableWidgetItem(text));
        }
    }
    FPreview->resizeColumnsToContents();
    FTo->blockSignals(true);
    FTo->setText(QString::number(FTable->RowCount()));
    FTo->blockSignals(false);
}

std::optional<std::vector<int>> TDataStep::Rows() const
{
    if (!FTable || FAll->isChecked())
        return std::nullopt;
    std::vector<int> rows;
    if (FRange->isChecked()) {
        if (!ParseRowSelection(FFrom->text().trimmed() + u'-' + FTo->text().trimmed(), FTable->RowCount(), rows))
            rows.clear();
        return rows;
    }
    for (int r = 0; r < FPreview->rowCount(); ++r)
        if (FPreview->item(r, 0) && FPreview->item(r, 0)->checkState() == Qt::Checked)
            rows.push_back(r);
    return rows;
}

QString TDataStep::CopiesColumn() const
{
    return FCopies->currentIndex() > 0 ? FCopies->currentText() : QString();
}

int TDataStep::LabelsPerDesign() const
{
    if (!FTable)
        return 0;
    try {
        return int(DataLabelRows(*FTable, Rows(), CopiesColumn()).size());
    } catch (const EDataError&) {
        return 0;
    }
}

QString TDataStep::ErrorText() const
{
    return FError->text();
}

void TDataStep::UpdateSummary()
{
    FCount->setText(FSummary ? FSummary(LabelsPerDesign()) : QString::number(LabelsPerDesign()));
}
