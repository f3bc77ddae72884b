// The streamed movie players are not built yet: no player is free unless a
// test makes some (`MoviePlayer_SetFreePlayersForTesting`); such a player
// only keeps what it is told and the state a test gives it.
#include <cstring>

#include "common/media/movieplayer.h"

struct MOVIE_PLAYER {
    bool in_use;
    bool started;
    bool paused;
    uint32_t options;
    int32_t state;
    int32_t movie_state;
    uint8_t status;
    int64_t position_ms;
    float start_seconds;
    bool has_cache;
};

namespace {
constexpr int32_t kMoviePlayerPool = 2;
MOVIE_PLAYER g_movie_players[kMoviePlayerPool] = {};
int32_t g_movie_free_players = 0;
}  // namespace

void MoviePlayer_SetFreePlayersForTesting(int32_t count) {
    std::memset(g_movie_players, 0, sizeof g_movie_players);
    g_movie_free_players = count < 0 ? 0 : count > kMoviePlayerPool ? kMoviePlayerPool : count;
}

void MoviePlayer_SetStateForTesting(MOVIE_PLAYER* player, int32_t state, int32_t movie_state, uint8_t status) {
    if (!player) return;
    player->state = state;
    player->movie_state = movie_state;
    player->status = status;
}

bool MoviePlayer_IsPausedForTesting(const MOVIE_PLAYER* player) { return player && player->paused; }
bool MoviePlayer_HasCacheForTesting(const MOVIE_PLAYER* player) { return player && player->has_cache; }

MOVIE_PLAYER* MoviePlayer_OpenStream(const kzwchar* url, const char* cache_path, float start_seconds) {
    if (!url || !url[0]) return nullptr;
    for (int32_t i = 0; i < g_movie_free_players; ++i) {
        MOVIE_PLAYER& player = g_movie_players[i];
        if (player.in_use) continue;
        player = MOVIE_PLAYER{};
        player.in_use = true;
        player.start_seconds = start_seconds;
        player.has_cache = cache_path != nullptr;
        return &player;
    }
    return nullptr;
}

void MoviePlayer_SetOptions(MOVIE_PLAYER* player, uint32_t options) {
    if (player) player->options = options;
}
void MoviePlayer_Start(MOVIE_PLAYER* player) {
    if (player) player->started = true;
}
void MoviePlayer_Stop(MOVIE_PLAYER* player) {
    if (player) player->started = false;
}
void MoviePlayer_Release(MOVIE_PLAYER* player) {
    if (player) player->in_use = false;
}
void MoviePlayer_Pause(MOVIE_PLAYER* player) {
    if (player) player->paused = true;
}
void MoviePlayer_Resume(MOVIE_PLAYER* player) {
    if (player) player->paused = false;
}
int32_t MoviePlayer_GetState(const MOVIE_PLAYER* player) { return player ? player->state : 0; }
int32_t MoviePlayer_GetMovieState(const MOVIE_PLAYER* player) { return player ? player->movie_state : 0; }
int64_t MoviePlayer_GetPositionMs(const MOVIE_PLAYER* player) { return player ? player->position_ms : 0; }
uint8_t MoviePlayer_GetStatusByte(const MOVIE_PLAYER* player) { return player ? player->status : 0; }
