#include "common/savesystem/savebundlecipher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

TEST(SaveBundleCipher, EnciphersEachBlockWithBigEndianHalves) {
    auto cipher = std::make_unique<SAVEBUNDLE_CIPHER>();
    const uint8_t key[8] = {0x30, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(SaveBundle_CipherSetKey(cipher.get(), key, 8));
    // The published vector twice: every block is enciphered on its own.
    uint8_t data[16] = {0x10, 0, 0, 0, 0, 0, 0, 0x01, 0x10, 0, 0, 0, 0, 0, 0, 0x01};
    const uint8_t expected[8] = {0x7D, 0x85, 0x6F, 0x9A, 0x61, 0x30, 0x63, 0xF2};
    ASSERT_TRUE(SaveBundle_CipherEncrypt(cipher.get(), data, 16));
    EXPECT_EQ(std::memcmp(data, expected, 8), 0);
    EXPECT_EQ(std::memcmp(data + 8, expected, 8), 0);
    ASSERT_TRUE(SaveBundle_CipherDecrypt(cipher.get(), data, 16));
    EXPECT_EQ(data[0], 0x10);
    EXPECT_EQ(data[15], 0x01);
}

TEST(SaveBundleCipher, SizesThatAreNotWholeBlocksAndBadKeysAreRefused) {
    auto cipher = std::make_unique<SAVEBUNDLE_CIPHER>();
    const uint8_t key[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(SaveBundle_CipherSetKey(cipher.get(), key, 0));
    ASSERT_TRUE(SaveBundle_CipherSetKey(cipher.get(), key, 8));
    uint8_t data[12] = {1, 2, 3};
    EXPECT_FALSE(SaveBundle_CipherEncrypt(cipher.get(), data, 12));
    EXPECT_EQ(data[0], 1);  // untouched
    EXPECT_TRUE(SaveBundle_CipherEncrypt(cipher.get(), data, 0));
}

}  // namespace
