#include "common/main/regionalformats.h"

#include <gtest/gtest.h>

#include <string>

#include "common/datastore/settingscontainers.h"
#include "common/main/language.h"
#include "common/settings/settingsdata.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/text/kznumberformat.h"
#include "kzlibrary/text/kztext_testing.h"

namespace {

class RegionalFormatsTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        Language_ResetTable();
        GlobalUserData_SetDefaults(GameDataStore_GetUserSavedItems());
        KZString_SetCulture(KZString_GetDefaultCulture());
    }
    static std::u16string Text(const kzwchar* text) { return text ? std::u16string(text) : std::u16string(); }
};

TEST_F(RegionalFormatsTest, NoLanguageBeforeOneIsChosen) {
    EXPECT_EQ(Main_GetCurrentLanguageIndex(), -1);
    EXPECT_EQ(Language_UsesAsianFont(), 0);
    EXPECT_EQ(Main_GetCurrentLanguageName(), nullptr);
    EXPECT_EQ(Language_GetIdByIndex(0), LANGUAGE_ENGLISH_ID);
    Language_GetTable()->current = 11;
    EXPECT_EQ(Language_UsesAsianFont(), 1);
    EXPECT_STREQ(Main_GetCurrentLanguageName(), "japanese");
}

TEST_F(RegionalFormatsTest, SystemLanguagesMapToTableLanguagesOrOutsideIds) {
    EXPECT_EQ(Language_FromSystemLanguage(0xE33E3B9Cu), LANGUAGE_ENGLISH_ID);
    EXPECT_EQ(Language_FindIndex(Language_FromSystemLanguage(0xD32E0296u)), 6);  // a Spanish variant
    EXPECT_EQ(Language_FromSystemLanguage(0x96F9CCF5u), 0x9155C9C3u);          // Korean: not in the table
    EXPECT_EQ(Language_FindIndex(0x9155C9C3u), -1);
    EXPECT_EQ(Language_FromSystemLanguage(0x12345678u), 0u);
    EXPECT_EQ(Language_ToSystemLanguage(Language_GetIdByIndex(3)), 0xA5984597u);
    EXPECT_EQ(Language_GetStartupLanguageId(true), LANGUAGE_ENGLISH_ID);
}

TEST_F(RegionalFormatsTest, AnUnsupportedSystemLanguageStartsInEnglishWhenItsPackageIsThere) {
    // Nothing scanned: no package is present, so no language can start.
    EXPECT_EQ(Language_ChooseStartupIndex(), -1);
    Language_GetTable()->entries[0].available = 1;
    EXPECT_EQ(Language_ChooseStartupIndex(), 0);
}

TEST_F(RegionalFormatsTest, DayFirstAndTwentyFourHourPatterns) {
    GLOBAL_USER_DATA_RECORD* user = GameDataStore_GetUserSavedItems();
    user->DateFormat = 1;
    user->TimeFormat = 1;
    user->NumberFormat = 1;
    DateTime_ApplyFormats();
    const CULTURE_FORMATS* culture = KZString_GetCulture();
    EXPECT_EQ(Text(culture->short_date_long_time), u"d/M/yyyy H:mm:ss");
    EXPECT_EQ(Text(culture->short_time), u"H:mm");
    EXPECT_EQ(Text(culture->short_date), u"d/M/yyyy");
    EXPECT_EQ(Text(culture->designators[0]), u"");
    EXPECT_EQ(culture->decimal_separator, u',');
    EXPECT_EQ(culture->group_separator, u'.');
    user->DateFormat = 0;
    user->TimeFormat = 0;
    user->NumberFormat = 0;
    DateTime_ApplyFormats();
    EXPECT_EQ(Text(KZString_GetCulture()->short_date_long_time), u"M/d/yyyy h:mm:ss tt");
    EXPECT_EQ(Text(KZString_GetCulture()->designators[1]), u"PM");
    user->DateFormat = 5;  // not a choice: the patterns stay
    DateTime_ApplyFormats();
    EXPECT_EQ(Text(KZString_GetCulture()->short_date), u"M/d/yyyy");
}

TEST_F(RegionalFormatsTest, DayAndMonthNamesComeFromTheLanguagesTexts) {
    const CULTURE_FORMATS* culture = KZString_GetCulture();
    {
        kztest::LINKED_TEXT_TABLE texts({
            {KZStringCrcConst("WEEKDAY_NAME_1"), u"Lundi"},
            {KZStringCrcConst("WEEKDAY_NAME_0"), u"Dimanche"},
            {KZStringCrcConst("WEEKDAY_ABBR_3"), u"Mer"},
            {KZStringCrcConst("MONTH_NAME_3"), u"Mars"},
            {KZStringCrcConst("MONTH_ABBR_12"), u"Déc"},
        });
        DateTime_ApplyFormats();
        EXPECT_EQ(Text(culture->day_names[0]), u"Lundi") << "Monday first";
        EXPECT_EQ(Text(culture->day_names[6]), u"Dimanche");
        EXPECT_EQ(Text(culture->abbreviated_day_names[2]), u"Mer");
        EXPECT_EQ(Text(culture->month_names[2]), u"Mars");
        EXPECT_EQ(Text(culture->abbreviated_month_names[11]), u"Déc");
        EXPECT_EQ(Text(culture->day_names[1]), u"Tuesday") << "a name the language lacks stays";
    }
    // The names outlive the table they came from.
    EXPECT_EQ(Text(culture->month_names[2]), u"Mars");
}

TEST_F(RegionalFormatsTest, RegionalDefaultsFollowTheLanguage) {
    Language_GetTable()->current = 5;  // norwegian
    Language_ApplyRegionalDefaults();
    const GLOBAL_USER_DATA_RECORD* user = GameDataStore_GetUserSavedItems();
    EXPECT_EQ(user->HeightFormat, 2);
    EXPECT_EQ(user->TimeFormat, 1);
    EXPECT_EQ(user->SpeedFormat, 1);
    EXPECT_EQ(Text(KZString_GetCulture()->short_time), u"H:mm");
}

}  // namespace
