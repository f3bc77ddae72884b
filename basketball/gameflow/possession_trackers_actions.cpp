#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_team.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_boxscore.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gameflow/possession_trackers.h"
#include "basketball/gameflow/teamtipstats.h"
#include "basketball/gametypes/gametype.h"
#include "common/history/history_hooks.h"

namespace {

ACTION_TRACKER g_Trackers[ACTION_TRACKER_COUNT];

constexpr float kTrackerDriveExtendWindow = 4.0f;
constexpr float kTrackerDriveIdleLimit = 2.0f;
constexpr float kTrackerHeldRefreshWindow = 5.0f;
constexpr float kTrackerOneOnOneShortest = 1.5f;
constexpr float kTrackerOneOnOneLongest = 1.5f;
constexpr float kTrackerPostRefreshWindow = 3.0f;
constexpr int32_t kTrackerFreeThrowState = 14;
constexpr int32_t kTrackerLiveState = 10;
constexpr int32_t kTrackerBallHeld = 1;
constexpr int32_t kTrackerBallShot = 3;
constexpr int32_t kTrackerBallPassed = 5;
constexpr int32_t kTrackerBallDead = 7;

// Where each tracker keeps its time left in its flag word.
constexpr int32_t kTrackerTimeShift[ACTION_TRACKER_COUNT] = {14, 14, 18, 10};

float TrackerNow() { return History_GetWorldTime(); }

uint32_t TrackerTimeField(int32_t kind) { return (g_Trackers[kind].flags >> kTrackerTimeShift[kind]) & 0x1Fu; }

void TrackerClose(int32_t kind) { g_Trackers[kind] = ACTION_TRACKER{}; }

void TrackerCommit(int32_t kind) {
    if (!ActionTracker_IsOpen(kind)) return;
    TeamAi_CommitTrackedAction(kind, &g_Trackers[kind]);
    TrackerClose(kind);
}

// The smaller of the shot clock and the period clock.
float TrackerPossessionTimeLeft() {
    const GAME_FLOW_STATE* state = GameFlow_GetState();
    return static_cast<float>(std::min(state->shot_clock.time, state->period_clock.time));
}

bool TrackerIsOnDefense(const AI_ACTOR* actor) {
    const GAME_FLOW_STATE* state = GameFlow_GetState();
    const int defense_side = state->defense == AI_GetTeam(1) ? 1 : 0;
    return GameStats_GetActorSide(actor) == defense_side;
}

bool TrackerRecordActive(const AI_ACTOR* actor) {
    const TEAM_TIP_STATS* record = GameStats_GetTipStats(GameStats_GetActorSide(actor));
    return record && record->active == 1;
}

void TrackerWriteAction(int32_t kind, const AI_ACTOR* actor, float x, float z) {
    ACTION_TRACKER& tracker = g_Trackers[kind];
    const auto time_left = static_cast<uint32_t>(Possession_PackTimeLeft(TrackerPossessionTimeLeft())) & 0x1Fu;
    tracker.flags = (tracker.flags & ~(0x1Fu << kTrackerTimeShift[kind])) | (time_left << kTrackerTimeShift[kind]);
    const auto direction = static_cast<float>(AI_GetOffenseDirection());
    tracker.x = static_cast<int16_t>(std::lround(x * direction));
    tracker.z = static_cast<int16_t>(std::lround(z * direction));
    (void)actor;
}

void TrackerFill(int32_t kind, const AI_ACTOR* actor) {
    ACTION_TRACKER& tracker = g_Trackers[kind];
    tracker = ACTION_TRACKER{};
    tracker.actor = actor;
    tracker.start_time = TrackerNow();
    tracker.refresh_time = tracker.start_time;
    tracker.grade_low = 100;
}

}  // namespace

ACTION_TRACKER* ActionTracker_Get(int32_t kind) {
    return kind >= 0 && kind < ACTION_TRACKER_COUNT ? &g_Trackers[kind] : nullptr;
}

bool ActionTracker_IsOpen(int32_t kind) {
    return kind >= 0 && kind < ACTION_TRACKER_COUNT && TrackerTimeField(kind) != 0;
}

void ActionTrackers_Reset() {
    for (int32_t kind = 0; kind < ACTION_TRACKER_COUNT; ++kind) TrackerClose(kind);
}

void TrackerA_Start(const AI_ACTOR* actor, const void* context) {
    if (!actor || GameStats_IsActorFiltered(actor)) return;
    ACTION_TRACKER& drive = g_Trackers[ACTION_TRACKER_DRIVE];
    if (ActionTracker_IsOpen(ACTION_TRACKER_DRIVE)) {
        // The same drive going on, or a second one right after: one action.
        if (drive.actor == actor || TrackerNow() - drive.start_time < kTrackerDriveExtendWindow) {
            drive.context = context;
            drive.refresh_time = TrackerNow();
            return;
        }
        TrackerCommit(ACTION_TRACKER_DRIVE);
    } else if (TrackerRecordActive(actor)) {
        TrackerCommit(ACTION_TRACKER_ONE_ON_ONE);
        Possession_CloseIfFull(GameStats_GetActorSide(actor));
    }
    TrackerFill(ACTION_TRACKER_DRIVE, actor);
    drive.context = context;
    if (TrackerRecordActive(actor) && !TrackerIsOnDefense(actor))
        TrackerWriteAction(ACTION_TRACKER_DRIVE, actor, actor->position.x, actor->position.z);
}

void TrackerA_Update(const AI_ACTOR* ball_handler) {
    ACTION_TRACKER& drive = g_Trackers[ACTION_TRACKER_DRIVE];
    if (!ActionTracker_IsOpen(ACTION_TRACKER_DRIVE)) {
        drive.actor = nullptr;
        return;
    }
    if (GameType_GetGameState() != kTrackerLiveState) return;
    if (ball_handler != drive.actor) drive.accumulated += AI_GetWorldClockLastStep();
    const AI_BALL* ball = AI_GetGameBall();
    const int32_t ball_state = ball ? ball->state : kTrackerBallDead;
    if (ball_state != kTrackerBallDead) {
        if (ball_handler && ball_handler != drive.actor && !TrackerIsOnDefense(ball_handler) &&
            (ActionTracker_IsOpen(ACTION_TRACKER_ONE_ON_ONE) || ball_state == kTrackerBallShot)) {
            TrackerCommit(ACTION_TRACKER_DRIVE);
            return;
        }
        if ((ball_state == kTrackerBallPassed || ball_state == kTrackerBallHeld) &&
            TrackerNow() - drive.refresh_time < kTrackerHeldRefreshWindow)
            drive.refresh_time = TrackerNow();
    }
    if (drive.accumulated > kTrackerDriveIdleLimit) {
        drive.start_time = -1.0f;
        return;
    }
    if (TrackerNow() - drive.refresh_time > kTrackerDriveExtendWindow || ball_handler != drive.actor)
        TrackerCommit(ACTION_TRACKER_DRIVE);
}

void TrackerB_Start(const AI_ACTOR* actor) {
    if (!actor || !TrackerRecordActive(actor) || TrackerIsOnDefense(actor) || GameStats_IsActorFiltered(actor)) return;
    ACTION_TRACKER& post = g_Trackers[ACTION_TRACKER_POST];
    if (ActionTracker_IsOpen(ACTION_TRACKER_POST)) {
        // A post-up renewed soon after the last one is the same action.
        if (TrackerNow() - post.refresh_time <= kTrackerPostRefreshWindow) {
            post.refresh_time = TrackerNow();
            return;
        }
        TrackerCommit(ACTION_TRACKER_POST);
    } else {
        Possession_CloseIfFull(GameStats_GetActorSide(actor));
    }
    TrackerFill(ACTION_TRACKER_POST, actor);
    TrackerWriteAction(ACTION_TRACKER_POST, actor, actor->position.x, actor->position.z);
}

void TrackerB_Update(const AI_ACTOR* ball_handler) {
    ACTION_TRACKER& post = g_Trackers[ACTION_TRACKER_POST];
    if (!ActionTracker_IsOpen(ACTION_TRACKER_POST)) {
        post.actor = nullptr;
        return;
    }
    if (!TeamAi_IsPostActionGoing(post.actor)) {
        if (TrackerNow() - post.refresh_time > kTrackerPostRefreshWindow) {
            TrackerCommit(ACTION_TRACKER_POST);
            return;
        }
    } else {
        post.accumulated += AI_GetWorldClockLastStep();
    }
    if (!ball_handler || ball_handler != post.actor) TrackerCommit(ACTION_TRACKER_POST);
}

int32_t TrackerD_Start(const AI_ACTOR* actor) {
    if (ActionTracker_IsOpen(ACTION_TRACKER_DEFENCE))
        TrackerCommit(ACTION_TRACKER_DEFENCE);
    else if (actor)
        Possession_CloseIfFull(GameStats_GetActorSide(actor));
    if (!actor || GameType_GetGameState() == kTrackerFreeThrowState) return 0;
    TrackerFill(ACTION_TRACKER_DEFENCE, actor);
    if (!TrackerRecordActive(actor) || TrackerIsOnDefense(actor) || GameStats_IsActorFiltered(actor)) return 0;
    TrackerWriteAction(ACTION_TRACKER_DEFENCE, actor, actor->position.x, actor->position.z);
    return 1;
}

void TrackerC_Start(const AI_ACTOR* actor, float x, float z) {
    ACTION_TRACKER& one_on_one = g_Trackers[ACTION_TRACKER_ONE_ON_ONE];
    if (!actor || (ActionTracker_IsOpen(ACTION_TRACKER_ONE_ON_ONE) && one_on_one.actor == actor)) return;
    Possession_CloseIfFull(GameStats_GetActorSide(actor));
    if (!TrackerRecordActive(actor) || TrackerIsOnDefense(actor) || GameStats_IsActorFiltered(actor)) return;
    TrackerFill(ACTION_TRACKER_ONE_ON_ONE, actor);
    TrackerWriteAction(ACTION_TRACKER_ONE_ON_ONE, actor, x, z);
}

void TrackerC_Update(const AI_ACTOR* actor) {
    if (!ActionTracker_IsOpen(ACTION_TRACKER_ONE_ON_ONE)) return;
    ACTION_TRACKER& one_on_one = g_Trackers[ACTION_TRACKER_ONE_ON_ONE];
    if (ActionTracker_IsOpen(ACTION_TRACKER_DRIVE)) {
        TrackerCommit(ACTION_TRACKER_ONE_ON_ONE);
        return;
    }
    if (actor != one_on_one.actor) {
        // A one-on-one given up at once was never one.
        if (TrackerNow() - one_on_one.start_time < kTrackerOneOnOneShortest)
            TrackerClose(ACTION_TRACKER_ONE_ON_ONE);
        else
            TrackerCommit(ACTION_TRACKER_ONE_ON_ONE);
        return;
    }
    one_on_one.accumulated += AI_GetWorldClockLastStep();
    if (one_on_one.accumulated > kTrackerOneOnOneLongest) TrackerCommit(ACTION_TRACKER_ONE_ON_ONE);
}

bool ActionTrackers_Update(const AI_ACTOR* ball_handler) {
    TrackerA_Update(ball_handler);
    TrackerB_Update(ball_handler);
    TrackerC_Update(ball_handler);
    return ActionTracker_IsOpen(ACTION_TRACKER_DRIVE) || ActionTracker_IsOpen(ACTION_TRACKER_POST) ||
           ActionTracker_IsOpen(ACTION_TRACKER_ONE_ON_ONE);
}
