// SPDX-License-Identifier: GPL-3.0-or-later
// qdo list straight from the records, against what a load of the same bytes shows.
#include "QdoTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A text runs to its first zero byte, whatever follows it, or fills its whole field; every byte
// of Windows-1251 has its character, 0x98 included.
TEST_F(QdoTest, ListShowsATextUpToItsZeroOrItsWholeField) {
    const std::string junkName = std::string("ab\0zz", 5) + std::string(95, 'q');
    const std::string fullPostal(32, '\xC9');
    const std::string record =
        Le32(-2147483647 - 1) + junkName + fullPostal + Le32(2147483647) + Le32(0);
    const std::string fullName = std::string(99, 'w') + "\x98";
    const std::string other = Le32(7) + fullName + Field("\\\t", 32) + Le32(-1) + Le32(1);
    WriteBytes(Path("a.qdo"), Le32(2) + record + other + "trailing bytes past the count");
    std::string letters;
    for (int i = 0; i < 32; ++i) {
        letters += "Й";
    }
    const Result result = Run({"list", Path("a.qdo")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kHeadings + "-2147483648\tab\t" + letters + "\t2147483647\t0\n7\t" +
                              std::string(99, 'w') + "\xC2\x98\t\\\\\\t\t-1\t1\n");
    EXPECT_EQ(result.err, "");
}

} // namespace
