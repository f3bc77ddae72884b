// What a running game (its start, frame, end, load and unload) asks of this
// module. Its per-game work is not built yet: each call is noted
// (common/module/standin.h) so the order of a game's life cycle can be checked.
#pragma once

#include <cstdint>

void Commentary_InitModule(int32_t mode, uint32_t size, int32_t banks);
void Commentary_ResetGameList();
void Commentary_BeginGame();
void Commentary_EndGame();
void Commentary_RemoveHistoryListener();
void Commentary_ResetSpeech();
void Commentary_SelectFromSettings();
void Music_PushContext(int32_t context);
void Music_PopContext();
// The front-end music player: the context on top of the pushed ones (-1 when
// none is pushed), the player's switch, the list's default entry and playback.
int32_t Music_GetCurrentContext();
void Music_SetEnabled(int32_t enabled);
void Music_SelectDefaultEntry();
void Music_StartPlayback();
void Audio_EndGameMix();
void Audio_StopGameStreams();
void ArenaAmbience_StartStream();
void ArenaAmbience_StopStream();
void AudioStreams_Update(float step);
void Announcer_Update(float dt);
void CrowdAudio_Update(int32_t mode, float dt);
int32_t Audio_CountBuiltBankIndexes();
