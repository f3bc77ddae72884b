// 128-bit integers for number formatting and field lists.
#pragma once

#include <cstdint>

using kzuint128 = unsigned __int128;
using kzint128 = __int128;

// Unsigned 128-bit division. The divisor must not be 0 (callers pass a number
// base); a zero divisor yields quotient 0 and the dividend as remainder.
void KZUInt128_DivMod(const kzuint128* dividend, const kzuint128* divisor, kzuint128* quotient,
                      kzuint128* remainder);
