#include <array>
#include <cstddef>

#include "basketball/presentation/presentation_notices.h"
#include "common/history/history.h"

// The recorders note the event types they write, for the callers' tests, and
// write them with zeroed data into the history store while a game's history
// runs.
namespace {

constexpr int32_t kNoticesRecordedCapacity = 64;
constexpr int32_t kHistoryShotType = 111;
constexpr int32_t kHistoryMadeShotType = 3;
constexpr int32_t kHistoryMissedShotType = 4;

struct PRESENTATION_NOTICES_STATE {
    std::array<int32_t, kNoticesRecordedCapacity> types{};
    int32_t count = 0;
    uint32_t bits = 0;
};

PRESENTATION_NOTICES_STATE& NoticesState() {
    static PRESENTATION_NOTICES_STATE state;
    return state;
}

void NoticesRecord(int32_t type) {
    PRESENTATION_NOTICES_STATE& state = NoticesState();
    if (state.count < kNoticesRecordedCapacity) state.types[static_cast<std::size_t>(state.count++)] = type;
    if (!History_IsInitialized() || History_GetCurrentPlayIndex() < 0) return;
    HISTORY_EVENT event{};
    event.type = type;
    History_RecordEvent(&event);
}

}  // namespace

void HistoryRecorder_MadeShot(const AI_ACTOR*, int32_t) {
    NoticesRecord(kHistoryShotType);
    NoticesRecord(kHistoryMadeShotType);
}

void HistoryRecorder_MissedShot(const AI_ACTOR*) {
    NoticesRecord(kHistoryShotType);
    NoticesRecord(kHistoryMissedShotType);
}

void GamePresentation_SetNotificationBit(int32_t bit) {
    if (bit >= 0 && bit < 32) NoticesState().bits |= 1u << bit;
}

uint32_t GamePresentation_GetNotificationBits() { return NoticesState().bits; }
void GamePresentation_ClearNotificationBits() { NoticesState().bits = 0; }

int32_t HistoryRecorder_GetRecordedCount() { return NoticesState().count; }

int32_t HistoryRecorder_GetRecordedType(int32_t index) {
    const PRESENTATION_NOTICES_STATE& state = NoticesState();
    return index >= 0 && index < state.count ? state.types[static_cast<std::size_t>(index)] : 0;
}

void HistoryRecorder_ClearRecorded() { NoticesState().count = 0; }
