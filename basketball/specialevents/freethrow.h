// The animations of a player's free throw by his free-throw style (his
// choice in the free-throw signature category): routine, setting up, set and
// shot, and the timing kind of the shot meter. The set is worked out for one
// player at a time and kept until another player or style is asked for.
#pragma once

#include <cstdint>

struct ANIMATION;
struct ANIMATION_SET;
struct PLAYERDATA;

constexpr int FREE_THROW_STYLE_COUNT = 5;

// Keys of the style animations in the game's animation set: the style's
// number follows the name ("FreeThrow:Set3"); the defaults have none.
constexpr char FREE_THROW_KEY_ROUTINE[] = "FreeThrow:Routine";
constexpr char FREE_THROW_KEY_SETTING_UP[] = "FreeThrow:SettingUp";
constexpr char FREE_THROW_KEY_SET[] = "FreeThrow:Set";
constexpr char FREE_THROW_KEY_SHOOT[] = "FreeThrow:Shoot";
constexpr char FREE_THROW_KEY_WAIT_LEFT[] = "FreeThrow:WaitForPassLeft";
constexpr char FREE_THROW_KEY_WAIT_RIGHT[] = "FreeThrow:WaitForPassRight";

// Clears the cached set and resolves the style animations from the set
// (null: every animation null).
void FreeThrowAnims_Init(const ANIMATION_SET* game_set);
// The player's style: his free-throw choice, style 0 for a choice beyond the
// styles (it comes from a roster).
int FreeThrowAnims_GetStyle(const PLAYERDATA* player);
const ANIMATION* FreeThrowAnims_GetRoutine(const PLAYERDATA* player);
const ANIMATION* FreeThrowAnims_GetSettingUp(const PLAYERDATA* player);
const ANIMATION* FreeThrowAnims_GetSet(const PLAYERDATA* player);
const ANIMATION* FreeThrowAnims_GetShoot(const PLAYERDATA* player);
// 0, 2, 1, 3 or 6 by style 0-4.
int FreeThrowAnims_GetShotTimingKind(const PLAYERDATA* player);
// The left- or right-handed wait-for-pass animation by the player's hand.
const ANIMATION* FreeThrowAnims_GetWaitForPass(const PLAYERDATA* player);
// How often a set was worked out since the last Init (the cache's measure).
int32_t FreeThrowAnims_GetComputeCount();
