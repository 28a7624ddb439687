// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/CsvPreviewDialog.h"

#include "RussianPlural.h"
#include "document/CountText.h"
#include "document/Cp1251Text.h"
#include "document/CsvImport.h"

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

QComboBox* MakeChoice(QWidget* parent, const char* name,
                      std::initializer_list<std::pair<const char*, int>> items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (const auto& [text, value] : items) {
        box->addItem(text, value);
    }
    return box;
}

void Choose(QComboBox& box, int value) {
    const QSignalBlocker quiet(box);
    box.setCurrentIndex(box.findData(value));
}

QString CountText(int count) {
    const char* verb = PluralForm(count, {"добавлен", "добавлено", "добавлено"}).data();
    return QString("Будет %1 %2").arg(verb, ClientsText(count));
}

} // namespace

CsvPreviewDialog::CsvPreviewDialog(CsvImport& import, CsvDialogs& dialogs,
                                   const QStringList& headings, QWidget* parent)
    : QDialog(parent), m_import(import), m_dialogs(dialogs) {
    setObjectName("CsvPreview");
    setWindowTitle(import.IsText() ? "Просмотр вставки" : "Просмотр импорта");
    setModal(true);

    m_encoding = MakeChoice(this, "encoding",
                            {{"UTF-8", int(CsvEncoding::Utf8)},
                             {"Windows-1251", int(CsvEncoding::Cp1251)},
                             {"KOI8-R", int(CsvEncoding::Koi8r)},
                             {"CP866", int(CsvEncoding::Cp866)},
                             {"UTF-16", int(CsvEncoding::Utf16)}});
    // Text from the clipboard is UTF-8 whatever it holds.
    m_encoding->setEnabled(!import.IsText());
    m_separator =
        MakeChoice(this, "separator",
                   {{"точка с запятой «;»", ';'}, {"запятая «,»", ','}, {"табуляция", '\t'}});
    m_header = MakeChoice(this, "header", {{"есть", 1}, {"нет", 0}});
    auto* choices = new QFormLayout;
    choices->addRow("&Кодировка:", m_encoding);
    choices->addRow("&Разделитель:", m_separator);
    choices->addRow("&Заголовок:", m_header);

    m_rows = new QTableWidget(0, static_cast<int>(headings.size()), this);
    m_rows->setObjectName("rows");
    m_rows->setAccessibleName("Первые строки файла");
    m_rows->setHorizontalHeaderLabels(headings);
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
    m_note = new QLabel(this);
    m_note->setObjectName("note");
    m_note->setWordWrap(true);
    m_repeats = new QLabel(this);
    m_repeats->setObjectName("repeats");
    m_repeats->setWordWrap(true);
    m_badRows = new QListWidget(this);
    m_badRows->setObjectName("badRows");
    m_badRows->setAccessibleName("Неверные строки");

    auto* buttons = new QDialogButtonBox(this);
    m_add = buttons->addButton("Добавить", QDialogButtonBox::AcceptRole);
    m_add->setDefault(true);
    buttons->addButton("Отмена", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(m_rows, 2);
    layout->addWidget(m_count);
    layout->addWidget(m_blankRows);
    layout->addWidget(m_error);
    layout->addWidget(m_note);
    layout->addWidget(m_repeats);
    layout->addWidget(m_badRows, 1);
    layout->addWidget(buttons);
    resize(720, 520);

    for (QComboBox* box : {m_encoding, m_separator, m_header}) {
        connect(box, &QComboBox::currentIndexChanged, this, &CsvPreviewDialog::Reread);
    }
    ShowReading();
}

void CsvPreviewDialog::Reread() {
    const auto encoding = static_cast<CsvEncoding>(m_encoding->currentData().toInt());
    const char separator = static_cast<char>(m_separator->currentData().toInt());
    const CsvHeader header = m_header->currentData().toInt() != 0 ? CsvHeader::Yes : CsvHeader::No;
    m_import.Read(encoding, separator, header, m_dialogs);
    // Cancelled or not, the combo boxes tell what the rows below were read with.
    ShowReading();
}

void CsvPreviewDialog::ShowReading() {
    const CsvReport& report = m_import.Report();
    const ClientTable& rows = m_import.Rows();
    Choose(*m_encoding, int(report.encoding));
    Choose(*m_separator, report.separator);
    Choose(*m_header, report.header ? 1 : 0);

    const int shown = std::min(rows.GetRowCount(), kShownRows);
    m_rows->setRowCount(shown);
    for (int row = 0; row < shown; ++row) {
        for (int column = 0; column < m_rows->columnCount(); ++column) {
            m_rows->setItem(row, column,
                            new QTableWidgetItem(FromCp1251(rows.CellView(row, column))));
        }
    }
    m_rows->resizeColumnsToContents();
    m_count->setText(CountText(rows.GetRowCount()));
    const std::size_t repeated = m_import.RepeatedNumbers();
    m_repeats->setText(repeated > 0 ? RepeatedNumbersText(static_cast<qint64>(repeated))
                                    : QString());
    m_repeats->setVisible(repeated > 0);
    m_blankRows->setText(QString("Пропущено пустых строк: %1").arg(report.blankRowCount));
    m_blankRows->setVisible(report.blankRowCount > 0);
    m_error->setText(QString::fromStdString(report.error.value_or(std::string())));
    m_error->setVisible(report.error.has_value());
    m_note->setText(QString::fromStdString(report.note.value_or(std::string())));
    m_note->setVisible(report.note.has_value());

    m_badRows->clear();
    for (const CsvBadRow& bad : report.badRows) {
        m_badRows->addItem(
            QString("строка %1: %2").arg(bad.line).arg(QString::fromStdString(bad.reason)));
    }
    if (report.badRowCount > report.badRows.size()) {
        m_badRows->addItem(
            QString("и ещё %1 с ошибками")
                .arg(QString::fromStdString(CountOf(report.badRowCount - report.badRows.size(),
                                                    {"строка", "строки", "строк"}))));
    }
    m_badRows->setVisible(report.badRowCount > 0);
    m_add->setEnabled(rows.GetRowCount() > 0 && !report.error);
}
