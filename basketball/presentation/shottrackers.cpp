#include "basketball/presentation/shottrackers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/player_queries.h"
#include "basketball/gameflow/gameflow_rules.h"
#include "basketball/gameflow/gamestatblock.h"
#include "basketball/gameflow/gamestats_counting.h"
#include "basketball/gametypes/actor_notices.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/history/historyeventdata.h"
#include "common/history/history.h"
#include "common/stat/statannounce.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

// ---- What the trackers ask of the game ----

constexpr float kTrackerIdle = FLT_MAX;  // a hold time that is not running
constexpr int32_t kGameStateInbound = 8;
constexpr int32_t kGameStateLivePlay = 10;
constexpr int32_t kStateTypeCatchAndHold = 76;
constexpr int32_t kStateTypeShotFull = 45;
constexpr int32_t kStateTypeShotPartial = 37;
constexpr uint32_t kDribbleMotionFlags = 0x80u | 0x40u;

// The player holding the game ball, or null.
AI_QBL_ACTOR* TrackerBallHolder() {
    AI_BALL* ball = AI_GetGameBall();
    return ball && ball->owner ? KZ_Cast<AI_QBL_ACTOR>(ball->owner) : nullptr;
}

bool TrackerHoldsBall(const AI_QBL_ACTOR* player) { return player && TrackerBallHolder() == player; }

bool TrackerAreTeamMates(const AI_QBL_ACTOR* a, const AI_QBL_ACTOR* b) {
    return a && b && a->team && a->team == b->team;
}

bool TrackerInPassingPlay() {
    const int32_t state = GameType_GetGameState();
    return state == kGameStateInbound || state == kGameStateLivePlay;
}

// In a shooting move, or in the catch-and-hold state: not moving with the ball.
bool TrackerIsShootingOrHolding(const AI_QBL_ACTOR* player) {
    return Mvs_IsInShotState(player) || Mvs_GetStateType(player) == kStateTypeCatchAndHold;
}

KZVECTOR4 TrackerFloorOffset(const KZVECTOR4& from, const KZVECTOR4& to) {
    return {to.x - from.x, 0.0f, to.z - from.z, 0.0f};
}

float TrackerFloorLength(const KZVECTOR4& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

float TrackerDistanceToBasket(AI_QBL_ACTOR* player) {
    return TrackerFloorLength(TrackerFloorOffset(player->position, AI_GetTeamBasketPosition(player)));
}

int32_t TrackerCurrentRecord() {
    int32_t period = 0;
    float time_left = 0.0f;
    GameClock_GetPeriodAndTimeLeft(&period, &time_left);
    return std::clamp(period, 0, GAME_STAT_OVERTIME_RECORD);
}

// Adds to a counter of the current period's record and of the game's.
template <typename RECORD>
void TrackerAdd(RECORD* records, uint16_t RECORD::*counter, int32_t amount) {
    const int32_t current = TrackerCurrentRecord();
    records[0].*counter = static_cast<uint16_t>(records[0].*counter + amount);
    if (current != 0) records[current].*counter = static_cast<uint16_t>(records[current].*counter + amount);
}

int32_t TrackerShotPoints(const TRACKED_SHOT& shot) {
    return shot.threePointer ? GameRules_GetLongShotValue() : GameRules_GetShotValue();
}

void TrackerSetBit(TRACKED_SHOT* shot, int32_t bit) {
    if (shot) shot->classification |= 1u << bit;
}

// ---- Assist ----

struct ASSIST_RESULT {
    int32_t credited = 0;
    float probability = 0.0f;
    float elapsed = kTrackerIdle;
    float weighted = kTrackerIdle;
    PLAYERDATA* passerRecord = nullptr;
    KZVECTOR4 passPosition{0, 0, 0, 0};
};

struct ASSIST_TRACKER {
    int32_t active = 0;
    AI_QBL_ACTOR* passer = nullptr;
    AI_QBL_ACTOR* receiver = nullptr;
    int32_t valueFlag = 0;
    int32_t controllerSlot = -1;
    KZVECTOR4 passPosition{0, 0, 0, 0};
    KZVECTOR4 receiverLastPosition{0, 0, 0, 0};
    float weighted = kTrackerIdle;
    float elapsed = kTrackerIdle;
    ASSIST_RESULT last;
};
ASSIST_TRACKER g_assist;

void AssistDisarm() {
    g_assist.passer = nullptr;
    g_assist.receiver = nullptr;
    g_assist.weighted = kTrackerIdle;
    g_assist.elapsed = kTrackerIdle;
}

void AssistInit() {
    g_assist = ASSIST_TRACKER{};
    g_assist.active = 1;
}
void AssistReset() { g_assist = ASSIST_TRACKER{}; }
void AssistOnPossessionChange(int32_t) {}

float AssistFrameWeight(float dt) {
    AI_QBL_ACTOR* receiver = g_assist.receiver;
    if (!TrackerHoldsBall(receiver)) return 0.0f;
    if (TrackerIsShootingOrHolding(receiver)) {
        const int32_t type = Mvs_GetStateType(receiver);
        if (type == kStateTypeShotFull) return 1.0f;
        if (type == kStateTypeShotPartial) return 0.75f;
        return 0.0f;
    }
    const KZVECTOR4 to_basket = TrackerFloorOffset(receiver->position, AI_GetTeamBasketPosition(receiver));
    const float distance = TrackerFloorLength(to_basket);
    const KZVECTOR4 moved = TrackerFloorOffset(g_assist.receiverLastPosition, receiver->position);
    const float speed =
        dt > 0.0f && distance > 0.0f ? (moved.x * to_basket.x + moved.z * to_basket.z) / (distance * dt) : 0.0f;
    return Assist_GetSpeedWeight(speed);
}

void AssistUpdate(float dt, int32_t) {
    if (!g_assist.passer || g_assist.elapsed == kTrackerIdle) return;
    g_assist.elapsed += dt;
    g_assist.weighted += AssistFrameWeight(dt) * dt;
    if (g_assist.receiver) g_assist.receiverLastPosition = g_assist.receiver->position;
}

// The passer's assist and both players' points, in the period and the game.
void AssistCount(AI_QBL_ACTOR* passer, AI_QBL_ACTOR* shooter, int32_t points) {
    if (GAME_PLAYER_STAT_BLOCK* block = GameStats_GetPeriodStats(passer)) {
        TrackerAdd(block->play, &PERIOD_PLAY_RECORD::assists, 1);
        TrackerAdd(block->play, &PERIOD_PLAY_RECORD::assist_points, points);
    }
    if (GAME_PLAYER_STAT_BLOCK* block = GameStats_GetPeriodStats(shooter))
        TrackerAdd(block->play, &PERIOD_PLAY_RECORD::assisted_points, points);
}

void AssistCredit(AI_QBL_ACTOR* shooter, TRACKED_SHOT* shot) {
    AI_QBL_ACTOR* passer = g_assist.passer;
    if (GameStats_IsCounting()) {
        AssistCount(passer, shooter, TrackerShotPoints(*shot));
        TrackerSetBit(shot, HISTORY_SHOT_BIT_ASSISTED);
        GameStats_NotifyAssist(passer);
        Stat_AnnouncePlayerChange(AI_GetActorPlayerData(passer));
    }
    Actor_NotifyAssist(passer, g_assist.valueFlag, g_assist.controllerSlot);
}

// ---- Catch and shoot ----

constexpr float kCatchAndShootHoldLimit = 1.0f;
// A dribble puts the hold timer beyond any limit.
constexpr float kCatchAndShootDribbled = 1000.0f;

struct CATCH_AND_SHOOT_TRACKER {
    AI_QBL_ACTOR* passer = nullptr;
    AI_QBL_ACTOR* receiver = nullptr;
    float hold = kTrackerIdle;
};
CATCH_AND_SHOOT_TRACKER g_catch_and_shoot;

void CatchAndShootClear() { g_catch_and_shoot = CATCH_AND_SHOOT_TRACKER{}; }
void CatchAndShootOnPossessionChange(int32_t) {}

void CatchAndShootUpdate(float dt, int32_t) {
    CATCH_AND_SHOOT_TRACKER& t = g_catch_and_shoot;
    if (!t.passer || t.hold == kTrackerIdle) return;
    if (!TrackerHoldsBall(t.receiver) || TrackerIsShootingOrHolding(t.receiver)) return;
    const MVS_ACTOR_DATA* motion = t.receiver->motion_data;
    if (motion && (motion->flags & kDribbleMotionFlags))
        t.hold = std::max(t.hold, kCatchAndShootDribbled);
    else
        t.hold += dt;
}

void CatchAndShootResolve(AI_QBL_ACTOR* shooter, TRACKED_SHOT* shot, bool made) {
    if (!shot || shot->freeThrow) return;
    const CATCH_AND_SHOOT_TRACKER& t = g_catch_and_shoot;
    if (t.passer && shooter == t.receiver && t.hold < kCatchAndShootHoldLimit && GameStats_IsCounting()) {
        TrackerSetBit(shot, HISTORY_SHOT_BIT_CATCH_AND_SHOOT);
        if (GAME_PLAYER_STAT_BLOCK* block = GameStats_GetPeriodStats(shooter)) {
            TrackerAdd(block->scoring, &PERIOD_SCORING_RECORD::catch_and_shoot_attempted, 1);
            if (made) {
                TrackerAdd(block->scoring, &PERIOD_SCORING_RECORD::catch_and_shoot_made, 1);
                TrackerAdd(block->scoring, &PERIOD_SCORING_RECORD::catch_and_shoot_points, TrackerShotPoints(*shot));
            }
        }
    }
    CatchAndShootClear();
}

// ---- Drive ----

constexpr float kDriveStartDistance = 304.8f;
constexpr float kDriveReleaseDistance = 228.6f;

struct DRIVE_TRACKER {
    AI_QBL_ACTOR* holder = nullptr;
    float farthest = 0.0f;
};
DRIVE_TRACKER g_drive;

void DriveClear() { g_drive = DRIVE_TRACKER{}; }

void DriveUpdate(float, int32_t) {
    if (TrackerHoldsBall(g_drive.holder))
        g_drive.farthest = std::max(g_drive.farthest, TrackerDistanceToBasket(g_drive.holder));
}

// ---- Pick ----

constexpr float kPickWindowSeconds = 3.5f;

struct PICK_TRACKER {
    AI_QBL_ACTOR* screener = nullptr;
    AI_QBL_ACTOR* handler = nullptr;
    float stamp = 0.0f;
};
PICK_TRACKER g_pick;

void PickClear() { g_pick = PICK_TRACKER{}; }

bool PickBallEndsIt(int32_t ball_state) {
    switch (ball_state) {
        case AIBALL_STATE_AT_REST:
        case AIBALL_STATE_ROLLING:
        case AIBALL_STATE_MISSED:
        case AIBALL_STATE_DEAD:
        case AIBALL_STATE_THROUGH_NET:
        case AIBALL_STATE_IN_NET: return true;
        default: return false;
    }
}

void PickUpdate(float, int32_t) {
    if (!g_pick.screener) return;
    if (GameType_GetGameState() != kGameStateLivePlay) {
        PickClear();
        return;
    }
    AI_BALL* ball = AI_GetGameBall();
    AI_QBL_ACTOR* holder = TrackerBallHolder();
    const bool third_player = holder && holder != g_pick.screener && holder != g_pick.handler;
    if (third_player || (ball && PickBallEndsIt(ball->state))) PickClear();
}

// ---- Post play ----

constexpr float kPostPlaySeconds = 2.25f;
constexpr int32_t kFirstPostShotType = 16;
constexpr int32_t kLastPostShotType = 26;
// A first-type post shot of this secondary kind leaves the mark as it was.
constexpr int32_t kPostShotKeepsMarkKind = 9;

struct POST_PLAY_TRACKER {
    AI_QBL_ACTOR* marked = nullptr;
    AI_QBL_ACTOR* holder = nullptr;
    float countdown = 0.0f;  // the post timer; expired at 0
};
POST_PLAY_TRACKER g_post_play;

void PostPlayClear() { g_post_play = POST_PLAY_TRACKER{}; }

void PostPlayUpdate(float dt, int32_t) {
    POST_PLAY_TRACKER& t = g_post_play;
    if (t.marked) {
        const AI_BALL* ball = AI_GetGameBall();
        const bool shot_in_air = ball && (ball->state == AIBALL_STATE_SHOT || ball->state > AIBALL_STATE_IN_NET);
        if (GameType_GetGameState() != kGameStateLivePlay || !shot_in_air) t.marked = nullptr;
    }
    t.countdown = std::max(0.0f, t.countdown - dt);
    AI_QBL_ACTOR* holder = TrackerBallHolder();
    if (holder != t.holder) {
        t.holder = holder;
        t.countdown = 0.0f;
    }
    if (holder && Mvs_IsInPostUpState(holder)) t.countdown = kPostPlaySeconds;
}

void PostPlayOnPossessionChange(int32_t) { PostPlayUpdate(0.0f, 0); }

const SHOT_TRACKER kAssistTracker{AssistInit, AssistReset, AssistUpdate, nullptr, AssistOnPossessionChange};
const SHOT_TRACKER kCatchAndShootTracker{CatchAndShootClear, CatchAndShootClear, CatchAndShootUpdate, nullptr,
                                         CatchAndShootOnPossessionChange};
const SHOT_TRACKER kDriveTracker{DriveClear, DriveClear, DriveUpdate, nullptr, nullptr};
const SHOT_TRACKER kPickTracker{PickClear, PickClear, PickUpdate, nullptr, nullptr};
const SHOT_TRACKER kPostPlayTracker{PostPlayClear, PostPlayClear, PostPlayUpdate, nullptr,
                                    PostPlayOnPossessionChange};
const SHOT_TRACKER* const kShotTrackers[] = {&kAssistTracker, &kCatchAndShootTracker, &kDriveTracker,
                                             &kPickTracker, &kPostPlayTracker, nullptr};
}  // namespace

const SHOT_TRACKER* const* ShotTrackers_GetList() { return kShotTrackers; }

// ---- Events ----

void ShotTrackers_PassReleased(AI_QBL_ACTOR* passer, AI_QBL_ACTOR* receiver, AI_BALL*, int32_t value_flag) {
    AssistDisarm();
    CatchAndShootClear();
    if (!TrackerAreTeamMates(passer, receiver) || !TrackerInPassingPlay()) return;
    g_assist.passer = passer;
    g_assist.receiver = receiver;
    g_assist.valueFlag = value_flag;
    g_assist.controllerSlot = passer->controller ? passer->controller->slot : -1;
    g_assist.passPosition = passer->position;
    g_catch_and_shoot.passer = passer;
    g_catch_and_shoot.receiver = receiver;
}

void ShotTrackers_PassCaught(AI_QBL_ACTOR* catcher) {
    if (g_assist.passer && catcher == g_assist.receiver) {
        g_assist.weighted = 0.0f;
        g_assist.elapsed = 0.0f;
        g_assist.receiverLastPosition = catcher->position;
        Actor_NotifyPassCaught(g_assist.passer);
    } else {
        AssistDisarm();
    }
    if (g_catch_and_shoot.passer && catcher == g_catch_and_shoot.receiver)
        g_catch_and_shoot.hold = 0.0f;
    else
        CatchAndShootClear();
}

void ShotTrackers_BallStateChanged(const AI_BALL* ball) {
    CatchAndShootClear();
    if (ball && ball->state == AIBALL_STATE_PASS) AssistDisarm();
}

void ShotTrackers_BallGained(AI_QBL_ACTOR* player) {
    g_drive.holder = player;
    g_drive.farthest = player ? TrackerDistanceToBasket(player) : 0.0f;
}

void ShotTrackers_PickSet(AI_QBL_ACTOR* screener) {
    AI_QBL_ACTOR* handler = TrackerBallHolder();
    if (!TrackerAreTeamMates(screener, handler)) {
        PickClear();
        return;
    }
    g_pick.screener = screener;
    g_pick.handler = handler;
    g_pick.stamp = History_GetWorldTime();
}

// ---- Questions at the release ----

bool Drive_IsDrive(AI_QBL_ACTOR* shooter, bool fast_break) {
    if (!shooter || shooter != g_drive.holder || fast_break) return false;
    return g_drive.farthest > kDriveStartDistance && TrackerDistanceToBasket(shooter) < kDriveReleaseDistance;
}

bool Pick_IsPickShot(AI_QBL_ACTOR* shooter) {
    if (!shooter || !g_pick.screener || (shooter != g_pick.screener && shooter != g_pick.handler)) return false;
    return History_GetWorldTime() - g_pick.stamp <= kPickWindowSeconds;
}

bool PostPlay_IsPostShot(AI_QBL_ACTOR* shooter) {
    POST_PLAY_TRACKER& t = g_post_play;
    const MVS_SHOT_DATA* shot = Mvs_GetCurrentShotData(shooter);
    if (shot && shot->shotType >= kFirstPostShotType && shot->shotType <= kLastPostShotType) {
        if (shot->shotType != kFirstPostShotType || shot->secondaryKind != kPostShotKeepsMarkKind) t.marked = shooter;
    }
    if (!t.marked && t.holder && t.countdown > 0.0f) {
        t.marked = shooter;
        return true;
    }
    return shooter && t.marked == shooter;
}

// ---- The result ----

void Assist_OnShotMade(AI_QBL_ACTOR* shooter, TRACKED_SHOT* shot) {
    if (!shot || shot->freeThrow) return;
    if (!g_assist.passer || shooter != g_assist.receiver) {
        g_assist.last = ASSIST_RESULT{};
        AssistDisarm();
        return;
    }
    const float probability = Assist_GetProbability(g_assist.weighted);
    const float draw = KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal()));
    const bool credited = probability > draw;
    if (credited) AssistCredit(shooter, shot);
    g_assist.last = ASSIST_RESULT{credited ? 1 : 0, probability, g_assist.elapsed, g_assist.weighted,
                                  AI_GetActorPlayerData(g_assist.passer), g_assist.passPosition};
    AssistDisarm();
}

void Assist_OnShotMissed(AI_QBL_ACTOR*, TRACKED_SHOT* shot) {
    if (shot && shot->freeThrow) return;
    AssistDisarm();
}

void CatchAndShoot_OnShotMade(AI_QBL_ACTOR* shooter, TRACKED_SHOT* shot) { CatchAndShootResolve(shooter, shot, true); }
void CatchAndShoot_OnShotMissed(AI_QBL_ACTOR* shooter, TRACKED_SHOT* shot) {
    CatchAndShootResolve(shooter, shot, false);
}

void Pick_OnShotResolved() { PickClear(); }

// ---- The last assist ----

int32_t Assist_WasCredited() { return g_assist.active ? g_assist.last.credited : 0; }

int32_t Assist_WasQuick() { return Assist_WasCredited() && g_assist.last.elapsed < 1.0f ? 1 : 0; }

PLAYERDATA* Assist_GetPasserRecord() { return Assist_WasCredited() ? g_assist.last.passerRecord : nullptr; }

KZVECTOR4 Assist_GetPassPosition() {
    return Assist_WasCredited() ? g_assist.last.passPosition : KZVECTOR4{0, 0, 0, 0};
}

float Assist_GetLastProbability() { return g_assist.last.probability; }
float Assist_GetLastWeightedTime() { return g_assist.last.weighted; }

float Assist_GetProbability(float weighted_seconds) {
    if (weighted_seconds <= 3.0f) return 1.0f;
    if (weighted_seconds <= 3.5f) return 1.0f - 0.2f * (weighted_seconds - 3.0f) / 0.5f;
    if (weighted_seconds <= 4.5f) return 0.8f * (4.5f - weighted_seconds);
    return 0.0f;
}

float Assist_GetSpeedWeight(float speed_toward_basket) {
    constexpr float kStandstill = 4.4704f;
    constexpr float kFullSpeed = 268.224f;
    if (std::fabs(speed_toward_basket) < kStandstill) return 1.5f;
    if (speed_toward_basket < 0.0f) return 4.0f;
    if (speed_toward_basket >= kFullSpeed) return 1.0f;
    return 2.0f - (speed_toward_basket - kStandstill) / (kFullSpeed - kStandstill);
}
