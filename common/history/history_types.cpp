// The size of each event type's data and its importance when the store must
// make room. Type numbers only: the names live with the sports that use them.
#include <initializer_list>

#include "common/history/history.h"

namespace {
HISTORY_EVENT_TYPE_INFO g_history_type_info[HISTORY_EVENT_TYPE_COUNT];

struct HISTORY_TYPE_GROUP {
    int32_t value;
    std::initializer_list<int32_t> types;
};

// Priority 4 (never deleted by the priority rule) is the play-start marker
// alone; everything not listed has priority 1.
const HISTORY_TYPE_GROUP kHistoryPriorityGroups[] = {
    {4, {110}},
    {3, {8, 9, 12, 15, 18, 22, 26, 27, 28, 29, 30, 38, 46, 70, 80, 105, 111, 112}},
    {2, {2, 3, 4, 6, 10, 11, 13, 14, 23, 47, 54, 120}},
};

// Types not listed carry no data.
const HISTORY_TYPE_GROUP kHistoryDataSizeGroups[] = {
    {4, {19, 20, 30, 34, 53, 54, 65, 66, 70, 73, 74, 86, 92, 100, 101, 102, 109, 119, 122, 123, 125, 127}},
    {8, {13, 14, 18, 31, 37, 38, 41, 60, 63, 64, 67, 80, 81, 85, 91}},
    {12, {3, 25, 27, 28, 29, 39, 40, 42, 47, 76, 124}},
    {16, {32, 43, 44, 45, 83, 115, 116, 126}},
    {20, {33, 46, 55, 88, 89, 121}},
    {24, {8, 10, 11, 15, 17, 36, 51, 52, 105}},
    {28, {23, 78, 79, 90, 107, 108}},
    {32, {9, 22}},
    {40, {75, 87}},
    {44, {111}},
    {56, {12, 112}},
    {88, {2, 110}},
    {92, {26}},
    {116, {6}},
};
}  // namespace

void History_InitEventDataSizes() {
    g_history_type_info[0] = {0, 0};
    for (int32_t type = 1; type < HISTORY_EVENT_TYPE_COUNT; ++type) g_history_type_info[type] = {0, 1};
    for (const HISTORY_TYPE_GROUP& group : kHistoryPriorityGroups)
        for (int32_t type : group.types) g_history_type_info[type].priority = group.value;
    for (const HISTORY_TYPE_GROUP& group : kHistoryDataSizeGroups)
        for (int32_t type : group.types) g_history_type_info[type].dataSize = group.value;
}

const HISTORY_EVENT_TYPE_INFO* History_GetEventTypeInfo(int32_t type) {
    if (type < 0 || type >= HISTORY_EVENT_TYPE_COUNT) return nullptr;
    return &g_history_type_info[type];
}
