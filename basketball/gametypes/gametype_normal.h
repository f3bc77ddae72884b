// The game types of ordinary court games, rec-center games and replays. The
// normal game adds nothing of its own: its frames and state changes belong
// to the game flow.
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

// A normal game played as a rec-center game of the online park mode: the
// teams walk on before the tip and leave the court after the final buzzer,
// and only then is the result reported to the park mode.
class GAMETYPE_RECCENTER : public GAMETYPE_NORMAL {
    KZ_CLASS("GAMETYPE_RECCENTER", GAMETYPE_NORMAL)

public:
    using GAMETYPE_NORMAL::GAMETYPE_NORMAL;
    void Update() override;
    void UpdateGameState(int32_t state) override;
    void OnGameStateChange(int32_t new_state, int32_t old_state) override;

    int32_t sync_requested = 0;
    int32_t result_reported = 0;
    // 0 waiting for the walk-off, 1 the winners leaving, 2 the report.
    int32_t end_phase = 0;

private:
    void UpdateOpening();
    void UpdateWalkOn();
    void UpdateEndOfGame();
};

// A recorded game played back: the base behaviour throughout.
class GAMETYPE_REPLAY : public GAMETYPE_BASE {
    KZ_CLASS("GAMETYPE_REPLAY", GAMETYPE_BASE)

public:
    using GAMETYPE_BASE::GAMETYPE_BASE;
    int32_t GetKind() const override { return GAMETYPE_KIND_REPLAY; }
    GAMETYPE_REPLAY* AsReplay() override { return this; }
};
