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

namespace {
constexpr int kPlayChoiceInboundLibrary = 34;

uint32_t PlayChoiceTypeBit(int32_t type) { return 1u << type; }

const PLAY_RECORD* PlayChoiceSlotPlay(const PLAYBOOKDATA* playbook, int slot, uint32_t* reference) {
    *reference = Playbook_GetPlayRef(playbook, slot);
    return PlayData_GetPlay(*reference);
}
}  // namespace

uint32_t Player_GetFocusPlayTypeMask(int32_t focus_kind, float roll, float pop, float third) {
    switch (focus_kind) {
        case 1:
            return PlayChoiceTypeBit(1);
        case 2:
            return PlayChoiceTypeBit(2) | PlayChoiceTypeBit(3) | PlayChoiceTypeBit(4) | PlayChoiceTypeBit(5);
        case 3:
            return PlayChoiceTypeBit(5) | (roll > 0.0f ? PlayChoiceTypeBit(2) : 0u) |
                   (pop > 0.0f ? PlayChoiceTypeBit(3) : 0u) | (third > 0.0f ? PlayChoiceTypeBit(4) : 0u);
        case 4: case 5: case 6: case 7: case 8: case 9:
            return PlayChoiceTypeBit(focus_kind + 2);
        default:
            return 0;
    }
}

uint32_t Playbook_FindNextPlay(int team_id, int32_t* cursor, uint32_t type_mask, int32_t second_test, bool any) {
    const PLAYBOOKDATA* playbook = Playbook_Find(team_id);
    if (!playbook || !cursor) return 0;
    while (*cursor >= 0 && *cursor < PLAYBOOK_SLOTS) {
        uint32_t reference = 0;
        const PLAY_RECORD* play = PlayChoiceSlotPlay(playbook, (*cursor)++, &reference);
        if (!play) continue;
        if ((type_mask & PlayChoiceTypeBit((play->Info >> PLAY_INFO_TYPE_SHIFT) & 0xF)) == 0) continue;
        const uint32_t holder = PlayChoiceInfo(play, PLAY_INFO_HOLDER_SHIFT);
        const bool matches = any || second_test < 0 ||
                             (second_test > 0 ? PlayChoiceInfo(play, PLAY_INFO_SECOND_SHIFT) != holder
                                              : PlayChoiceInfo(play, PLAY_INFO_FOCUS_SHIFT) != holder);
        if (matches) return reference;
    }
    if (*cursor > PLAYBOOK_SLOTS) *cursor = PLAYBOOK_SLOTS;
    return 0;
}

uint32_t Play_ChooseInboundPlay(int32_t inbound_kind, int32_t play_type, bool focus_is_inbounder, KZRANDOM* random) {
    const PLAYBOOKDATA* library = Playbook_Find(kPlayChoiceInboundLibrary);
    if (!library) return 0;
    if (!random) random = KZRandom_GetGlobal();
    uint32_t chosen = 0;
    int count = 0;
    for (int slot = 0; slot < PLAYBOOK_SLOTS; ++slot) {
        uint32_t reference = 0;
        const PLAY_RECORD* play = PlayChoiceSlotPlay(library, slot, &reference);
        if (!play || static_cast<int32_t>((play->Info >> PLAY_INFO_KIND_SHIFT) & 7u) != inbound_kind ||
            static_cast<int32_t>((play->Info >> PLAY_INFO_TYPE_SHIFT) & 0xFu) != play_type)
            continue;
        const bool on_inbounder =
            PlayChoiceInfo(play, PLAY_INFO_FOCUS_SHIFT) == PlayChoiceInfo(play, PLAY_INFO_HOLDER_SHIFT);
        if (on_inbounder != focus_is_inbounder) continue;
        ++count;
        if (PlayChoiceRandom(random) < 1.0f / static_cast<float>(count)) chosen = reference;
    }
    return chosen;
}

uint32_t Play_ChooseTwoManPlay(int team_id, const PLAY_FIT_PLAYER& screener, const PLAY_FIT_PLAYER& handler,
                               float roll, float pop, float third, KZRANDOM* random) {
    if (!random) random = KZRandom_GetGlobal();
    const uint32_t roll_play =
        Play_ChooseByFit(team_id, PlayChoiceTypeBit(2) | PlayChoiceTypeBit(5), handler, &screener, random);
    uint32_t pop_play = Play_ChooseByFit(team_id, PlayChoiceTypeBit(3), handler, &screener, random);
    if (!pop_play) pop_play = Play_ChooseByFit(team_id, PlayChoiceTypeBit(5), handler, &screener, random);
    const uint32_t third_play = Play_ChooseByFit(team_id, PlayChoiceTypeBit(4), handler, &screener, random);
    uint32_t result = roll_play;
    float sum = roll_play ? roll : 0.0f;
    if (pop_play) {
        sum += pop;
        if (sum > 0.0f && PlayChoiceRandom(random) < pop / sum) result = pop_play;
    }
    if (third_play && sum + third > 0.0f && PlayChoiceRandom(random) < third / (sum + third)) result = third_play;
    return result;
}
