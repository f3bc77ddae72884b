// The online layer's task classes: a dialog task that a menu runs, an online
// action (a dialog task that needs the online services) and a purchase
// action (an online action that buys something). Each answers whether it is
// available now; the online layer runs the available ones.
#pragma once

#include "kzlibrary/core/kzbaseclass.h"

class DIALOG_TASK : public KZBASECLASS {
    KZ_CLASS("DIALOG_TASK", KZBASECLASS)
    // Whether the task may run now.
    virtual bool IsAvailable() { return true; }
};

class ONLINE_ACTION : public DIALOG_TASK {
    KZ_CLASS("ONLINE_ACTION", DIALOG_TASK)
};

class PURCHASE_ACTION : public ONLINE_ACTION {
    KZ_CLASS("PURCHASE_ACTION", ONLINE_ACTION)
};
