// The input modules announce themselves before the program's entry function.
#include <gtest/gtest.h>

#include <vector>

#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/input/kzkeyboard.h"
#include "kzlibrary/input/kzmouse.h"

namespace {

TEST(InputStartUp, KeyboardThenMouseInitFunctionsAreListedWithPriorityZero) {
    int keyboard = -1, mouse = -1, position = 0;
    for (KZLIBRARY::INIT_FUNCTION* node = KZLibrary_FirstInitFunction(); node;
         node = KZLibrary_NextInitFunction(node), ++position) {
        if (node->IsKindOf(KZKEYBOARD_INIT::ClassId)) {
            keyboard = position;
            EXPECT_EQ(node->priority, 0);
        }
        if (node->IsKindOf(KZMOUSE_INIT::ClassId)) {
            mouse = position;
            EXPECT_EQ(node->priority, 0);
        }
    }
    ASSERT_GE(keyboard, 0);
    ASSERT_GE(mouse, 0);
    EXPECT_LT(keyboard, mouse);
}

TEST(InputStartUp, KeyboardThenMouseUpdateFunctionsRunInThatOrder) {
    std::vector<KZCLASSID> order;
    KZLIBRARY::RECORD* record = KZLibrary_GetRecord();
    for (KZLIBRARY::UPDATE_FUNCTION* node = KZLibrary_BeginUpdateIteration(record); node;
         node = KZLibrary_NextUpdateIteration(record, node)) {
        if (node->IsKindOf(KZKEYBOARD_UPDATE::ClassId) || node->IsKindOf(KZMOUSE_UPDATE::ClassId)) {
            order.push_back(node->ClassIdOf());
            EXPECT_EQ(node->priority, 0);
        }
    }
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], KZKEYBOARD_UPDATE::ClassId);
    EXPECT_EQ(order[1], KZMOUSE_UPDATE::ClassId);
}

TEST(InputStartUp, TheDevicesExistOnlyOnceTheirInitRan) {
    ASSERT_EQ(KZKeyboard_GetDevice(), nullptr);
    ASSERT_EQ(KZMouse_GetDevice(), nullptr);
    EXPECT_EQ(KZKeyboard_PeekGlobalEvent(nullptr, nullptr, nullptr), 0);
    KZKEYBOARD* keyboard = KZKeyboard_Create();
    EXPECT_EQ(KZKeyboard_Create(), keyboard);  // built once
    KZKeyboard_Shutdown();
    EXPECT_EQ(KZKeyboard_GetDevice(), nullptr);
}

}  // namespace
