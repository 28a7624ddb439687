// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>

class CsvDialogs;
class CsvImport;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

// What an import or paste would add: the reading's encoding, separator and header (detected,
// and the user may change them, which reads again), the first rows under the five headings,
// the count, a note and the bad rows. "Добавить" accepts, "Отмена" rejects.
class CsvPreviewDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kShownRows = 20;

    // headings: the list's five column headings, UTF-8. dialogs runs the readings.
    CsvPreviewDialog(CsvImport& import, CsvDialogs& dialogs, const QStringList& headings,
                     QWidget* parent = nullptr);

private:
    void Reread();
    void ShowReading();

    CsvImport& m_import;
    CsvDialogs& m_dialogs;
    QComboBox* m_encoding;
    QComboBox* m_separator;
    QComboBox* m_header;
    QTableWidget* m_rows;
    QLabel* m_count;
    QLabel* m_blankRows;
    QLabel* m_note;
    QLabel* m_repeats;
    QLabel* m_error;
    QListWidget* m_badRows;
    QPushButton* m_add;
};
