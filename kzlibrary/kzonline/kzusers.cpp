#include "kzlibrary/kzonline/kzusers.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "kzlibrary/kzonline/kzuser.h"

namespace {

constexpr size_t NameCapacity = 64;

struct USER_RECORD {
    bool present;
    char name[NameCapacity];
};

// The splash thread asks and the main thread answers: one lock over the table.
struct USERS {
    std::mutex lock;
    USER_RECORD records[KZUSERS_MAX_SLOTS] = {};
    std::atomic<int32_t> active_slot{-1};
};

USERS& Users() {
    static USERS users;
    return users;
}

bool IsSlot(int32_t slot) { return slot >= 0 && slot < KZUSERS_MAX_SLOTS; }

}  // namespace

int KZUsers_IsUserActive() { return Users().active_slot.load() >= 0; }

int KZUsers_HasUserRecord(int32_t slot) {
    if (!IsSlot(slot)) return 0;
    std::lock_guard<std::mutex> hold(Users().lock);
    return Users().records[slot].present ? 1 : 0;
}

// Local users carry no online id: the document's id is 0.
namespace {
void PublishActiveUser() { KZUsers_PublishPrimaryUser(0, KZUsers_GetActiveName()); }
}  // namespace

int KZUsers_MakeActive(int32_t slot) {
    if (!IsSlot(slot)) return 0;
    {
        std::lock_guard<std::mutex> hold(Users().lock);
        if (!Users().records[slot].present) return 0;
        Users().active_slot = slot;
    }
    PublishActiveUser();
    return 1;
}

int32_t KZUsers_GetActiveSlot() { return Users().active_slot.load(); }

const char* KZUsers_GetActiveName() {
    const int32_t slot = Users().active_slot.load();
    return IsSlot(slot) ? Users().records[slot].name : "";
}

KZRESULT KZUsers_RequestSignIn(int32_t, KZUSERS_DIALOG_DONE* done) {
    // No platform sign-in exists here: the request fails at once, and the
    // caller keeps waiting for a user it can make active.
    if (done) done->Done(KZUSERS_RESULT_FAILED);
    return KZUSERS_RESULT_FAILED;
}

namespace {

void SetRecord(USER_RECORD* record, const char* name) {
    record->present = true;
    // Longer names are cut, always terminated.
    std::strncpy(record->name, name, NameCapacity - 1);
    record->name[NameCapacity - 1] = 0;
}

}  // namespace

int KZUsers_SetLocalIdentity(const char* name) {
    if (!name || !*name) return 0;
    USERS& users = Users();
    {
        std::lock_guard<std::mutex> hold(users.lock);
        SetRecord(&users.records[0], name);
        users.active_slot = 0;
    }
    PublishActiveUser();
    return 1;
}

void KZUsers_OfferLocalIdentity(const char* name) {
    if (!name || !*name) return;
    USERS& users = Users();
    std::lock_guard<std::mutex> hold(users.lock);
    for (USER_RECORD& record : users.records)
        if (!record.present) SetRecord(&record, name);
}

void KZUsers_Reset() {
    USERS& users = Users();
    {
        std::lock_guard<std::mutex> hold(users.lock);
        for (USER_RECORD& record : users.records) record = USER_RECORD{};
        users.active_slot = -1;
    }
    PublishActiveUser();
}
