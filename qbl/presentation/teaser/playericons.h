// The on-court player icons: their size setting and their UI database.
#pragma once

class KZUIDATABASE;

// The icon size in percent, 40-89.
int PlayerIcon_GetSizePercent();
void PlayerIcon_SetSizePercentForTesting(int percent);
KZUIDATABASE* PlayerIcon_GetDatabase();
