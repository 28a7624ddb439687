// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ShellRegistration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

// Keeps the current user's desktop files in step with the running program. UpdateShellRegistration
// first asks whether a system entry already starts this program; depending on the answer it hands
// over to RegisterShellFileTypes or removes the user's own entry. DesktopExecLine encodes a path
// and ExecProgram decodes it, and the removal relies on the pair matching: an entry is taken as
// one written here only if decoding and encoding its Exec again gives the same text. File and
// process failures are logged under this category and do not stop the caller.
Q_LOGGING_CATEGORY(lcRegistration, "quendo.registration")

namespace {

const QString kEntryName = QStringLiteral("applications/quendo.desktop");

QByteArray ReadResource(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// False when the file already holds exactly these bytes or could not be written.
bool WriteIfDifferent(const QString& path, const QByteArray& content) {
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content) {
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failure at
    // any step leaves the old file whole. The folder has to exist before the open.
    QSaveFile file(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly) ||
        file.write(content) != content.size() || !file.commit()) {
        qCWarning(lcRegistration) << "cannot write" << path << file.errorString();
        return false;
    }
    return true;
}

QByteArray DesktopEntry(const QString& program) {
    QByteArray entry = ReadResource(":/res/quendo.desktop");
    const qsizetype begin = entry.indexOf("\nExec=");
    const qsizetype end = entry.indexOf('\n', begin + 1);
    if (begin < 0 || end < 0) {
        return entry;
    }
    // The 6 skips the line break and "Exec=". For "\nExec=quendo %f\n" the replaced part is the 9
    // characters of "quendo %f", and both line breaks stay.
    return entry.replace(begin + 6, end - begin - 6, DesktopExecLine(program).toUtf8());
}

// The value of the entry's Exec key; empty without one.
QString ExecOf(const QString& entryPath) {
    QFile file(entryPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // The first line that starts with the key wins; "TryExec=" does not match, as the test is on
    // the line's start.
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("Exec=")) {
            return QString::fromUtf8(line.mid(5)).trimmed();
        }
    }
    return {};
}

// The program of an Exec value: its first argument, with the file's string escapes and the
// Desktop Entry quoting undone (the reverse of DesktopExecLine).
QString ExecProgram(const QString& exec) {
    // The two layers come off in the reverse order of writing: the file's escapes here, the
    // quoting below. The text "/a\\$b" %f first becomes "/a\$b" %f and then /a$b.
    QString text;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        QChar c = exec[i];
        if (c == '\\' && i + 1 < exec.size()) {
            c = exec[++i];
            c = c == 'n' ? QChar('\n') : c == 't' ? QChar('\t') : c == 's' ? QChar(' ') : c;
        }
        text += c;
    }
    QString program;
    if (text.startsWith('"')) {
        for (qsizetype i = 1; i < text.size() && text[i] != '"'; ++i) {
            if (text[i] == '\\' && i + 1 < text.size()) {
                ++i;
            }
            program += text[i];
        }
    } else {
        program = text.section(' ', 0, 0);
    }
    return program.replace("%%", "%");
}

// True when the entry's Exec starts program, also through a bare name found on PATH.
bool EntryStarts(const QString& entryPath, const QString& program) {
    QString target = ExecProgram(ExecOf(entryPath));
    if (!target.isEmpty() && !QDir::isAbsolutePath(target)) {
        target = QStandardPaths::findExecutable(target);
    }
    // canonicalFilePath follows symbolic links and is empty for a file that does not exist.
    // Without the emptiness test two missing programs would compare equal.
    const QString canonical = QFileInfo(program).canonicalFilePath();
    return !target.isEmpty() && !canonical.isEmpty() &&
           QFileInfo(target).canonicalFilePath() == canonical;
}

} // namespace

QString DesktopExecLine(const QString& program) {
    static const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    static const QString kEscapedInQuotes = QStringLiteral("\"`$\\");
    QString argument = program;
    argument.replace('%', "%%"); // a lone % would start a field code
    // A percent sign alone does not call for quotes, so /opt/a%b becomes /opt/a%%b %f, while
    // /opt/a$b becomes "/opt/a\\$b" %f.
    if (std::any_of(program.begin(), program.end(),
                    [](QChar c) { return kReserved.contains(c); })) {
        QString quoted;
        for (const QChar c : argument) {
            if (kEscapedInQuotes.contains(c)) {
                quoted += '\\';
            }
            quoted += c;
        }
        argument = '"' + quoted + '"';
    }
    // The file's own string escapes come on top of the quoting.
    argument.replace('\\', "\\\\").replace('\n', "\\n").replace('\t', "\\t");
    // Added last, so that its percent sign is not doubled with those of the path.
    return argument + " %f";
}

QStringList RegisterShellFileTypes(const QString& dataHome, const QString& program) {
    const QDir home(dataHome);
    const struct {
        QString path;
        QByteArray content;
    } files[] = {
        {home.filePath("mime/packages/quendo.xml"), ReadResource(":/res/quendo-mime.xml")},
        {home.filePath(kEntryName), DesktopEntry(program)},
        {home.filePath("icons/hicolor/64x64/apps/quendo.png"), ReadResource(":/res/quendo.png")},
        {home.filePath("icons/hicolor/128x128/apps/quendo.png"),
         ReadResource(":/res/quendo@2x.png")},
        {home.filePath("icons/hicolor/256x256/apps/quendo.png"),
         ReadResource(":/res/quendo@4x.png")},
        {home.filePath("icons/hicolor/32x32/mimetypes/application-x-quendo.png"),
         ReadResource(":/res/quendo-document.png")},
        {home.filePath("icons/hicolor/64x64/mimetypes/application-x-quendo.png"),
         ReadResource(":/res/quendo-document@2x.png")},
    };
    QStringList written;
    for (const auto& file : files) {
        // Empty content means the resource could not be read; writing it would replace a good file
        // with an empty one.
        if (!file.content.isEmpty() && WriteIfDifferent(file.path, file.content)) {
            written.append(file.path);
        }
    }
    const QString updater = QStandardPaths::findExecutable("update-mime-database");
    // A start that changed nothing runs no process. A failed refresh is only logged, and the
    // written files are still returned.
    if (!written.isEmpty() && !updater.isEmpty()) {
        QProcess process;
        process.start(updater, {home.filePath("mime")});
        if (!process.waitForFinished() || process.exitCode() != 0) {
            qCWarning(lcRegistration) << "update-mime-database failed" << process.errorString();
        }
    }
    return written;
}

QStringList UpdateShellRegistration(const QString& dataHome, const QStringList& systemDataDirs,
                                    const QString& program) {
    const QDir home(dataHome);
    const bool installed =
        std::any_of(systemDataDirs.begin(), systemDataDirs.end(), [&](const QString& dir) {
            // Were dataHome not skipped, the user's own entry would pass for an installed program
            // and be removed, only to be written again at the next start.
            return QDir(dir) != home && EntryStarts(QDir(dir).filePath(kEntryName), program);
        });
    if (!installed) {
        return RegisterShellFileTypes(dataHome, program);
    }
    // Only an entry exactly as a registration writes it: one the user edited stays.
    const QString own = home.filePath(kEntryName);
    const QString exec = ExecOf(own);
    const QString ownProgram = ExecProgram(exec);
    // An entry with an added option, such as /opt/q --x %f, decodes to /opt/q and encodes to
    // /opt/q %f; the texts differ, so it stays. A bare name stays too, not being absolute.
    if (!exec.isEmpty() && QDir::isAbsolutePath(ownProgram) &&
        exec == DesktopExecLine(ownProgram)) {
        if (QFile::remove(own)) {
            return {own};
        }
        qCWarning(lcRegistration) << "cannot remove" << own;
    }
    return {};
}
