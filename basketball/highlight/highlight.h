// Highlight packages: short reels of replay clips captured during a game.
// A fixed table of 120 package rules names, for each package, its subject
// (nothing, one player, two players of one team, a team), a minimum number
// of clips and up to 16 conditions on clips and their events. This module
// finds the best subject of a rule, tells whether a rule can be built,
// builds the current package (up to 25 entries) and keeps its record for
// cameras, teasers, overlays and the director.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"
#include "basketball/highlight/replayclips.h"

constexpr int32_t HIGHLIGHT_RULE_COUNT = 120;
constexpr int32_t HIGHLIGHT_CONDITION_COUNT = 16;
constexpr int32_t HIGHLIGHT_MAX_ENTRIES = 25;
constexpr int32_t HIGHLIGHT_USED_LOG_CAPACITY = 256;

enum HIGHLIGHT_SUBJECT_KIND : int32_t {
    HIGHLIGHT_SUBJECT_NEVER = 0,
    HIGHLIGHT_SUBJECT_NONE = 1,
    HIGHLIGHT_SUBJECT_PLAYER = 2,
    HIGHLIGHT_SUBJECT_PLAYER_PAIR = 3,
    HIGHLIGHT_SUBJECT_TEAM = 4,
};

// A condition's own test (mode 0: can it hold? -> non-zero) or builder
// (mode 1: adds up to count entries itself).
using HIGHLIGHT_CUSTOM_TEST = int32_t (*)(TEAMDATA* team, PLAYERDATA* player, PLAYERDATA* second, int32_t rule,
                                          int32_t mode, int32_t count);

struct HIGHLIGHT_CONDITION {
    int32_t enabled;
    HIGHLIGHT_CUSTOM_TEST custom_test;
    float chance_a;
    float chance_b;
    int32_t first_target;
    int32_t second_target;
    int32_t whole_clip;
    uint32_t associated_event_types[2];
    uint32_t event_type;  // 0: the condition selects whole clips
    uint32_t event_subtype;
    int32_t minimum_importance;
};

struct HIGHLIGHT_RULE {
    string_crc name;
    int32_t subject_kind;
    int32_t word;
    int32_t minimum_clips;
    int32_t exclusive;
    HIGHLIGHT_CONDITION conditions[HIGHLIGHT_CONDITION_COUNT];
};

struct HIGHLIGHT_HOLDER {
    REPLAY_CLIP* clip;
    REPLAY_EVENT* event;
    void* pointer;
    uint32_t event_id;
};

struct HIGHLIGHT_ENTRY {
    HIGHLIGHT_HOLDER* holder;
    PLAYERDATA* player;
    PLAYERDATA* second;
    TEAMDATA* team;
    int32_t state;
    uint32_t first_event_type;
    uint32_t second_event_type;
    REPLAY_EVENT event;
};

struct HIGHLIGHT_PACKAGE {
    int32_t rule;
    TEAMDATA* team;
    PLAYERDATA* player;
    PLAYERDATA* second;
    uint32_t words[3];
    int32_t entry_count;
    HIGHLIGHT_ENTRY entries[HIGHLIGHT_MAX_ENTRIES];
};

// A replay request as the highlight player fills it.
struct REPLAY_REQUEST {
    uint8_t kind;  // 2: a request with its own target, kept
    uint8_t step;
    uint32_t target;
    float values[6];
};

// The rule table (authored tuning; rows of kinds 3 and 4 keep their kinds).
const HIGHLIGHT_RULE* Highlight_GetRule(int32_t rule);
// Tests: replace one row, and put every row back.
void Highlight_OverrideRule(int32_t rule, const HIGHLIGHT_RULE& row);
void Highlight_RestoreRules();

// Clips exist only while "TMP:" is mounted and usable and the capture is
// not in its error state.
int32_t Highlight_GetClipCount();

void Highlight_ResetPackage();
void Highlight_ClearPackage();
const HIGHLIGHT_PACKAGE* Highlight_GetPackage();
string_crc Highlight_GetRuleName(int32_t rule);
int32_t Highlight_GetPackageRule();
TEAMDATA* Highlight_GetPackageTeam();
PLAYERDATA* Highlight_GetPackagePlayer();
int32_t Highlight_GetEntryCount();
int32_t Highlight_GetPackageKind();

REPLAY_CLIP* Highlight_GetEntryClip(int32_t index);
PLAYERDATA* Highlight_GetEntryPlayer(int32_t index);
PLAYERDATA* Highlight_GetEntrySecondPlayer(int32_t index);
TEAMDATA* Highlight_GetEntryTeam(int32_t index);
int32_t Highlight_GetEntryState(int32_t index);
uint32_t Highlight_GetEntryFirstEventType(int32_t index);
uint32_t Highlight_GetEntrySecondEventType(int32_t index);
const REPLAY_EVENT* Highlight_GetEntryEvent(int32_t index);
uint32_t Highlight_GetEntryEventType(int32_t index);
uint32_t Highlight_GetEntryEventSubtype(int32_t index);
int32_t Highlight_GetEntryEventId(int32_t index);
int32_t Highlight_GetEntryEventCategory(int32_t index);
int32_t Highlight_GetEntryEventFlag(int32_t index);
void Highlight_SetEntryPlayer(int32_t index, PLAYERDATA* player);
void Highlight_SetEntrySecondPlayer(int32_t index, PLAYERDATA* player);
void Highlight_SetEntryTeam(int32_t index, TEAMDATA* team);
void Highlight_SetEntryState(int32_t index, int32_t state);
void Highlight_SwapEntries(int32_t a, int32_t b);
void Highlight_SetEntryEvent(int32_t index, const REPLAY_EVENT* event);
bool Highlight_IsClipInPackage(const REPLAY_CLIP* clip);
bool Highlight_IsEventInPackage(const REPLAY_EVENT* event);

int32_t Highlight_ScoreRule(TEAMDATA* team, PLAYERDATA* player, PLAYERDATA* second, int32_t rule);
bool Highlight_FindSubjects(int32_t rule);
// The cached subjects of a rule (after Highlight_FindSubjects).
bool Highlight_GetCachedSubjects(int32_t rule, TEAMDATA** team, PLAYERDATA** player, PLAYERDATA** second);
// Forgets every rule's cached subjects (a new game).
void Highlight_ClearSubjectCache();
bool Highlight_IsAvailable(TEAMDATA* team, PLAYERDATA* player, PLAYERDATA* second, int32_t rule);

void Highlight_Build(TEAMDATA* team, PLAYERDATA* player, PLAYERDATA* second, int32_t rule, int32_t comparison,
                     int32_t count, bool repeat);
void Highlight_Start(TEAMDATA* team, PLAYERDATA* player, PLAYERDATA* second, int32_t rule, int32_t comparison,
                     int32_t count, bool repeat);
void Highlight_StartForRule(int32_t rule, int32_t comparison, int32_t count, bool repeat);
int32_t Highlight_FirstSubjectOfRule(int32_t rule);
bool Highlight_AddClip(REPLAY_CLIP* clip, PLAYERDATA* player, PLAYERDATA* second, TEAMDATA* team, int32_t rule);
bool Highlight_FillClipRequest(REPLAY_REQUEST* request, float value, int32_t index);
// The two playback values the cameras read: the teaser's clip's while the
// teaser plays, else 1.0.
float Highlight_GetPlaybackRate();
float Highlight_GetPlaybackScale();

// Rule 1's condition 0.
int32_t Highlight_PickBestSingleClip(TEAMDATA* team, PLAYERDATA* player, PLAYERDATA* second, int32_t rule,
                                     int32_t mode, int32_t count);
