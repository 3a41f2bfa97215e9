// SPDX-License-Identifier: MIT
#include "model/fingerprint_text.h"

#include <gtest/gtest.h>

namespace orbelune::model {
namespace {

// Leading zeros are written out, so 0 still gives sixteen digits. Output is in lower case, while
// reading takes either case.
TEST(FingerprintText, IsSixteenHexDigitsThereAndBack) {
    EXPECT_EQ(fingerprintText(0x0123456789abcdefULL), "0123456789abcdef");
    EXPECT_EQ(fingerprintText(0), "0000000000000000");
    EXPECT_EQ(fingerprintOfText("0123456789ABCDEF"), 0x0123456789abcdefULL);
    EXPECT_EQ(fingerprintOfText(fingerprintText(~0ULL)), ~0ULL);
    // Reading wants exactly sixteen hex digits: the last text has the right length, but begins
    // with a space.
    for (const char* refused : {"", "12", "0123456789abcdeg", "0123456789abcdef0", " 123456789abcdef"}) {
        EXPECT_FALSE(fingerprintOfText(refused)) << refused;
    }
}

}  // namespace
}  // namespace orbelune::model
