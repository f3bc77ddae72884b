// The users system: which local person plays on which controller, and which
// of them is the active user. There is no platform sign-in on this system:
// a user becomes active through the command line's identity or a button
// press on a controller that already has a user record.
#pragma once

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/core/kztypes.h"

constexpr int32_t KZUSERS_MAX_SLOTS = 8;
constexpr KZRESULT KZUSERS_RESULT_FAILED = KZStringCrcConst("FAILED");

// The completion of a sign-in request; Done hears the request's result.
class KZUSERS_DIALOG_DONE {
public:
    virtual ~KZUSERS_DIALOG_DONE() = default;
    virtual void Done(KZRESULT result) = 0;
};

// Whether some user is the active user.
int KZUsers_IsUserActive();
// Whether the controller slot (0..7) has a user record.
int KZUsers_HasUserRecord(int32_t slot);
// Makes the slot's user the active user; 0 when the slot has no record.
int KZUsers_MakeActive(int32_t slot);
// The active user's slot, or -1.
int32_t KZUsers_GetActiveSlot();
// The active user's name ("" when none).
const char* KZUsers_GetActiveName();

// Asks for a sign-in on the slot. Without a platform sign-in the request
// completes at once with KZUSERS_RESULT_FAILED; returns that result.
KZRESULT KZUsers_RequestSignIn(int32_t slot, KZUSERS_DIALOG_DONE* done);

// The command line's local identity: gives slot 0 a user record of that name
// and makes it active. An empty or null name changes nothing and answers 0.
int KZUsers_SetLocalIdentity(const char* name);
// The login's local identity: gives every slot without a user record one of
// that name, so that a button press on any controller makes a user active;
// nobody becomes active here. An empty or null name changes nothing.
void KZUsers_OfferLocalIdentity(const char* name);
// Forgets every user record (tests and shut-down).
void KZUsers_Reset();
