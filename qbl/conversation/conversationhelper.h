// Comparisons and name mappers of conversation conditions: the data names an
// operator and enumeration values by their name hashes; these turn them into
// indexes and compare.
#pragma once

#include <cstdint>

enum CONVERSATION_OPERATOR : int32_t {
    CONVERSATION_LESS_THAN = 0,
    CONVERSATION_GREATER_THAN = 1,
    CONVERSATION_GREATER_OR_EQUAL = 2,
    CONVERSATION_LESS_OR_EQUAL = 3,
    CONVERSATION_EQUALS = 4,
    CONVERSATION_NOT_EQUALS = 5,
};

// Operator given by its name hash; any other hash answers 0.
int CompareByName(int32_t value, uint32_t operator_hash, int32_t operand);
int CompareByNameUnsigned(uint32_t value, uint32_t operator_hash, uint32_t operand);
// Operator given by its index; any other index reports "Invalid Operator!" and answers 0.
int ConversationEngineHelper_CompareValues(int32_t value, int32_t operator_index, int32_t operand);

// Each answers true and the index of the name, or reports a bad name hash
// and answers false.
bool ConversationEngineHelper_MapStringCRCToComparisonOperator(uint32_t hash, int32_t* out);
bool ConversationEngineHelper_MapStringCRCToPlayrole(uint32_t hash, int32_t* out);
bool ConversationEngineHelper_MapStringCRCToWhichPlayer(uint32_t hash, int32_t* out);
bool ConversationEngineHelper_MapStringCRCToGamemodeCurrencyFine(uint32_t hash, int32_t* out);
bool ConversationEngineHelper_MapStringCRCToScreenFadeDirection(uint32_t hash, int32_t* out);
bool ConversationEngineHelper_MapStringCRCToScreenFadeColor(uint32_t hash, int32_t* out);
