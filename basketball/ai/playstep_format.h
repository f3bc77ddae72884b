// The packed step words of a set play: what the content writer encodes and
// the step reader decodes. Each step starts with a word whose bits 0-5 hold
// its kind (signed); kind 0 ends the stream.
#pragma once

#include <cstdint>

enum PLAY_STEP_KIND : int32_t {
    PLAY_STEP_KIND_END = 0,
    PLAY_STEP_KIND_MOVE = 1,
    PLAY_STEP_KIND_MOVE_OPTION = 2,
    PLAY_STEP_KIND_PASS = 3,
    PLAY_STEP_KIND_SCREEN = 4,  // 4..7: four screen variants
    PLAY_STEP_KIND_SCREEN_LAST = 7,
    PLAY_STEP_KIND_SHOOT = 8,
    PLAY_STEP_KIND_SCORE = 9,
    PLAY_STEP_KIND_ISO = 10,
    PLAY_STEP_KIND_SPOT_UP = 11,
    PLAY_STEP_KIND_POST_UP = 12,
    PLAY_STEP_KIND_PASS_OPTION = 13,
    PLAY_STEP_KIND_POST_UP_OFF_BALL = 14,
    PLAY_STEP_KIND_HANDOFF = 15,
};

// A bit field of a step word: lowest bit and width.
struct PLAY_WORD_FIELD {
    int low;
    int width;
};

constexpr PLAY_WORD_FIELD PLAY_STEP_KIND_FIELD = {0, 6};
constexpr PLAY_WORD_FIELD PLAY_STEP_ACTOR = {6, 3};
constexpr PLAY_WORD_FIELD PLAY_STEP_PARTNER = {9, 3};  // pass receiver, hand-off receiver
constexpr PLAY_WORD_FIELD PLAY_STEP_DELAY = {12, 7};   // sixteenths of a second
constexpr PLAY_WORD_FIELD PLAY_STEP_AMOUNT = {19, 10};  // lead, value, option count, meeting offset
constexpr PLAY_WORD_FIELD PLAY_STEP_PASS_KIND = {29, 2};
constexpr PLAY_WORD_FIELD PLAY_STEP_RECEIVER_FLAG = {31, 1};
constexpr PLAY_WORD_FIELD PLAY_STEP_SCORE_MODE = {29, 3};
constexpr PLAY_WORD_FIELD PLAY_STEP_OPTION_PATHS = {29, 3};

constexpr PLAY_WORD_FIELD PLAY_SCREEN_EXTRA_PATHS = {12, 3};
constexpr PLAY_WORD_FIELD PLAY_SCREEN_DELAY = {15, 7};
constexpr PLAY_WORD_FIELD PLAY_SCREEN_VARIANT = {22, 2};
constexpr PLAY_WORD_FIELD PLAY_SCREEN_ON_BALL = {24, 1};
constexpr PLAY_WORD_FIELD PLAY_SCREEN_CUTTER_FLAG = {25, 1};
constexpr PLAY_WORD_FIELD PLAY_SCREEN_GROUP1 = {26, 3};
constexpr PLAY_WORD_FIELD PLAY_SCREEN_GROUP2 = {29, 3};

constexpr PLAY_WORD_FIELD PLAY_SCREENER_STYLE = {0, 8};
constexpr PLAY_WORD_FIELD PLAY_SCREENER_ANGLE = {8, 9};
constexpr PLAY_WORD_FIELD PLAY_SCREENER_ACTION = {17, 8};
constexpr PLAY_WORD_FIELD PLAY_SCREENER_VALUE = {25, 7};

constexpr PLAY_WORD_FIELD PLAY_OPTION_LEAD = {0, 11};
constexpr PLAY_WORD_FIELD PLAY_OPTION_BRANCH = {11, 12};
constexpr PLAY_WORD_FIELD PLAY_OPTION_KIND = {23, 5};
constexpr PLAY_WORD_FIELD PLAY_OPTION_RECEIVER = {28, 3};
constexpr PLAY_WORD_FIELD PLAY_OPTION_FLAG = {31, 1};
// The receiver slot of the entry that lets the passer keep the ball.
constexpr uint32_t PLAY_OPTION_KEEP = 5;

constexpr PLAY_WORD_FIELD PLAY_HANDOFF_RECEIVER_BRANCH = {0, 11};
constexpr PLAY_WORD_FIELD PLAY_HANDOFF_GIVER_BRANCH = {11, 12};

constexpr PLAY_WORD_FIELD PLAY_PATH_COUNT = {0, 8};
constexpr PLAY_WORD_FIELD PLAY_PATH_BRANCH = {8, 11};
constexpr PLAY_WORD_FIELD PLAY_PATH_SCALED_VALUE = {19, 8};  // times 8
constexpr PLAY_WORD_FIELD PLAY_PATH_STYLE = {27, 2};
constexpr PLAY_WORD_FIELD PLAY_PATH_OWNER = {29, 3};

// A path point's speed index, motion index and signed cut kind.
constexpr PLAY_WORD_FIELD PLAY_POINT_SPEED = {0, 2};
constexpr PLAY_WORD_FIELD PLAY_POINT_MOTION = {2, 2};
constexpr PLAY_WORD_FIELD PLAY_POINT_CUT = {4, 4};
constexpr PLAY_WORD_FIELD PLAY_POINT_X = {8, 12};
constexpr PLAY_WORD_FIELD PLAY_POINT_Z = {20, 12};

inline uint32_t PlayWord_Get(uint32_t word, PLAY_WORD_FIELD field) {
    return field.width >= 32 ? word : (word >> field.low) & ((1u << field.width) - 1u);
}
inline int32_t PlayWord_GetSigned(uint32_t word, PLAY_WORD_FIELD field) {
    const uint32_t value = PlayWord_Get(word, field);
    const uint32_t sign = 1u << (field.width - 1);
    return static_cast<int32_t>(value ^ sign) - static_cast<int32_t>(sign);
}
inline uint32_t PlayWord_Put(uint32_t word, PLAY_WORD_FIELD field, int32_t value) {
    const uint32_t mask = ((1u << field.width) - 1u) << field.low;
    return (word & ~mask) | ((static_cast<uint32_t>(value) << field.low) & mask);
}
// Whether a value fits the field (signed or unsigned).
inline bool PlayWord_Fits(PLAY_WORD_FIELD field, int64_t value, bool is_signed) {
    const int64_t span = int64_t{1} << field.width;
    return is_signed ? value >= -span / 2 && value < span / 2 : value >= 0 && value < span;
}
