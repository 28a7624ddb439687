// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RecentFileList.h"

#include <QSettings>

namespace {

// Keeps the recent paths in memory and copies them to and from one settings group as File1, File2
// and so on; Add and Remove change only the memory, so WriteList must follow to keep the change.
const char kSection[] = "Recent File List";

} // namespace

void RecentFileList::ReadList() {
    QSettings settings;
    settings.beginGroup(kSection);
    m_paths.clear();
    for (int i = 1; i <= m_limit; ++i) {
        const QString path = settings.value(QString("File%1").arg(i)).toString();
        if (!path.isEmpty() && !m_paths.contains(path)) {
            m_paths.append(path);
        }
    }
}

void RecentFileList::WriteList() const {
    QSettings settings;
    // Without this, a list cut from four paths to three would leave the old File4 to be read back.
    settings.remove(kSection);
    settings.beginGroup(kSection);
    for (int i = 0; i < m_paths.size(); ++i) {
        settings.setValue(QString("File%1").arg(i + 1), m_paths[i]);
    }
}

void RecentFileList::Add(const QString& path) {
    m_paths.removeAll(path);
    m_paths.prepend(path);
    while (m_paths.size() > m_limit) {
        m_paths.removeLast();
    }
}

void RecentFileList::Remove(const QString& path) {
    m_paths.removeAll(path);
}
