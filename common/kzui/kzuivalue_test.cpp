#include "common/kzui/kzuivalue.h"

#include <gtest/gtest.h>

#include <string>

#include "common/kzui/kzui.h"
#include "common/kzui/kzui_testing.h"

namespace {

using kzui_testing::Crc;

class UiValues : public ::testing::Test {
protected:
    UiValues() {
        KZUI_ClearDiagnostics();
        KZUI_SetGlobalDatabase(&global_);
    }
    ~UiValues() override { KZUI_SetGlobalDatabase(nullptr); }
    KZUIDYNAMICDATABASE global_;
};

TEST_F(UiValues, ConversionsFollowTheValueType) {
    EXPECT_EQ(KZUIVALUE::Float(2.9f).GetInt(), 2);
    EXPECT_EQ(KZUIVALUE::Float(-2.9f).GetInt(), -2);
    EXPECT_FLOAT_EQ(KZUIVALUE::Int(3).GetFloat(), 3.0f);
    EXPECT_EQ(KZUIVALUE::Int(5).GetStringCrc(), 0u);
    EXPECT_EQ(KZUIVALUE::String(u"abc").GetStringCrc(), Crc("abc"));
    EXPECT_EQ(KZUIVALUE::String(u"").GetStringCrc(), 0u);
    EXPECT_EQ(KZUIVALUE::Text(u"t").GetString(), nullptr);
    EXPECT_NE(KZUIVALUE::Text(u"t").GetText(), nullptr);
    EXPECT_EQ(KZUIVALUE().type, KZUIVALUE_INT);
    EXPECT_EQ(KZUIVALUE::Float(1e20f).GetInt(), INT32_MAX);  // clamped, not undefined
}

TEST_F(UiValues, KeysStaySortedAsUnsignedNumbersAndArraysDoubleAndHalve) {
    KZUIDYNAMICDATABASE db;
    for (string_crc key : {3u, 1u, 2u}) db.StoreValue(key, KZUIVALUE::Int(static_cast<int32_t>(key)));
    ASSERT_EQ(db.count, 3);
    EXPECT_EQ(db.capacity, 4);
    EXPECT_EQ(db.keys[0], 1u);
    EXPECT_EQ(db.keys[1], 2u);
    EXPECT_EQ(db.keys[2], 3u);

    KZUIDYNAMICDATABASE order;
    order.StoreValue(0x80000000u, KZUIVALUE::Int(1));
    order.StoreValue(0x7FFFFFFFu, KZUIVALUE::Int(2));
    EXPECT_EQ(order.keys[0], 0x7FFFFFFFu);
    EXPECT_EQ(order.keys[1], 0x80000000u);
    KZUIVALUE v;
    ASSERT_TRUE(order.GetValue(0x80000000u, &v));
    EXPECT_EQ(v.GetInt(), 1);
}

TEST_F(UiValues, RemovalShrinksOnlyAtHalfCapacity) {
    KZUIDYNAMICDATABASE db;
    for (string_crc k = 1; k <= 5; ++k) db.StoreValue(k, KZUIVALUE::Int(1));
    ASSERT_EQ(db.capacity, 8);
    // {keys left after the removal, capacity}: halves only when the count
    // reaches half the capacity and is at least 2; empty frees both arrays.
    const int32_t expected[][2] = {{4, 4}, {3, 4}, {2, 2}, {1, 2}, {0, 0}};
    string_crc next = 1;
    for (const auto& step : expected) {
        ASSERT_TRUE(db.RemoveValue(next++));
        EXPECT_EQ(db.count, step[0]);
        EXPECT_EQ(db.capacity, step[1]) << "after removing down to " << step[0];
    }
    EXPECT_EQ(db.keys, nullptr);
    EXPECT_FALSE(db.RemoveValue(99));
}

TEST_F(UiValues, ExpressionsWalkNestedDatabasesThenTheGlobalOne) {
    KZUIDYNAMICDATABASE nested, local;
    nested.StoreValue(Crc("Score"), KZUIVALUE::Int(42));
    local.StoreValue(Crc("Team"), KZUIVALUE::Database(&nested));
    local.StoreValue(Crc("Plain"), KZUIVALUE::Int(7));
    global_.StoreValue(Crc("Shared"), KZUIVALUE::Float(1.5f));

    EXPECT_EQ(KZUIVALUE::Expression(u"Team:Score").GetInt(&local), 42);
    // A value that is not a database ends the path there.
    EXPECT_EQ(KZUIVALUE::Expression(u"Plain:Ignored").GetInt(&local), 7);
    EXPECT_FLOAT_EQ(KZUIVALUE::Expression(u"Shared").GetFloat(&local), 1.5f);
    EXPECT_FALSE(KZUI_HasDiagnostic(KZUI_DIAGNOSTIC_UNRESOLVED_VALUE));

    KZUIVALUE out;
    EXPECT_EQ(KZUIVALUE::Resolve(KZUIVALUE::Expression(u"Missing"), &out, &local), 0);
    EXPECT_EQ(KZUIVALUE::Expression(u"Missing").GetInt(&local), 0);
    EXPECT_TRUE(KZUI_HasDiagnostic(KZUI_DIAGNOSTIC_UNRESOLVED_VALUE));
}

TEST_F(UiValues, ExpressionsNamingEachOtherInACycleAnswerZero) {
    KZUIDYNAMICDATABASE db;
    db.StoreValue(Crc("A"), KZUIVALUE::Expression(u"B"));
    db.StoreValue(Crc("B"), KZUIVALUE::Expression(u"A"));
    EXPECT_EQ(KZUIVALUE::Expression(u"A").GetInt(&db), 0);
    int32_t value = 5;
    EXPECT_EQ(db.GetInt(Crc("A"), &value), 0);
    EXPECT_TRUE(KZUI_HasDiagnostic(KZUI_DIAGNOSTIC_UNRESOLVED_VALUE));
}

TEST_F(UiValues, ElementDatabasesReachTheParentAndCopyNestedDatabases) {
    KZUIELEMENT parent{}, child{};
    child.parent = &parent;
    KZUIELEMENTVALUEDATABASE parent_db, child_db;
    parent_db.owner = &parent;
    child_db.owner = &child;
    parent.values = &parent_db;
    child.values = &child_db;
    parent_db.StoreValue(KZUI_KEY_VISIBLE, KZUIVALUE::Int(1));
    EXPECT_EQ(KZUIVALUE::Expression(u"PARENT:Visible").GetInt(&child_db), 1);
    parent_db.StoreValue(KZUI_KEY_VISIBLE, KZUIVALUE::Int(0));
    EXPECT_EQ(KZUIVALUE::Expression(u"PARENT:Visible").GetInt(&child_db), 0);

    KZUIDYNAMICDATABASE nested, source;
    nested.StoreValue(1, KZUIVALUE::Int(9));
    source.StoreValue(2, KZUIVALUE::Database(&nested));
    KZUIELEMENTVALUEDATABASE copy(&source);
    KZUIVALUE v;
    ASSERT_TRUE(copy.GetValue(2, &v));
    ASSERT_NE(v.GetDatabase(), &nested);
    EXPECT_EQ(v.GetDatabase()->GetIntOr(1, 0), 9);
}

TEST(UiTextTable, AddingAgainMovesTheTextAndCompactionMakesRoom) {
    alignas(8) unsigned char memory[8 * 3 + 2 * 16] = {};
    KZUI_TEXT_TABLE table;
    table.Init(memory, sizeof memory, 3);
    EXPECT_EQ(table.text_capacity, 16);
    ASSERT_NE(table.Add(1, u"abc"), nullptr);
    ASSERT_NE(table.Add(2, u"defg"), nullptr);
    const kzwchar* moved = table.Add(1, u"xyz");  // the old characters stay behind
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(table.text_used, 4 + 5 + 4);
    EXPECT_EQ(std::u16string(table.Find(1)), u"xyz");
    // 13 used of 16: a new text fits only after the compaction.
    table.Remove(2);
    ASSERT_NE(table.Add(3, u"hij"), nullptr);
    EXPECT_EQ(std::u16string(table.Find(1)), u"xyz");
    EXPECT_EQ(std::u16string(table.Find(3)), u"hij");
    EXPECT_EQ(table.text_used, 8);
    EXPECT_EQ(table.Find(2), nullptr);
    ASSERT_NE(table.Add(4, u""), nullptr);
    EXPECT_EQ(table.Add(1, u"q"), nullptr);  // full, even for a known key
}

}  // namespace
