// The game loader's 69 items in their fixed order. Most load one package
// into a static context of the loading thread; the file of several depends
// on the game (teams, uniforms, arena, game kind). A package that does not
// exist is refused at once: the item fails and counts as finished.
#pragma once

#include <cstdint>
#include <string>

#include "qbl/gameloader/loader.h"

struct UNIFORMDATA;

// Indices other subsystems reach items by.
constexpr int32_t GAMELOADER_ITEM_PLAYERINTRO_INDEX = 1;
constexpr int32_t GAMELOADER_ITEM_CROWD_INDEX = 2;
constexpr int32_t GAMELOADER_ITEM_SNAPSHOT_INDEX = 5;
constexpr int32_t GAMELOADER_ITEM_PAAUDIO_INDEX = 6;
constexpr int32_t GAMELOADER_ITEM_GAMEDATA_INDEX = 8;
constexpr int32_t GAMELOADER_ITEM_GAMEDATAEXTRA_INDEX = 10;
constexpr int32_t GAMELOADER_ITEM_BODYUP_INDEX = 13;
constexpr int32_t GAMELOADER_ITEM_LED_INDEX = 52;
constexpr int32_t GAMELOADER_ITEM_HOMEWORDMARK_INDEX = 54;
constexpr int32_t GAMELOADER_ITEM_AWAYCROWDBLOB_INDEX = 55;
constexpr int32_t GAMELOADER_ITEM_HOMECROWDBLOB_INDEX = 56;
constexpr int32_t GAMELOADER_ITEM_BIGHEAD_FIRST_INDEX = 58;
constexpr int32_t GAMELOADER_ITEM_BIGHEAD_LAST_INDEX = 60;

// A uniform with this flag has no wordmark package.
constexpr uint32_t GAMELOADER_UNIFORM_FLAG_NO_WORDMARK = 1u << 13;

// Builds the item of that index (0..68); the caller owns it.
LOADER::ITEM* GameLoaderItems_Build(int32_t index);
// The class name of the item at that index (diagnostics, tests).
const char* GameLoaderItems_GetClassName(int32_t index);

// The wordmark package of a uniform: its name followed by "_wm.iff", empty
// for a uniform without a wordmark.
std::string GameLoaderWordmark_FileName(const UNIFORMDATA* uniform);
// The public-address sub-context for the home team: "pa_audio_NN" when the
// set holds it, else "pa_audio_999".
std::string GameLoaderPa_SubContextName(int32_t home_team_id, bool (*set_holds)(const char* name));
// The game-data extra package for the game being set up.
const char* GameLoaderExtra_FileName();
