// In-game player attributes: the roster rating of a player adjusted for the
// game (difficulty, fatigue, team effects, rhythm, team adjustment, badges,
// injury, upgrades) as a fraction 0..1, cached per player actor because the
// AI asks for the same values many times a frame.
#pragma once

#include <cstdint>

class AI_ACTOR;
class AI_PLAYER;
struct PLAYERDATA;

constexpr int32_t AI_ATTRIBUTE_COUNT = 137;

// The roster rating an in-game attribute reads (133 -> 135, 134-136 -> 133).
int32_t Player_MapAttributeToRating(int32_t attribute);
// Integer bounds of an attribute: 25-99, or 0-100 for 58-132.
int32_t AI_GetAttributeMinimum(int32_t attribute);
int32_t AI_GetAttributeMaximum(int32_t attribute);

float AI_GetPlayerAttribute(AI_PLAYER* player, int32_t attribute);
// The same value without the difficulty, team-effect and badge terms; -1
// until the attribute has been computed.
float AI_GetPlayerBaseAttribute(const AI_PLAYER* player, int32_t attribute);
// Forgets the computed attributes 0-133 (134-136 stay for the player's life).
void AI_InvalidatePlayerAttributes(AI_PLAYER* player);
// Recomputes every attribute through the getter table.
void AI_RecomputePlayerAttributes(AI_PLAYER* player);

using AI_ATTRIBUTE_GETTER = float (*)(AI_PLAYER* player);
const AI_ATTRIBUTE_GETTER* AI_GetAttributeGetterTable();
#define KZ_AI_ATTRIBUTE(N) float AI_GetPlayerAttribute##N(AI_PLAYER* player);
#include "basketball/ai/ai_attributes_family.inc"
#undef KZ_AI_ATTRIBUTE

// round(attribute x 100) within 25-99 (0-100 for attribute 105).
int32_t AI_GetPlayerRating25To99(AI_PLAYER* player, int32_t attribute);
// round(attribute x 100) within the attribute's own bounds.
int32_t AI_GetPlayerAttributeRating(AI_PLAYER* player, int32_t attribute);
// The attribute of an actor that is a player; 0 for any other actor.
float AI_GetActorAttribute(const AI_ACTOR* actor, int32_t attribute);
float AI_GetRatingWithHeightOverride(AI_PLAYER* player);
// Attribute 86, weighed down as the possession runs out: by curve A or B for
// the team's designated player (A in clutch mode 4), by curve C for the
// others in mode 4. Without apply_clutch, the plain attribute.
float AI_GetClutchAttribute86(AI_PLAYER* player, bool apply_clutch);
// Attribute 74, plus 0.25 while the team plays mode 1.
float AI_GetAttribute74WithTeamMode(AI_PLAYER* player);
// 1 unless the actor carries an injury that weakens this attribute.
float AI_GetInjuryFactor(const AI_PLAYER* player, int32_t attribute, bool computer);
