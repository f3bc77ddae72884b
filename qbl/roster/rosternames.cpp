#include "qbl/roster/rosternames.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterstrings.h"

namespace {

constexpr uint16_t kNoSkip = 0xFFFF;

bool IsSkippable(kzwchar c) { return c == '\'' || c == '-'; }
kzwchar Fold(kzwchar c) { return c >= 'a' && c <= 'z' ? static_cast<kzwchar>(c - 32) : c; }

NAMEDATA* BinarySearch(int table, const kzwchar* name) {
    kzwchar key[ROSTER_NAME_KEY_CAPACITY];
    RosterNames_MakeKey(name, key, ROSTER_NAME_KEY_CAPACITY);
    uint32_t lo = 0;
    uint32_t hi = Roster_GetCount(table);
    while (lo < hi) {
        uint32_t mid = lo + (hi - lo) / 2;
        auto* record = static_cast<NAMEDATA*>(Roster_GetRecord(table, mid));
        const kzwchar* stored = record->Name ? record->Name : u"";
        if (RosterNames_CompareTexts(stored, key) == 0) return record;
        if (RosterNames_IsOrderedBefore(stored, key)) lo = mid + 1;
        else hi = mid;
    }
    return nullptr;
}

kzwchar* FindIn(int table, const kzwchar* text) {
    for (uint32_t i = 0; i < Roster_GetCount(table); ++i) {
        auto* record = static_cast<NAMEDATA*>(Roster_GetRecord(table, i));
        if (record->Name && KZString_WideEqualNoCase(record->Name, text)) return record->Name;
    }
    return nullptr;
}

// The free part of the editable string pool is made of empty texts; an empty
// name shares the first of them.
kzwchar* FirstFreeEmptyText() {
    auto* record = static_cast<uint8_t*>(Roster_GetRecord(ROSTER_TABLE_EDITABLE_STRINGS, 0));
    if (!record) return nullptr;
    uint32_t used = *reinterpret_cast<uint32_t*>(record);
    auto* chars = reinterpret_cast<kzwchar*>(record + sizeof(uint32_t));
    for (uint32_t i = used; i < ROSTER_STRING_POOL_CHARS; ++i)
        if (chars[i] == 0) return &chars[i];
    return nullptr;
}

kzwchar* Shared(const kzwchar* text, bool first_names, bool last_names) {
    if (!text) return nullptr;
    kzwchar* found = first_names ? FindIn(ROSTER_TABLE_FIRST_NAMES, text) : nullptr;
    if (!found && last_names) found = FindIn(ROSTER_TABLE_LAST_NAMES, text);
    if (found || *text) return found;
    return FirstFreeEmptyText();
}

// ---------------------------------------------------------------------------
// Built-in lists: this game's own names, made from syllables with a fixed
// seed so that every build carries the same lists.
constexpr int kListLengths[BUILTIN_NAME_LIST_COUNT] = {1625, 2048, 573, 103, 103, 105, 106, 97, 106};
constexpr uint32_t kListSeed = 0x51A7E5u;
const char* const kNameSyllables[] = {"al", "bar", "cor", "dan", "el", "fen", "gar", "hal", "ir", "jon", "kel", "lor",
                                  "mar", "nel", "or", "pel", "quin", "ras", "sol", "tor", "ul", "ven", "wes", "yar",
                                  "zan", "bri", "cal", "dor", "eth", "fal"};
const char* const kSuffixes[BUILTIN_NAME_LIST_COUNT] = {"", "", " College", " Arena", " Center", "s", "", "", ""};

struct BUILTIN_LISTS {
    std::vector<std::u16string> texts[BUILTIN_NAME_LIST_COUNT];
    std::vector<BUILTIN_NAME_LIST> records[BUILTIN_NAME_LIST_COUNT];
};

std::u16string MakeName(KZRANDOM* random, int list) {
    constexpr int kSyllableCount = sizeof(kNameSyllables) / sizeof(kNameSyllables[0]);
    std::string name;
    int syllables = 2 + static_cast<int>(KZRandom_Next(random) % 2);
    for (int s = 0; s < syllables; ++s) name += kNameSyllables[KZRandom_Next(random) % kSyllableCount];
    name[0] = static_cast<char>(name[0] - 32);
    if (list == 7) name = name.substr(0, 3);  // abbreviations
    for (char& c : name)
        if (list == 7 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    name += kSuffixes[list - 1];
    return std::u16string(name.begin(), name.end());
}

BUILTIN_LISTS& Lists() {
    static std::unique_ptr<BUILTIN_LISTS> lists;
    if (lists) return *lists;
    lists = std::make_unique<BUILTIN_LISTS>();
    KZRANDOM random;
    KZRandom_Seed(&random, kListSeed);
    for (int list = 1; list <= BUILTIN_NAME_LIST_COUNT; ++list) {
        auto& texts = lists->texts[list - 1];
        texts.reserve(kListLengths[list - 1]);
        for (int i = 0; i < kListLengths[list - 1]; ++i) texts.push_back(MakeName(&random, list));
        auto& records = lists->records[list - 1];
        for (int i = 0; i < kListLengths[list - 1]; ++i) {
            char token[40];
            snprintf(token, sizeof token, "NAMELIST_%d_%d", list, i);
            records.push_back({texts[i].c_str(), KZString_CrcNarrow(token, KZSTRING_WHOLE_TEXT)});
        }
    }
    return *lists;
}

}  // namespace

int RosterNames_CompareTexts(const kzwchar* a, const kzwchar* b) {
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return static_cast<int>(static_cast<uint16_t>(*a)) - static_cast<int>(static_cast<uint16_t>(*b));
}

int RosterNames_IsOrderedBefore(const kzwchar* a, const kzwchar* b) {
    uint16_t skip_a = kNoSkip;
    uint16_t skip_b = kNoSkip;
    for (uint16_t i = 0;; ++i) {
        kzwchar ca = *a;
        kzwchar cb = *b;
        if (IsSkippable(ca) && cb != 0 && skip_a == kNoSkip) {
            ca = *++a;
            skip_a = i;
        }
        if (IsSkippable(cb) && ca != 0 && skip_b == kNoSkip) {
            cb = *++b;
            skip_b = i;
        }
        ca = Fold(ca);
        cb = Fold(cb);
        if (ca != cb) return static_cast<uint16_t>(ca) < static_cast<uint16_t>(cb) ? 1 : 0;
        if (ca == 0) return skip_a != kNoSkip && skip_b != kNoSkip && skip_a > skip_b ? 0 : 1;
        ++a;
        ++b;
    }
}

void RosterNames_MakeKey(const kzwchar* source, kzwchar* destination, int capacity) {
    if (!destination || capacity <= 0) return;
    if (!source) {
        destination[0] = 0;
        return;
    }
    while (*source == ' ' || *source == '\'' || *source == '*' || *source == '-') ++source;
    int end = 0;
    while (source[end] && source[end] != '*' && source[end] != ',') ++end;
    while (end > 0 && source[end - 1] == ' ') --end;
    int copied = end < capacity ? end : capacity;
    for (int i = 0; i < copied; ++i) destination[i] = source[i];
    destination[copied == capacity ? capacity - 1 : copied] = 0;
}

NAMEDATA* RosterNames_FindLastName(const kzwchar* name) { return BinarySearch(ROSTER_TABLE_LAST_NAMES, name); }
NAMEDATA* RosterNames_FindCityName(const kzwchar* name) { return BinarySearch(ROSTER_TABLE_CITY_NAMES, name); }

int RosterNames_GetLastNameSpeechId(const kzwchar* name) {
    NAMEDATA* record = RosterNames_FindLastName(name);
    return record ? record->SpeechId : -1;
}
int RosterNames_GetLastNameAnnouncerId(const kzwchar* name) {
    NAMEDATA* record = RosterNames_FindLastName(name);
    return record ? record->SpeechId2 : -1;
}
int RosterNames_GetCityNameSpeechId(const kzwchar* name) {
    NAMEDATA* record = RosterNames_FindCityName(name);
    return record ? record->SpeechId : -1;
}

kzwchar* RosterNames_FindSharedName(const kzwchar* text) { return Shared(text, true, true); }
kzwchar* RosterNames_FindSharedFirstName(const kzwchar* text) { return Shared(text, true, false); }
kzwchar* RosterNames_FindSharedLastName(const kzwchar* text) { return Shared(text, false, true); }

BUILTIN_NAME_LIST* RosterNames_GetBuiltInList(int list, int* count) {
    if (list < 1 || list > BUILTIN_NAME_LIST_COUNT) {
        if (count) *count = 0;
        return nullptr;
    }
    auto& records = Lists().records[list - 1];
    if (count) *count = static_cast<int>(records.size());
    return records.data();
}

void RosterNames_SortList(BUILTIN_NAME_LIST* list, int count) {
    if (!list || count < 2) return;
    for (int i = 0; i < count - 1; ++i) {
        int smallest = i;
        for (int j = i + 1; j < count; ++j)
            if (RosterNames_CompareTexts(list[j].Text, list[smallest].Text) < 0) smallest = j;
        if (smallest != i) {
            BUILTIN_NAME_LIST swap = list[i];
            list[i] = list[smallest];
            list[smallest] = swap;
        }
    }
}

void RosterNames_SortBuiltInLists() {
    for (int list = 1; list <= BUILTIN_NAME_LIST_COUNT; ++list) {
        int count = 0;
        BUILTIN_NAME_LIST* records = RosterNames_GetBuiltInList(list, &count);
        RosterNames_SortList(records, count);
    }
}
