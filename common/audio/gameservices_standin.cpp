#include "common/audio/gameservices.h"

#include "common/module/standin.h"

void Commentary_InitModule(int32_t, uint32_t, int32_t) { StandIn_NoteCall("Commentary_InitModule"); }
void Commentary_ResetGameList() { StandIn_NoteCall("Commentary_ResetGameList"); }
void Commentary_BeginGame() { StandIn_NoteCall("Commentary_BeginGame"); }
void Commentary_EndGame() { StandIn_NoteCall("Commentary_EndGame"); }
void Commentary_RemoveHistoryListener() { StandIn_NoteCall("Commentary_RemoveHistoryListener"); }
void Commentary_ResetSpeech() { StandIn_NoteCall("Commentary_ResetSpeech"); }
void Commentary_SelectFromSettings() { StandIn_NoteCall("Commentary_SelectFromSettings"); }
namespace {
// The pushed music contexts, so that callers can ask which one is current.
constexpr int32_t kMusicContextDepth = 10;
int32_t g_music_contexts[kMusicContextDepth];
int32_t g_music_context_count = 0;
}  // namespace

void Music_PushContext(int32_t context) {
    StandIn_NoteCall("Music_PushContext");
    if (g_music_context_count < kMusicContextDepth) g_music_contexts[g_music_context_count++] = context;
}
void Music_PopContext() {
    StandIn_NoteCall("Music_PopContext");
    if (g_music_context_count > 0) --g_music_context_count;
}
int32_t Music_GetCurrentContext() { return g_music_context_count > 0 ? g_music_contexts[g_music_context_count - 1] : -1; }
void Music_SetEnabled(int32_t) { StandIn_NoteCall("Music_SetEnabled"); }
void Music_SelectDefaultEntry() { StandIn_NoteCall("Music_SelectDefaultEntry"); }
void Music_StartPlayback() { StandIn_NoteCall("Music_StartPlayback"); }
void Audio_EndGameMix() { StandIn_NoteCall("Audio_EndGameMix"); }
void Audio_StopGameStreams() { StandIn_NoteCall("Audio_StopGameStreams"); }
void ArenaAmbience_StartStream() { StandIn_NoteCall("ArenaAmbience_StartStream"); }
void ArenaAmbience_StopStream() { StandIn_NoteCall("ArenaAmbience_StopStream"); }
void AudioStreams_Update(float) { StandIn_NoteCall("AudioStreams_Update"); }
void Announcer_Update(float) { StandIn_NoteCall("Announcer_Update"); }
void CrowdAudio_Update(int32_t, float) { StandIn_NoteCall("CrowdAudio_Update"); }
int32_t Audio_CountBuiltBankIndexes() { StandIn_NoteCall("Audio_CountBuiltBankIndexes"); return 31; }
