// History event types every sports title shares: the play structure. The
// happenings of this game are numbered in basketball/history.
#pragma once

#include <cstdint>

enum HISTORY_EVENT_TYPE_COMMON : int32_t {
    HISTORY_EVENT_NONE = 0,
    // Follows the play-start marker with the side on offence (0, 1, 2 neither).
    HISTORY_EVENT_PLAY_START = 70,
    // Closes the previous play.
    HISTORY_EVENT_PLAY_END = 71,
    // Opens a span that works like a play for the events of its result type:
    // searches for the result within the play stop here instead of at the
    // play-start marker.
    HISTORY_EVENT_SPAN_START = 92,
    HISTORY_EVENT_SPAN_RESULT = 93,
    // The history's own play-start marker; its data is a snapshot of the game
    // at the start of the play.
    HISTORY_EVENT_PLAY_MARKER = 110,
    HISTORY_EVENT_TYPE_COUNT = 128,
};

// The type at which searches "within the play" for events of a type stop.
constexpr int32_t HistoryEventType_GetPlayDelimiter(int32_t type) {
    return type == HISTORY_EVENT_SPAN_RESULT ? HISTORY_EVENT_SPAN_START : HISTORY_EVENT_PLAY_MARKER;
}
