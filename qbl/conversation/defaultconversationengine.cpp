#include "qbl/conversation/defaultconversationengine.h"

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "qbl/conversation/conversationhelper.h"
#include "qbl/gamemodes/careermode.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/rosterrecords.h"

namespace {
constexpr uint32_t kConversationRandomValue = 0xE8831F5Du;
constexpr uint32_t kConversationTimeInScene = 0x23A6F41Cu;
constexpr uint32_t kConversationFlowSteps[] = {0x719A2433u, 0x82B08D9Du, 0xEF4B7B64u, 0x1BB9DC27u,
                                               0x09546D77u, 0x68D82FF9u, 0x8BBD4116u, 0x38B17551u};
constexpr uint32_t kConversationCareerKind = 2;

DEFAULT_CONVERSATION_ENGINE* ConversationEngineOf(void* context) {
    return static_cast<DEFAULT_CONVERSATION_ENGINE*>(context);
}

// Whether the arguments have exactly the given types (i, f, h).
bool ConversationArgumentsAre(int32_t count, const CONVERSATION_ARGUMENT* arguments, const char* types) {
    int32_t n = 0;
    for (; types[n]; ++n) {
        if (n >= count || !arguments) return false;
        const uint32_t want = types[n] == 'i' ? CONVERSATION_ARGUMENT_INTEGER
                              : types[n] == 'f' ? CONVERSATION_ARGUMENT_FLOAT
                                                : CONVERSATION_ARGUMENT_NAME;
        if (arguments[n].type != want) return false;
    }
    return n == count;
}

int32_t ConversationInt(const CONVERSATION_ARGUMENT& argument) { return static_cast<int32_t>(argument.value); }

int ConversationFlowStepCondition(void* context, int32_t count, const CONVERSATION_ARGUMENT* arguments) {
    if (!ConversationArgumentsAre(count, arguments, "h")) return 0;
    return ConversationEngineOf(context)->CompareFlowStep(Conversation_MapFlowStep(arguments[0].value));
}

int ConversationTeamCrcCondition(void* context, int32_t count, const CONVERSATION_ARGUMENT* arguments) {
    if (!ConversationArgumentsAre(count, arguments, "hhh")) return 0;
    return ConversationEngineOf(context)->CompareTeamCrc(arguments[0].value, arguments[1].value, arguments[2].value);
}

int ConversationValueCondition(void* context, int32_t count, const CONVERSATION_ARGUMENT* arguments) {
    if (!ConversationArgumentsAre(count, arguments, "hhi")) return 0;
    return ConversationEngineOf(context)->CompareValue(arguments[0].value, arguments[1].value,
                                                       ConversationInt(arguments[2]));
}

int ConversationRangeCondition(void* context, int32_t count, const CONVERSATION_ARGUMENT* arguments) {
    if (!ConversationArgumentsAre(count, arguments, "ihi")) return 0;
    return ConversationEngineOf(context)->CompareRange(ConversationInt(arguments[0]), arguments[1].value,
                                                       ConversationInt(arguments[2]));
}

int ConversationMiscCondition(void* context, int32_t count, const CONVERSATION_ARGUMENT* arguments) {
    if (!ConversationArgumentsAre(count, arguments, "ihh")) return 0;
    return ConversationEngineOf(context)->MiscComparison(ConversationInt(arguments[0]), arguments[1].value,
                                                         arguments[2].value);
}

int ConversationInputCondition(void* context, int32_t count, const CONVERSATION_ARGUMENT* arguments) {
    if (!ConversationArgumentsAre(count, arguments, "h")) return 0;
    constexpr uint32_t buttons[] = {KZStringCrcConst("A"), KZStringCrcConst("B"), KZStringCrcConst("X"),
                                    KZStringCrcConst("Y")};
    for (int32_t i = 0; i < 4; ++i)
        if (buttons[i] == arguments[0].value) return ConversationEngineOf(context)->Input(i);
    return 0;
}

int ConversationElseCondition(void*, int32_t, const CONVERSATION_ARGUMENT*) { return 0; }

void ConversationSceneChanged(void* context, CONVERSATION_TRANSITION* transition, CONVERSATION_SCENE* previous,
                              CONVERSATION_SCENE* entered) {
    ConversationEngineOf(context)->OnSceneChanged(transition, previous, entered);
}
}  // namespace

int32_t Conversation_MapFlowStep(uint32_t hash) {
    for (int32_t i = 0; i < 8; ++i)
        if (kConversationFlowSteps[i] == hash) return i;
    return 0;
}

void DEFAULT_CONVERSATION_ENGINE::RegisterCallbacks() {
    RegisterCondition(0x87EDBD7Bu, ConversationFlowStepCondition, this);
    RegisterCondition(KZStringCrcConst("compare_team_crc"), ConversationTeamCrcCondition, this);
    RegisterCondition(KZStringCrcConst("compare_value"), ConversationValueCondition, this);
    RegisterCondition(0xFD6C2741u, ConversationRangeCondition, this);
    RegisterCondition(CONVERSATION_ELSE, ConversationElseCondition, this);
    RegisterCondition(KZStringCrcConst("input"), ConversationInputCondition, this);
    RegisterCondition(KZStringCrcConst("misc_comparison"), ConversationMiscCondition, this);
    AddSceneListener(ConversationSceneChanged, this);
}

int DEFAULT_CONVERSATION_ENGINE::CompareFlowStep(int32_t step_index) { return step_index == flow_step; }

int DEFAULT_CONVERSATION_ENGINE::CompareTeamCrc(uint32_t team_hash, uint32_t operator_hash, uint32_t name_hash) {
    if (team_hash != CONVERSATION_CAREER_TEAM) return 0;
    // Name hashes are unsigned: a hash with the top bit set is the larger.
    return CompareByNameUnsigned(GetCareerTeamNameCrc(), operator_hash, name_hash);
}

int DEFAULT_CONVERSATION_ENGINE::CompareValue(uint32_t name_hash, uint32_t operator_hash, int32_t operand) {
    int32_t value = 0;
    if (!GetNamedValue(name_hash, &value)) return 0;
    return CompareByName(value, operator_hash, operand);
}

int DEFAULT_CONVERSATION_ENGINE::CompareRange(int32_t low, uint32_t name_hash, int32_t high) {
    int32_t value = 0;
    if (!GetNamedValue(name_hash, &value)) return 0;
    return low <= value && value <= high;
}

int DEFAULT_CONVERSATION_ENGINE::MiscComparison(int32_t operand, uint32_t name_hash, uint32_t operator_hash) {
    int32_t value = 0;
    switch (name_hash) {
    case KZStringCrcConst("Counter"): value = counter; break;
    case kConversationTimeInScene: value = static_cast<int32_t>(time_in_scene); break;
    case KZStringCrcConst("RandomInt"): value = random_result; break;
    default: return 0;
    }
    return CompareByName(value, operator_hash, operand);
}

bool DEFAULT_CONVERSATION_ENGINE::GetNamedValue(uint32_t name_hash, int32_t* value) {
    if (name_hash == kConversationRandomValue) {
        *value = random_result;
        return true;
    }
    return false;
}

uint32_t DEFAULT_CONVERSATION_ENGINE::GetCareerTeamNameCrc() {
    if (GameMode_GetKind() != kConversationCareerKind) return 0;
    const PLAYERDATA* player = CareerMode_GetPlayerData();
    if (!player || !player->Team || !player->Team->TeamName) return 0;
    return KZString_CrcWide(player->Team->TeamName, KZCRC_MAX_TEXT_LENGTH);
}
