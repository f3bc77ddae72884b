// Element handlers: code that attaches itself to the UI trees of a screen.
// A handler claims elements by name or alias hash; when the UI pushes or
// removes a root, the dispatcher of the menu host asks the handlers in the
// order they registered and tells the first that claims the element (and
// each container child) about it. Static handlers register as they are
// constructed, so the order of construction decides which of two handlers
// claiming one element wins.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzbaseclass.h"

struct KZUIELEMENT;

// The intrusive link of the global handler list. The node is in the list
// exactly while `registrations` is above zero.
struct ELEMENT_HANDLER_NODE {
    ELEMENT_HANDLER_NODE* next = nullptr;
    ELEMENT_HANDLER_NODE* prev = nullptr;
    int32_t registrations = 0;
};

class ELEMENT_HANDLER : public KZBASECLASS, public ELEMENT_HANDLER_NODE {
    KZ_CLASS("ELEMENT_HANDLER", KZBASECLASS)

    // Appends the handler at the tail of the global list with one registration.
    ELEMENT_HANDLER();
    // Withdraws one registration, as Unregister does.
    ~ELEMENT_HANDLER() override;
    ELEMENT_HANDLER(const ELEMENT_HANDLER&) = delete;
    ELEMENT_HANDLER& operator=(const ELEMENT_HANDLER&) = delete;

    // The claimed element (or a container child of it) was pushed / is being removed.
    virtual void Init(KZUIELEMENT* element) = 0;
    virtual void Deinit(KZUIELEMENT* element) = 0;
    virtual bool HandlesElement(string_crc name, string_crc alias) = 0;
    // True when the handler drew the frame itself (the host then draws no UI).
    virtual bool Draw(KZUIELEMENT*) { return false; }
    // False for screens shown over a game: the host shows no menu background.
    virtual bool UsesMenuBackground() { return true; }

    // Counted: the first registration links the handler at the tail, the
    // last withdrawal unlinks it. Unbalanced withdrawals drive the count
    // below zero and unlink nothing; callers keep them balanced.
    void Register();
    void Unregister();
    bool IsListed() const { return registrations > 0; }
};

// The first listed handler, in registration order, that claims the element;
// null when none does.
ELEMENT_HANDLER* ElementHandler_Find(string_crc name, string_crc alias);
