#include <cstdio>
#include <iterator>

#include "basketball/highlight/highlight.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"

// The 120 package rules. Which rows exist and their subject kinds are
// fixed; the names, targets, chances and event types are this game's own
// tuning (authored).
namespace {

constexpr int kKindOneRows[] = {1,  2,  3,  4,  5,  6,  7,  8,  11, 12, 15, 16, 27,  28,  29,  30,  31,  32,  33,  34,
                                36, 37, 38, 39, 40, 44, 45, 46, 47, 48, 70, 103, 105, 109, 114, 115, 116, 117, 118, 119};
constexpr int kKindTwoRows[] = {10, 14, 41, 42, 43, 51, 52, 53, 54, 55, 57, 58, 59,  62,  63,  64, 65, 68, 69, 71,
                                72, 73, 74, 75, 76, 79, 80, 81, 82, 83, 84, 87, 90, 91, 92, 99, 100, 104, 106};
constexpr int kKindThreeRows[] = {93, 94, 95, 96};
constexpr int kKindFourRows[] = {9,  13, 17, 18, 19, 20, 21, 22, 23, 24, 25,  26,  35,  49,  50,  56,  60,  61,
                                 66, 67, 77, 78, 85, 86, 88, 89, 97, 98, 101, 102, 107, 108, 110, 111, 112, 113};
static_assert(std::size(kKindOneRows) == 40 && std::size(kKindTwoRows) == 39 && std::size(kKindThreeRows) == 4 &&
              std::size(kKindFourRows) == 36);

// Event types of the authored conditions (the capture's event numbering).
constexpr uint32_t kShotEvent = 1;
constexpr uint32_t kAssistEvent = 2;
constexpr uint32_t kBlockEvent = 3;
constexpr uint32_t kDunkEvent = 4;

HIGHLIGHT_CONDITION WholeClips(int32_t target) {
    HIGHLIGHT_CONDITION condition{};
    condition.enabled = 1;
    condition.first_target = target;
    condition.whole_clip = 1;
    condition.associated_event_types[0] = kShotEvent;
    condition.associated_event_types[1] = kDunkEvent;
    return condition;
}

HIGHLIGHT_CONDITION Events(uint32_t type, int32_t target, int32_t importance) {
    HIGHLIGHT_CONDITION condition{};
    condition.enabled = 1;
    condition.first_target = target;
    condition.event_type = type;
    condition.minimum_importance = importance;
    condition.associated_event_types[0] = type;
    condition.associated_event_types[1] = kAssistEvent;
    return condition;
}

string_crc RowName(int row) {
    // Rows 50 and 111 are variants of the row before them.
    if (row == 50 || row == 111) --row;
    char text[32];
    std::snprintf(text, sizeof text, "HIGHLIGHT_PACKAGE_%03d", row);
    return KZString_CrcNarrow(text, KZSTRING_WHOLE_TEXT);
}

HIGHLIGHT_RULE MakeRow(int row, int32_t kind) {
    HIGHLIGHT_RULE rule{};
    rule.name = RowName(row);
    rule.subject_kind = kind;
    rule.word = row % 3;
    rule.exclusive = row >= 100 ? 1 : 0;
    const uint32_t event = kShotEvent + static_cast<uint32_t>(row % 4);
    switch (kind) {
        case HIGHLIGHT_SUBJECT_NONE:
            rule.minimum_clips = 1;
            rule.conditions[0] = WholeClips(1 + row % 3);
            break;
        case HIGHLIGHT_SUBJECT_PLAYER:
            rule.minimum_clips = 2;
            rule.conditions[0] = Events(event, 1, 1 + row % 2);
            rule.conditions[1] = WholeClips(1);
            rule.conditions[0].chance_a = row % 5 == 0 ? 0.1f : 0.0f;
            break;
        case HIGHLIGHT_SUBJECT_PLAYER_PAIR:
            rule.minimum_clips = 2;
            rule.conditions[0] = Events(kAssistEvent, 2, 1);
            break;
        case HIGHLIGHT_SUBJECT_TEAM:
            rule.minimum_clips = 3;
            rule.conditions[0] = WholeClips(2);
            rule.conditions[1] = Events(row % 2 ? kBlockEvent : kDunkEvent, 1, 1);
            break;
        default: break;
    }
    if (row == 1) rule.conditions[0].custom_test = Highlight_PickBestSingleClip;
    return rule;
}

struct RULE_TABLE {
    HIGHLIGHT_RULE rows[HIGHLIGHT_RULE_COUNT] = {};
    RULE_TABLE() {
        for (int row : kKindOneRows) rows[row] = MakeRow(row, HIGHLIGHT_SUBJECT_NONE);
        for (int row : kKindTwoRows) rows[row] = MakeRow(row, HIGHLIGHT_SUBJECT_PLAYER);
        for (int row : kKindThreeRows) rows[row] = MakeRow(row, HIGHLIGHT_SUBJECT_PLAYER_PAIR);
        for (int row : kKindFourRows) rows[row] = MakeRow(row, HIGHLIGHT_SUBJECT_TEAM);
    }
};

const RULE_TABLE& Authored() {
    static const RULE_TABLE table;
    return table;
}

RULE_TABLE& Current() {
    static RULE_TABLE table = Authored();
    return table;
}

}  // namespace

const HIGHLIGHT_RULE* Highlight_GetRule(int32_t rule) {
    return rule >= 0 && rule < HIGHLIGHT_RULE_COUNT ? &Current().rows[rule] : nullptr;
}

void Highlight_OverrideRule(int32_t rule, const HIGHLIGHT_RULE& row) {
    if (rule >= 0 && rule < HIGHLIGHT_RULE_COUNT) Current().rows[rule] = row;
}

void Highlight_RestoreRules() { Current() = Authored(); }
