#include "basketball/gametypes/gametype_normal.h"

#include "basketball/gameflow/gameflow_normalgame.h"

void GAMETYPE_NORMAL::Update() {
    GAMETYPE_BASE::Update();
    GameFlow_UpdateNormalGame();
}

void GAMETYPE_NORMAL::OnGameStateChange(int32_t new_state, int32_t old_state) {
    GameFlow_OnNormalGameStateChange(new_state, old_state);
}
