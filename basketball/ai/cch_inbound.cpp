#include "basketball/ai/cch_inbound.h"

#include <algorithm>
#include <limits>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/con_slots.h"
#include "basketball/ai/mvs_state.h"
#include "common/ai/ai_report.h"
#include "kzlibrary/core/kzsort.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

// The roster's overall rating ranks the candidates; the passing rating
// picks among them.
constexpr int32_t kCchOverallAttribute = 134;
constexpr int32_t kCchPassingAttribute = 15;
constexpr int32_t kCchFirstFrontcourtSlot = 3;
constexpr int kCchTrainingSetupMode = 5;
constexpr float kCchLowest = std::numeric_limits<float>::lowest();

bool CchIsExcluded(const AI_PLAYER* player, const AI_PLAYER* excluded, const AI_PLAYER* also_excluded) {
    return player == excluded || player == also_excluded;
}

int32_t CchFillCandidates(AI_TEAM* team, INBOUNDER_CANDIDATE table[INBOUNDER_CANDIDATE_COUNT]) {
    for (int32_t k = 0; k < INBOUNDER_CANDIDATE_COUNT; ++k) table[k] = {nullptr, kCchLowest};
    int32_t count = 0;
    for (AI_PLAYER* player = team ? team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; player;
         player = player->next_teammate) {
        if (count == INBOUNDER_CANDIDATE_COUNT) {
            AI_Report(u"This shouldn't happen, unless the behavior of the iterator being used above changed.");
            break;
        }
        table[count++] = {player, AI_GetPlayerAttribute(player, kCchOverallAttribute)};
    }
    return count;
}

}  // namespace

int Cch_CompareCandidates(const void* a, const void* b) {
    const auto* first = static_cast<const INBOUNDER_CANDIDATE*>(a);
    const auto* second = static_cast<const INBOUNDER_CANDIDATE*>(b);
    if (!first->player) return second->player ? 1 : 0;
    if (!second->player) return -1;
    if (first->score > second->score) return -1;
    return first->score == second->score ? 0 : 1;
}

AI_PLAYER* Cch_GetClutchInbounderBackcourt(AI_TEAM* team, AI_PLAYER* excluded, AI_PLAYER* also_excluded,
                                           int32_t start_rank) {
    INBOUNDER_CANDIDATE table[INBOUNDER_CANDIDATE_COUNT];
    const int32_t count = CchFillCandidates(team, table);
    KZSort_Shell(table, INBOUNDER_CANDIDATE_COUNT, sizeof(INBOUNDER_CANDIDATE), Cch_CompareCandidates, 0);

    AI_PLAYER* best = nullptr;
    float best_passing = kCchLowest;
    for (int32_t rank = std::max(start_rank, 0); rank < std::min(count, INBOUNDER_CANDIDATE_COUNT); ++rank) {
        AI_PLAYER* candidate = table[rank].player;
        if (CchIsExcluded(candidate, excluded, also_excluded)) continue;
        const float passing = AI_GetPlayerAttribute(candidate, kCchPassingAttribute);
        if (passing > best_passing) {
            best = candidate;
            best_passing = passing;
        }
    }
    if (best) return best;

    // Nobody that far down the ranking: the next better-ranked player.
    for (int32_t rank = std::min(count - 1, start_rank - 1); rank >= 0; --rank) {
        if (!CchIsExcluded(table[rank].player, excluded, also_excluded)) return table[rank].player;
    }
    if (GameMode_GetSetupMode() != kCchTrainingSetupMode) AI_Report(u"We couldn't pick an inbounder.");
    return nullptr;
}

AI_PLAYER* Cch_GetFrontcourtInbounder(AI_TEAM* team, AI_PLAYER* excluded, AI_PLAYER* also_excluded) {
    AI_PLAYER* kept = nullptr;
    float kept_overall = std::numeric_limits<float>::infinity();
    for (AI_PLAYER* player = team ? team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; player;
         player = player->next_teammate) {
        if (CchIsExcluded(player, excluded, also_excluded) || player->position_slot < kCchFirstFrontcourtSlot) continue;
        const float overall = AI_GetPlayerAttribute(player, kCchOverallAttribute);
        if (overall < kept_overall) {
            kept = player;
            kept_overall = overall;
        }
    }
    return kept;
}

namespace {

constexpr float kCchLateSeconds = 10.0f;
constexpr float kCchClutchSeconds = 2.0f;
constexpr int32_t kCchClutchStartRank = 3;
constexpr float kCchMovingPenalty = 121.92f;
constexpr float kCchLockedPenalty = 243.84f;

bool CchIsPlainCall(int32_t call_kind) { return call_kind == 0 || call_kind == 1; }

}  // namespace

AI_PLAYER* Cch_GetNearestInbounder(AI_TEAM* team, AI_PLAYER* receiver, const KZVECTOR4& spot) {
    int32_t players = 0;
    for (AI_PLAYER* p = team ? team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p; p = p->next_teammate)
        ++players;
    const int32_t first_slot = players == 5 ? kCchFirstFrontcourtSlot : 1;
    AI_PLAYER* nearest = nullptr;
    float nearest_cost = std::numeric_limits<float>::infinity();
    for (AI_PLAYER* candidate = team ? team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; candidate;
         candidate = candidate->next_teammate) {
        if (candidate == receiver || candidate->position_slot < first_slot || candidate->position_slot > 5) continue;
        float cost = Actor_GetDistanceTo(candidate, spot);
        if (candidate->motion_data && (candidate->motion_data->flags & 1u)) cost += kCchMovingPenalty;
        if (candidate->controller && candidate->controller->slot >= 0 && Con_IsUserPositionLocked(candidate->controller))
            cost += kCchLockedPenalty;
        if (cost < nearest_cost) {
            nearest = candidate;
            nearest_cost = cost;
        }
    }
    return nearest;
}

AI_PLAYER* Cch_ChooseInbounder(AI_TEAM* team, AI_PLAYER* receiver, const KZVECTOR4& spot, float period_time_left,
                               int32_t call_kind) {
    AI_PLAYER* chosen = nullptr;
    const bool plain = CchIsPlainCall(call_kind);
    if (!(period_time_left >= kCchLateSeconds && plain)) {
        const bool frontcourt = static_cast<float>(AiTeam_GetAttackDirection(team)) * spot.z > 0.0f;
        if (frontcourt)
            chosen = Cch_GetFrontcourtInbounder(team, receiver, nullptr);
        else if (!(period_time_left >= kCchClutchSeconds && plain))
            chosen = Cch_GetClutchInbounderBackcourt(team, receiver, nullptr, kCchClutchStartRank);
    }
    return chosen ? chosen : Cch_GetNearestInbounder(team, receiver, spot);
}
