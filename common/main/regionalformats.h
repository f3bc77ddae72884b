// The languages as the settings see them: which language the system's user
// language maps to, which one starts, the regional formats each language
// suggests, and the date, time and number formats built from the user's
// regional settings for the engine's text formatter.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

constexpr string_crc LANGUAGE_ENGLISH_ID = 0x2C830200u;

// The current language (-1 index and 0 id / null name before one is chosen).
int32_t Main_GetCurrentLanguageIndex();
string_crc Main_GetCurrentLanguageId();
const char* Main_GetCurrentLanguageName();

int32_t Language_FindIndex(string_crc language_id);
string_crc Language_GetIdByIndex(int32_t index);
bool Language_IsPackagePresent(int32_t index);
// Marks each language whose "{0}.iff" package is on the file device.
void Language_ScanPackages();
bool Language_IsEnglish();
string_crc Language_GetEnglishId();
// The Asian-font flag of the current language (0 for english or none).
int32_t Language_UsesAsianFont();

// The map between the system's user-language hashes and language ids; 0
// when a value has no pair. Some system languages map to ids the table lacks.
string_crc Language_FromSystemLanguage(string_crc system_language);
string_crc Language_ToSystemLanguage(string_crc language_id);
// "english" when forced or when the system language maps to nothing.
string_crc Language_GetStartupLanguageId(bool force_english);
// The first of the system's language, english forced and english whose
// package is present; -1 when none is.
int32_t Language_ChooseStartupIndex();

// The seven regional defaults of a language, in the order HeightFormat,
// WeightFormat, DateFormat, TimeFormat, NumberFormat, TemperatureFormat,
// SpeedFormat (null outside 0..11).
const int32_t* Language_GetRegionalDefaults(int32_t index);
// Copies the current language's defaults into the user settings and
// rebuilds the formats.
void Language_ApplyRegionalDefaults();

// Builds the formatter's date, time and number formats from the user's
// DateFormat, TimeFormat and NumberFormat settings.
void DateTime_ApplyFormats();
// The name the display options know the rebuild by.
inline void Settings_ApplyDisplayOptions() { DateTime_ApplyFormats(); }
