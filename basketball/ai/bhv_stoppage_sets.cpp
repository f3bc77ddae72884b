// The smaller line-ups: officials and performers to the sideline table, the
// performers alone to the anthem, introduction or game sets, and the court
// players alone between the games of the half-court game types.
#include <algorithm>
#include <iterator>
#include <cmath>
#include <utility>

#include "basketball/ai/ai_actor_iterator.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_stoppage.h"
#include "basketball/ai/bhv_timeout.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/ai/stoppage_services.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kSetsCheerGroups = 2;
constexpr int32_t kSetsCheerGroupSize = 5;
constexpr int32_t kSetsCourtRows = 10;
constexpr int32_t kSetsCourtFacial = 83;

// The court players' shared animation list between half-court games.
struct SETS_COURT_LIST {
    TIMEOUT_ANIM_ENTRY entries[18];
    SETS_COURT_LIST() {
        const string_crc names[] = {KZStringCrcConst("halfcourt_wait_stand"),
                                    KZStringCrcConst("halfcourt_wait_hands_hips"),
                                    KZStringCrcConst("halfcourt_wait_stretch")};
        for (int32_t i = 0; i < 18; ++i) entries[i].name = names[i % 3];
    }
};
SETS_COURT_LIST g_sets_court_list;

struct SETS_ROW {
    float x, z;
    int32_t facing;
};

// Rows 0-4 serve side 0, rows 5-9 side 1.
constexpr SETS_ROW kSetsTableA[kSetsCourtRows] = {{410, -900, 0}, {460, -1100, 0}, {460, -700, 0},  {430, -1000, 0},
                                                  {430, -800, 0}, {430, -1000, 0}, {460, -1100, 0}, {460, -700, 0},
                                                  {410, -900, 0}, {430, -800, 0}};
constexpr SETS_ROW kSetsTableB[kSetsCourtRows] = {
    {410, -900, -32768},  {460, -1100, -32768}, {460, -700, -32768}, {430, -1000, -32768}, {430, -800, -32768},
    {-430, 1000, -32768}, {-460, 1100, -32768}, {-460, 700, -32768}, {-410, 900, -32768},  {-430, 800, -32768}};
constexpr SETS_ROW kSetsTableC[kSetsCourtRows] = {
    {310, -900, 16384},  {360, -1100, 14564}, {360, -700, 18204}, {330, -1000, 16384}, {330, -800, 16384},
    {330, -1000, 16384}, {360, -1100, 14564}, {360, -700, 18204}, {310, -900, 16384},  {330, -800, 16384}};

struct SETS_COURT_TABLES {
    TIMEOUT_LOCATION rows[3][kSetsCourtRows];
    TIMEOUT_LOCATION_TABLE tables[3];
    SETS_COURT_TABLES() {
        const SETS_ROW* sources[3] = {kSetsTableA, kSetsTableB, kSetsTableC};
        for (int32_t t = 0; t < 3; ++t) {
            for (int32_t i = 0; i < kSetsCourtRows; ++i) {
                TIMEOUT_LOCATION& row = rows[t][i];
                row.position = {sources[t][i].x, 0.0f, sources[t][i].z, 1.0f};
                row.facing = sources[t][i].facing;
                row.side = i < 5 ? 0 : 1;
                row.actor_kind = AI_KIND_COURT_PLAYER;
                row.facial_state = kSetsCourtFacial;
                row.idle_list = g_sets_court_list.entries;
                row.idle_count = 18;
            }
            tables[t] = TIMEOUT_LOCATION_TABLE{rows[t], kSetsCourtRows};
        }
    }
};
SETS_COURT_TABLES& SetsCourtTables() {
    static SETS_COURT_TABLES tables;
    return tables;
}

int32_t g_sets_game_performer_set = -1;
TIMEOUT_LOCATION_TABLE* g_sets_last_sideline = nullptr;

template <class VISIT>
void SetsForEachActor(VISIT visit) {
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* actor = it.First(); actor; actor = it.Next()) visit(actor);
}

// The cheerleaders in list order: their group index.
int32_t SetsCollectCheerleaders(AI_QBL_ACTOR** out, int32_t capacity) {
    int32_t count = 0;
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        if (actor->kind == AI_KIND_CHEERLEADER && count < capacity) out[count++] = actor;
    return count;
}

bool SetsIsPerformer(const AI_QBL_ACTOR* actor) {
    return actor->kind == AI_KIND_CHEERLEADER || actor->kind == AI_KIND_MASCOT;
}

void SetsClear(TIMEOUT_LOCATION_TABLE* table) {
    if (table) Timeout_ClearTakenFlags(table->records, table->count);
}

// Makes the set current: its rows free again and nothing pre-assigned.
void SetsSelect(TIMEOUT_LOCATION_TABLE* table) {
    SetsClear(table);
    Timeout_ClearAssignment();
}

// Places a performer on his spot of the set with his routine or state started.
void SetsPlacePerformer(AI_QBL_ACTOR* actor, TIMEOUT_LOCATION_TABLE* table) {
    TIMEOUT_LOCATION spot;
    KZVECTOR4 look_at{0, 0, 0, 1};
    if (!Timeout_GetActorLocation(actor, &spot, &look_at, table->records, table->count)) return;
    Bhv_PopTopBehaviour(actor);
    Bhv_PushGameStoppage(actor, spot, 0, 1, look_at, -1);
    if (actor->kind == AI_KIND_CHEERLEADER)
        Cheer_StartSpotRoutine(actor);
    else
        Mascot_SetState(actor, 0);
}

}  // namespace

TIMEOUT_LOCATION_TABLE* Stoppage_GetCourtPlayerTable(int32_t which) {
    return which >= 0 && which < 3 ? &SetsCourtTables().tables[which] : nullptr;
}

int32_t Bhv_OrderCheerleadersBySpotDistance(int32_t* order) {
    AI_QBL_ACTOR* cheerleaders[kSetsCheerGroups * kSetsCheerGroupSize] = {};
    SetsCollectCheerleaders(cheerleaders, kSetsCheerGroups * kSetsCheerGroupSize);
    for (int32_t group = 0; group < kSetsCheerGroups * kSetsCheerGroupSize; group += kSetsCheerGroupSize) {
        std::pair<int32_t, float> pairs[kSetsCheerGroupSize];
        for (int32_t i = 0; i < kSetsCheerGroupSize; ++i) {
            AI_QBL_ACTOR* cheerleader = cheerleaders[group + i];
            float distance = 0.0f;
            KZVECTOR4 point{0, 0, 0, 1};
            if (cheerleader) {
                if (!Cheerleader_GetNearestPathPoint(cheerleader, &point)) point = {0, 0, 0, 1};
                distance = std::hypot(cheerleader->position.x - point.x, cheerleader->position.z - point.z);
            }
            pairs[i] = {group + i, distance};
        }
        std::stable_sort(std::begin(pairs), std::end(pairs),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
        for (int32_t k = 0; k < kSetsCheerGroupSize; ++k) order[group + k] = pairs[k].first - group;
    }
    return 9;
}

void Bhv_SendSidelineActorsToSpots(int32_t reuse) {
    TIMEOUT_LOCATION_TABLE* sideline = g_sets_last_sideline;
    if (!reuse || !sideline) {
        TIMEOUT_LOCATION_TABLE* huddle = nullptr;
        Timeout_SelectLocationTables(&huddle, &sideline);
        SetsClear(huddle);
        g_sets_last_sideline = sideline;
    }
    SetsClear(sideline);
    if (!sideline) return;
    SetsForEachActor([&](AI_QBL_ACTOR* actor) {
        if (actor->kind == AI_KIND_MASCOT && Mascot_IsOnPathSide(actor)) return;
        if (actor->kind == AI_KIND_OFFICIAL || SetsIsPerformer(actor))
            Bhv_SendToStoppageSpot(actor, sideline->records, sideline->count, 0, -1);
    });
}

void Bhv_SendPerformersToSet(int32_t set_type) {
    if (set_type != 1 && set_type != 2) return;
    TIMEOUT_LOCATION_TABLE* set =
        Timeout_GetTable(set_type == 1 ? TIMEOUT_TABLE_PRESENTATION_1 : TIMEOUT_TABLE_PRESENTATION_2);
    if (!set) return;
    SetsForEachActor([&](AI_QBL_ACTOR* actor) {
        if (SetsIsPerformer(actor)) SetsPlacePerformer(actor, set);
    });
}

void Bhv_StartPerformerSet(int32_t set_type) {
    if (set_type == 1 || set_type == 2)
        SetsSelect(Timeout_GetTable(set_type == 1 ? TIMEOUT_TABLE_PRESENTATION_1 : TIMEOUT_TABLE_PRESENTATION_2));
    Bhv_SendPerformersToSet(set_type);
}

TIMEOUT_LOCATION_TABLE* Stoppage_GetGamePerformerSet() {
    if (g_sets_game_performer_set < 0)
        g_sets_game_performer_set = static_cast<int32_t>(KZRandom_Next(KZRandom_GetGlobal()) & 1u);
    return Timeout_GetTable(4 + g_sets_game_performer_set);
}

void Bhv_WarpPerformersToGameSet() {
    TIMEOUT_LOCATION_TABLE* set = Stoppage_GetGamePerformerSet();
    if (!set || set->count == 0) return;
    SetsSelect(set);
    SetsForEachActor([&](AI_QBL_ACTOR* actor) {
        if (actor->kind == AI_KIND_CHEERLEADER || (actor->kind == AI_KIND_MASCOT && !Mascot_IsOnPathSide(actor)))
            SetsPlacePerformer(actor, set);
    });
}

void Bhv_SendCourtPlayersToStoppageSpots() {
    TIMEOUT_LOCATION_TABLE* table = Stoppage_GetCourtPlayerTable(0);
    SetsClear(table);
    SetsForEachActor([&](AI_QBL_ACTOR* actor) {
        if (actor->kind != AI_KIND_COURT_PLAYER) return;
        Bhv_SendToStoppageSpot(actor, table->records, table->count, 0, -1);
        Bhv_PushPostPlayAmbientStand(actor, 0);
    });
}

void Bhv_WarpCourtPlayersToStoppageSpots(int32_t table_flag) {
    TIMEOUT_LOCATION_TABLE* table = Stoppage_GetCourtPlayerTable(table_flag ? 1 : 2);
    SetsClear(table);
    SetsForEachActor([&](AI_QBL_ACTOR* actor) {
        if (actor->kind != AI_KIND_COURT_PLAYER) return;
        TIMEOUT_LOCATION spot;
        KZVECTOR4 look_at{0, 0, 0, 1};
        if (Timeout_GetActorLocation(actor, &spot, &look_at, table->records, table->count)) {
            Bhv_PopTopBehaviour(actor);
            Bhv_PushGameStoppage(actor, spot, 0, 1, look_at, -1);
        }
        if (GameType_HasFlagBit(8)) Bhv_PushBehaviourOrdered(actor, AI_New<BHV_POSTPLAYAMBIENTSTAND>(0));
    });
}

void Stoppage_ResetPerformerSets() {
    g_sets_game_performer_set = -1;
    g_sets_last_sideline = nullptr;
}
