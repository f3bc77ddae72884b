// The ambient monitor: a small table of ambient periods, stretches of game
// time in which an actor performs an ambient action. The AI opens and closes
// them; the director, the presentation's subject tests and the replay camera
// read them; the replay capture expires old ones. Its clock is the history's
// world time.
#pragma once

#include <cstdint>

class AI_ACTOR;
struct ANM_ANIMATION;
struct PLAYERDATA;

constexpr int AMBIENT_RECORD_COUNT = 16;
constexpr float AMBIENT_MINIMUM_DURATION = 0.5f;
constexpr float AMBIENT_KIND1_CLOSE_DELAY = 2.0f;
constexpr float AMBIENT_KIND5_MINIMUM = 2.0f;
constexpr float AMBIENT_ONLINE_WINDOW = 8.0f;
constexpr float AMBIENT_OPEN = -1.0f;
// The animation tokens of an ambient action: its value and data, and the
// start and end of its window.
constexpr int32_t ANM_TOKEN_AMBIENT = 86;
constexpr int32_t ANM_TOKEN_AMBIENT_WINDOW_START = 87;
constexpr int32_t ANM_TOKEN_AMBIENT_WINDOW_END = 88;

struct AMBIENT_RECORD {
    int32_t Kind;
    int32_t EventId;
    float StartTime;
    float EndTime;  // -1 while open
    int32_t Started[2];
    int32_t InUse;
    int32_t TokenValue;
    float WindowStart;
    float WindowEnd;
    float Unused;
    uint16_t Priority;
    float TokenFloat;
    // Bit 0: the actor is on side 1; bits 1-16: the caller's packed values.
    int32_t PackedBits;
    const AI_ACTOR* Actor;
    PLAYERDATA* Player;
    PLAYERDATA* ClosingPlayer;
    const void* Animation;
};

AMBIENT_RECORD* AmbientMonitor_GetTable();
// Fills the record's animation words from the animation played at
// animation_time: the ambient token's value and data (0 without the token),
// and, for a non-zero value with both window tokens, the window in world time.
void AmbientMonitor_ReadAnimationTokens(AMBIENT_RECORD* record, const ANM_ANIMATION* animation, float animation_time);
// The same for the animation the actor plays now.
void AmbientMonitor_ReadActorAnimation(AMBIENT_RECORD* record, const AI_ACTOR* actor);
void AmbientMonitor_Reset();
AMBIENT_RECORD* AmbientMonitor_AmbientStart(int kind, int event_id, const AI_ACTOR* actor, int priority, int c, int d,
                                            int e);
void AmbientMonitor_AddAmbient(int kind, int event_id, const AI_ACTOR* actor, float start, float end, int priority,
                               int c, int d, int e);
// context: the actor whose player closes the period (may be null).
void AmbientMonitor_SignalEnd(int kind, int event_id, const AI_ACTOR* actor, const AI_ACTOR* context);
void AmbientMonitor_AmbientEnd(AMBIENT_RECORD* record, const AI_ACTOR* context);
void AmbientMonitor_AmbientEndAll();
void AmbientMonitor_Expire(float window);
void AmbientMonitor_Settle(int all);
void AmbientMonitor_SettleKind(int kind, int all);
int AmbientMonitor_GetActorPriority(const AI_ACTOR* actor);
float AmbientMonitor_GetActorTokenFloat(const AI_ACTOR* actor);
// How many closings were reported with an end not after their start.
int AmbientMonitor_GetReportCount();

// The record with which a screen transition shows a wipe overlay.
struct MENUKIT_OVERLAY;
struct OVERLAY_WIPE_REQUEST {
    uint32_t Sound;  // name hash of the menu sound, 0 none
    float Value1;
    float CutTime;
    uint32_t Layer;
    MENUKIT_OVERLAY* Overlay;
};
OVERLAY_WIPE_REQUEST* OverlayWipeRequest_Init(OVERLAY_WIPE_REQUEST* request);
void OverlayWipeRequest_Reset(OVERLAY_WIPE_REQUEST* request);
