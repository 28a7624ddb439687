// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClientColumns.h"
#include "ProgramTranslation.h"

#include <QString>
#include <QStringList>

// A heading of the list in the interface language. The headings are literals (ClientColumns.h),
// so each view ends where its text does.
inline QString HeadingText(std::string_view heading) {
    return Translated("records", heading.data());
}

// The headings of a list with cellCount columns, the БИК's after the five.
inline QStringList HeadingTexts(const ClientHeadings& headings, int cellCount) {
    QStringList texts;
    for (const std::string_view heading : headings) {
        texts << HeadingText(heading);
    }
    if (cellCount > static_cast<int>(headings.size())) {
        texts << HeadingText(kBikHeading);
    }
    return texts;
}
