// Rebounds: when the game looks for rebounders, which player of each team
// goes for the ball, the move search over the rebound tables, the plan the
// rebound state keeps, the rebounder's contact priority, and the
// avoid-goaltend move a rebounder switches to above the rim.
#pragma once

#include <cstdint>

#include "basketball/ai/ball_reach.h"
#include "basketball/ai/mvs_state_catalogue.h"

class AI_BALL;
class AI_PLAYER;
class AI_TEAM;
struct ContactAnimEntry;

// Tuning of the rebounder choice.
constexpr float REBOUND_MIN_BALL_HEIGHT = 213.36f;
constexpr float REBOUND_SEARCH_HOLD = 0.16f;
constexpr float REBOUND_FREE_CANDIDATE_REACH = 304.8f;
constexpr float REBOUND_LAST_SHOOTER_HOLD = 0.16f;
constexpr float REBOUND_CHALLENGE_SLACK = 121.92f;
constexpr float REBOUND_CONTACT_HEIGHT_SLACK = 17.78f;
constexpr float REBOUND_ABOVE_RIM_HEIGHT = 304.8f;
constexpr float REBOUND_ABOVE_RIM_KEEP_OUT = 36.05548f + 1.0f;
constexpr float REBOUND_COURT_MARGIN = -22.86f;
constexpr float REBOUND_PATH_DEVIATION_SQUARED = 2090.32f;
constexpr int32_t REBOUND_STATE_TYPE = 48;
constexpr int32_t REBOUND_PUTBACK_STATE_TYPE = 36;

// What a rebound state keeps of its planned move.
struct REBOUND_PLAN {
    const ContactAnimEntry* row = nullptr;
    int32_t mirror = 0;
    uint32_t hands_used = 0;
    int32_t callback_armed = 0;
    int32_t void_flag = 0;
    int32_t goaltend = 0;
    int32_t secure_tried = 0;
    int32_t turn_side = 0;
    int32_t reachable = 0;
    int32_t end_flag = 0;
    KZVECTOR4 contact_point{0, 0, 0, 1};
    KZVECTOR4 ball_velocity{0, 0, 0, 0};
    KZVECTOR4 ball_position{0, 0, 0, 1};
    int32_t replan_lock = 0;
    int32_t search_mode = 0;
    int32_t outlet_heading = 0;
    float contact_time = 0.0f;
};

class MVS_REBOUND_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_REBOUND_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Rebound"); }
    int32_t GetStateType() const override { return REBOUND_STATE_TYPE; }
    static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<MVS_REBOUND_STATE>(actor); }
    MVS_CREATE_FUNCTION GetCreateFunction() override { return &Create; }
    int32_t HandleRequest(MVS_REQUEST_ID request, int32_t contact_kind) override;
    static int32_t AcceptRequest(MVS_REQUEST_ID request);

    uint32_t unset[2] = {0x4e4e4e4eu, 0x4e4e4e4eu};
    REBOUND_PLAN plan;
};

// --- the move search ------------------------------------------------------------

// The tables the search walks; rows without a clip are never chosen.
ContactAnimEntry* Rebound_GetTable(int32_t table, int32_t* count);
constexpr int32_t REBOUND_TABLE_PRIMARY = 0;
constexpr int32_t REBOUND_TABLE_OVER_THE_BACK = 1;
constexpr int32_t REBOUND_TABLE_A = 2;
constexpr int32_t REBOUND_TABLE_B = 3;
constexpr int32_t REBOUND_TABLE_C = 4;
// Resolves the rows' clips and their required ratings; the clock of the
// last primary success back to 0.
void Rebound_InitTables();
// The required rating of a row by its jump rise.
int32_t Rebound_RequiredRating(float jump_rise, uint64_t row_flags);

float Rebound_GetReachRating(AI_PLAYER* player);
struct ReboundSearchQuery {
    uint64_t mask = 0;
    uint64_t required = 0;
    int32_t rating = 25;
    int32_t heading = 0;
};
void Rebound_BuildSearchQuery(AI_PLAYER* player, ReboundSearchQuery* query, int32_t flag);
void Rebound_SetUpSearchParams(AI_PLAYER* player, ContactSearchLimits* limits, int32_t flag);
// The gates of the primary search for a predicted point; draw is the
// uniform number a defender must match.
bool Rebound_PassesPrimaryGates(AI_PLAYER* player, const KZVECTOR4& predicted, float draw);
void Rebound_PrimarySearch(ContactSearchResult* result, AI_PLAYER* player, const ContactSearchLimits& limits,
                           float time_ahead, int32_t mode);
// Which fallback tables apply by the nearest opponent's distance (negative:
// none): bits 1 << REBOUND_TABLE_x.
uint32_t Rebound_GetFallbackTables(float nearest_opponent_distance);
float Rebound_FallbackSearch(ContactSearchResult* result, AI_PLAYER* player, const ContactSearchLimits& limits,
                             int32_t* all_empty, int32_t mode, int32_t flag, int32_t option);
// The over-the-back chance before the team tuning: B's distance to the
// rebound point, the two rebounding ratings, late in the game, the ball's
// vertical speed. Negative: no over-the-back.
float Rebound_OverTheBackChance(float b_distance, float a_rating, float b_rating, bool late_in_game,
                                float ball_vertical_speed);
float Rebound_GetLastPrimarySuccess();

// --- the rebounder choice ---------------------------------------------------------

bool Mvs_ShouldSearchRebounders(AI_BALL* ball);
AI_PLAYER* Mvs_FindTeamRebounder(float* best_distance, const KZVECTOR4& rebound_point, AI_TEAM* team);
bool Mvs_ShouldChallengeRebounder(AI_PLAYER* candidate, float candidate_distance, AI_PLAYER* rival,
                                  const REBOUND_PLAN* rival_plan, const KZVECTOR4& rebound_point);
bool Mvs_IsRebounderCandidateFree(AI_PLAYER* candidate, float distance);
bool Mvs_StartTeamRebound(AI_PLAYER* player);
bool Mvs_SearchReboundMove(ContactSearchResult* result, AI_PLAYER* player);
bool Mvs_IsReboundMoveAcceptable(const ContactSearchResult& result, AI_PLAYER* player);
bool Mvs_TeamHasCommittedRebounder(AI_TEAM* team);
void Mvs_DelayReboundSearch();
void Mvs_ResetReboundSearchDelay();
// The per-frame step of the ball: the defence's rebounder first; the
// offence's is started only when the defence's did not start.
void Mvs_UpdateTeamRebounders(AI_BALL* ball);

REBOUND_PLAN* Mvs_GetReboundPlan(MVS_ACTOR_DATA* data);
void Mvs_InitReboundPlan(AI_PLAYER* player, const ContactSearchResult& result);
uint16_t Mvs_GetReboundContactPriority(AI_PLAYER* player);
// 605 + 5 x rating x weight factor (weight 180 -> 0, 280 -> 1).
uint16_t Mvs_AirborneReboundPriority(float rating, float weight);
bool Mvs_HasBallLeftPredictedPath(AI_PLAYER* player);
void Mvs_InvalidateReboundPlans();

// --- the avoid-goaltend move ---------------------------------------------------------

struct AVOID_GOALTEND_ENTRY {
    uint32_t animation_id;
    const ANM_ANIMATION* animation;
    float landing_time;  // token 34
    float root_height;   // at the landing time
    float length;
};
constexpr float AVOID_GOALTEND_MIN_ACCELERATION = -1219.2f;
// Fills an entry from its clip; false (the entry stays unusable) for a clip
// without a landing token or with it at 0.
bool Mvs_PrepareAvoidGoaltendEntry(AVOID_GOALTEND_ENTRY* entry, const ANM_ANIMATION* animation);
void Mvs_LoadAvoidGoaltendAnims();
const AVOID_GOALTEND_ENTRY* Mvs_GetAvoidGoaltendEntry(int32_t index);
// The vertical acceleration that lands the root on the entry's height at
// its landing token; the floor when the entry has no usable landing time.
float Mvs_AvoidGoaltendAcceleration(float skeleton_scale, float root_height, float landing_time,
                                    float start_vertical_speed, float start_root_height);

// --- the rebound contest ------------------------------------------------------------
// The team candidates as the rebound contest names them.
inline AI_PLAYER* Team_ProposeRebounder(float* value, const KZVECTOR4& landing_point, AI_TEAM* team) {
    return Mvs_FindTeamRebounder(value, landing_point, team);
}
inline bool Rebound_IsCandidateValid(AI_PLAYER* candidate, float value) {
    return Mvs_IsRebounderCandidateFree(candidate, value);
}
inline bool Mvs_StartCandidateRebound(AI_PLAYER* candidate) { return Mvs_StartTeamRebound(candidate); }
inline bool Team_HasRebounder(AI_TEAM* team, int32_t first) {
    (void)first;
    return Mvs_TeamHasCommittedRebounder(team);
}

// The band in which a missed ball is contested: above 274.32 cm and below
// 365.76 cm, rising at most 30.48 cm/s, and below 335.28 cm 0.3 s ahead.
bool Rebound_IsInContestBand(float height, float vertical_speed);
// Each frame of a shot in the air: each team's candidate may start, then in
// the contest band both teams choose a rebounder (offense first).
void MVS_CheckReboundContest(AI_BALL* ball);
// The team's AI player best placed and best rated for the ball starts his
// rebound (nothing when the team already has one).
void MVS_ChooseTeamRebounder(AI_TEAM* team, int32_t first);
// Whether the player may go for a ball travelling along u: not airborne,
// not locked (unless held), facing within 100 degrees of his target and at
// most 182.88 cm from it, and ahead of the ball.
bool Rebound_IsQualifiedChooser(AI_PLAYER* player, const KZVECTOR4& target, const KZVECTOR4& ball_position,
                                const KZVECTOR4& ball_direction);
// A contact that may be an over-the-back foul: a real push (|v| squared at
// least 100) closing faster than 200 cm/s.
bool Rebound_IsFoulableContact(float contact_squared, float closing_speed);
// The foul chance of a rebounder's contact by his aggression (0..1).
float Rebound_GetFoulChance(float aggression, bool user, float team_factor);
// The rebounder's contact callback: may call an over-the-back foul; 0.
int32_t MVS_ReboundContactCallback(AI_ACTOR* rebounder, AI_ACTOR* other, const KZVECTOR4& contact);

