// Basic types shared by every engine module.
#pragma once

#include <cstddef>
#include <cstdint>

// A 32-bit name hash (CRC-32 of the name's UTF-8 text) standing for a name.
using string_crc = uint32_t;

// A class id: the name hash of the class name as written.
using KZCLASSID = uint32_t;

// A result word: the name hash of an upper-case result name.
using KZRESULT = uint32_t;

// Wide text is UTF-16 in 16-bit units.
using kzwchar = char16_t;
