#include "kzlibrary/crypto/kzblowfish.h"

extern const KZBLOWFISH_SCHEDULE kzblowfish_initial_schedule;

namespace {

uint32_t RoundFunction(const KZBLOWFISH_SCHEDULE* schedule, uint32_t x) {
    const auto& s = schedule->s;
    return ((s[0][x >> 24] + s[1][(x >> 16) & 0xFF]) ^ s[2][(x >> 8) & 0xFF]) + s[3][x & 0xFF];
}

}  // namespace

void KZBlowfish_EncryptBlock(const KZBLOWFISH_SCHEDULE* schedule, uint32_t* left, uint32_t* right) {
    uint32_t l = *left;
    uint32_t r = *right;
    for (int i = 0; i < 16; ++i) {
        l ^= schedule->p[i];
        r ^= RoundFunction(schedule, l);
        const uint32_t swap = l;
        l = r;
        r = swap;
    }
    // The loop's last swap is undone before the output whitening.
    const uint32_t swap = l;
    l = r;
    r = swap;
    r ^= schedule->p[16];
    l ^= schedule->p[17];
    *left = l;
    *right = r;
}

void KZBlowfish_DecryptBlock(const KZBLOWFISH_SCHEDULE* schedule, uint32_t* left, uint32_t* right) {
    uint32_t l = *left;
    uint32_t r = *right;
    for (int i = 17; i > 1; --i) {
        l ^= schedule->p[i];
        r ^= RoundFunction(schedule, l);
        const uint32_t swap = l;
        l = r;
        r = swap;
    }
    const uint32_t swap = l;
    l = r;
    r = swap;
    r ^= schedule->p[1];
    l ^= schedule->p[0];
    *left = l;
    *right = r;
}

const KZBLOWFISH_SCHEDULE& KZBlowfish_InitialSchedule() {
    return kzblowfish_initial_schedule;
}

bool KZBlowfish_SetKey(KZBLOWFISH_SCHEDULE* schedule, const uint8_t* key, uint32_t key_length) {
    if (!schedule || !key || key_length == 0 || key_length > 56) return false;
    *schedule = kzblowfish_initial_schedule;
    uint32_t position = 0;
    for (uint32_t& word : schedule->p) {
        uint32_t key_word = 0;
        for (int i = 0; i < 4; ++i) {
            key_word = (key_word << 8) | key[position];
            position = (position + 1) % key_length;
        }
        word ^= key_word;
    }
    uint32_t left = 0;
    uint32_t right = 0;
    for (int i = 0; i < 18; i += 2) {
        KZBlowfish_EncryptBlock(schedule, &left, &right);
        schedule->p[i] = left;
        schedule->p[i + 1] = right;
    }
    for (auto& box : schedule->s) {
        for (int i = 0; i < 256; i += 2) {
            KZBlowfish_EncryptBlock(schedule, &left, &right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
    return true;
}
