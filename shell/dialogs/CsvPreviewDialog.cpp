// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/CsvPreviewDialog.h"

#include "document/CountText.h"
#include "document/Cp1251Text.h"
#include "document/CsvImport.h"
#include "document/HeadingText.h"
#include "document/QuendoDoc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Shows what a CSV import or paste has read and lets the user change how it is read before
// accepting it. CsvImport holds the reading, and the dialog keeps references to it and to
// CsvDialogs, so both must outlive the dialog. A changed choice goes to Reread, which reads again
// and has ShowReading redraw the window from the import's report, rows and warnings. The boxes
// serve as input and output alike: a redraw sets them from the import with their signals blocked,
// or it would start another reading.
QComboBox* MakeChoice(QWidget* parent, const char* name,
                      std::initializer_list<std::pair<QString, int>> items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (const auto& [text, value] : items) {
        box->addItem(text, value);
    }
    return box;
}

// Selects the item whose data equals value without emitting currentIndexChanged, which would call
// Reread. A value that no item holds gives index -1, an empty selection.
void Choose(QComboBox& box, int value) {
    const QSignalBlocker quiet(box);
    box.setCurrentIndex(box.findData(value));
}

QString CountText(int count) {
    // The forms stand in the order one, few, many: 1 клиент, 2 клиента, 5 клиентов.
    static constexpr PluralText kText = {"Counts",
                                         {QT_TRANSLATE_N_NOOP("Counts", "Будет добавлен %1 клиент"),
                                          "Будет добавлено %1 клиента",
                                          "Будет добавлено %1 клиентов"}};
    return CountedText(kText, count);
}

// The rows with errors and with warnings past those listed, and the rows only format 2 holds.
constexpr PluralText kMoreBadRows = {"Counts",
                                     {QT_TRANSLATE_N_NOOP("Counts", "и ещё %1 строка с ошибками"),
                                      "и ещё %1 строки с ошибками", "и ещё %1 строк с ошибками"}};
constexpr PluralText kMoreWarnedRows = {
    "Counts",
    {QT_TRANSLATE_N_NOOP("Counts", "и ещё %1 строка с предупреждениями"),
     "и ещё %1 строки с предупреждениями", "и ещё %1 строк с предупреждениями"}};
// The last two forms are equal because "для" takes the genitive: "для 2 строк" and "для 5 строк",
// but "для 1 строки".
constexpr PluralText kFormat2Rows = {
    "Counts",
    {QT_TRANSLATE_N_NOOP("Counts", "Для %1 строки нужен формат 2."), "Для %1 строк нужен формат 2.",
     "Для %1 строк нужен формат 2."}};

} // namespace

// Does no reading of its own: the last call shows the one the import already holds.
CsvPreviewDialog::CsvPreviewDialog(CsvImport& import, CsvDialogs& dialogs,
                                   const QStringList& headings, QWidget* parent)
    : QDialog(parent), m_import(import), m_dialogs(dialogs), m_headings(headings) {
    setObjectName("CsvPreview");
    setWindowTitle(import.IsText() ? tr("Просмотр вставки") : tr("Просмотр импорта"));
    setModal(true);

    // The items carry the enumerators as integers, which Reread casts back, so their order in the
    // box is free.
    m_encoding = MakeChoice(this, "encoding",
                            {{"UTF-8", int(CsvEncoding::Utf8)},
                             {"Windows-1251", int(CsvEncoding::Cp1251)},
                             {"KOI8-R", int(CsvEncoding::Koi8r)},
                             {"CP866", int(CsvEncoding::Cp866)},
                             {"UTF-16", int(CsvEncoding::Utf16)}});
    // Text from the clipboard is UTF-8 whatever it holds.
    m_encoding->setEnabled(!import.IsText());
    m_separator = MakeChoice(
        this, "separator",
        {{tr("точка с запятой «;»"), ';'}, {tr("запятая «,»"), ','}, {tr("табуляция"), '\t'}});
    m_header = MakeChoice(this, "header", {{tr("есть"), 1}, {tr("нет"), 0}});
    auto* choices = new QFormLayout;
    choices->addRow(tr("&Кодировка:"), m_encoding);
    choices->addRow(tr("&Разделитель:"), m_separator);
    choices->addRow(tr("&Заголовок:"), m_header);

    m_rows = new QTableWidget(this);
    m_rows->setObjectName("rows");
    m_rows->setAccessibleName(tr("Первые строки файла"));
    m_rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the bad rows and the buttons instead of from cell to cell.
    m_rows->setTabKeyNavigation(false);
    m_rows->verticalHeader()->hide();
    // One line a row; the columns as wide as their headings and texts.
    m_rows->setWordWrap(false);
    m_rows->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_count = new QLabel(this);
    m_count->setObjectName("count");
    m_blankRows = new QLabel(this);
    m_blankRows->setObjectName("blankRows");
    m_error = new QLabel(this);
    m_error->setObjectName("error");
    m_repeats = new QLabel(this);
    m_repeats->setObjectName("repeats");
    m_repeats->setWordWrap(true);
    m_format2 = new QLabel(this);
    m_format2->setObjectName("format2");
    m_format2->setWordWrap(true);
    m_convert = new QCheckBox(tr("&Перевести список в формат 2"), this);
    m_convert->setObjectName("convert");
    m_convert->setAccessibleName(tr("Перевести список в формат 2"));
    m_badRows = new QListWidget(this);
    m_badRows->setObjectName("badRows");
    m_badRows->setAccessibleName(tr("Неверные строки и предупреждения"));

    auto* buttons = new QDialogButtonBox(this);
    m_add = buttons->addButton(tr("Добавить"), QDialogButtonBox::AcceptRole);
    m_add->setDefault(true);
    buttons->addButton(tr("Отмена"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(m_rows, 2);
    layout->addWidget(m_count);
    layout->addWidget(m_blankRows);
    layout->addWidget(m_error);
    layout->addWidget(m_repeats);
    layout->addWidget(m_format2);
    layout->addWidget(m_convert);
    layout->addWidget(m_badRows, 1);
    layout->addWidget(buttons);
    resize(720, 520);

    // Connected only after the boxes are filled: the first item added to an empty combo box
    // changes its current index, which would call Reread on a half-built dialog.
    for (QComboBox* box : {m_encoding, m_separator, m_header}) {
        connect(box, &QComboBox::currentIndexChanged, this, &CsvPreviewDialog::Reread);
    }
    connect(m_convert, &QCheckBox::toggled, this, &CsvPreviewDialog::Reread);
    ShowReading();
}

// Takes all the choices together, whichever of them changed, and reads the source again with them.
void CsvPreviewDialog::Reread() {
    const auto encoding = static_cast<CsvEncoding>(m_encoding->currentData().toInt());
    const char separator = static_cast<char>(m_separator->currentData().toInt());
    const CsvHeader header = m_header->currentData().toInt() != 0 ? CsvHeader::Yes : CsvHeader::No;
    // The conversion is a setting of the import, not an argument of Read, so it has to be set
    // beforehand. The old value is kept for a reading that does not go through: if the user ticks
    // the box and then cancels, the import returns to not converting.
    const bool converted = m_import.Converts();
    m_import.SetConversion(m_convert->isChecked());
    if (!m_import.Read(encoding, separator, header, m_dialogs)) {
        m_import.SetConversion(converted);
    }
    // Cancelled or not, the choices tell what the rows below were read with.
    ShowReading();
}

// Redraws the whole window from the import. It is called at the end of construction and after each
// attempt to reread, so it must set every label both ways, shown and hidden.
void CsvPreviewDialog::ShowReading() {
    const CsvReport& report = m_import.Report();
    const ClientTable& rows = m_import.Rows();
    Choose(*m_encoding, int(report.encoding));
    Choose(*m_separator, report.separator);
    Choose(*m_header, report.header ? 1 : 0);

    // A format-2 reading shows the БИК it holds.
    QStringList headings = m_headings.mid(0, ClientTable::kCellCount);
    // The list's own headings are cut to kCellCount above, so the БИК heading is added exactly
    // once, and only when the rows have a cell for it.
    if (rows.CellCount() > ClientTable::kCellCount) {
        headings << HeadingText(kBikHeading);
    }
    m_rows->setColumnCount(static_cast<int>(headings.size()));
    m_rows->setHorizontalHeaderLabels(headings);
    // With 1000 rows read, the table gets kShownRows, that is 20, while the count label below
    // still says 1000.
    const int shown = std::min(rows.GetRowCount(), kShownRows);
    m_rows->setRowCount(shown);
    for (int row = 0; row < shown; ++row) {
        for (int column = 0; column < m_rows->columnCount(); ++column) {
            // The table owns its items and deletes the one it replaces, so repeated readings do
            // not pile them up.
            m_rows->setItem(row, column,
                            new QTableWidgetItem(FromCp1251(rows.CellView(row, column))));
        }
    }
    // Has to follow the filling, since the widths are measured from the texts now in the cells.
    m_rows->resizeColumnsToContents();
    m_count->setText(CountText(rows.GetRowCount()));
    const std::size_t repeated = m_import.RepeatedNumbers();
    m_repeats->setText(repeated > 0 ? RepeatedNumbersText(static_cast<qint64>(repeated))
                                    : QString());
    m_repeats->setVisible(repeated > 0);
    m_blankRows->setText(tr("Пропущено пустых строк: %1").arg(report.blankRowCount));
    m_blankRows->setVisible(report.blankRowCount > 0);
    m_error->setText(report.error ? Translated(*report.error) : QString());
    m_error->setVisible(report.error.has_value());
    // The rows that need format 2 (20-digit accounts among them) are counted with the offer.
    ShowConversion();
    ShowProblems();
    // Bad rows alone do not block adding: one readable row is enough, as long as the report
    // carries no error for the reading as a whole.
    m_add->setEnabled(rows.GetRowCount() > 0 && !report.error);
}

// Shows or hides the offer to convert the list, with the reason beside it if the conversion is
// refused.
void CsvPreviewDialog::ShowConversion() {
    const std::uint64_t needing = m_import.Format2Rows();
    // The second condition keeps the checkbox in view once it is ticked, even if the new reading
    // counts no row that needs format 2; otherwise the user could not untick it.
    const bool offered =
        m_import.Format() == ClientFormat::One && (needing > 0 || m_import.Converts());
    m_format2->setVisible(offered);
    m_convert->setVisible(offered);
    if (!offered) {
        return;
    }
    QString text;
    if (needing > 0) {
        text = CountedText(kFormat2Rows, static_cast<qint64>(needing));
    }
    const std::optional<ConversionRefusal>& refusal = m_import.ListConversionRefusal();
    if (refusal) {
        // The space parts the refusal from the sentence before it; when there is no such sentence,
        // trimmed() below removes it.
        text += ' ' + ConversionRefusalText(*refusal, ClientFormat::Two);
    }
    m_format2->setText(text.trimmed());
    // setChecked emits toggled on a change, and that signal is connected to Reread.
    const QSignalBlocker quiet(m_convert);
    m_convert->setChecked(m_import.Converts());
    m_convert->setEnabled(!refusal);
}

// Merges the bad rows and the warnings into one list by line number, then adds how many of each
// kind were counted but not kept.
void CsvPreviewDialog::ShowProblems() {
    const CsvReport& report = m_import.Report();
    const std::vector<CsvBadRow>& warnings = m_import.Warnings();
    m_badRows->clear();
    // In file order, as the rows are gone through to mend them.
    auto bad = report.badRows.begin();
    auto warned = warnings.begin();
    while (bad != report.badRows.end() || warned != warnings.end()) {
        // Takes the smaller line next, and the bad row first when the lines are equal. Bad rows at
        // 3 and 7 with warnings at 3 and 5 come out as bad 3, warned 3, warned 5, bad 7. This
        // relies on both lists being in ascending order of line.
        const bool isBad =
            warned == warnings.end() || (bad != report.badRows.end() && bad->line <= warned->line);
        const CsvBadRow& row = isBad ? *bad++ : *warned++;
        m_badRows->addItem((isBad ? tr("строка %1: %2") : tr("строка %1: предупреждение: %2"))
                               .arg(row.line)
                               .arg(Translated(row.reason)));
    }
    const auto left = [this](std::uint64_t count, std::size_t kept, const PluralText& what) {
        // The counts are totals, while the lists may hold fewer rows: 150 counted and 100 kept
        // gives "и ещё 50 строк". Comparing first also keeps the unsigned subtraction from
        // wrapping.
        if (count > kept) {
            m_badRows->addItem(CountedText(what, static_cast<qint64>(count - kept)));
        }
    };
    left(report.badRowCount, report.badRows.size(), kMoreBadRows);
    left(m_import.WarningCount(), warnings.size(), kMoreWarnedRows);
    m_badRows->setVisible(report.badRowCount > 0 || m_import.WarningCount() > 0);
}
