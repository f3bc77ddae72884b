#include "common/module/standin.h"

#include <cstring>

namespace {

struct STANDIN_COUNT {
    const char* name;
    int64_t calls;
};
// Room for every stand-in of the program; a name beyond it is not counted.
constexpr int kCapacity = 512;
STANDIN_COUNT g_counts[kCapacity];
int g_used = 0;

STANDIN_COUNT* Find(const char* name) {
    for (int i = 0; i < g_used; ++i)
        if (g_counts[i].name == name || std::strcmp(g_counts[i].name, name) == 0) return &g_counts[i];
    return nullptr;
}

}  // namespace

void StandIn_NoteCall(const char* name) {
    if (!name) return;
    if (STANDIN_COUNT* found = Find(name)) {
        ++found->calls;
    } else if (g_used < kCapacity) {
        g_counts[g_used++] = {name, 1};
    }
}

int64_t StandIn_GetCallCount(const char* name) {
    const STANDIN_COUNT* found = name ? Find(name) : nullptr;
    return found ? found->calls : 0;
}

void StandIn_ResetCounts() {
    for (int i = 0; i < g_used; ++i) g_counts[i].calls = 0;
}
