// The resource handlers that prepare animation records when a package is
// initialised: single-actor records, multi-actor records and pose tables.
// Each record is checked against its item and relocated (a header-only record
// borrowing its companion's data, found by name in the same context).
// Records that fail the checks are refused.
#pragma once

#include "common/ai/anm_animation.h"
#include "kzlibrary/resource/kzresourcehandler.h"

class KZRESOURCECONTEXT;

class ANM_RESOURCE_SINGLE_ACTOR_HANDLER : public KZRESOURCEHANDLER {
    KZ_CLASS("ANM_RESOURCE_SINGLE_ACTOR_HANDLER", KZRESOURCEHANDLER)

    ANM_RESOURCE_SINGLE_ACTOR_HANDLER() : KZRESOURCEHANDLER(ANM_ANIMATION_TYPE) {}
    int Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context) override;
    int Deinit(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context) override;
    // Records refused since start-up.
    int refused = 0;
};

class ANM_RESOURCE_MULTIPLE_ACTOR_HANDLER : public KZRESOURCEHANDLER {
    KZ_CLASS("ANM_RESOURCE_MULTIPLE_ACTOR_HANDLER", KZRESOURCEHANDLER)

    ANM_RESOURCE_MULTIPLE_ACTOR_HANDLER() : KZRESOURCEHANDLER(ANM_MULTI_ANIMATION_TYPE) {}
    int Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context) override;
    int refused = 0;
};

// Pose tables are ordinary records whose keys are poses addressed by index.
class ANM_RESOURCE_POSE_TABLE_HANDLER : public KZRESOURCEHANDLER {
    KZ_CLASS("ANM_RESOURCE_POSE_TABLE_HANDLER", KZRESOURCEHANDLER)

    ANM_RESOURCE_POSE_TABLE_HANDLER() : KZRESOURCEHANDLER(ANM_POSE_TABLE_TYPE) {}
    int Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context) override;
    int refused = 0;
};

ANM_RESOURCE_SINGLE_ACTOR_HANDLER* Anm_GetSingleActorHandler();
ANM_RESOURCE_MULTIPLE_ACTOR_HANDLER* Anm_GetMultipleActorHandler();
ANM_RESOURCE_POSE_TABLE_HANDLER* Anm_GetPoseTableHandler();
// A loaded resource's "DRAM" item and its size (where the section's next item
// begins, or the section's end); null when it has none.
void* AnmResource_FindItem(KZSTATICCONTEXT_RESOURCE* record, KZRESOURCECONTEXT* context, uint64_t* size);
// Links the three handlers into the global handler list in this order (run
// from the init list); the unregistering undoes it.
void Anm_RegisterResourceHandlers();
void Anm_UnregisterResourceHandlers();
// A single-actor record by name in a context (0: the first record, the
// neutral fallback); null when absent or refused.
const ANM_ANIMATION* Anm_FindSingleActorAnimation(KZRESOURCECONTEXT* context, string_crc name);
// A record by name; a miss falls back to the neutral idle (name 0) unless
// no_default is set.
const ANM_ANIMATION* Anm_FindAnimation(KZRESOURCECONTEXT* context, string_crc name, int no_default);
ANM_MULTI_ANIMATION* Anm_FindMultiActorAnimation(KZRESOURCECONTEXT* context, string_crc name);
const ANM_ANIMATION* Anm_FindPoseTable(KZRESOURCECONTEXT* context, string_crc name);

// A game clip by name: the "qbl_animations" package first, then any loaded
// context; null when no prepared record has the name.
const ANM_ANIMATION* Anm_ResolveAnimationRef(string_crc name);
