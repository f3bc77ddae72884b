// The difficulty setting's pull on player attributes: at harder levels the
// computer's players rate higher and the user's lower, at easier levels the
// other way round; the default level (0.5) changes nothing.
#pragma once

constexpr int DIFFICULTY_ATTRIBUTE_COUNT = 137;
constexpr float DIFFICULTY_DEFAULT_LEVEL = 0.5f;

// value: an attribute value 0..1, adjusted in place. The first computer
// flag picks the computer's or the user's column of the attribute's entry,
// the second the direction of the pull (callers pass the same flag twice).
// Level 0..1 (held into that range). An attribute outside 0..136 or a null
// value is left alone.
void AI_ApplyDifficultyToAttribute(float* value, int attribute, int computer_column, float level, int computer_side);
// The largest pull of an attribute at the extreme levels for the user's and
// the computer's players; 0 outside the table.
float Difficulty_GetUserShift(int attribute);
float Difficulty_GetComputerShift(int attribute);
