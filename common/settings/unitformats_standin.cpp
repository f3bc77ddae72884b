#include "common/settings/unitformats.h"

// The settings record does not carry the unit formats yet; they are kept
// here, both 0 at start.
namespace {
int g_height_format = 0;
int g_weight_format = 0;
}  // namespace

int Settings_GetHeightFormat() { return g_height_format; }
void Settings_SetHeightFormat(int format) { g_height_format = format; }
int Settings_GetWeightFormat() { return g_weight_format; }
void Settings_SetWeightFormat(int format) { g_weight_format = format; }
