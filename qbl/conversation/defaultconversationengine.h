// The game's conversation engine: registers the condition vocabulary and
// answers conditions from the game state. Conditions whose arguments do not
// have the expected count and types answer 0.
#pragma once

#include <cstdint>

#include "qbl/conversation/conversationengine.h"

constexpr uint32_t CONVERSATION_ELSE = 0x55BB558Bu;  // "else": never valid by itself
constexpr uint32_t CONVERSATION_CAREER_TEAM = 0xEC3BEEE5u;

class DEFAULT_CONVERSATION_ENGINE : public CONVERSATION_ENGINE {
    KZ_CLASS("DEFAULT_CONVERSATION_ENGINE", CONVERSATION_ENGINE)

    void RegisterCallbacks() override;

    virtual int CompareFlowStep(int32_t step_index);
    virtual int CompareTeamCrc(uint32_t team_hash, uint32_t operator_hash, uint32_t name_hash);
    virtual int CompareValue(uint32_t name_hash, uint32_t operator_hash, int32_t operand);
    virtual int CompareRange(int32_t low, uint32_t name_hash, int32_t high);
    virtual int MiscComparison(int32_t operand, uint32_t name_hash, uint32_t operator_hash);
    virtual int Input(int32_t) { return 0; }
    virtual int UserAttributeComparison() { return 0; }

    // A named value of the engine or the career: found and its value.
    virtual bool GetNamedValue(uint32_t name_hash, int32_t* value);
    // The name hash of the career team's name; 0 outside the career.
    virtual uint32_t GetCareerTeamNameCrc();
};

// The flow step names in step order (the last is "End").
int32_t Conversation_MapFlowStep(uint32_t hash);
