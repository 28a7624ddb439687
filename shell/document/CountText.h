// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Message.h"
#include "ProgramTranslation.h"

#include <QLocale>
#include <QString>

// A count as the window shows it: digits grouped in threes from 1 000 up, with a no-break space,
// as QLocale's Russian format writes them. qdo prints plain digits.
inline QString GroupedNumber(qint64 number) {
    return QLocale(QLocale::Russian, QLocale::Russia).toString(number);
}

// text in the interface language and in the form that agrees with count, the grouped count in
// place of its %1: "импорт 21 клиента", "импорт 3 клиентов", "import of 3 clients".
inline QString CountedText(const PluralText& text, qint64 count) {
    return Translated(
        Message(text, static_cast<std::uint64_t>(count), GroupedNumber(count).toStdString()));
}

// The undo steps that name how many clients they took.
inline constexpr PluralText kDeleteStep = {"Counts",
                                           {QT_TRANSLATE_N_NOOP("Counts", "удаление %1 клиента"),
                                            "удаление %1 клиентов", "удаление %1 клиентов"}};
inline constexpr PluralText kMergeStep = {"Counts",
                                          {QT_TRANSLATE_N_NOOP("Counts", "объединение %1 клиента"),
                                           "объединение %1 клиентов", "объединение %1 клиентов"}};
inline constexpr PluralText kImportStep = {"Counts",
                                           {QT_TRANSLATE_N_NOOP("Counts", "импорт %1 клиента"),
                                            "импорт %1 клиентов", "импорт %1 клиентов"}};
inline constexpr PluralText kPasteStep = {"Counts",
                                          {QT_TRANSLATE_N_NOOP("Counts", "вставку %1 клиента"),
                                           "вставку %1 клиентов", "вставку %1 клиентов"}};

// "У 3 клиентов номера, которые уже есть в списке или повторяются в файле", the words agreeing
// with count.
inline QString RepeatedNumbersText(qint64 count) {
    static constexpr PluralText kText = {
        "Counts",
        {QT_TRANSLATE_N_NOOP(
             "Counts", "У %1 клиента номер, который уже есть в списке или повторяется в файле"),
         "У %1 клиентов номера, которые уже есть в списке или повторяются в файле",
         "У %1 клиентов номера, которые уже есть в списке или повторяются в файле"}};
    return CountedText(kText, count);
}
