#include "basketball/ai/bhv_sideline.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_timestamp.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/courtzones.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/sideline_services.h"
#include "basketball/ai/sideline_staging.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kSidelinePostGameState = 17;

float SidelineNow() { return Bhv_GetGameTime(); }
float SidelineRandom() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }
const COURT_GEOMETRY* SidelineCourt() { return CourtGeometry_Get(); }

void SidelineStop(AI_QBL_ACTOR* actor) {
    if (actor->controller) actor->controller->input.stickSpeed = 0.0f;
}

void SidelineCommand(AI_QBL_ACTOR* actor, int32_t code) {
    if (actor->controller) actor->controller->input.request = code;
}

void SidelineRequest(AI_QBL_ACTOR* actor, int32_t kind, int32_t argument) {
    if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor)) Mvs_SetActionRequest(motion, kind, argument);
}

bool SidelineMotionFlag(const AI_QBL_ACTOR* actor) { return AI_IsMotionFlagSet(actor); }

int32_t SidelineAngleGap(int32_t a, int32_t b) { return std::abs(static_cast<int16_t>(static_cast<uint16_t>(a - b))); }

// Turns toward the heading: finished (3) once facing within the tolerance.
int32_t SidelineFace(AI_QBL_ACTOR* actor, int32_t heading, int32_t tolerance) {
    if (SidelineAngleGap(heading, actor->direction) <= tolerance) return BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN;
    SidelineRequest(actor, 13, heading);
    return 0;
}

template <class BEHAVIOUR, class... ARGS>
void SidelinePush(AI_QBL_ACTOR* actor, ARGS... arguments) {
    if (BEHAVIOUR* behaviour = AI_New<BEHAVIOUR>(arguments...)) Bhv_PushActorBehaviour(actor, behaviour);
}

using SIDELINE_HANDLER = void (*)(AI_QBL_ACTOR*);

void SidelineDispatch(int32_t kind, const SIDELINE_HANDLER* table, int32_t count, int32_t n) {
    if (n <= 0 || n >= count || !table[n]) return;
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        if (actor->kind == kind) table[n](actor);
}

const SIDELINE_HANDLER kCameramanEvents[] = {nullptr,
                                             Cameraman_Observe,
                                             Cameraman_ObserveAndOneShot,
                                             Cameraman_MoveOnCourt,
                                             Cameraman_FollowSiderep,
                                             Cameraman_InterviewReady};
const SIDELINE_HANDLER kCheerleaderEvents[] = {nullptr, Cheerleader_Observe, Cheerleader_ObserveAndGoHome};
const SIDELINE_HANDLER kMascotEvents[] = {nullptr, Mascot_ObserveAndGoHome, Mascot_RunOntoCourtRoute,
                                          Mascot_CheerThenReturn, Mascot_ObserveAndGoToLastSpot};
const SIDELINE_HANDLER kMopBoyEvents[] = {nullptr, MopBoy_Observe, MopBoy_MaybeClean};

template <size_t N>
constexpr int32_t SidelineCount(const SIDELINE_HANDLER (&)[N]) {
    return static_cast<int32_t>(N);
}

bool SidelineHome(AI_QBL_ACTOR* actor, KZVECTOR4* spot, int32_t* heading) {
    return AI_GetActorHomeSpot(actor, spot, heading) != 0;
}

}  // namespace

// ---- dispatch ----

void Cameraman_DispatchEvent(int32_t n) {
    SidelineDispatch(AI_KIND_CAMERAMAN, kCameramanEvents, SidelineCount(kCameramanEvents), n);
}
void Cheerleader_DispatchEvent(int32_t n) {
    SidelineDispatch(AI_KIND_CHEERLEADER, kCheerleaderEvents, SidelineCount(kCheerleaderEvents), n);
}
void Mascot_DispatchEvent(int32_t n) {
    SidelineDispatch(AI_KIND_MASCOT, kMascotEvents, SidelineCount(kMascotEvents), n);
}
void MopBoy_DispatchEvent(int32_t n) {
    SidelineDispatch(AI_KIND_MOPBOY, kMopBoyEvents, SidelineCount(kMopBoyEvents), n);
}

void Cameraman_MaybeReact() {
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        if (actor->kind == AI_KIND_CAMERAMAN && SidelineRandom() < 0.33333334f) Cameraman_ObserveAndOneShot(actor);
}

// ---- cameramen ----

uint32_t BHV_CAMERAMANONESHOT::GetParameterChecksum() const {
    uint8_t bytes[8];
    std::memcpy(bytes, &start_time, 4);
    std::memcpy(bytes + 4, &command_code, 4);
    return KZCrc32_Compute(bytes, sizeof(bytes));
}

int32_t BHV_CAMERAMANONESHOT::Update(AI_QBL_ACTOR* actor) {
    SidelineStop(actor);
    if (start_time != -1.0f) {
        if (SidelineNow() > start_time) {
            start_time = -1.0f;
            SidelineCommand(actor, command_code);
        }
        return 0;
    }
    return SidelineMotionFlag(actor) ? 0 : BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN;
}

BHV_CAMERAMANOBSERVEGAME::BHV_CAMERAMANOBSERVEGAME()
    : next_reaction_time(SidelineNow() + 10.0f + 5.0f * SidelineRandom()) {}

uint32_t BHV_CAMERAMANOBSERVEGAME::GetParameterChecksum() const { return KZCrc32_Compute(&next_reaction_time, 4); }

int32_t BHV_CAMERAMANOBSERVEGAME::Update(AI_QBL_ACTOR* actor) {
    KZVECTOR4 home{};
    int32_t heading = 0;
    if (SidelineHome(actor, &home, &heading) && Actor_GetDistanceTo(actor, home) > 60.96f) {
        AI_WarpActorTo(actor, home.x, home.z);
        Mvs_SetActorDirection(actor, static_cast<uint32_t>(heading) & 0xffffu);
    }
    const float now = SidelineNow();
    if (now <= next_reaction_time) return 0;
    next_reaction_time = now + 5.0f + 5.0f * SidelineRandom();
    if (GameType_GetGameState() == kSidelinePostGameState || SidelineRandom() < 0.6f)
        Cameraman_PushOneShot(actor, now + SidelineRandom(), SIDELINE_CAMERAMAN_REACTION);
    return 0;
}

void Cameraman_PushOneShot(AI_QBL_ACTOR* cameraman, float start_time, int32_t code) {
    Bhv_PushReplacingTop(cameraman, AI_New<BHV_CAMERAMANONESHOT>(start_time, code), Bhv_IsClass<BHV_CAMERAMANONESHOT>);
}

void Cameraman_Observe(AI_QBL_ACTOR* cameraman) {
    Bhv_PopBehaviour(cameraman);
    SidelinePush<BHV_CAMERAMANOBSERVEGAME>(cameraman);
}

void Cameraman_ObserveAndOneShot(AI_QBL_ACTOR* cameraman) {
    Cameraman_Observe(cameraman);
    Cameraman_PushOneShot(cameraman, SidelineNow() + 0.5f * SidelineRandom(), SIDELINE_CAMERAMAN_CHEER);
}

void Cameraman_MoveOnCourt(AI_QBL_ACTOR* cameraman) {
    Cameraman_Observe(cameraman);
    SidelinePush<BHV_CAMERAMANMOVEONCOURT>(cameraman);
}
void Cameraman_FollowSiderep(AI_QBL_ACTOR* cameraman) {
    Cameraman_Observe(cameraman);
    SidelinePush<BHV_CAMERAMANFOLLOWSIDEREP>(cameraman);
}
void Cameraman_InterviewReady(AI_QBL_ACTOR* cameraman) {
    Cameraman_Observe(cameraman);
    SidelinePush<BHV_CAMERAMANINTERVIEWREADY>(cameraman);
}

// ---- cheerleaders ----

int32_t BHV_CHEERLEADERFACECOURT::Update(AI_QBL_ACTOR* actor) {
    SidelineStop(actor);
    if (Mvs_GetActorStateType(actor) == 59) return 0;
    const int32_t h = static_cast<int32_t>((AI_HeadingOf(actor->position.x, actor->position.z) + 0x8000u) & 0xffffu);
    return SidelineFace(actor, h, 1092);
}

int32_t BHV_CHEERLEADEROBSERVEGAME::Update(AI_QBL_ACTOR* actor) {
    if (actor->collision) actor->collision->flags &= ~COL_FLAG_COLLIDABLE;
    CON_CONTROLLER* controller = actor->controller;
    if (controller && (controller->slot == -1 || controller->flags != 0)) {
        controller->input.inputFlags &= ~0x11Bu;
        controller->input.stickSpeed = 0.0f;
    }
    if (TeaserPlayer_IsActive()) return 0;
    Mvs_SetActorDirection(actor, (AI_HeadingOf(-actor->position.x, -actor->position.z)) & 0xffffu);
    SidelineRequest(actor, 16, 0);
    return 0;
}

void BHV_CHEERLEADEROBSERVEGAME::End(AI_QBL_ACTOR* actor) {
    if (actor->collision) actor->collision->flags |= COL_FLAG_COLLIDABLE;
}

void Cheerleader_Observe(AI_QBL_ACTOR* cheerleader) {
    Bhv_PopBehaviour(cheerleader);
    SidelinePush<BHV_CHEERLEADEROBSERVEGAME>(cheerleader);
}

void Cheerleader_ObserveAndGoHome(AI_QBL_ACTOR* cheerleader) {
    // The walk home belongs to the later behaviour updates: she watches and
    // faces the court.
    Cheerleader_Observe(cheerleader);
    Cheerleader_PushFaceCourt(cheerleader);
}

void Cheerleader_PushFaceCourt(AI_QBL_ACTOR* cheerleader) { SidelinePush<BHV_CHEERLEADERFACECOURT>(cheerleader); }

// ---- the mascot ----

int32_t Mascot_GetFaceCourtHeading(const AI_QBL_ACTOR* mascot) {
    const COURT_GEOMETRY* court = SidelineCourt();
    const float k = court->HalfWidth / court->HalfLength;
    const float x = mascot->position.x;
    const float z = mascot->position.z;
    // Beyond both diagonals on one side: he stands by a sideline.
    const bool by_sideline = (x > k * z && x > -k * z) || (x < k * z && x < -k * z);
    const float target_x = by_sideline ? 0.0f : x;
    const float target_z = by_sideline ? z : 0.0f;
    return static_cast<int32_t>(AI_HeadingOf(target_x - x, target_z - z) & 0xffffu);
}

int32_t BHV_MASCOTFACECOURT::Update(AI_QBL_ACTOR* actor) {
    SidelineStop(actor);
    const int32_t h = face_court ? Mascot_GetFaceCourtHeading(actor) : heading;
    return SidelineFace(actor, h, 1820);
}

int32_t BHV_MASCOTONESHOT::Update(AI_QBL_ACTOR* actor) {
    if (CON_CONTROLLER* controller = actor->controller) {
        controller->input.stickSpeed = 0.0f;
        controller->input.inputFlags &= ~0x10u;
        controller->input.stickDirection = static_cast<uint32_t>(heading) & 0xffffu;
    }
    SidelineRequest(actor, 13, heading);
    if (Mvs_GetActorStateType(actor) == 59) return 0;
    if (start_word == -1.0f) return SidelineMotionFlag(actor) ? 0 : BHV_RESULT_FINISHED;
    start_word = -1.0f;
    SidelineCommand(actor, command_code);
    return 0;
}

BHV_MASCOTOBSERVEGAME::BHV_MASCOTOBSERVEGAME(AI_QBL_ACTOR* mascot, int32_t observe_mode)
    : next_reaction_time(SidelineNow() + 3.0f + 5.0f * SidelineRandom()), mode(observe_mode) {
    has_home = SidelineHome(mascot, &home_point, &home_heading) ? 1 : 0;
    if (!has_home) {
        home_point = mascot->position;
        home_heading = mascot->direction & 0xffff;
    }
}

void Mascot_PushFaceCourt(AI_QBL_ACTOR* mascot) { SidelinePush<BHV_MASCOTFACECOURT>(mascot, 0, 1); }
void Mascot_PushFaceHeading(AI_QBL_ACTOR* mascot, int32_t heading) {
    SidelinePush<BHV_MASCOTFACECOURT>(mascot, heading, 0);
}

void Mascot_PushMoveToPoint(AI_QBL_ACTOR* mascot, const KZVECTOR4& point, float speed, int32_t option1, int32_t option2,
                            int32_t option3) {
    SidelinePush<BHV_MASCOTMOVETOPOINT>(mascot, point, 0, speed, option1, option2, option3, 0);
}

void Mascot_PushOneShot(AI_QBL_ACTOR* mascot, int32_t code) {
    KZVECTOR4 home{};
    int32_t heading = mascot->direction & 0xffff;
    SidelineHome(mascot, &home, &heading);
    Bhv_PushReplacingTop(mascot, AI_New<BHV_MASCOTONESHOT>(code, heading), Bhv_IsClass<BHV_MASCOTONESHOT>);
}

bool Mascot_GetAdjustedSpot(int32_t index, KZVECTOR4* spot) {
    if (!Arena_GetMascotSpot(index, spot)) return false;
    if (index >= 3) spot->x += spot->x >= 0.0f ? -60.96f : 60.96f;
    if (index == 4) spot->z = std::copysign(0.5f * SidelineCourt()->HalfLength, spot->z);
    return true;
}

void Mascot_GoHome(AI_QBL_ACTOR* mascot) {
    Mascot_PushFaceCourt(mascot);
    KZVECTOR4 home{};
    int32_t heading = 0;
    if (!SidelineHome(mascot, &home, &heading) || Actor_GetDistanceTo(mascot, home) <= 60.96f) return;
    SidelinePush<BHV_MASCOTMOVETOPOINT>(mascot, home, heading, 1.0f, 0, 0, 0, 1);
}

void Mascot_GoToLastSpot(AI_QBL_ACTOR* mascot) {
    Mascot_PushFaceCourt(mascot);
    KZVECTOR4 spot{};
    if (Mascot_GetAdjustedSpot(4, &spot) && Actor_GetDistanceTo(mascot, spot) > 91.44f)
        Mascot_PushMoveToPoint(mascot, spot, 1.0f, 0, 1, 1);
}

void Mascot_WalkRoute(AI_QBL_ACTOR* mascot) {
    Mascot_GoHome(mascot);
    for (int32_t index = 0; index < SIDELINE_MASCOT_SPOT_COUNT; ++index) {
        KZVECTOR4 spot{};
        if (Mascot_GetAdjustedSpot(index, &spot)) Mascot_PushMoveToPoint(mascot, spot, 1.0f, 0, 0, index > 2 ? 1 : 0);
    }
}

void Mascot_WalkRouteBack(AI_QBL_ACTOR* mascot) {
    KZVECTOR4 spot{};
    if (Arena_GetMascotSpot(4, &spot)) {
        spot.x += spot.x >= 0.0f ? -60.96f : 60.96f;
        spot.z = std::copysign(0.25f * SidelineCourt()->HalfLength, spot.z);
        Mascot_PushMoveToPoint(mascot, spot, 1.0f, 0, 1, 1);
    }
    for (int32_t index = 3; index >= 0; --index)
        if (Mascot_GetAdjustedSpot(index, &spot)) Mascot_PushMoveToPoint(mascot, spot, 1.0f, 0, 0, 0);
}

bool Mascot_IsNearEndSpot(AI_QBL_ACTOR* mascot) {
    KZVECTOR4 first{};
    KZVECTOR4 end{};
    if (!Arena_GetMascotSpot(0, &first) || !Arena_GetMascotSpot(4, &end)) return false;
    const float outward = end.x >= 0.0f ? 1.0f : -1.0f;
    // Within 6 ft of the end spot toward the court, or anywhere beyond it.
    return outward * (mascot->position.x - end.x) >= -182.88f;
}

void Mascot_ObserveAndGoHome(AI_QBL_ACTOR* mascot) {
    Bhv_PopBehaviour(mascot);
    SidelinePush<BHV_MASCOTOBSERVEGAME>(mascot, mascot, 0);
    Mascot_GoHome(mascot);
}

void Mascot_ObserveAndGoToLastSpot(AI_QBL_ACTOR* mascot) {
    Bhv_PopBehaviour(mascot);
    SidelinePush<BHV_MASCOTOBSERVEGAME>(mascot, mascot, 1);
    Mascot_GoToLastSpot(mascot);
}

void Mascot_CheerThenReturn(AI_QBL_ACTOR* mascot) {
    const bool near_end = Mascot_IsNearEndSpot(mascot);
    if (near_end)
        Mascot_ObserveAndGoToLastSpot(mascot);
    else
        Mascot_ObserveAndGoHome(mascot);
    if (AI_HasMotionCountdown(mascot)) return;
    Mascot_PushOneShot(mascot, SIDELINE_MASCOT_CHEER);
    if (near_end)
        Mascot_GoToLastSpot(mascot);
    else
        Mascot_GoHome(mascot);
}

void Mascot_RunOntoCourtRoute(AI_QBL_ACTOR* mascot) {
    Mascot_ObserveAndGoHome(mascot);
    const COURT_GEOMETRY* court = SidelineCourt();
    if (std::fabs(mascot->position.x) <= court->HalfWidth && std::fabs(mascot->position.z) <= court->HalfLength) {
        KZVECTOR4 home = mascot->position;
        int32_t heading = 0;
        SidelineHome(mascot, &home, &heading);
        const KZVECTOR4 exit{std::copysign(152.4f, home.x), home.y, std::copysign(court->HalfLength, home.z), 1.0f};
        Mascot_PushMoveToPoint(mascot, exit, 1.0f, 0, 0, 0);
    }
    if (Mascot_IsNearEndSpot(mascot)) Mascot_WalkRoute(mascot);
}

// ---- mop boys ----

BHV_MOPBOYOBSERVEGAME::BHV_MOPBOYOBSERVEGAME() : next_reaction_time(SidelineNow() + 10.0f + 5.0f * SidelineRandom()) {}

int32_t BHV_MOPBOYOBSERVEGAME::Update(AI_QBL_ACTOR* actor) {
    const COURT_GEOMETRY* court = SidelineCourt();
    const bool on_court = std::fabs(actor->position.x) <= court->HalfWidth + 60.96f &&
                          std::fabs(actor->position.z) <= court->HalfLength + 60.96f;
    KZVECTOR4 home{};
    int32_t heading = 0;
    if (on_court && SidelineHome(actor, &home, &heading)) {
        AI_WarpActorTo(actor, home.x, home.z);
        Mvs_SetActorDirection(actor, static_cast<uint32_t>(heading) & 0xffffu);
    }
    SidelineStop(actor);
    const float now = SidelineNow();
    if (now > next_reaction_time) next_reaction_time = now + 5.0f + 5.0f * SidelineRandom();
    return 0;
}

int32_t BHV_CLEANFT::Update(AI_QBL_ACTOR* actor) {
    SidelineStop(actor);
    SidelineCommand(actor, SIDELINE_MOPBOY_CLEAN);
    return SidelineMotionFlag(actor) ? BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN : 0;
}

BHV_MOPSTANDANDWAIT::BHV_MOPSTANDANDWAIT() {
    uint32_t duration = 0;
    AI_MakeDurationStamp(&duration, 1.0f + 2.0f * SidelineRandom());
    AI_AddTimeStamps(AI_GetTimeStamp(), &deadline, duration);
}

int32_t BHV_MOPSTANDANDWAIT::Update(AI_QBL_ACTOR* actor) {
    (void)actor;
    return AI_IsTimeStampBefore(AI_GetTimeStamp(), deadline) ? 0 : BHV_RESULT_FINISHED;
}

void MopBoy_Observe(AI_QBL_ACTOR* mop_boy) {
    Bhv_PopBehaviour(mop_boy);
    SidelinePush<BHV_MOPBOYOBSERVEGAME>(mop_boy);
}

void MopBoy_MaybeClean(AI_QBL_ACTOR* mop_boy) {
    MopBoy_Observe(mop_boy);
    if (SidelineRandom() >= 0.7f) return;
    SidelinePush<BHV_CLEANFT>(mop_boy);
    SidelinePush<BHV_MOPSTANDANDWAIT>(mop_boy);
}

bool Bhv_IsCameramanOneShot(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_CAMERAMANONESHOT::ClassId);
}
bool Bhv_IsMascotOneShot(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_MASCOTONESHOT::ClassId);
}
