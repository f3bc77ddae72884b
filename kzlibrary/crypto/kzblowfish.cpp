#include "kzlibrary/crypto/kzblowfish.h"

#include <utility>

extern const KZBLOWFISH_SCHEDULE kzblowfish_initial_schedule;

namespace {

uint32_t RoundFunction(const KZBLOWFISH_SCHEDULE* schedule, uint32_t x) {
    const auto& s = schedule->s;
    return ((s[0][x >> 24] + s[1][(x >> 16) & 0xFF]) ^ s[2][(x >> 8) & 0xFF]) + s[3][x & 0xFF];
}

}  // namespace

namespace {

// Sixteen rounds and the output whitening; decryption walks the P-array backwards.
template <bool kEncrypt>
void RunBlock(const KZBLOWFISH_SCHEDULE* schedule, uint32_t* left, uint32_t* right) {
    uint32_t l = *left;
    uint32_t r = *right;
    for (int round = 0; round < 16; ++round) {
        l ^= schedule->p[kEncrypt ? round : 17 - round];
        r ^= RoundFunction(schedule, l);
        std::swap(l, r);
    }
    // The last round's swap is undone before the whitening.
    std::swap(l, r);
    r ^= schedule->p[kEncrypt ? 16 : 1];
    l ^= schedule->p[kEncrypt ? 17 : 0];
    *left = l;
    *right = r;
}

}  // namespace

void KZBlowfish_EncryptBlock(const KZBLOWFISH_SCHEDULE* schedule, uint32_t* left, uint32_t* right) {
    RunBlock<true>(schedule, left, right);
}

void KZBlowfish_DecryptBlock(const KZBLOWFISH_SCHEDULE* schedule, uint32_t* left, uint32_t* right) {
    RunBlock<false>(schedule, left, right);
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
