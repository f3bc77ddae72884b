// The save-bundle cipher: Blowfish over 8-byte blocks, each block's halves
// read big-endian, every block enciphered on its own.
#pragma once

#include <cstdint>

#include "kzlibrary/crypto/kzblowfish.h"

struct SAVEBUNDLE_CIPHER {
    KZBLOWFISH_SCHEDULE schedule;
};

// False for a key outside 1..56 bytes (the cipher is then unchanged).
bool SaveBundle_CipherSetKey(SAVEBUNDLE_CIPHER* cipher, const uint8_t* key, uint32_t key_length);
// In place; size must be a multiple of 8 (false otherwise, nothing changed).
bool SaveBundle_CipherEncrypt(const SAVEBUNDLE_CIPHER* cipher, uint8_t* data, uint32_t size);
bool SaveBundle_CipherDecrypt(const SAVEBUNDLE_CIPHER* cipher, uint8_t* data, uint32_t size);
