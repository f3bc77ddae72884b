// Time-out allowances of the rule sets: the full and short time-outs each
// team starts a game with. Row 0 is the professional rule set, row 1 the
// international one.
#pragma once

constexpr int TIMEOUT_RULE_SETS = 2;

// The setting comes from saves and the set-up record: one without a row
// reads row 0.
int Timeouts_GetFirstAllowance(int setting);
int Timeouts_GetSecondAllowance(int setting);
// Full (short_kind false) or short time-outs at the start of a game.
int Rules_GetTimeoutCount(int rule_set, bool short_kind);
