// Blowfish block functions: 16 rounds over 64-bit blocks held as two 32-bit
// halves. The key schedule, the cipher mode and the key belong to the caller
// (the save-bundle cipher); these functions work with a prepared schedule.
#pragma once

#include <cstdint>

// The schedule as the key set-up leaves it: the P-array, then the four S-boxes.
struct KZBLOWFISH_SCHEDULE {
    uint32_t p[18];
    uint32_t s[4][256];
};

// Encrypts or decrypts one block in place. The halves are 32-bit words as the
// caller holds them; no byte reordering happens here.
void KZBlowfish_EncryptBlock(const KZBLOWFISH_SCHEDULE* schedule, uint32_t* left, uint32_t* right);
void KZBlowfish_DecryptBlock(const KZBLOWFISH_SCHEDULE* schedule, uint32_t* left, uint32_t* right);

// The schedule every key set-up starts from: the fractional hexadecimal digits
// of pi (generated at build time).
const KZBLOWFISH_SCHEDULE& KZBlowfish_InitialSchedule();

// The standard key set-up: the initial schedule with the key (1 to 56 bytes,
// repeated) folded into the P-array, then every word replaced by successive
// encryptions of a zero block. Answers false for a key outside that range.
bool KZBlowfish_SetKey(KZBLOWFISH_SCHEDULE* schedule, const uint8_t* key, uint32_t key_length);
