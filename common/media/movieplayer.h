// Streamed movie players of the front end: a small pool of players that open
// a stream (optionally copying it to a cache file) and play it into a texture.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

struct MOVIE_PLAYER;

// "CDNSTREAM:" and the content name widened byte by byte, the name cut at
// 127 characters and the result at capacity - 1; an empty or null name gives
// an empty address.
void MoviePlayer_MakeStreamName(kzwchar* out, int32_t capacity, const char* content_name);

// Null when no player is free or the stream does not open.
MOVIE_PLAYER* MoviePlayer_OpenStream(const kzwchar* url, const char* cache_path, float start_seconds);
void MoviePlayer_SetOptions(MOVIE_PLAYER* player, uint32_t options);
void MoviePlayer_Start(MOVIE_PLAYER* player);
void MoviePlayer_Stop(MOVIE_PLAYER* player);
void MoviePlayer_Release(MOVIE_PLAYER* player);
void MoviePlayer_Pause(MOVIE_PLAYER* player);
void MoviePlayer_Resume(MOVIE_PLAYER* player);
// 4 playing, 7 finished.
int32_t MoviePlayer_GetState(const MOVIE_PLAYER* player);
// The state of the player's first stream (1 playing).
int32_t MoviePlayer_GetMovieState(const MOVIE_PLAYER* player);
int64_t MoviePlayer_GetPositionMs(const MOVIE_PLAYER* player);
// Bit 2: the stream is buffering.
uint8_t MoviePlayer_GetStatusByte(const MOVIE_PLAYER* player);

// Until the players are built: how many are free, and the states they report.
void MoviePlayer_SetFreePlayersForTesting(int32_t count);
void MoviePlayer_SetStateForTesting(MOVIE_PLAYER* player, int32_t state, int32_t movie_state, uint8_t status);
bool MoviePlayer_IsPausedForTesting(const MOVIE_PLAYER* player);
bool MoviePlayer_HasCacheForTesting(const MOVIE_PLAYER* player);
