// The user's display units for heights (formats 0-3) and weights (0-2).
#pragma once

int Settings_GetHeightFormat();
void Settings_SetHeightFormat(int format);
int Settings_GetWeightFormat();
void Settings_SetWeightFormat(int format);
