#include "common/online/contentdevice.h"

#include "common/module/standin.h"

namespace {
bool g_ready = false;
}

// This platform has no content-delivery device: the mount is a stand-in that
// answers "not mounted".
bool ContentDevice_Mount() {
    StandIn_NoteCall("ContentDevice_Mount");
    return false;
}

bool ContentDevice_IsReady() { return g_ready; }
void ContentDevice_SetReady(bool ready) { g_ready = ready; }
