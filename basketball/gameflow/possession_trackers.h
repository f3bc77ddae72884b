// The possessions of a team's statistics record: each holds up to five
// actions; a possession closes when it is full or when the period clock has
// moved on since it began, and the index then wraps through the 250 entries.
#pragma once

#include <cstdint>

class AI_TEAM;

// The scratch record of the current possession (736 bytes).
constexpr int32_t POSSESSION_SCRATCH_BYTES = 736;

// Marks the period-clock time at which the side's current possession began.
void Possession_Begin(int32_t side, float period_time_left);
void Possession_Close(int32_t side);
// Closes the side's possession when all five action slots are used.
bool Possession_CloseIfFull(int32_t side);
int32_t Possession_GetIndex(int32_t side);
// The action kind in slot 0-4 of the side's current possession (0 free).
int32_t Possession_GetActionKind(int32_t side, int32_t slot);
void Possession_SetActionKind(int32_t side, int32_t slot, int32_t kind);
const uint8_t* Possession_GetScratch();
// The packed time-left field of a tracker: whole seconds, at least 1 (0
// marks a closed tracker).
int32_t Possession_PackTimeLeft(float seconds);

class AI_ACTOR;

// One action tracker: the actor trying the action, its times and the packed
// action word. The tracker is open while its time-left field is nonzero.
struct ACTION_TRACKER {
    const AI_ACTOR* actor;
    const void* context;
    float start_time;    // world seconds; < 0 once the start stamp is cleared
    float refresh_time;  // world seconds
    float accumulated;   // seconds
    int32_t grade_high, grade_low;
    int16_t x, z;        // the actor's position times the offense direction
    uint32_t flags;      // zone, rating difference, time left, role
    const AI_ACTOR* defender;
};

enum ACTION_TRACKER_KIND : int32_t {
    ACTION_TRACKER_DRIVE,       // A
    ACTION_TRACKER_POST,        // B
    ACTION_TRACKER_ONE_ON_ONE,  // C
    ACTION_TRACKER_DEFENCE,     // D
    ACTION_TRACKER_COUNT,
};

ACTION_TRACKER* ActionTracker_Get(int32_t kind);
bool ActionTracker_IsOpen(int32_t kind);
void ActionTrackers_Reset();

void TrackerA_Start(const AI_ACTOR* actor, const void* context);
void TrackerA_Update(const AI_ACTOR* ball_handler);
void TrackerB_Start(const AI_ACTOR* actor);
void TrackerB_Update(const AI_ACTOR* ball_handler);
void TrackerC_Start(const AI_ACTOR* actor, float x, float z);
void TrackerC_Update(const AI_ACTOR* actor);
// Opens the defensive tracker on the actor; an open one ends the possession
// first. True when the tracker was filled for the actor.
int32_t TrackerD_Start(const AI_ACTOR* actor);
// Runs the drive, post and one-on-one updates; true while one is open.
bool ActionTrackers_Update(const AI_ACTOR* ball_handler);

// What the team AI does with a tracker that ends with its action done: it
// writes the action into the possession list.
void TeamAi_CommitTrackedAction(int32_t kind, const ACTION_TRACKER* tracker);
// Whether the post-up action of the actor goes on (the team AI's post check
// at the attacked basket).
bool TeamAi_IsPostActionGoing(const AI_ACTOR* actor);
// Actors the statistics and trackers skip.
bool GameStats_IsActorFiltered(const AI_ACTOR* actor);
