// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// The most recently opened or saved files, newest first, without duplicates, kept in the
// settings between runs.
class RecentFileList {
public:
    explicit RecentFileList(int limit) : m_limit(limit) {}

    void ReadList();
    void WriteList() const;
    void Add(const QString& path);
    void Remove(const QString& path);
    const QStringList& Paths() const { return m_paths; }

private:
    int m_limit;
    QStringList m_paths;
};
