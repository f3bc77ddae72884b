#include "qbl/textparams/nicknames.h"

#include <gtest/gtest.h>

#include <string>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"

namespace {

TEST(Nicknames, EightySevenInAlphabeticalOrderWithTheirTextIds) {
    for (int i = 1; i < NICKNAME_COUNT; ++i)
        EXPECT_LT(KZString_WideCompareNaturalNoCase(Nickname_GetText(i - 1), Nickname_GetText(i)), 0) << i;
    EXPECT_EQ(Nickname_GetTextId(0), KZString_CrcNarrow("NICKNAME_AJ", KZSTRING_WHOLE_TEXT));
    EXPECT_EQ(std::u16string(Nickname_GetText(86)), u"Zoom");
}

TEST(Nicknames, IndicesBeyondTheTableNameNoNickname) {
    for (int index : {-1, 87, 127}) {
        EXPECT_EQ(Nickname_GetText(index), nullptr);
        EXPECT_EQ(Nickname_GetTextId(index), 0u);
    }
}

}  // namespace
