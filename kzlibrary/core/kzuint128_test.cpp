#include "kzlibrary/core/kzuint128.h"

#include <gtest/gtest.h>

namespace {

TEST(UInt128, DivMod) {
    struct Case {
        kzuint128 dividend, divisor, quotient, remainder;
    };
    const kzuint128 max = ~kzuint128(0);
    const Case cases[] = {
        {100, 7, 14, 2},
        {max, 10, max / 10, 5},
        {max, 16, max >> 4, 15},
        {kzuint128(1) << 64, 3, (kzuint128(1) << 64) / 3, 1},
        {5, kzuint128(1) << 70, 0, 5},
        {max, max, 1, 0},
        {0, 2, 0, 0},
    };
    for (const Case& c : cases) {
        kzuint128 q = 0, r = 0;
        KZUInt128_DivMod(&c.dividend, &c.divisor, &q, &r);
        EXPECT_TRUE(q == c.quotient && r == c.remainder);
        EXPECT_TRUE(q * c.divisor + r == c.dividend);
    }
    // The outputs may alias the inputs.
    kzuint128 v = 1234567, base = 10;
    KZUInt128_DivMod(&v, &base, &v, &base);
    EXPECT_TRUE(v == 123456 && base == 7);
    // A zero divisor is refused without a fault.
    kzuint128 n = 9, zero = 0, q = 1, r = 0;
    KZUInt128_DivMod(&n, &zero, &q, &r);
    EXPECT_TRUE(q == 0 && r == 9);
}

}  // namespace
