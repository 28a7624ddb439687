// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

// The About box: the picture and the credits. No close box; OK, Enter or Esc close it.
class CAboutDialog : public QDialog {
public:
    explicit CAboutDialog(QWidget* parent);
};
