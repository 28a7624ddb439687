// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

class CQuendoDoc;
class QLabel;

// The bar above the list that says another program has changed the file on disk, and offers to
// load it again. It shows itself when the document notices such a change and goes when the
// document is in step with the disk again or the user hides it.
class DiskChangeBar : public QFrame {
    Q_OBJECT

public:
    explicit DiskChangeBar(CQuendoDoc& document, QWidget* parent = nullptr);

    QString Message() const;

signals:
    // "Загрузить заново": whoever opens files loads this one again.
    void ReloadRequested();

private:
    void OnDiskFileChanged(bool changed);
    void ShowMessage();

    CQuendoDoc& m_document;
    QLabel* m_pMessage;
};
