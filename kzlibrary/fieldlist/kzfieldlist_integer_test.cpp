#include <gtest/gtest.h>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/fieldlist/kzfieldlist.h"

namespace {

TEST(KzFieldListInteger, ElementsWidenBySignednessAndOutsideReadsZero) {
    KZFIELDLIST list;
    KZRESULT r;
    list.SetU8(&r, 1, 0xFF);
    list.SetS8(&r, 2, -1);
    list.SetU16(&r, 3, 0xFFFE);
    list.SetS16(&r, 4, -2, 1);  // element 0 stays zero
    list.SetU32(&r, 5, 0xFFFFFFFDu);
    list.SetS32(&r, 6, -3);
    list.SetInt64(&r, 7, 5);
    struct Case {
        string_crc name;
        int32_t index;
        int32_t expected;
    };
    const Case cases[] = {
        {1, 0, 255}, {2, 0, -1}, {3, 0, 65534}, {4, 0, 0}, {4, 1, -2}, {5, 0, -3}, {6, 0, -3},
        {7, 0, 0},   // 64-bit items are not read here
        {2, -1, 0},  {2, 1, 0}, {4, 2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KZFieldList_GetItemInteger(list.FindItem(c.name), c.index), c.expected)
            << c.name << "[" << c.index << "]";
    }
    EXPECT_EQ(KZFieldList_GetItemInteger(nullptr, 0), 0);
}

}  // namespace
