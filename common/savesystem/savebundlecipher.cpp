#include "common/savesystem/savebundlecipher.h"

namespace {

uint32_t ReadBigEndian(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

void WriteBigEndian(uint8_t* bytes, uint32_t value) {
    bytes[0] = static_cast<uint8_t>(value >> 24);
    bytes[1] = static_cast<uint8_t>(value >> 16);
    bytes[2] = static_cast<uint8_t>(value >> 8);
    bytes[3] = static_cast<uint8_t>(value);
}

using BLOCK_FUNCTION = void (*)(const KZBLOWFISH_SCHEDULE*, uint32_t*, uint32_t*);

bool RunBlocks(const SAVEBUNDLE_CIPHER* cipher, uint8_t* data, uint32_t size, BLOCK_FUNCTION function) {
    if (!cipher || (size % 8) != 0 || (size && !data)) return false;
    for (uint32_t at = 0; at < size; at += 8) {
        uint32_t left = ReadBigEndian(data + at);
        uint32_t right = ReadBigEndian(data + at + 4);
        function(&cipher->schedule, &left, &right);
        WriteBigEndian(data + at, left);
        WriteBigEndian(data + at + 4, right);
    }
    return true;
}

}  // namespace

bool SaveBundle_CipherSetKey(SAVEBUNDLE_CIPHER* cipher, const uint8_t* key, uint32_t key_length) {
    if (!cipher || !key || key_length == 0 || key_length > 56) return false;
    return KZBlowfish_SetKey(&cipher->schedule, key, key_length);
}

bool SaveBundle_CipherEncrypt(const SAVEBUNDLE_CIPHER* cipher, uint8_t* data, uint32_t size) {
    return RunBlocks(cipher, data, size, KZBlowfish_EncryptBlock);
}

bool SaveBundle_CipherDecrypt(const SAVEBUNDLE_CIPHER* cipher, uint8_t* data, uint32_t size) {
    return RunBlocks(cipher, data, size, KZBlowfish_DecryptBlock);
}
