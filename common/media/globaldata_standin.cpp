#include "common/media/globaldata.h"

// Nothing reports the end of the global load yet: clear unless set.
namespace {
bool g_global_data_ready = false;
}  // namespace

bool Main_IsGlobalDataReady() { return g_global_data_ready; }
void Main_SetGlobalDataReady(bool ready) { g_global_data_ready = ready; }
