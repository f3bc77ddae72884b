// Stand-in until the presentation's recorders exist: the play boundary with a
// zeroed game snapshot, and no polling.
#include "basketball/presentation/presentationrecorders.h"

#include <array>

#include "common/ai/ai_calltrace.h"
#include "common/history/history.h"

namespace {
constexpr int32_t kPlayMarkerSnapshotBytes = 88;
}  // namespace

int PresentationRecorders_RecordTyped(int32_t type, void* data) {
    HISTORY_EVENT event{};
    event.type = type;
    event.data = data;
    return History_RecordEvent(&event);
}

void PresentationRecorders_StartGame(bool fresh_game) {
    PresentationRecorders_Reset();
    if (fresh_game) PresentationRecorders_RecordPlayBoundary(2);
}

void PresentationRecorders_Reset() { AiTrace_Record("PresentationRecorders_Reset"); }

void PresentationRecorders_UpdateFrame() {}

void PresentationRecorders_RecordPlayBoundary(int32_t offense_side) {
    if (History_GetCurrentPlayIndex() >= 0) PresentationRecorders_RecordTyped(HISTORY_EVENT_PLAY_END, nullptr);
    std::array<unsigned char, kPlayMarkerSnapshotBytes> snapshot{};
    PresentationRecorders_RecordTyped(HISTORY_EVENT_PLAY_MARKER, snapshot.data());
    int32_t side = offense_side;
    PresentationRecorders_RecordTyped(HISTORY_EVENT_PLAY_START, &side);
}
