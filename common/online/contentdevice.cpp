#include "common/online/contentdevice.h"

#include "common/module/standin.h"

// This platform has no content-delivery device: the mount is a stand-in that
// answers "not mounted".
bool ContentDevice_Mount() {
    StandIn_NoteCall("ContentDevice_Mount");
    return false;
}

bool ContentDevice_IsReady() { return false; }
