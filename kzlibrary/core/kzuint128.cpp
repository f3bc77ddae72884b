#include "kzlibrary/core/kzuint128.h"

void KZUInt128_DivMod(const kzuint128* dividend, const kzuint128* divisor, kzuint128* quotient,
                      kzuint128* remainder) {
    kzuint128 n = *dividend;
    kzuint128 d = *divisor;
    if (d == 0) {
        *quotient = 0;
        *remainder = n;
        return;
    }
    // Digit extraction divides by a small base: a 64-bit dividend takes the
    // single hardware division instead of the 128-bit library routine.
    if ((n >> 64) == 0 && (d >> 64) == 0) {
        uint64_t n64 = static_cast<uint64_t>(n);
        uint64_t d64 = static_cast<uint64_t>(d);
        *quotient = n64 / d64;
        *remainder = n64 % d64;
        return;
    }
    *quotient = n / d;
    *remainder = n % d;
}
