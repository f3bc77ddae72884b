#include "common/savesystem/saverequests.h"

#include <cstdio>
#include <cstring>

#include "common/savesystem/savesystem.h"
#include "common/userdata/userprofile.h"
#include "kzlibrary/text/kzlocalize.h"

namespace {

const SAVE_KIND kSaveKinds[SAVE_KIND_COUNT] = {
    {"NNN", 0xA9147339}, {"STG", 0x35B1A9DE}, {"USR", 0xFDD91194}, {"REP", 0xF7E6175B}, {"PRE", 0xF666AB0A},
    {"ROS", 0xE8DE0B8E}, {"EXG", 0xC3FA8090}, {"PMG", 0xB828823A}, {"FXG", 0x83A3BC37}, {"TMM", 0xC4F96B15},
    {"RFG", 0x7A148091}, {"SNP", 0xFFCA6BA6}, {"REC", 0x23CDFD60}, {"SLD", 0xFD31A6CA}, {"CPB", 0x7AA2CD42},
    {"CMG", 0x98D29E71}, {"OUS", 0x2839A55F}, {"ORS", 0xABFC6839}, {"SRO", 0xFD382CCD}, {"SST", 0x4BEF1595},
    {"SSL", 0xEEE55263}, {"FDC", 0xEF4D106F}, {"ORG", 0xC3BEC9D4}, {"TPT", 0xE035F6CA}, {"SMG", 0xACAAC1A4},
    {"LRF", 0xAE94BAAD}, {"LSC", 0x2E912C01},
};

// Slot n belongs to the kind at position n (a kind takes its first position).
const int32_t kSlotKinds[SAVE_REQUEST_NO_SLOT] = {1, 5, 8, 10, 10, 7, 15, 24, 2, 2, 2, 2, 2,
                                                   2, 2, 2, 12, 13, 3, 23, 26};

constexpr int32_t kUserDataSlot = 8;
constexpr uint32_t kNoProfileNameTextId = 0x07F3A63B;
constexpr int32_t kProfileNameLimit = 24;

SAVE_REQUEST_ENTRY g_entries[SAVE_REQUEST_SLOT_COUNT];
SAVE_REQUEST_ENTRY g_second_user_entry;

int32_t Length(const kzwchar* text) {
    int32_t length = 0;
    while (text && text[length]) ++length;
    return length;
}

// Appends text to a zero-terminated buffer of capacity characters, cutting it short.
void Append(kzwchar* buffer, int32_t capacity, const kzwchar* text, int32_t limit = SAVE_REQUEST_NAME_CAPACITY) {
    int32_t at = Length(buffer);
    for (int32_t i = 0; text && text[i] && i < limit && at < capacity - 1; ++i) buffer[at++] = text[i];
    buffer[at] = 0;
}

void AppendNarrow(kzwchar* buffer, int32_t capacity, const char* text) {
    kzwchar wide[16] = {};
    for (int32_t i = 0; text[i] && i < 15; ++i) wide[i] = static_cast<kzwchar>(static_cast<unsigned char>(text[i]));
    Append(buffer, capacity, wide);
}

void AppendDecimal(kzwchar* buffer, int32_t capacity, int32_t number) {
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%d", number);
    AppendNarrow(buffer, capacity, digits);
}

kzwchar UpperAscii(kzwchar c) { return c >= u'a' && c <= u'z' ? static_cast<kzwchar>(c - 32) : c; }

bool ExtensionNamesKind(const kzwchar* extension, const SAVE_KIND& kind) {
    for (int i = 0; i < 3; ++i) {
        if (UpperAscii(extension[i]) != static_cast<kzwchar>(kind.extension[i])) return false;
    }
    return extension[3] == 0;
}

const kzwchar* DefaultName(uint32_t text_id) {
    const KZLOCALIZE* localize = KZLocalize_Get();
    return localize ? localize->FindText(text_id) : nullptr;
}

void ClearEntry(SAVE_REQUEST_ENTRY* entry, int32_t first_word, int32_t second_word) {
    std::memset(entry, 0, sizeof(*entry));
    entry->first_word = first_word;
    entry->second_word = second_word;
}

int32_t PrepareFixed(int32_t kind, int32_t first_word, int32_t second_word, int32_t number) {
    return SaveRequest_Prepare(kind, first_word, second_word, number);
}

}  // namespace

const SAVE_KIND* SaveKind_Get(int32_t kind) {
    return kind >= 0 && kind < SAVE_KIND_COUNT ? &kSaveKinds[kind] : nullptr;
}

int32_t SaveRequest_GetSlot(int32_t kind) {
    for (int32_t slot = 0; slot < SAVE_REQUEST_NO_SLOT; ++slot) {
        if (kSlotKinds[slot] == kind) return slot;
    }
    return SAVE_REQUEST_NO_SLOT;
}

SAVE_REQUEST_ENTRY* SaveRequest_GetEntry(int32_t slot) {
    return slot >= 0 && slot < SAVE_REQUEST_SLOT_COUNT ? &g_entries[slot] : nullptr;
}

int32_t SaveRequest_GetSlotKind(int32_t slot) {
    return slot >= 0 && slot < SAVE_REQUEST_NO_SLOT ? kSlotKinds[slot] : 0;
}

SAVE_REQUEST_ENTRY* SaveRequest_GetSecondUserEntry() { return &g_second_user_entry; }

void SaveRequest_BuildNames(int32_t kind, const kzwchar* default_name, int32_t number, SAVE_REQUEST_ENTRY* entry) {
    const SAVE_KIND* save_kind = SaveKind_Get(kind);
    kzwchar name[SAVE_REQUEST_NAME_CAPACITY] = {};
    Append(name, SAVE_REQUEST_NAME_CAPACITY, default_name);
    if (number != 0) AppendDecimal(name, SAVE_REQUEST_NAME_CAPACITY, number);
    std::memcpy(entry->display_name, name, sizeof(name));
    if (!save_kind) return;

    kzwchar* last_dot = nullptr;
    for (kzwchar* c = name; *c; ++c) {
        if (*c == u'.') last_dot = c;
    }
    if (!last_dot || !ExtensionNamesKind(last_dot + 1, *save_kind)) {
        if (last_dot) *last_dot = 0;
        // Room is kept for the extension, so that a long name never loses it.
        const int32_t room = SAVE_REQUEST_NAME_CAPACITY - 5;
        if (Length(name) > room) name[room] = 0;
        AppendNarrow(name, SAVE_REQUEST_NAME_CAPACITY, ".");
        AppendNarrow(name, SAVE_REQUEST_NAME_CAPACITY, save_kind->extension);
    }
    std::memcpy(entry->file_name, name, sizeof(name));
}

int32_t SaveRequest_Prepare(int32_t kind, int32_t first_word, int32_t second_word, int32_t number) {
    if (kind <= 0 || kind >= SAVE_KIND_COUNT) return 0;
    int32_t slot = SaveRequest_GetSlot(kind);
    if (kind == SAVE_KIND_USER_DATA) slot = UserProfile_GetPrimaryIndex() == 0 ? kUserDataSlot : SAVE_REQUEST_NO_SLOT;
    if (slot == SAVE_REQUEST_NO_SLOT) return 0;
    SAVE_REQUEST_ENTRY* entry = &g_entries[slot];
    ClearEntry(entry, first_word, second_word);
    SaveRequest_BuildNames(kind, DefaultName(kSaveKinds[kind].default_name_text_id), number, entry);
    return SaveManager_Request(slot);
}

int32_t SaveRequest_Settings(int32_t first_word, int32_t second_word, int32_t number) {
    return PrepareFixed(SAVE_KIND_SETTINGS, first_word, second_word, number);
}

int32_t SaveRequest_Roster(int32_t first_word, int32_t second_word, int32_t number) {
    return PrepareFixed(SAVE_KIND_ROSTER, first_word, second_word, number);
}

int32_t SaveRequest_Records(int32_t first_word, int32_t second_word, int32_t number) {
    return PrepareFixed(SAVE_KIND_RECORDS, first_word, second_word, number);
}

int32_t SaveRequest_Sliders(int32_t first_word, int32_t second_word, int32_t number) {
    return PrepareFixed(SAVE_KIND_SLIDERS, first_word, second_word, number);
}

int32_t SaveRequest_Kind23(int32_t first_word, int32_t second_word, int32_t) {
    return PrepareFixed(23, first_word, second_word, 0);
}

int32_t SaveRequest_Kind26(int32_t first_word, int32_t second_word, int32_t) {
    return PrepareFixed(26, first_word, second_word, 0);
}

int32_t SaveRequest_UserData(int32_t profile_index, int32_t word) {
    const bool primary = profile_index == UserProfile_GetPrimaryIndex();
    SAVE_REQUEST_ENTRY* entry = primary ? &g_entries[kUserDataSlot] : &g_second_user_entry;
    ClearEntry(entry, profile_index, word);
    const kzwchar* profile_name = UserProfile_GetName(profile_index);
    kzwchar name[SAVE_REQUEST_NAME_CAPACITY] = {};
    Append(name, SAVE_REQUEST_NAME_CAPACITY, profile_name ? profile_name : DefaultName(kNoProfileNameTextId),
           kProfileNameLimit);
    SaveRequest_BuildNames(SAVE_KIND_USER_DATA, name, 0, entry);
    return SaveManager_Request(primary ? kUserDataSlot : SAVE_REQUEST_NO_SLOT);
}

SAVE_REQUEST_PREPARE SaveRequest_GetKindOperation(int32_t kind) {
    switch (kind) {
        case SAVE_KIND_SETTINGS: return SaveRequest_Settings;
        case SAVE_KIND_ROSTER: return SaveRequest_Roster;
        case SAVE_KIND_RECORDS: return SaveRequest_Records;
        case SAVE_KIND_SLIDERS: return SaveRequest_Sliders;
        case 23: return SaveRequest_Kind23;
        case 26: return SaveRequest_Kind26;
        default: return nullptr;
    }
}
