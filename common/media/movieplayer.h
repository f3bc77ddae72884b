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
int64_t MoviePlayer_GetPositionMs(const MOVIE_PLAYER* player);
// Bit 2: the stream is buffering.
uint8_t MoviePlayer_GetStatusByte(const MOVIE_PLAYER* player);
