// The streamed movie players are not built yet: none is ever free, so every
// open answers null and the other operations have nothing to act on.
#include "common/media/movieplayer.h"

MOVIE_PLAYER* MoviePlayer_OpenStream(const kzwchar*, const char*, float) { return nullptr; }
void MoviePlayer_SetOptions(MOVIE_PLAYER*, uint32_t) {}
void MoviePlayer_Start(MOVIE_PLAYER*) {}
void MoviePlayer_Stop(MOVIE_PLAYER*) {}
void MoviePlayer_Release(MOVIE_PLAYER*) {}
void MoviePlayer_Pause(MOVIE_PLAYER*) {}
void MoviePlayer_Resume(MOVIE_PLAYER*) {}
int32_t MoviePlayer_GetState(const MOVIE_PLAYER*) { return 0; }
int64_t MoviePlayer_GetPositionMs(const MOVIE_PLAYER*) { return 0; }
uint8_t MoviePlayer_GetStatusByte(const MOVIE_PLAYER*) { return 0; }
