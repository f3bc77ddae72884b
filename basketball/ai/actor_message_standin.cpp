// Until the coaching module delivers actor messages, the queue keeps what
// was posted (up to the frame pool's 30) so that callers can be checked.
#include "basketball/ai/actor_message.h"

namespace {
constexpr int32_t kActorMessagePool = 30;
ACTOR_MESSAGE_RECORD g_actor_messages[kActorMessagePool];
int32_t g_actor_message_count = 0;
}  // namespace

bool ActorMessage_Post(AI_ACTOR* actor, int32_t kind, const ACTOR_MESSAGE_PAYLOAD& payload) {
    if (!actor || g_actor_message_count >= kActorMessagePool) return false;
    for (int32_t i = 0; i < g_actor_message_count; ++i)
        if (g_actor_messages[i].actor == actor && g_actor_messages[i].kind == kind) return false;
    g_actor_messages[g_actor_message_count++] = ACTOR_MESSAGE_RECORD{actor, kind, payload};
    return true;
}

int32_t ActorMessage_GetPostedCount() { return g_actor_message_count; }

const ACTOR_MESSAGE_RECORD* ActorMessage_GetPosted(int32_t index) {
    return index >= 0 && index < g_actor_message_count ? &g_actor_messages[index] : nullptr;
}

void ActorMessage_ClearPosted() { g_actor_message_count = 0; }
