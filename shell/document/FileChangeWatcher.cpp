// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/FileChangeWatcher.h"

#include <QFileInfo>

FileChangeWatcher::FileChangeWatcher(QObject* parent) : QObject(parent) {
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &FileChangeWatcher::OnSignal);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &FileChangeWatcher::OnSignal);
}

void FileChangeWatcher::Watch(const QString& path) {
    for (const QStringList& watched : {m_watcher.files(), m_watcher.directories()}) {
        if (!watched.isEmpty()) {
            m_watcher.removePaths(watched);
        }
    }
    m_path = path;
    if (m_path.isEmpty()) {
        return;
    }
    // A link's own folder and its target's: a rename over either file lands in one of them.
    QStringList folders{QFileInfo(m_path).absolutePath()};
    const QString target = QFileInfo(m_path).canonicalFilePath();
    if (!target.isEmpty() && QFileInfo(target).absolutePath() != folders.front()) {
        folders << QFileInfo(target).absolutePath();
    }
    m_watcher.addPaths(folders);
    WatchFile();
}

void FileChangeWatcher::OnSignal() {
    WatchFile();
    emit Touched();
}

void FileChangeWatcher::WatchFile() {
    // The watch ends with the file it was on; the path may name a new file by now.
    if (!m_path.isEmpty() && !m_watcher.files().contains(m_path) && QFileInfo::exists(m_path)) {
        m_watcher.addPath(m_path);
    }
}
