// The on-court player icons are not built yet: a fixed size of 60 percent
// (a test may set another) and a database that answers no key.
#include "qbl/presentation/teaser/playericons.h"

#include "common/kzui/kzuivalue.h"

namespace {
int g_player_icon_size_percent = 60;
}

int PlayerIcon_GetSizePercent() { return g_player_icon_size_percent; }
void PlayerIcon_SetSizePercentForTesting(int percent) { g_player_icon_size_percent = percent; }

KZUIDATABASE* PlayerIcon_GetDatabase() {
    static KZUIDATABASE database;
    return &database;
}
