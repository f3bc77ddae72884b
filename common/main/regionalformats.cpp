#include "common/main/regionalformats.h"

#include <cstring>
#include <string>

#include "common/datastore/settingscontainers.h"
#include "common/main/language.h"
#include "common/settings/settingsdata.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/system/kzsystem.h"
#include "kzlibrary/text/kzlocalize.h"
#include "kzlibrary/text/kznumberformat.h"

namespace {

constexpr int kRegionalCount = 7;
constexpr int32_t kRegionalDefaults[LANGUAGE_COUNT][kRegionalCount] = {
    {0, 0, 0, 0, 0, 0, 0},  // english
    {2, 1, 1, 0, 0, 1, 1},  // finnish
    {2, 1, 1, 0, 1, 1, 1},  // french
    {2, 1, 1, 0, 1, 1, 1},  // german
    {2, 1, 1, 0, 1, 1, 1},  // italian
    {2, 1, 1, 1, 1, 1, 1},  // norwegian
    {2, 1, 1, 0, 1, 1, 1},  // spanish
    {2, 1, 1, 0, 0, 1, 1},  // swedish
    {2, 1, 1, 0, 0, 1, 1},  // russian
    {2, 1, 0, 0, 0, 1, 1},  // tchinese
    {2, 1, 0, 0, 0, 1, 1},  // schinese
    {2, 1, 0, 0, 0, 1, 1},  // japanese
};
constexpr int32_t kAsianFont[LANGUAGE_COUNT] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1};

struct SYSTEM_LANGUAGE_PAIR {
    string_crc system;
    string_crc language;
};
// Ids of languages outside the table stay as their name hashes.
constexpr string_crc kEnglish = LANGUAGE_ENGLISH_ID;
constexpr SYSTEM_LANGUAGE_PAIR kSystemLanguages[] = {
    {0xE33E3B9Cu, kEnglish},    {0xB691FA05u, kEnglish},    {0xF3E12338u, 0},           {0xA5984597u, 0},
    {0xA8D9CB68u, 0},           {0xFBA5CCA8u, 0},           {0xD32E0296u, 0},           {0x98045053u, 0},
    {0x69F148B8u, 0xA83067BCu}, {0x17C2EABAu, 0},           {0xEEB488ECu, 0},           {0x1D07E3A3u, 0},
    {0xE47181F5u, 0},           {0x96F9CCF5u, 0x9155C9C3u}, {0x74DC1336u, 0x3B8110E6u}, {0x24DBC8E9u, 0},
    {0x68CABB43u, 0},           {0x7C9DBAB4u, 0},           {0x5ADD04E4u, 0x5D7101D2u}, {0xF28B53C6u, 0},
    {0xD7A33283u, 0xD00F37B5u},
};
// The table languages of the pairs whose language is 0 above, by name.
constexpr const char* kSystemLanguageNames[] = {
    nullptr,   nullptr,    "japanese", "german",   "french",   "spanish", "spanish",
    "italian", nullptr,    "schinese", "schinese", "tchinese", "tchinese", nullptr,
    nullptr,   "russian",  "finnish",  "swedish",  nullptr,    "norwegian", nullptr,
};
static_assert(sizeof kSystemLanguageNames / sizeof kSystemLanguageNames[0] ==
              sizeof kSystemLanguages / sizeof kSystemLanguages[0]);

string_crc PairLanguage(size_t pair) {
    if (kSystemLanguages[pair].language) return kSystemLanguages[pair].language;
    const LANGUAGE_TABLE* table = Language_GetTable();
    for (const LANGUAGE_ENTRY& entry : table->entries)
        if (kSystemLanguageNames[pair] && std::strcmp(entry.file_name, kSystemLanguageNames[pair]) == 0)
            return entry.language_hash;
    return 0;
}

bool IsIndex(int32_t index) { return index >= 0 && index < LANGUAGE_COUNT; }

struct TIME_PATTERNS {
    const kzwchar* am;
    const kzwchar* pm;
    const kzwchar* shortTime;
    const kzwchar* longTime;
    const kzwchar* shortDate;
    const kzwchar* generalShort;
    const kzwchar* generalLong;
    const kzwchar* fullShort;
    const kzwchar* fullLong;
};

// By [DateFormat][TimeFormat]: month or day first, 12- or 24-hour clock.
const TIME_PATTERNS kPatterns[2][2] = {
    {{u"AM", u"PM", u"h:mm tt", u"h:mm:ss tt", u"M/d/yyyy", u"M/d/yyyy h:mm tt", u"M/d/yyyy h:mm:ss tt",
      u"dddd, MMMM dd, yyyy h:mm tt", u"dddd, MMMM dd, yyyy h:mm:ss tt"},
     {u"", u"", u"H:mm", u"H:mm:ss", u"M/d/yyyy", u"M/d/yyyy H:mm", u"M/d/yyyy H:mm:ss", u"dddd, MMMM dd, yyyy H:mm",
      u"dddd, MMMM dd, yyyy H:mm:ss"}},
    {{u"AM", u"PM", u"h:mm tt", u"h:mm:ss tt", u"d/M/yyyy", u"d/M/yyyy h:mm tt", u"d/M/yyyy h:mm:ss tt",
      u"dddd, MMMM dd, yyyy h:mm tt", u"dddd, MMMM dd, yyyy h:mm:ss tt"},
     {u"", u"", u"H:mm", u"H:mm:ss", u"d/M/yyyy", u"d/M/yyyy H:mm", u"d/M/yyyy H:mm:ss", u"dddd, MMMM dd, yyyy H:mm",
      u"dddd, MMMM dd, yyyy H:mm:ss"}},
};


// The day and month names come from the language's texts. They are copied
// here because the culture record keeps pointers and a language's table
// goes away with its package; a name the language lacks stays as it was.
constexpr int kCultureNameChars = 32;
constexpr int kCultureNameCount = 7 + 7 + 12 + 12;
kzwchar g_culture_names[kCultureNameCount][kCultureNameChars];

// Text names in the culture record's order: days from Monday, then months.
std::string CultureNameText(int index) {
    if (index < 14) {
        const int weekday = (index % 7 + 1) % 7;  // the texts count from Sunday
        return (index < 7 ? "WEEKDAY_NAME_" : "WEEKDAY_ABBR_") + std::to_string(weekday);
    }
    const int month = (index - 14) % 12 + 1;
    return (index < 26 ? "MONTH_NAME_" : "MONTH_ABBR_") + std::to_string(month);
}

const kzwchar** CultureNameSlot(CULTURE_FORMATS* culture, int index) {
    if (index < 7) return &culture->day_names[index];
    if (index < 14) return &culture->abbreviated_day_names[index - 7];
    if (index < 26) return &culture->month_names[index - 14];
    return &culture->abbreviated_month_names[index - 26];
}

void ApplyLocalisedNames(CULTURE_FORMATS* culture) {
    const KZLOCALIZE* localize = KZLocalize_Get();
    for (int i = 0; localize && i < kCultureNameCount; ++i) {
        const std::string name = CultureNameText(i);
        const kzwchar* text = localize->FindText(KZString_CrcNarrow(name.c_str(), KZSTRING_WHOLE_TEXT));
        if (!text) continue;
        kzwchar* copy = g_culture_names[i];
        int length = 0;
        while (text[length] && length < kCultureNameChars - 1) {
            copy[length] = text[length];
            ++length;
        }
        copy[length] = 0;
        *CultureNameSlot(culture, i) = copy;
    }
}

}  // namespace

int32_t Main_GetCurrentLanguageIndex() { return Language_GetTable()->current; }

string_crc Main_GetCurrentLanguageId() {
    const int32_t index = Main_GetCurrentLanguageIndex();
    return IsIndex(index) ? Language_GetTable()->entries[index].language_hash : 0;
}

const char* Main_GetCurrentLanguageName() {
    const int32_t index = Main_GetCurrentLanguageIndex();
    return IsIndex(index) ? Language_GetTable()->entries[index].file_name : nullptr;
}

int32_t Language_FindIndex(string_crc language_id) { return Language_FindByHash(language_id); }
string_crc Language_GetIdByIndex(int32_t index) {
    return IsIndex(index) ? Language_GetTable()->entries[index].language_hash : 0;
}
bool Language_IsPackagePresent(int32_t index) {
    return IsIndex(index) && Language_GetTable()->entries[index].available != 0;
}
void Language_ScanPackages() { Language_RefreshAvailable(); }
bool Language_IsEnglish() { return Main_GetCurrentLanguageId() == LANGUAGE_ENGLISH_ID; }
string_crc Language_GetEnglishId() { return LANGUAGE_ENGLISH_ID; }

int32_t Language_UsesAsianFont() {
    const int32_t index = Main_GetCurrentLanguageIndex();
    return (index >= 1 && index < LANGUAGE_COUNT) ? kAsianFont[index] : 0;
}

string_crc Language_FromSystemLanguage(string_crc system_language) {
    for (size_t pair = 0; pair < sizeof kSystemLanguages / sizeof kSystemLanguages[0]; ++pair)
        if (kSystemLanguages[pair].system == system_language) return PairLanguage(pair);
    return 0;
}

string_crc Language_ToSystemLanguage(string_crc language_id) {
    for (size_t pair = 0; pair < sizeof kSystemLanguages / sizeof kSystemLanguages[0]; ++pair)
        if (language_id != 0 && PairLanguage(pair) == language_id) return kSystemLanguages[pair].system;
    return 0;
}

string_crc Language_GetStartupLanguageId(bool force_english) {
    if (force_english) return LANGUAGE_ENGLISH_ID;
    const string_crc mapped = Language_FromSystemLanguage(KZSystem_Get()->GetLanguage());
    return mapped ? mapped : LANGUAGE_ENGLISH_ID;
}

int32_t Language_ChooseStartupIndex() {
    for (string_crc id : {Language_GetStartupLanguageId(false), Language_GetStartupLanguageId(true), kEnglish}) {
        const int32_t index = Language_FindIndex(id);
        if (index >= 0 && Language_IsPackagePresent(index)) return index;
    }
    return -1;
}

const int32_t* Language_GetRegionalDefaults(int32_t index) {
    return IsIndex(index) ? kRegionalDefaults[index] : nullptr;
}

void Language_ApplyRegionalDefaults() {
    const int32_t* defaults = Language_GetRegionalDefaults(Main_GetCurrentLanguageIndex());
    if (!defaults) return;
    GLOBAL_USER_DATA_RECORD* user = GameDataStore_GetUserSavedItems();
    int32_t* fields[kRegionalCount] = {&user->HeightFormat, &user->WeightFormat,      &user->DateFormat,
                                       &user->TimeFormat,   &user->NumberFormat,      &user->TemperatureFormat,
                                       &user->SpeedFormat};
    for (int i = 0; i < kRegionalCount; ++i) {
        *fields[i] = defaults[i];
        DateTime_ApplyFormats();
    }
    DateTime_ApplyFormats();
}

void DateTime_ApplyFormats() {
    const GLOBAL_USER_DATA_RECORD* user = GameDataStore_GetUserSavedItems();
    CULTURE_FORMATS culture = *KZString_GetCulture();
    const int32_t date = user->DateFormat;
    const int32_t time = user->TimeFormat;
    if ((date == 0 || date == 1) && (time == 0 || time == 1)) {
        const TIME_PATTERNS& p = kPatterns[date][time];
        culture.designators[0] = p.am;
        culture.designators[1] = p.pm;
        culture.short_time = p.shortTime;
        culture.long_time = p.longTime;
        culture.short_date = p.shortDate;
        culture.short_date_short_time = p.generalShort;
        culture.short_date_long_time = p.generalLong;
        culture.long_date_short_time = p.fullShort;
        culture.long_date_long_time = p.fullLong;
    }
    if (user->NumberFormat == 0) {
        culture.decimal_separator = u'.';
        culture.group_separator = u',';
    } else if (user->NumberFormat == 1) {
        culture.decimal_separator = u',';
        culture.group_separator = u'.';
    }
    ApplyLocalisedNames(&culture);
    KZString_SetCulture(&culture);
}
