#include "basketball/gametypes/gametype_normal.h"

#include "basketball/gameflow/gameflow_normalgame.h"

void GAMETYPE_NORMAL::Update() {
    GAMETYPE_BASE::Update();
    NormalGame_Update();
}

void GAMETYPE_NORMAL::OnGameStateChange(int32_t new_state, int32_t old_state) {
    NormalGame_OnGameStateChange(new_state, old_state);
}
