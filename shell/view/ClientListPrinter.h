// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class ClientTable;
class QPagedPaintDevice;

// Puts the client list on paper as the list shows it: a title line, the column headings on every
// page, the rows in order with columns shared out like the list's widths, and "Страница N из M".
class ClientListPrinter {
public:
    static constexpr int kColumnCount = 5;
    using Widths = std::array<int, kColumnCount>;

    // The table is only read, and must outlive the printer.
    ClientListPrinter(const ClientTable& table, const QStringList& headings, const Widths& widths,
                      const QString& windowTitle, const QString& documentTitle);

    // Prints only these rows (table positions, in order) instead of every row.
    void SetRows(std::vector<int> rows) { m_rows = std::move(rows); }

    // Paints every page onto a fresh device; false when the device cannot be painted on.
    bool Print(QPagedPaintDevice& device) const;

private:
    const ClientTable& m_table;
    QStringList m_headings;
    Widths m_widths;
    QString m_windowTitle;
    QString m_documentTitle;
    std::optional<std::vector<int>> m_rows;
};
