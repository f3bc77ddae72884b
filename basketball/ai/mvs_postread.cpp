#include "basketball/ai/mvs_postread.h"

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/con_controller.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

POST_MOVE_WORDS postread_words{0, 0, -1, 0, 0};
constexpr int32_t kPostReadNextPhase[7] = {1, 3, 0, 3, 4, 5, 6};
constexpr int32_t kPostReadStickOffsets[4] = {32768, 16384, 0, -16384};
constexpr int32_t kPostReadSectorReaction[8] = {2, 1, 1, 0, 0, 3, 3, 2};
constexpr int32_t kPostReadOppositeReaction[8] = {2, 3, 0, 1, 1, 3, 0, 3};
constexpr MATH_POINT kPostReadSpecialBite[3] = {{0.5f, 0.0f}, {0.75f, 0.07f}, {1.0f, 0.1f}};
constexpr MATH_POINT kPostReadBite[4] = {{0.25f, 0.15f}, {0.5f, 0.5f}, {0.75f, 0.65f}, {1.0f, 1.0f}};
constexpr int32_t kPostReadNoRead = 1;
constexpr int32_t kPostReadOpposite = 2;

float PostReadStickMagnitude(const AI_QBL_ACTOR* defender) {
    return defender->controller ? defender->controller->input.stickSpeed : 0.0f;
}

// An AI defender who bites gets a full stick the way the move fools him.
int32_t PostReadAiDefender(AI_QBL_ACTOR* attacker, AI_QBL_ACTOR* defender, const POST_MOVE_WORDS& words) {
    if (words.expected_reaction < 0) return -1;
    AI_PLAYER* player = defender->AsPlayer();
    const float rating = player ? AI_GetPlayerAttribute(player, 25) : 0.0f;
    const float u = KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal()));
    if (PostMove_GetBiteChance(rating, words.move_kind) <= u) return -1;
    const bool special = words.move_kind == POST_MOVE_SPECIAL_KIND;
    const uint32_t to_basket = AI_GetHeadingToBasket(defender);
    const int32_t offset = special ? 0 : kPostReadStickOffsets[words.angle_index & 3];
    if (CON_CONTROLLER* controller = defender->controller) {
        controller->input.stickSpeed = 1.0f;
        controller->input.stickDirection = (to_basket + static_cast<uint32_t>(offset)) & 0xffffu;
        if (defender->behaviour_data) defender->behaviour_data->saved_command = controller->input;
    }
    (void)attacker;
    return special ? kPostReadOpposite : 0;
}

}  // namespace

POST_MOVE_WORDS* PostMove_GetWords() { return &postread_words; }

float PostMove_GetBiteChance(float rating, int32_t move_kind) {
    if (move_kind == POST_MOVE_SPECIAL_KIND) return Math_LookupPiecewiseLinear(rating, kPostReadSpecialBite, 3);
    return Math_LookupPiecewiseLinear(rating, kPostReadBite, 4);
}

int32_t PostMove_GetNextPhase(int32_t phase) { return phase >= 0 && phase < 7 ? kPostReadNextPhase[phase] : phase; }

int32_t PostMove_ReadUserStick(AI_QBL_ACTOR* attacker, AI_QBL_ACTOR* defender, int32_t move_kind, int32_t table_index) {
    (void)attacker;
    (void)move_kind;
    (void)table_index;
    if (PostReadStickMagnitude(defender) <= 0.5f) return kPostReadNoRead;
    const uint32_t stick = defender->controller->input.stickDirection;
    const uint32_t relative = (stick - AI_GetHeadingToBasket(defender)) & 0xffffu;
    const int32_t sector = static_cast<int32_t>(relative / 8192u);
    const int32_t expected = postread_words.expected_reaction;
    if (kPostReadSectorReaction[sector] == expected) return 0;
    if (kPostReadOppositeReaction[sector] == expected) return kPostReadOpposite;
    return kPostReadNoRead;
}

int32_t PostMove_ReadDefender(AI_QBL_ACTOR* attacker, AI_QBL_ACTOR* defender) {
    if (!attacker || !defender || !defender->controller) return 0;
    POST_MOVE_WORDS& words = postread_words;
    const bool user = defender->controller->slot != -1;
    int32_t reaction = 0;
    if (!user) {
        reaction = PostReadAiDefender(attacker, defender, words);
        if (reaction < 0) return 0;
    } else {
        reaction = PostMove_ReadUserStick(attacker, defender, words.move_kind, words.table_index);
        if (PostReadStickMagnitude(defender) <= 0.5f) return 0;
    }
    if (reaction == words.expected_reaction) return 0;
    int32_t phase = words.phase;
    if (reaction == kPostReadOpposite && words.move_kind == POST_MOVE_SPECIAL_KIND) {
        phase = POST_MOVE_FOOLED_PHASE;
    } else {
        if (reaction >= words.expected_reaction) return 0;
        phase = PostMove_GetNextPhase(words.phase);
        if (phase == words.phase) return 0;
    }
    words.phase = phase;
    return 1;
}
