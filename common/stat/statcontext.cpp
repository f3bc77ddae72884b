#include "common/stat/statcontext.h"

#include <cstring>

#include "common/stat/statbindings.h"
#include "common/stat/statquery.h"

void StatContext_Clear(STAT_CONTEXT* context) { std::memset(context, 0, sizeof(*context)); }

namespace {

// A computed stat: its calculator reads the components in scope 18, each of
// which evaluates this same context with its own stat.
bool StatContext_EvaluateComputed(STAT_CONTEXT* context, float* out) {
    STAT_CONTEXT* outer = Stat_GetBindings().Context;
    Stat_BindContext(context);
    if (context->Kind == STAT_CONTEXT_PLAYER)
        *out = Stat_GetPlayerStat(static_cast<const PLAYERDATA*>(context->Subject), context->Stat, STAT_SCOPE_STATQUERY, 0);
    else
        *out = Stat_GetTeamStat(static_cast<const TEAMDATA*>(context->Subject), context->Stat, STAT_SCOPE_STATQUERY, 0);
    Stat_BindContext(outer);
    return true;
}

}  // namespace

bool StatContext_Evaluate(STAT_CONTEXT* context, float* out) {
    *out = 0.0f;
    if (!context || context->Stat == 0 || !context->Subject) return false;
    if (context->Kind != STAT_CONTEXT_PLAYER && context->Kind != STAT_CONTEXT_TEAM) return false;
    if (Stat_IsComputed(context->Stat)) return StatContext_EvaluateComputed(context, out);
    return false;
}

float StatContext_EvaluateStat(STAT_CONTEXT* context, STAT_ID stat) {
    const STAT_ID own = context->Stat;
    context->Stat = stat;
    float value = 0.0f;
    if (!StatContext_Evaluate(context, &value)) value = 0.0f;
    context->Stat = own;
    return value;
}
