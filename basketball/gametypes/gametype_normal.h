// The game types of ordinary court games and of replays. The normal game adds
// nothing of its own: its frames and state changes belong to the game flow.
#pragma once

#include "basketball/gametypes/gametype_base.h"

class GAMETYPE_NORMAL : public GAMETYPE_BASE {
    KZ_CLASS("GAMETYPE_NORMAL", GAMETYPE_BASE)

public:
    using GAMETYPE_BASE::GAMETYPE_BASE;
    int32_t GetKind() const override { return GAMETYPE_KIND_COURT_GAME; }
    void Update() override;
    GAMETYPE_NORMAL* AsNormal() override { return this; }
    void OnGameStateChange(int32_t new_state, int32_t old_state) override;
};

// A recorded game played back: the base behaviour throughout.
class GAMETYPE_REPLAY : public GAMETYPE_BASE {
    KZ_CLASS("GAMETYPE_REPLAY", GAMETYPE_BASE)

public:
    using GAMETYPE_BASE::GAMETYPE_BASE;
    int32_t GetKind() const override { return GAMETYPE_KIND_REPLAY; }
    GAMETYPE_REPLAY* AsReplay() override { return this; }
};
