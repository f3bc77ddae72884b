#include "basketball/ai/playchoice.h"

#include <algorithm>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/playdata.h"
#include "basketball/ai/rangemap.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/coaching/playdata.h"
#include "qbl/roster/rosterrecords.h"

namespace {

constexpr float kPlayChoiceFitWeight = 0.6f;
constexpr float kPlayChoiceOtherWeight = 0.4f;

float PlayChoiceRandom(KZRANDOM* random) { return KZRandom_ToUnitFloat(KZRandom_Next(random)); }

uint32_t PlayChoiceInfo(const PLAY_RECORD* play, int shift) { return (play->Info >> shift) & 7u; }

}  // namespace

void Player_GetFocusKinds(uint32_t focus_word, int32_t kinds[4]) {
    for (int i = 0; i < 4; ++i) {
        kinds[i] = static_cast<int32_t>((focus_word >> (4 * i)) & 0xFu);
        for (int earlier = 0; earlier < i; ++earlier)
            if (((focus_word >> (4 * earlier)) & 0xFu) == static_cast<uint32_t>(kinds[i])) kinds[i] = 0;
    }
}

uint32_t Play_ChooseByFit(int team_id, uint32_t type_mask, const PLAY_FIT_PLAYER& focus,
                          const PLAY_FIT_PLAYER* second, KZRANDOM* random) {
    const PLAYBOOKDATA* playbook = Playbook_Find(team_id);
    if (!playbook) return 0;
    if (!random) random = KZRandom_GetGlobal();
    uint32_t chosen = 0;
    int fitting = 0, others = 0;
    for (int slot = 0; slot < PLAYBOOK_SLOTS; ++slot) {
        const uint32_t reference = Playbook_GetPlayRef(playbook, slot);
        const PLAY_RECORD* play = PlayData_GetPlay(reference);
        if (!play) continue;
        const uint32_t type = (play->Info >> PLAY_INFO_TYPE_SHIFT) & 0xFu;
        if ((type_mask & (1u << type)) == 0) continue;
        const uint32_t holder = PlayChoiceInfo(play, PLAY_INFO_HOLDER_SHIFT);
        if (!focus.unconstrained && PlayChoiceInfo(play, PLAY_INFO_FOCUS_SHIFT) == holder) continue;
        if (second && !second->unconstrained && PlayChoiceInfo(play, PLAY_INFO_SECOND_SHIFT) == holder) continue;
        const bool fits = PlayChoiceInfo(play, PLAY_INFO_FOCUS_SHIFT) == static_cast<uint32_t>(focus.position) &&
                          (!second || PlayChoiceInfo(play, PLAY_INFO_SECOND_SHIFT) == static_cast<uint32_t>(second->position));
        const int n = fits ? ++fitting : ++others;
        const float seen = (fitting > 0 ? kPlayChoiceFitWeight : 0.0f) + (others > 0 ? kPlayChoiceOtherWeight : 0.0f);
        const float weight = fits ? kPlayChoiceFitWeight : kPlayChoiceOtherWeight;
        if (PlayChoiceRandom(random) < weight / (static_cast<float>(n) * seen)) chosen = reference;
    }
    if (chosen == 0) return 0;
    chosen |= (static_cast<uint32_t>(focus.position) & 7u) << 20;
    if (second) chosen |= (static_cast<uint32_t>(second->position) & 7u) << 23;
    return chosen;
}

float Team_GetPlayCallChance(float frequency, uint32_t control_bits, bool forced, int period, int margin,
                             float clock_seconds, bool* end_of_game) {
    static const MATH_POINT kDefaultCurve[] = {{0.0f, 0.0f}, {0.25f, 0.5f}, {0.5f, 0.8f}, {0.75f, 0.95f}, {1.0f, 1.0f}};
    static const RANGE_MAP kLateGame = {120.0f, 1.0f, 420.0f, 0.6f};
    if (end_of_game) *end_of_game = false;
    float chance = forced ? 1.0f
                          : ((control_bits & 3u) == 0 ? Math_LookupPiecewiseLinear(frequency, kDefaultCurve, 5) : frequency);
    if (period >= 4 && margin <= 9 && clock_seconds < 420.0f) {
        chance = std::max(chance, RangeMap_Evaluate(kLateGame, clock_seconds));
        if (end_of_game && margin <= 0 && clock_seconds <= 150.0f) *end_of_game = true;
    }
    return chance;
}
