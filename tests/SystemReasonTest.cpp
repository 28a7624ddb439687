// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemReason.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// Checks how errno values become Russian text: each file error in the table must give its fixed
// words, bare from SystemReason and with a full stop from SystemReasonSentence, while EINVAL must
// give its number and the system's own message.
TEST(SystemReasonTest, FileErrorsHaveRussianWordsWithoutAndWithTheFullStop) {
    struct Case {
        int error;
        const char* words;
    };
    const Case cases[] = {
        {ENOENT, "Нет такого файла или папки"},
        {EACCES, "Нет прав доступа"},
        {EPERM, "Нет прав доступа"},
        {ENOSPC, "На диске не осталось места"},
        {EDQUOT, "Превышена дисковая квота"},
        {EROFS, "Диск доступен только для чтения"},
        {EFBIG, "Файл стал бы больше допустимого размера"},
        {EISDIR, "Это папка, а не файл"},
        {ENOTDIR, "Часть пути не является папкой"},
        {ENAMETOOLONG, "Слишком длинное имя файла"},
        {EIO, "Ошибка ввода-вывода на устройстве"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SystemReason(c.error).Russian(), c.words) << c.error;
        EXPECT_EQ(SystemReasonSentence(c.error).Russian(), std::string(c.words) + ".") << c.error;
    }
}

TEST(SystemReasonTest, OtherErrorsAreNumberedWithTheSystemsText) {
    const std::string expected =
        "Системная ошибка " + std::to_string(EINVAL) + ": " + std::strerror(EINVAL);
    EXPECT_EQ(SystemReason(EINVAL).Russian(), expected);
    // No full stop is added here: the sentence form ends with the text from strerror as it stands,
    // so both calls give the same string.
    EXPECT_EQ(SystemReasonSentence(EINVAL).Russian(), expected);
}

} // namespace
