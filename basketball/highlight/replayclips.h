// The replay clips captured during a game as the highlight packages read
// them, the per-clip tests of the highlight rules, and the neighbours a
// package talks to (the teaser player, the package's presentation).
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

struct PLAYERDATA;
struct TEAMDATA;
struct HIGHLIGHT_CONDITION;

// Clip positions: 0-299 the main list, 300-349 the second list.
constexpr int32_t REPLAY_CLIP_POSITIONS = 350;
constexpr int32_t REPLAY_MAIN_CLIPS = 300;
constexpr int32_t REPLAY_CLIP_EVENT_CAPACITY = 8;

struct REPLAY_EVENT {
    uint32_t type;
    uint32_t subtype;
    int32_t importance;
    TEAMDATA* team;
    PLAYERDATA* player;
    uint16_t id;
    uint16_t flags;  // bit 0, then a 4-bit category in bits 1-4
};

struct REPLAY_CLIP {
    uint32_t id_words[2];  // a clip is valid when either is non-zero
    int32_t list_kind;     // 0 main, 1 second
    PLAYERDATA* subject;
    uint32_t subject_id;
    float score;
    float time;
    uint32_t state;
    int32_t event_count;
    REPLAY_EVENT events[REPLAY_CLIP_EVENT_CAPACITY];
};

// The clip at a position (null outside 0-349); the capture's error state.
REPLAY_CLIP* ReplayCapture_GetClip(int32_t position);
bool ReplayCapture_IsInErrorState();
// Tests: every clip cleared, the error state set or not.
void ReplayCapture_ClearClips();
void ReplayCapture_SetErrorState(bool error);

// The per-clip test of a condition: the clip is of the condition's list,
// carries its event (type, subtype, importance) when it names one, and
// involves the given team and players.
bool HighlightClip_MeetsCondition(const REPLAY_CLIP* clip, const HIGHLIGHT_CONDITION* condition, const TEAMDATA* team,
                                  const PLAYERDATA* player, const PLAYERDATA* second);
// Above 0 when a is the better clip by the comparison.
int32_t HighlightClip_Compare(const REPLAY_CLIP* a, const REPLAY_CLIP* b, int32_t comparison);

bool Teaser_IsPlayerActive();
void Teaser_SetPlayerActive(bool active);
// Two playback values of the clip the teaser's main replay plays.
float Teaser_GetClipPlaybackValue(int32_t which);

// The package's presentation: its highlight state, its session and the
// player extras of a finished package.
void HighlightPresentation_Reset();
void HighlightPresentation_OpenSession();
void HighlightPresentation_CloseSession();
void HighlightPresentation_AddPlayerExtra(int32_t which, PLAYERDATA* player);
bool HighlightPresentation_IsSessionOpen();
