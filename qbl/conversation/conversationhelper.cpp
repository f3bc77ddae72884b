#include "qbl/conversation/conversationhelper.h"

#include "kzlibrary/core/kzstringcrc_const.h"
#include "qbl/conversation/conversationengine.h"

namespace {
constexpr uint32_t kConversationOperators[] = {
    KZStringCrcConst("LessThan"),  KZStringCrcConst("GreaterThan"), KZStringCrcConst("GreaterThanOrEquals"),
    KZStringCrcConst("LessThanOrEquals"), KZStringCrcConst("Equals"), KZStringCrcConst("NotEquals")};
constexpr uint32_t kConversationPlayroles[] = {
    KZStringCrcConst("NONE"),   KZStringCrcConst("BALL_HANDLER"), KZStringCrcConst("DRIVER"),
    0x2DC30221u,                KZStringCrcConst("GUARD"),        KZStringCrcConst("HYBRID"),
    KZStringCrcConst("POST_PLAYER"), KZStringCrcConst("SCREENER"), KZStringCrcConst("FOCUS_PLAYER")};
constexpr uint32_t kConversationWhichPlayers[] = {
    KZStringCrcConst("None"),  KZStringCrcConst("AvatarPro"), 0xE98257B2u, KZStringCrcConst("StarTeammate"),
    0x39D51A3Du,               KZStringCrcConst("Rival"),     KZStringCrcConst("Other")};
constexpr uint32_t kConversationCurrencyFines[] = {0x49871BEDu};
constexpr uint32_t kConversationFadeDirections[] = {KZStringCrcConst("FROM"), KZStringCrcConst("TO"),
                                                    KZStringCrcConst("HOLD")};
constexpr uint32_t kConversationFadeColours[] = {KZStringCrcConst("BLACK"), KZStringCrcConst("WHITE")};

template <int32_t N>
bool ConversationMapName(const uint32_t (&names)[N], uint32_t hash, int32_t* out) {
    for (int32_t i = 0; i < N; ++i)
        if (names[i] == hash) {
            if (out) *out = i;
            return true;
        }
    ConversationEngine_Report("Conversation Passed in Bad StringCrc, check the schema!", hash);
    return false;
}

template <class T>
int ConversationCompare(T value, int32_t index, T operand) {
    switch (index) {
    case CONVERSATION_LESS_THAN: return value < operand;
    case CONVERSATION_GREATER_THAN: return value > operand;
    case CONVERSATION_GREATER_OR_EQUAL: return value >= operand;
    case CONVERSATION_LESS_OR_EQUAL: return value <= operand;
    case CONVERSATION_EQUALS: return value == operand;
    case CONVERSATION_NOT_EQUALS: return value != operand;
    default: return 0;
    }
}

int32_t ConversationOperatorIndex(uint32_t hash) {
    for (int32_t i = 0; i < 6; ++i)
        if (kConversationOperators[i] == hash) return i;
    return -1;
}
}  // namespace

int CompareByName(int32_t value, uint32_t operator_hash, int32_t operand) {
    return ConversationCompare(value, ConversationOperatorIndex(operator_hash), operand);
}

int CompareByNameUnsigned(uint32_t value, uint32_t operator_hash, uint32_t operand) {
    return ConversationCompare(value, ConversationOperatorIndex(operator_hash), operand);
}

int ConversationEngineHelper_CompareValues(int32_t value, int32_t operator_index, int32_t operand) {
    if (operator_index < 0 || operator_index > CONVERSATION_NOT_EQUALS) {
        ConversationEngine_Report("Invalid Operator!", static_cast<uint32_t>(operator_index));
        return 0;
    }
    return ConversationCompare(value, operator_index, operand);
}

bool ConversationEngineHelper_MapStringCRCToComparisonOperator(uint32_t hash, int32_t* out) {
    return ConversationMapName(kConversationOperators, hash, out);
}
bool ConversationEngineHelper_MapStringCRCToPlayrole(uint32_t hash, int32_t* out) {
    return ConversationMapName(kConversationPlayroles, hash, out);
}
bool ConversationEngineHelper_MapStringCRCToWhichPlayer(uint32_t hash, int32_t* out) {
    return ConversationMapName(kConversationWhichPlayers, hash, out);
}
bool ConversationEngineHelper_MapStringCRCToGamemodeCurrencyFine(uint32_t hash, int32_t* out) {
    return ConversationMapName(kConversationCurrencyFines, hash, out);
}
bool ConversationEngineHelper_MapStringCRCToScreenFadeDirection(uint32_t hash, int32_t* out) {
    return ConversationMapName(kConversationFadeDirections, hash, out);
}
bool ConversationEngineHelper_MapStringCRCToScreenFadeColor(uint32_t hash, int32_t* out) {
    return ConversationMapName(kConversationFadeColours, hash, out);
}

static_assert(KZStringCrcConst("LessThan") == 0x251D9A2Du);
static_assert(KZStringCrcConst("Equals") == 0x3F550697u);
static_assert(KZStringCrcConst("else") == 0x55BB558Bu);
