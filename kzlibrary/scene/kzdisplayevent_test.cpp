#include "kzlibrary/scene/kzdisplayevent.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
std::vector<int> g_heard;

struct HANDLER final : KZDISPLAYEVENTHANDLER {
    explicit HANDLER(int tag_value, bool leave = false) : tag(tag_value), leave_when_told(leave) {}
    void HandleDisplayEvent(int32_t flag) override {
        g_heard.push_back(tag * 10 + flag);
        if (leave_when_told) KZDisplayEvent_Unregister(this);
    }
    int tag;
    bool leave_when_told;
};
}  // namespace

TEST(DisplayEvents, HandlersHearEventsInRegistrationOrderAndMayLeaveWhileTold) {
    g_heard.clear();
    HANDLER first(1), second(2, /*leave=*/true), third(3);
    KZDisplayEvent_Register(&first);
    KZDisplayEvent_Register(&second);
    KZDisplayEvent_Register(&third);
    KZDisplayEvent_Register(&first);  // already in: stays first, not twice
    KZDisplayEvent_Send(0);
    KZDisplayEvent_Send(1);
    EXPECT_EQ(g_heard, (std::vector<int>{10, 20, 30, 11, 31}));
    {
        HANDLER temporary(4);
        KZDisplayEvent_Register(&temporary);
    }  // leaves the list when destroyed
    g_heard.clear();
    KZDisplayEvent_Send(0);
    EXPECT_EQ(g_heard, (std::vector<int>{10, 30}));
    KZDisplayEvent_Unregister(&first);
    KZDisplayEvent_Unregister(&third);
}
