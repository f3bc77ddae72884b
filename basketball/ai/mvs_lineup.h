// Presentation moments that line both teams up (the anthem among them) play
// one multi-actor line-up sequence per team and moment kind: these build
// the two teams' sequences in order and play a team's stored sequence,
// building a fallback when none was stored.
#pragma once

#include <cstdint>

struct MULTI_ACTOR_SEQUENCE;

constexpr int32_t LINEUP_KIND_COUNT = 3;

struct LINEUP_STORE_ENTRY {
    MULTI_ACTOR_SEQUENCE* sequence;
    int32_t kind;
    int32_t has_real_participants;
};
LINEUP_STORE_ENTRY* LineUp_GetEntry(int32_t kind, int32_t side);
void LineUp_ClearStore();
// Participant flags and option word of a request for a side and kind.
uint32_t LineUp_GetParticipantFlags(int32_t kind, int32_t side, bool arena_has_flag_20);
int32_t LineUp_GetOption(int32_t kind);
// The side built first: away when a career season game is played away.
int32_t LineUp_GetFirstSide();
void LineUp_BuildBoth(int32_t kind, int32_t skip_search, int32_t value);
// 1 when a sequence was played.
int32_t LineUp_Play(int32_t kind, int32_t side, int32_t no_fallback, int32_t value, int32_t force);

// The line-up builder, fallback and placement of the sequence layer.
void LineUp_BuildTeam(int32_t kind, int32_t side, int32_t skip_search, int32_t value, int32_t flags);
MULTI_ACTOR_SEQUENCE* LineUp_BuildFallback(int32_t group, int32_t mode, int32_t count, uint32_t flags, int32_t option,
                                           int32_t value);
void LineUp_PlaceTeam(int32_t side, int32_t kind, MULTI_ACTOR_SEQUENCE* sequence, int32_t value, int32_t flags);
// Whether a career season game is played away from the career team's home.
bool CareerMode_IsAwaySeasonGame();
