// The controller record every actor carries: whoever controls the actor (a
// user's pad or the AI) writes the stick and the requested move here, and the
// motion system reads them. Requests that the current motion state cannot
// take at once wait in a ring of four entries until a state takes them.
#pragma once

#include <cstdint>

class AI_ACTOR;

constexpr int CON_QUEUED_REQUESTS = 4;

// Action bits of the controller.
constexpr uint32_t CON_ACTION_FAST = 0x1;
constexpr uint32_t CON_ACTION_FACE = 0x10;
constexpr uint32_t CON_ACTION_DEFEND = 0x2000;

struct CON_QUEUED_REQUEST {
    int32_t request;
    int32_t argument;
    // The state's reaction code when it was queued.
    int32_t reaction;
};

// The block the input layer writes each frame.
struct CON_INPUT {
    float stickSpeed;
    // Stick direction as a 16-bit court heading.
    uint32_t stickDirection;
    uint32_t inputFlags;
    // The move requested of the motion system, 0 for none, and its argument.
    int32_t request;
    int32_t requestArgument;
};

struct CON_CONTROLLER {
    virtual ~CON_CONTROLLER() = default;

    // User controller slot 0..9, -1 while the AI controls the actor.
    int32_t slot = -1;
    int32_t controlMode = 0;
    uint32_t flags = 0;
    int32_t (*inputCallback)(CON_CONTROLLER* controller) = nullptr;
    CON_INPUT input{};
    uint32_t actionBits = 0;
    // Non-zero while the AI drives an actor that has a user slot.
    uint32_t aiOverride = 0;
    int32_t command = 0;

    // Oldest entry at queuedRead; queuedCount entries in use.
    CON_QUEUED_REQUEST queued[CON_QUEUED_REQUESTS] = {};
    int32_t queuedRead = 0;
    int32_t queuedCount = 0;
};

// Offers a request to the actor's current state: id 0 and a repeat of the
// newest queued request are ignored (the repeat answers 1, already present);
// otherwise the state's HandleCollision decides, and an answer above 0
// queues the request with that reaction. A full ring gives up its oldest
// entry for the new one. 1 when queued or present, else 0.
int32_t Con_OfferRequest(AI_ACTOR* actor, CON_CONTROLLER* controller, int32_t flag, int32_t request_id,
                         int32_t argument);
// Asks the current state's HandleRequest about the oldest queued entry; on
// a non-zero answer, with the state and the entry unchanged by the call,
// removes the entry, writes its id and argument and returns the answer.
int32_t Con_TakeQueuedRequest(AI_ACTOR* actor, CON_CONTROLLER* controller, int32_t flag, int32_t* request_id,
                              int32_t* argument);
// Empties the ring from its read index and offers each entry again; run at
// the end of every change of state.
void Con_RedeliverQueuedRequests(AI_ACTOR* actor);
// Takes queued requests while the state answers 1. The disposition (also
// returned) is the answer that took the last one, 0 when nothing was taken.
int32_t Con_TakeQueuedRequests(AI_ACTOR* actor, CON_CONTROLLER* controller, int32_t* request_id, int32_t* argument,
                               int32_t* disposition);
// Carries out a taken request by its disposition: 3 re-posts it; 4 makes it
// the requested move and re-posts the one it replaces; 5 and 6 re-post it
// unless it already is the requested move; any other code makes it the
// requested move, clears the motion data's request lock, sets its last
// request id to -1 and runs the actor's motion update at once with the world
// clock's last step. 1 when the request was applied or re-posted.
int32_t Con_CarryOutRequest(AI_ACTOR* actor, CON_CONTROLLER* controller, int32_t request_id, int32_t argument,
                            int32_t disposition);
// Takes the queued requests and carries out what was taken; true when one
// was carried out.
bool AI_ProcessPendingCommands(AI_ACTOR* actor, CON_CONTROLLER* controller);
// The same for the actor's own controller.
bool Con_RunQueuedActions(AI_ACTOR* actor);
// Whether the ring holds the command (same id and argument).
bool Con_HasPendingCommand(const AI_ACTOR* actor, const CON_QUEUED_REQUEST* command);
