// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>

class CsvDialogs;
class CsvImport;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

// What an import or paste would add: the reading's encoding, separator and header (detected,
// and the user may change them, which reads again), the first rows under the list's headings,
// the count, the bad rows and the warned ones. Into a format-1 list, the rows only format
// 2 can hold are counted, and the list's conversion is offered to take them. "Добавить" accepts,
// "Отмена" rejects.
class CsvPreviewDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kShownRows = 20;

    // headings: the list's five column headings, UTF-8 (a format-2 reading adds the БИК's).
    // dialogs runs the readings.
    CsvPreviewDialog(CsvImport& import, CsvDialogs& dialogs, const QStringList& headings,
                     QWidget* parent = nullptr);

private:
    void Reread();
    void ShowReading();
    void ShowConversion();
    void ShowProblems();

    CsvImport& m_import;
    CsvDialogs& m_dialogs;
    QStringList m_headings;
    QComboBox* m_encoding;
    QComboBox* m_separator;
    QComboBox* m_header;
    QTableWidget* m_rows;
    QLabel* m_count;
    QLabel* m_blankRows;
    QLabel* m_repeats;
    QLabel* m_error;
    QLabel* m_format2;
    QCheckBox* m_convert;
    QListWidget* m_badRows;
    QPushButton* m_add;
};
