#include "common/ambientmonitor/ambientmonitor.h"

#include <cfloat>
#include <cstring>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/player_queries.h"
#include "common/ai/anm_animation.h"
#include "basketball/highlight/replaycapture_hooks.h"
#include "basketball/presentation/gamepresentation_hooks.h"
#include "common/history/history_hooks.h"
#include "kzlibrary/report/kzdebugmessage.h"

namespace {

AMBIENT_RECORD g_table[AMBIENT_RECORD_COUNT];
int g_reports = 0;

float Now() { return History_GetWorldTime(); }

bool IsOpen(const AMBIENT_RECORD& record) { return record.EndTime < 0.0f; }

int32_t SideBit(const AI_ACTOR* actor) { return actor && AI_GetActorTeamIndex(actor) == 1 ? 1 : 0; }

int32_t PackBits(const AI_ACTOR* actor, int c, int d, int e, int32_t kept) {
    uint32_t values = (((static_cast<uint32_t>(d) << 4) & 0x3FF) | (static_cast<uint32_t>(c) & 0xF) |
                       (static_cast<uint32_t>(e) << 10)) & 0xFFFF;
    uint32_t bits = (static_cast<uint32_t>(kept) & ~0x1FFFFu) | (values << 1) | static_cast<uint32_t>(SideBit(actor));
    return static_cast<int32_t>(bits);
}

// The first free record; when all are in use, the record of lowest priority
// if the newcomer outranks it; else null.
AMBIENT_RECORD* ChooseSlot(int priority) {
    AMBIENT_RECORD* lowest = nullptr;
    for (AMBIENT_RECORD& record : g_table) {
        if (!record.InUse) return &record;
        if (!lowest || record.Priority < lowest->Priority) lowest = &record;
    }
    return lowest && lowest->Priority < priority ? lowest : nullptr;
}

// The animation the actor plays now, null for no actor or animator.
const ANM_ANIMATION* AmbientActorAnimation(const AI_ACTOR* actor) {
    return actor && actor->animator ? actor->animator->primary.animation : nullptr;
}

void Fill(AMBIENT_RECORD* record, int kind, int event_id, const AI_ACTOR* actor, float start, float end, int started,
          int priority, int c, int d, int e) {
    int32_t kept = record->PackedBits;
    memset(record, 0, sizeof *record);
    record->InUse = 1;
    record->Kind = kind;
    record->EventId = event_id;
    record->StartTime = start;
    record->EndTime = end;
    record->Started[0] = record->Started[1] = started;
    record->Actor = actor;
    record->Player = actor ? PTSubject_Game_GetActorPlayer(actor) : nullptr;
    record->Priority = static_cast<uint16_t>(priority);
    record->PackedBits = PackBits(actor, c, d, e, kept);
    AmbientMonitor_ReadActorAnimation(record, actor);
}

void CloseNow(AMBIENT_RECORD* record) {
    float now = Now();
    record->EndTime = now;
    if (record->WindowEnd > now) record->WindowEnd = now;
    record->PackedBits = (record->PackedBits & ~1) | SideBit(record->Actor);
}

}  // namespace

AMBIENT_RECORD* AmbientMonitor_GetTable() { return g_table; }

void AmbientMonitor_ReadAnimationTokens(AMBIENT_RECORD* record, const ANM_ANIMATION* animation, float animation_time) {
    if (!record) return;
    record->Animation = animation;
    record->TokenValue = 0;
    record->TokenFloat = 0.0f;
    record->WindowStart = 0.0f;
    record->WindowEnd = 0.0f;
    if (!animation) return;
    const ANM_TOKEN* token = Anm_FindToken(animation, ANM_TOKEN_AMBIENT);
    const uint32_t* payload = token ? Anm_GetTokenPayload(token) : nullptr;
    if (!payload) return;
    record->TokenValue = static_cast<int32_t>(payload[0]);
    record->TokenFloat = static_cast<float>(static_cast<int32_t>(payload[1]));
    const ANM_TOKEN* window_start = Anm_FindToken(animation, ANM_TOKEN_AMBIENT_WINDOW_START);
    const ANM_TOKEN* window_end = Anm_FindToken(animation, ANM_TOKEN_AMBIENT_WINDOW_END);
    if (record->TokenValue == 0 || !window_start || !window_end) return;
    // The window in world time: where the two tokens lie from the animation's
    // present moment.
    float now = Now();
    record->WindowStart = now + window_start->time - animation_time;
    record->WindowEnd = now + window_end->time - animation_time;
}

void AmbientMonitor_ReadActorAnimation(AMBIENT_RECORD* record, const AI_ACTOR* actor) {
    const ANM_ANIMATION* animation = AmbientActorAnimation(actor);
    AmbientMonitor_ReadAnimationTokens(record, animation, animation ? actor->animator->primary.time : 0.0f);
}

void AmbientMonitor_Reset() {
    memset(g_table, 0, sizeof g_table);
    g_reports = 0;
}

AMBIENT_RECORD* AmbientMonitor_AmbientStart(int kind, int event_id, const AI_ACTOR* actor, int priority, int c, int d,
                                            int e) {
    if (!ReplayCapture_IsAmbientCaptureOn()) return nullptr;
    // A period of the same kind, id and actor starting again replaces the old one.
    for (AMBIENT_RECORD& record : g_table)
        if (record.InUse && record.Kind == kind && record.Actor == actor && record.EventId == event_id &&
            record.Animation == AmbientActorAnimation(actor))
            record.InUse = 0;
    AMBIENT_RECORD* record = ChooseSlot(priority);
    if (!record) return nullptr;
    Fill(record, kind, event_id, actor, Now(), AMBIENT_OPEN, 1, priority, c, d, e);
    return record;
}

void AmbientMonitor_AddAmbient(int kind, int event_id, const AI_ACTOR* actor, float start, float end, int priority,
                               int c, int d, int e) {
    if (!ReplayCapture_IsAmbientCaptureOn()) return;
    for (const AMBIENT_RECORD& record : g_table)
        if (record.InUse && record.Kind == kind && record.Actor == actor &&
            record.Animation == AmbientActorAnimation(actor) && record.EventId == event_id && record.StartTime == start && record.EndTime == end)
            return;
    AMBIENT_RECORD* record = ChooseSlot(priority);
    if (record) Fill(record, kind, event_id, actor, start, end, 0, priority, c, d, e);
}

void AmbientMonitor_AmbientEnd(AMBIENT_RECORD* record, const AI_ACTOR* context) {
    if (!record || !record->InUse) return;
    float now = Now();
    if (now - record->StartTime < AMBIENT_MINIMUM_DURATION) {
        record->InUse = 0;  // too short to be worth keeping; not a fault
        return;
    }
    CloseNow(record);
    if (record->EndTime - record->StartTime <= 0.0f) {
        ++g_reports;
        KZReport_Printf(KZREPORT_CHANNEL_DEBUG, u"Ambient Start greater than Ambient End\n");
    }
    record->ClosingPlayer = context ? PTSubject_Game_GetActorPlayer(context) : nullptr;
    if (record->Kind == 5 && record->EndTime - record->StartTime < AMBIENT_KIND5_MINIMUM) record->InUse = 0;
}

void AmbientMonitor_SignalEnd(int kind, int event_id, const AI_ACTOR* actor, const AI_ACTOR* context) {
    for (AMBIENT_RECORD& record : g_table)
        if (record.InUse && IsOpen(record) && record.Kind == kind && record.EventId == event_id &&
            record.Actor == actor)
            AmbientMonitor_AmbientEnd(&record, context);
}

void AmbientMonitor_AmbientEndAll() {
    for (AMBIENT_RECORD& record : g_table)
        if (record.InUse) AmbientMonitor_AmbientEnd(&record, nullptr);
}

void AmbientMonitor_Expire(float window) {
    float w = GameType_IsOnline() ? AMBIENT_ONLINE_WINDOW : window;
    float limit = Now() - w + 1.0f;
    for (AMBIENT_RECORD& record : g_table)
        if (record.InUse && record.StartTime <= limit) record.InUse = 0;
}

void AmbientMonitor_SettleKind(int kind, int all) {
    float now = Now();
    for (AMBIENT_RECORD& record : g_table) {
        if (!record.InUse || (kind >= 0 && record.Kind != kind)) continue;
        if (!IsOpen(record)) {
            if (now < record.EndTime) record.InUse = 0;  // rewound to before its end
        } else if (!all && record.Kind == 1 && now - record.StartTime >= AMBIENT_KIND1_CLOSE_DELAY) {
            CloseNow(&record);
        } else {
            record.InUse = 0;
        }
    }
}

void AmbientMonitor_Settle(int all) { AmbientMonitor_SettleKind(-1, all); }

int AmbientMonitor_GetActorPriority(const AI_ACTOR* actor) {
    for (const AMBIENT_RECORD& record : g_table)
        if (record.InUse && record.Actor == actor) return record.Priority;
    return 0;
}

float AmbientMonitor_GetActorTokenFloat(const AI_ACTOR* actor) {
    for (const AMBIENT_RECORD& record : g_table)
        if (record.InUse && record.Actor == actor) return record.TokenFloat;
    return 0.0f;
}

int AmbientMonitor_GetReportCount() { return g_reports; }

OVERLAY_WIPE_REQUEST* OverlayWipeRequest_Init(OVERLAY_WIPE_REQUEST* request) {
    OverlayWipeRequest_Reset(request);
    return request;
}

void OverlayWipeRequest_Reset(OVERLAY_WIPE_REQUEST* request) {
    if (!request) return;
    request->Sound = 0;
    request->Value1 = 1.0f;
    request->CutTime = -FLT_MAX;
    request->Layer = 3;
    request->Overlay = nullptr;
}
