// What a running game (its start, frame, end, load and unload) asks of this
// module. Its per-game work is not built yet: each call is noted
// (common/module/standin.h) so the order of a game's life cycle can be checked.
#pragma once

#include <cstdint>

void ReplayTape_ResetChannel(int32_t channel);
void ReplayCapture_ResetScratch();
void ReplayCapture_BeginGame(int32_t clip_limit, int32_t tape_limit);
void ReplayCapture_EndGame();
void ReplayCapture_AllocateGameBuffer();
void ReplayCapture_StartRecorder();
void ReplayCapture_ReleaseBuffers();
void ReplayClip_Close();
void InstantReplay_BeginGame();
void InstantReplay_EndGame();
void HighlightExport_InitModule();
void HighlightExport_ShutdownModule();
void Movie_ResetGame();
void Movie_ResetGameScene();
void Movie_EndGame();
void Screenshot_StopCapture();
void ReplayCapture_AdvanceClock(double time, float step);
void ReplayCapture_Update(float dt);
void ReplayCapture_EndFrame();
void ReplayPlayback_Update(float dt);
void InstantReplay_RecordFrame();
