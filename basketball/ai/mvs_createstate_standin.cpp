// Stand-in of the motion-state table until the concrete states exist: every
// request number creates the null state.
#include "basketball/ai/mvs_requests.h"
#include "common/ai/ai_report.h"

AI_REF_PTR<MVS_STATE> Mvs_CreateStateById(AI_ACTOR* actor, MVS_REQUEST_ID request) {
    (void)request;
    MVS_STATE* state = AI_New<MVS_QBL_NULL_STATE>(actor);
    if (!state) AI_Report(u"A motion state could not be made: the AI heap has no room");
    return AI_REF_PTR<MVS_STATE>(state);
}
