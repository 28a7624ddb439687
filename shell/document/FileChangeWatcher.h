// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

// Tells when anything may have happened to one file: a write to it, or a change in its folder
// (another program's save renames a new file over it, which ends the watch on the old one).
class FileChangeWatcher : public QObject {
    Q_OBJECT

public:
    explicit FileChangeWatcher(QObject* parent = nullptr);

    // Watches path from now on, instead of what was watched; an empty path watches nothing.
    void Watch(const QString& path);

signals:
    // Something happened to the file or beside it; the receiver looks for itself.
    void Touched();

private:
    void OnSignal();
    void WatchFile();

    QFileSystemWatcher m_watcher;
    QString m_path;
};
