// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/CsvExportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

// Extends Qt's own save dialog with rows of CSV options and hands the answers back as one
// CsvExportChoice. The constructor stores an enumerator or a separator character as the data of
// each combo box item, and Choice reads that data back, so the shown texts can be translated
// freely. Choice is meant to be asked after the dialog has run, since it fills the path only on
// acceptance.
CsvExportDialog::CsvExportDialog(const QString& suggested, bool offerShownOnly, QWidget* parent)
    : QFileDialog(parent, tr("Экспорт в CSV")) {
    setObjectName("CsvExport");
    // Qt's own dialog: a desktop's native one has no room for the options.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setNameFilter("CSV (*.csv)");
    setDefaultSuffix("csv");
    selectFile(suggested);

    m_encoding = new QComboBox(this);
    m_encoding->setObjectName("encoding");
    m_encoding->addItem(tr("UTF-8 с меткой порядка байтов"), int(CsvOutEncoding::Utf8WithMark));
    m_encoding->addItem(tr("UTF-8 без метки"), int(CsvOutEncoding::Utf8));
    m_encoding->addItem("Windows-1251", int(CsvOutEncoding::Cp1251));
    m_separator = new QComboBox(this);
    m_separator->setObjectName("separator");
    m_separator->addItem(tr("точка с запятой «;»"), ';');
    m_separator->addItem(tr("запятая «,»"), ',');
    m_separator->addItem(tr("табуляция"), '\t');
    m_header = new QCheckBox(tr("Первая строка - &заголовки столбцов"), this);
    m_header->setObjectName("header");
    m_header->setChecked(true);
    // A text a spreadsheet would run as a formula goes out behind an apostrophe.
    m_protectFormulas = new QCheckBox(tr("Защита от &формул"), this);
    m_protectFormulas->setObjectName("protectFormulas");
    m_protectFormulas->setChecked(true);

    // Qt's dialog lays itself out on a grid; the options go in rows below its own.
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (grid == nullptr) {
        return;
    }
    // rowCount() is one past the last row, and it is read once because adding widgets raises it.
    // With 4 rows of Qt's own, the two combo boxes take rows 4 and 5 and the header box row 6.
    int row = grid->rowCount();
    for (const auto& [text, box] :
         {std::pair{tr("&Кодировка:"), m_encoding}, std::pair{tr("&Разделитель:"), m_separator}}) {
        auto* label = new QLabel(text, this);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row++, 1);
    }
    grid->addWidget(m_header, row++, 1);
    grid->addWidget(m_protectFormulas, row++, 1);
    if (offerShownOnly) {
        m_shownOnly = new QCheckBox(tr("&только показанные"), this);
        m_shownOnly->setObjectName("shownOnly");
        m_shownOnly->setChecked(true);
        grid->addWidget(m_shownOnly, row, 1);
    }
}

CsvExportChoice CsvExportDialog::Choice() const {
    CsvExportChoice choice;
    // selectedFiles() can name the suggested file even when the user cancels, so the result is
    // tested too.
    if (result() == QDialog::Accepted && !selectedFiles().isEmpty()) {
        choice.path = selectedFiles().constFirst();
    }
    choice.options.encoding = static_cast<CsvOutEncoding>(m_encoding->currentData().toInt());
    choice.options.separator = static_cast<char>(m_separator->currentData().toInt());
    choice.options.header = m_header->isChecked();
    choice.options.protectFormulas = m_protectFormulas->isChecked();
    // The box exists only if the constructor was told to offer it; without it the answer is false.
    choice.shownOnly = m_shownOnly != nullptr && m_shownOnly->isChecked();
    return choice;
}
