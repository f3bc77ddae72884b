#include "common/media/gameservices.h"

#include "common/module/standin.h"

void ReplayTape_ResetChannel(int32_t) { StandIn_NoteCall("ReplayTape_ResetChannel"); }
void ReplayCapture_ResetScratch() { StandIn_NoteCall("ReplayCapture_ResetScratch"); }
void ReplayCapture_BeginGame(int32_t, int32_t) { StandIn_NoteCall("ReplayCapture_BeginGame"); }
void ReplayCapture_EndGame() { StandIn_NoteCall("ReplayCapture_EndGame"); }
void ReplayCapture_AllocateGameBuffer() { StandIn_NoteCall("ReplayCapture_AllocateGameBuffer"); }
void ReplayCapture_StartRecorder() { StandIn_NoteCall("ReplayCapture_StartRecorder"); }
void ReplayCapture_ReleaseBuffers() { StandIn_NoteCall("ReplayCapture_ReleaseBuffers"); }
void ReplayClip_Close() { StandIn_NoteCall("ReplayClip_Close"); }
void InstantReplay_BeginGame() { StandIn_NoteCall("InstantReplay_BeginGame"); }
void InstantReplay_EndGame() { StandIn_NoteCall("InstantReplay_EndGame"); }
void HighlightExport_InitModule() { StandIn_NoteCall("HighlightExport_InitModule"); }
void HighlightExport_ShutdownModule() { StandIn_NoteCall("HighlightExport_ShutdownModule"); }
void Movie_ResetGame() { StandIn_NoteCall("Movie_ResetGame"); }
void Movie_ResetGameScene() { StandIn_NoteCall("Movie_ResetGameScene"); }
void Movie_EndGame() { StandIn_NoteCall("Movie_EndGame"); }
void Screenshot_StopCapture() { StandIn_NoteCall("Screenshot_StopCapture"); }
void ReplayCapture_AdvanceClock(double, float) { StandIn_NoteCall("ReplayCapture_AdvanceClock"); }
void ReplayCapture_Update(float) { StandIn_NoteCall("ReplayCapture_Update"); }
void ReplayCapture_EndFrame() { StandIn_NoteCall("ReplayCapture_EndFrame"); }
void ReplayPlayback_Update(float) { StandIn_NoteCall("ReplayPlayback_Update"); }
void InstantReplay_RecordFrame() { StandIn_NoteCall("InstantReplay_RecordFrame"); }
