// The online layer's task classes: a dialog task that a menu runs, an online
// action (a dialog task that needs the online services) and a purchase
// action (an online action that buys something). Each answers whether it is
// available now; the online layer runs the available ones.
#pragma once

#include "common/menus/dialogtask.h"

// An action that is not run by a dialog has nothing to start, end or wait for.
class ONLINE_ACTION : public DIALOG_TASK {
    KZ_CLASS("ONLINE_ACTION", DIALOG_TASK)
    void Begin(DIALOG_CONTEXT*) override {}
    int End() override { return 0; }
    int Update(DIALOG_CONTEXT*, float) override { return 0; }
};

class PURCHASE_ACTION : public ONLINE_ACTION {
    KZ_CLASS("PURCHASE_ACTION", ONLINE_ACTION)
};
