#include "kzlibrary/crypto/kzblowfish.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

uint32_t BigEndianWord(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

struct Vector {
    uint8_t key[8];
    uint8_t plain[8];
    uint8_t cipher[8];
};

// Published Blowfish test vectors (eight-byte keys).
const Vector kVectors[] = {
    {{0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0x4E, 0xF9, 0x97, 0x45, 0x61, 0x98, 0xDD, 0x78}},
    {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
     {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
     {0x51, 0x86, 0x6F, 0xD5, 0xB8, 0x5E, 0xCB, 0x8A}},
    {{0x30, 0, 0, 0, 0, 0, 0, 0}, {0x10, 0, 0, 0, 0, 0, 0, 0x01}, {0x7D, 0x85, 0x6F, 0x9A, 0x61, 0x30, 0x63, 0xF2}},
    {{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF},
     {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11},
     {0x61, 0xF9, 0xC3, 0x80, 0x22, 0x81, 0xB0, 0x96}},
    {{0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10},
     {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF},
     {0x0A, 0xCE, 0xAB, 0x0F, 0xC6, 0xA0, 0xA2, 0x8D}},
};

TEST(Blowfish, InitialScheduleIsTheFractionOfPi) {
    const KZBLOWFISH_SCHEDULE& initial = KZBlowfish_InitialSchedule();
    EXPECT_EQ(initial.p[0], 0x243F6A88u);
    EXPECT_EQ(initial.p[17], 0x8979FB1Bu);
    EXPECT_EQ(initial.s[0][0], 0xD1310BA6u);
    EXPECT_EQ(initial.s[3][255], 0x3AC372E6u);
}

TEST(Blowfish, PublishedVectorsEncryptAndDecryptExactly) {
    auto schedule = std::make_unique<KZBLOWFISH_SCHEDULE>();
    for (const Vector& v : kVectors) {
        ASSERT_TRUE(KZBlowfish_SetKey(schedule.get(), v.key, 8));
        uint32_t left = BigEndianWord(v.plain);
        uint32_t right = BigEndianWord(v.plain + 4);
        KZBlowfish_EncryptBlock(schedule.get(), &left, &right);
        EXPECT_EQ(left, BigEndianWord(v.cipher)) << "key " << int(v.key[0]);
        EXPECT_EQ(right, BigEndianWord(v.cipher + 4)) << "key " << int(v.key[0]);
        KZBlowfish_DecryptBlock(schedule.get(), &left, &right);
        EXPECT_EQ(left, BigEndianWord(v.plain));
        EXPECT_EQ(right, BigEndianWord(v.plain + 4));
    }
}

TEST(Blowfish, DecryptInvertsEncryptForAnyHalves) {
    auto schedule = std::make_unique<KZBLOWFISH_SCHEDULE>();
    const uint8_t key[] = "a longer key of twenty-nine b";
    ASSERT_TRUE(KZBlowfish_SetKey(schedule.get(), key, 29));
    uint32_t seed = 12345;
    for (int i = 0; i < 64; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const uint32_t left_in = seed;
        const uint32_t right_in = seed * 2654435761u;
        uint32_t left = left_in;
        uint32_t right = right_in;
        KZBlowfish_EncryptBlock(schedule.get(), &left, &right);
        EXPECT_FALSE(left == left_in && right == right_in);
        KZBlowfish_DecryptBlock(schedule.get(), &left, &right);
        EXPECT_EQ(left, left_in);
        EXPECT_EQ(right, right_in);
    }
}

TEST(Blowfish, KeysOutsideOneToFiftySixBytesAreRefused) {
    auto schedule = std::make_unique<KZBLOWFISH_SCHEDULE>();
    uint8_t key[57] = {};
    EXPECT_FALSE(KZBlowfish_SetKey(schedule.get(), key, 0));
    EXPECT_FALSE(KZBlowfish_SetKey(schedule.get(), key, 57));
    EXPECT_FALSE(KZBlowfish_SetKey(schedule.get(), nullptr, 8));
    EXPECT_TRUE(KZBlowfish_SetKey(schedule.get(), key, 56));
}

}  // namespace
