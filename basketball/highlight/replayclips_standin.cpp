#include "basketball/highlight/replayclips.h"

#include "basketball/highlight/highlight.h"
#include "common/module/standin.h"
#include "qbl/roster/rosterrecords.h"

// Replay capture, the game's per-clip tests, the teaser player and the
// package presentation are not built yet: clips are what a test puts into
// the 350 positions, the tests below are the least reading of a condition,
// the teaser never plays unless a test says so, and the presentation only
// keeps its session flag (stand-ins until those subsystems exist).
namespace {
REPLAY_CLIP g_clips[REPLAY_CLIP_POSITIONS] = {};
bool g_error_state = false;
bool g_teaser_active = false;
bool g_session_open = false;

bool Involves(const REPLAY_CLIP* clip, const PLAYERDATA* player) {
    if (!player) return true;
    if (clip->subject == player) return true;
    for (int32_t i = 0; i < clip->event_count && i < REPLAY_CLIP_EVENT_CAPACITY; ++i)
        if (clip->events[i].player == player) return true;
    return false;
}

bool InvolvesTeam(const REPLAY_CLIP* clip, const TEAMDATA* team) {
    if (!team) return true;
    if (clip->subject && clip->subject->Team == team) return true;
    for (int32_t i = 0; i < clip->event_count && i < REPLAY_CLIP_EVENT_CAPACITY; ++i)
        if (clip->events[i].team == team) return true;
    return false;
}

bool CarriesEvent(const REPLAY_CLIP* clip, const HIGHLIGHT_CONDITION* condition) {
    for (int32_t i = 0; i < clip->event_count && i < REPLAY_CLIP_EVENT_CAPACITY; ++i) {
        const REPLAY_EVENT& event = clip->events[i];
        if (event.type == condition->event_type && event.subtype == condition->event_subtype &&
            event.importance >= condition->minimum_importance)
            return true;
    }
    return false;
}
}  // namespace

REPLAY_CLIP* ReplayCapture_GetClip(int32_t position) {
    return position >= 0 && position < REPLAY_CLIP_POSITIONS ? &g_clips[position] : nullptr;
}
bool ReplayCapture_IsInErrorState() { return g_error_state; }
void ReplayCapture_ClearClips() {
    for (REPLAY_CLIP& clip : g_clips) clip = REPLAY_CLIP{};
}
void ReplayCapture_SetErrorState(bool error) { g_error_state = error; }

bool HighlightClip_MeetsCondition(const REPLAY_CLIP* clip, const HIGHLIGHT_CONDITION* condition, const TEAMDATA* team,
                                  const PLAYERDATA* player, const PLAYERDATA* second) {
    if (!clip || !condition || !condition->enabled || condition->custom_test) return false;
    const bool whole = condition->whole_clip || condition->event_type == 0;
    if (whole ? clip->list_kind != 0 : clip->list_kind != 1) return false;
    if (condition->event_type != 0 && !CarriesEvent(clip, condition)) return false;
    return InvolvesTeam(clip, team) && Involves(clip, player) && Involves(clip, second);
}

int32_t HighlightClip_Compare(const REPLAY_CLIP* a, const REPLAY_CLIP* b, int32_t) {
    if (a->score != b->score) return a->score > b->score ? 1 : -1;
    if (a->time != b->time) return a->time < b->time ? 1 : -1;
    return 0;
}

bool Teaser_IsPlayerActive() { return g_teaser_active; }
void Teaser_SetPlayerActive(bool active) { g_teaser_active = active; }
float Teaser_GetClipPlaybackValue(int32_t) { return 1.0f; }

void HighlightPresentation_Reset() { StandIn_NoteCall("HighlightPresentation_Reset"); }
void HighlightPresentation_OpenSession() { g_session_open = true; }
void HighlightPresentation_CloseSession() { g_session_open = false; }
void HighlightPresentation_AddPlayerExtra(int32_t, PLAYERDATA*) { StandIn_NoteCall("HighlightPresentation_AddPlayerExtra"); }
bool HighlightPresentation_IsSessionOpen() { return g_session_open; }
