#include "app/ShellRegistration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

Q_LOGGING_CATEGORY(lcRegistration, "quendo.registration")

namespace {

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
    return entry.replace(begin + 6, end - begin - 6, DesktopExecLine(program).toUtf8());
}

} // namespace

QString DesktopExecLine(const QString& program) {
    static const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    static const QString kEscapedInQuotes = QStringLiteral("\"`$\\");
    QString argument = program;
    argument.replace('%', "%%"); // a lone % would start a field code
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
    return argument + " %f";
}

QStringList RegisterShellFileTypes(const QString& dataHome, const QString& program) {
    const QDir home(dataHome);
    const struct {
        QString path;
        QByteArray content;
    } files[] = {
        {home.filePath("mime/packages/quendo.xml"), ReadResource(":/res/quendo-mime.xml")},
        {home.filePath("applications/quendo.desktop"), DesktopEntry(program)},
        {home.filePath("icons/hicolor/64x64/apps/quendo.png"), ReadResource(":/res/quendo.png")},
        {home.filePath("icons/hicolor/32x32/mimetypes/application-x-quendo.png"),
         ReadResource(":/res/quendo-document.png")},
    };
    QStringList written;
    for (const auto& file : files) {
        if (!file.content.isEmpty() && WriteIfDifferent(file.path, file.content)) {
            written.append(file.path);
        }
    }
    const QString updater = QStandardPaths::findExecutable("update-mime-database");
    if (!written.isEmpty() && !updater.isEmpty()) {
        QProcess process;
        process.start(updater, {home.filePath("mime")});
        if (!process.waitForFinished() || process.exitCode() != 0) {
            qCWarning(lcRegistration) << "update-mime-database failed" << process.errorString();
        }
    }
    return written;
}
