// The per-frame updates of the freelance, screen and set-play behaviours,
// which belong with the offense behaviour updates: each records its call
// and keeps its behaviour running.
#include "basketball/ai/bhv_freelance.h"
#include "basketball/ai/bhv_screen.h"
#include "basketball/ai/bhv_setplay.h"
#include "common/ai/ai_calltrace.h"

namespace {

int32_t OffenseUpdateStandIn(const char* name) {
    AiTrace_Record(name);
    return 0;
}

}  // namespace

#define KZ_OFFENSE_UPDATE_STANDIN(CLASS) \
    int32_t CLASS::Update(AI_QBL_ACTOR* actor) { return (void)actor, OffenseUpdateStandIn(#CLASS "::Update"); }

KZ_OFFENSE_UPDATE_STANDIN(BHV_POSTUPOFFBALL)
KZ_OFFENSE_UPDATE_STANDIN(BHV_ENTRYPASS)
KZ_OFFENSE_UPDATE_STANDIN(BHV_FREELANCEBALLHANDLER)
KZ_OFFENSE_UPDATE_STANDIN(BHV_FINDPASSOUTLET)
KZ_OFFENSE_UPDATE_STANDIN(BHV_USEBALLSCREEN)
KZ_OFFENSE_UPDATE_STANDIN(BHV_PLAYPASS)
KZ_OFFENSE_UPDATE_STANDIN(BHV_SETUPPLAYGETBALLTOPG)
KZ_OFFENSE_UPDATE_STANDIN(BHV_SETUPPLAYPASSOUT)
