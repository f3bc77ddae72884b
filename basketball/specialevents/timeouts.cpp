#include "basketball/specialevents/timeouts.h"

namespace {

struct TIMEOUT_ALLOWANCE {
    int Full;
    int Short;
};

constexpr TIMEOUT_ALLOWANCE kStartAllowances[TIMEOUT_RULE_SETS] = {{6, 1}, {2, 0}};

const TIMEOUT_ALLOWANCE& Row(int setting) {
    return kStartAllowances[setting >= 0 && setting < TIMEOUT_RULE_SETS ? setting : 0];
}

}  // namespace

int Timeouts_GetFirstAllowance(int setting) { return Row(setting).Full; }
int Timeouts_GetSecondAllowance(int setting) { return Row(setting).Short; }

int Rules_GetTimeoutCount(int rule_set, bool short_kind) {
    return short_kind ? Row(rule_set).Short : Row(rule_set).Full;
}
