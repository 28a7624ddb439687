// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileKind.h"

#include <QString>

class QFileDevice;
class QFileInfo;
struct LockFailure;

// Russian messages for failed file operations; each names the file and the reason.
QString OpenErrorText(const QString& path, const QString& reason);
QString SaveErrorText(const QString& path, const QString& reason);
// A file that does not look like a client file: the reason a load gave (a damaged file's detail)
// is the second line, from a capital letter.
QString NotClientFileText(const QString& path, const QString& reason);
QString CsvExportErrorText(const QString& path, const QString& reason);
// Why a file could not be opened or written: from the system's error number where there is one,
// otherwise from what the device says.
QString FailureReason(int error, const QFileDevice& device);
QString SystemErrorText(int error);
QString MissingFileReason();
// Why info names nothing a file can be read from (it is missing, or a folder); empty otherwise.
QString NotAFileReason(const QFileInfo& info);
// Why a CSV file at path is not read: it is a FIFO, a device or a socket, which could keep the
// window waiting; empty otherwise.
QString NotRegularCsvReason(const QString& path);
// Why the file's lock was not had, for an open or a save of it, in the words qdo uses.
QString LockFailureReason(const QString& path, const LockFailure& failure, FileUse use);
