#include "basketball/ai/layup_table.h"

#include <gtest/gtest.h>

namespace {

TEST(LayupTable, WithoutATableTheWorldHasNone) {
    EXPECT_EQ(LayupTable_Load(), nullptr);
    EXPECT_EQ(LayupTable_Get(), nullptr);
    LAYUP_TABLE_ENTRY* entries = reinterpret_cast<LAYUP_TABLE_ENTRY*>(1);
    int32_t count = 7;
    LayupTable_GetEntries(nullptr, &entries, &count);
    EXPECT_EQ(entries, nullptr);
    EXPECT_EQ(count, 0);
    LayupTable_Unload();
}

TEST(LayupTable, StoredTablesMustFitTheirItem) {
    alignas(8) uint8_t item[16 + 2 * 112] = {};
    auto* table = reinterpret_cast<LAYUP_TABLE*>(item);
    table->count = 2;
    table->entries = 9;  // the entries follow the header
    EXPECT_TRUE(LayupTable_Validate(table, sizeof(item)));
    EXPECT_FALSE(LayupTable_Validate(table, sizeof(item) - 1));
    table->count = -1;
    EXPECT_FALSE(LayupTable_Validate(table, sizeof(item)));
    table->count = 0x7fffffff;
    EXPECT_FALSE(LayupTable_Validate(table, sizeof(item)));
    table->count = 0;
    table->entries = 0;
    EXPECT_TRUE(LayupTable_Validate(table, sizeof(item)));
    table->count = 1;
    EXPECT_FALSE(LayupTable_Validate(table, sizeof(item))) << "entries counted but none stored";
    table->entries = 0x1000;  // an address, not the stored form
    EXPECT_FALSE(LayupTable_Validate(table, sizeof(item)));
}

}  // namespace
