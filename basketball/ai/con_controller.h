// The controller record of an actor: whoever controls the actor, a user's
// pad or the AI, leaves here the stick and the requested move for the motion
// system, and queues up to four move requests that the current motion state
// may take later.
#pragma once

#include <cstdint>

#include "common/ai/ai_object.h"

class AI_ACTOR;
struct CON_CONTROLLER;

using CON_INPUT_CALLBACK = int32_t (*)(CON_CONTROLLER* controller);

constexpr int32_t CON_QUEUED_REQUESTS = 4;

// Action bits of the controller.
constexpr uint32_t CON_ACTION_FAST = 0x1;
constexpr uint32_t CON_ACTION_FACE = 0x10;
constexpr uint32_t CON_ACTION_DEFEND = 0x2000;

struct CON_QUEUED_REQUEST {
    int32_t request;
    int32_t argument;
    int32_t reaction;  // the state's answer when the request was offered
};

struct CON_INPUT {
    float stickSpeed;
    uint32_t stickDirection;
    uint32_t inputFlags;
    int32_t request;
    int32_t requestArgument;
    uint32_t further[14];
};

// The command block as behaviours write it: `stickSpeed` is the throttle
// (0..1), `stickDirection` the 16-bit heading, `inputFlags` the command
// flags, `request` the one-frame command id and `requestArgument` its
// argument. A controller's `slot` is its user slot (-1: the AI drives) and
// `aiOverride` its AI-control reasons.
using CON_COMMAND = CON_INPUT;

// Command flags a behaviour writes.
constexpr uint32_t CON_COMMAND_SPRINT = 0x1;
// Idling an AI-driven actor clears these (and its throttle).
constexpr uint32_t CON_COMMAND_IDLE_CLEARED = 0x11B;
// The takeover reason, allowed only while a reachable-rebound wait runs.
constexpr uint32_t CON_REASON_TAKEOVER = 0x10000000;

struct CON_CONTROLLER : public AI_DYNAMICALLY_ALLOCATED_OBJECT {
    KZ_CLASS("CON_CONTROLLER", AI_DYNAMICALLY_ALLOCATED_OBJECT)

    int32_t slot = -1;
    int32_t controlMode = 0;
    uint32_t flags = 0;
    CON_INPUT_CALLBACK inputCallback = nullptr;
    CON_INPUT input{};
    int32_t inputTag = 0;
    CON_INPUT previousInput{};
    uint32_t actionBits = 0;
    // Non-zero while the AI drives an actor that has a user slot.
    uint32_t aiOverride = 0;
    int32_t command = 0;
    // The ring of queued move requests, oldest at the read index.
    CON_QUEUED_REQUEST queued[CON_QUEUED_REQUESTS]{};
    int32_t queuedRead = 0;
    int32_t queuedCount = 0;
    // Request groups the controller may not act on (see Con_FilterRequest)
    // and a second flags word that some of them clear.
    uint32_t blockMask = 0;
    uint32_t secondFlags = 0;
    // Game clock of the last hand-over of a user's control to this actor.
    float switchTime = 0.0f;
};

// Clears the request and its argument; what an AI controller's input does.
int32_t Con_DefaultInputCallback(CON_CONTROLLER* controller);

// The command queue is the ring of queued requests: `queuedRead` is the
// oldest entry (the head) and the tail follows `queuedCount` entries later.

// Queues a request the current state wants to hear about later (its
// HandleCollision answers above 0); 1 when queued or already the newest.
int32_t Con_OfferRequest(AI_ACTOR* actor, CON_CONTROLLER* controller, int32_t flag, int32_t request, int32_t argument);
inline int32_t ConQueue_Offer(AI_ACTOR* actor, CON_CONTROLLER* controller, int32_t flag, int32_t command,
                              int32_t argument) {
    return Con_OfferRequest(actor, controller, flag, command, argument);
}
// Stores a command with the state's answer. 0 for command or answer 0 and
// when all four entries are taken; a follow-up 23 right after a queued
// class-B command (22, 26..55) turns that entry into 24 with the new
// argument instead.
int32_t ConQueue_Enqueue(AI_ACTOR* actor, CON_CONTROLLER* controller, int32_t command, int32_t argument,
                         int32_t state);
int32_t ConQueue_Count(const CON_CONTROLLER* controller);
void ConQueue_PeekHead(const CON_CONTROLLER* controller, int32_t* command, int32_t* argument);
int32_t ConQueue_HeadCommand(const CON_CONTROLLER* controller);
int32_t ConQueue_Contains(const CON_CONTROLLER* controller, int32_t command);
// Offers the command word with its argument; on success both are cleared and
// the answer is 1. A refused command stays in the command word.
int32_t ConQueue_SubmitPending(AI_ACTOR* actor, CON_CONTROLLER* controller);
// Offers the oldest queued request to the current state; on a nonzero
// answer (from the same state, for the same entry) removes it and returns
// the answer with its id and argument; otherwise 0.
int32_t Con_TakeQueuedRequest(AI_ACTOR* actor, CON_CONTROLLER* controller, int32_t flag, int32_t* request,
                              int32_t* argument);
inline int32_t ConQueue_TakeHead(AI_ACTOR* actor, CON_CONTROLLER* controller, int32_t flag, int32_t* command,
                                 int32_t* argument) {
    return Con_TakeQueuedRequest(actor, controller, flag, command, argument);
}
// Keeps only the queued requests a state accepted with code 2 (to be held
// over a change of state), re-coded 1; drops the rest.
void ConController_KeepHeldRequests(CON_CONTROLLER* controller);
inline void ConQueue_Compact(CON_CONTROLLER* controller) { ConController_KeepHeldRequests(controller); }
// Empties the ring and offers every entry again (after a change of state).
void Con_RedeliverQueuedRequests(AI_ACTOR* actor);
inline void ConQueue_ReofferAll(AI_ACTOR* actor) { Con_RedeliverQueuedRequests(actor); }
// Repeats Con_TakeQueuedRequest while it answers 1; the last answer is the
// disposition (0 when nothing was taken).
int32_t Con_TakeQueuedRequests(AI_ACTOR* actor, CON_CONTROLLER* controller, int32_t* request, int32_t* argument,
                               int32_t* disposition);
// Carries out a taken request by its disposition: 3 re-posts it; 4 makes it
// the requested move and re-posts the one it replaces; 5 and 6 re-post it
// unless it already is the requested move; any other code makes it the
// requested move, clears the motion data's request lock, sets its last
// request id to -1 and runs the actor's motion update at once with the world
// clock's last step. 1 when the request was applied or re-posted.
int32_t Con_CarryOutRequest(AI_ACTOR* actor, CON_CONTROLLER* controller, int32_t request, int32_t argument,
                            int32_t disposition);
// Takes the queued requests and carries out what was taken; true when one
// was carried out.
bool AI_ProcessPendingCommands(AI_ACTOR* actor, CON_CONTROLLER* controller);
// The same for the actor's own controller.
bool Con_RunQueuedActions(AI_ACTOR* actor);
// Whether the ring holds the command (same id and argument).
bool Con_HasPendingCommand(const AI_ACTOR* actor, const CON_QUEUED_REQUEST* command);
