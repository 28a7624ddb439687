// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/CsvDialogs.h"

#include <QFileDialog>

class QCheckBox;
class QComboBox;

// The save dialog of an export, with the encoding, separator and header options below the
// file name, and "только показанные" while a filter hides some rows.
class CsvExportDialog : public QFileDialog {
    Q_OBJECT

public:
    CsvExportDialog(const QString& suggested, bool offerShownOnly, QWidget* parent = nullptr);

    // What the user chose; the path is empty until a file is accepted.
    CsvExportChoice Choice() const;

private:
    QComboBox* m_encoding;
    QComboBox* m_separator;
    QCheckBox* m_header;
    QCheckBox* m_protectFormulas;
    QCheckBox* m_shownOnly = nullptr;
};
