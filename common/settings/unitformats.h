// The user's display units for heights (formats 0-3) and weights (0-2):
// Settings_Get/SetHeightFormat and Settings_Get/SetWeightFormat, fields of
// the user's settings record.
#pragma once

#include "common/settings/settingsaccess.h"
