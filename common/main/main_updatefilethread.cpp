#include "common/main/main_updatefilethread.h"

#include "kzlibrary/file/kzfilethread.h"

void MAIN_UPDATEFILETHREAD::Update() { FileThread_RunCompletion(thread_ ? thread_ : FileThread_Get()); }

void Main_RegisterFileThreadUpdate() {
    static MAIN_UPDATEFILETHREAD node;
    // Registering again only moves the node: it never runs twice a pass.
    KZLibrary_RegisterUpdateFunction(KZLibrary_GetRecord(), &node, 0);
}

// Part of the main start-up, so that completions flow from the first frame on.
KZ_REGISTER_INIT_FUNCTION(Main_RegisterFileThreadUpdate, 1);
