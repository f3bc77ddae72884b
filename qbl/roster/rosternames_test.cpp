#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/rosternames.h"
#include "qbl/roster/teamcolours.h"

namespace {

std::u16string Key(const char16_t* source) {
    kzwchar key[ROSTER_NAME_KEY_CAPACITY];
    RosterNames_MakeKey(source, key, ROSTER_NAME_KEY_CAPACITY);
    return std::u16string(key);
}

TEST(NameKeys, StopAtMarksAndDropSpaces) {
    EXPECT_EQ(Key(u" *Smith, Jr"), u"Smith");
    EXPECT_EQ(Key(u"Smith  *"), u"Smith");
    EXPECT_EQ(Key(u"Smith   "), u"Smith");
    EXPECT_EQ(Key(u"-'O'Neil"), u"O'Neil");
    EXPECT_EQ(Key(nullptr), u"");
    std::u16string forty(40, u'x');
    EXPECT_EQ(Key(forty.c_str()).size(), 31u);
}

TEST(NameOrder, FoldsLettersAndSkipsOneMark) {
    EXPECT_EQ(RosterNames_IsOrderedBefore(u"Adams", u"baker"), 1);
    EXPECT_EQ(RosterNames_IsOrderedBefore(u"baker", u"Adams"), 0);
    // Equal in the order: neither text sorts after the other.
    EXPECT_EQ(RosterNames_IsOrderedBefore(u"O'Neil", u"oneil"), 1);
    EXPECT_EQ(RosterNames_IsOrderedBefore(u"oneil", u"O'Neil"), 1);
    // Only the first hyphen is skipped: "AB-C" against "ABC" compares '-' with 'C'... after one skip.
    EXPECT_EQ(RosterNames_IsOrderedBefore(u"A-B-C", u"ABC"), 1);
    EXPECT_EQ(RosterNames_IsOrderedBefore(u"ABC", u"A-B-C"), 0);
}

class NameTables : public testing::Test {
protected:
    void SetUp() override {
        m_Builder = std::make_unique<RosterImageBuilder>();
        m_Builder->Reserve(ROSTER_TABLE_FIRST_NAMES, 2);
        m_Builder->Reserve(ROSTER_TABLE_LAST_NAMES, 4);
        m_Builder->Reserve(ROSTER_TABLE_CITY_NAMES, 2);
        m_Builder->Reserve(ROSTER_TABLE_TEAMS, 1);
        m_Builder->Reserve(ROSTER_TABLE_EDITABLE_STRINGS, 1);
        m_Builder->ReserveStrings(200);
        ASSERT_NE(m_Builder->Build(), nullptr);
        const char* last[4] = {"Baker", "Diaz", "O'Neil", "Smith"};
        for (int i = 0; i < 4; ++i) {
            NAMEDATA* record = m_Builder->Record<NAMEDATA>(ROSTER_TABLE_LAST_NAMES, i);
            record->Name = m_Builder->AddString(last[i]);
            record->SpeechId = static_cast<int16_t>(10 + i);
            record->SpeechId2 = static_cast<int16_t>(-20 - i);
        }
        const char* first[2] = {"Ann", "Lee"};
        for (int i = 0; i < 2; ++i) m_Builder->Record<NAMEDATA>(ROSTER_TABLE_FIRST_NAMES, i)->Name = m_Builder->AddString(first[i]);
        const char* cities[2] = {"Port", "Ridge"};
        for (int i = 0; i < 2; ++i) {
            NAMEDATA* city = m_Builder->Record<NAMEDATA>(ROSTER_TABLE_CITY_NAMES, i);
            city->Name = m_Builder->AddString(cities[i]);
            city->SpeechId = static_cast<int16_t>(300 + i);
            city->SpeechId2 = static_cast<int16_t>(400 + i);
        }
        auto* pool = m_Builder->Record<uint32_t>(ROSTER_TABLE_EDITABLE_STRINGS, 0);
        pool[0] = 3;
        auto* chars = reinterpret_cast<kzwchar*>(pool + 1);
        chars[0] = 'a';
        chars[1] = 'b';
        chars[2] = 0;
        chars[3] = 'x';  // the free part holds a stray character before its empty texts
        Roster_Bind(m_Builder->GetImage());
    }
    void TearDown() override { Roster_Bind(nullptr); }
    std::unique_ptr<RosterImageBuilder> m_Builder;
};

TEST_F(NameTables, SpeechIdsByExactName) {
    EXPECT_EQ(RosterNames_GetLastNameSpeechId(u"Smith, Jr"), 13);
    EXPECT_EQ(RosterNames_GetLastNameAnnouncerId(u"Diaz"), -21);
    EXPECT_EQ(RosterNames_GetLastNameSpeechId(u"O'Neil"), 12);
    EXPECT_EQ(RosterNames_GetLastNameSpeechId(u"oneil"), -1);  // equal in the order, not the same name
    EXPECT_EQ(RosterNames_GetLastNameSpeechId(u"Zane"), -1);
    EXPECT_EQ(RosterNames_GetLastNameSpeechId(nullptr), -1);
    EXPECT_EQ(RosterNames_GetCityNameSpeechId(u"Ridge"), 301);
}

TEST_F(NameTables, SharedCopiesIgnoreCase) {
    EXPECT_EQ(RosterNames_FindSharedName(u"lee"), m_Builder->Record<NAMEDATA>(ROSTER_TABLE_FIRST_NAMES, 1)->Name);
    EXPECT_EQ(RosterNames_FindSharedName(u"DIAZ"), m_Builder->Record<NAMEDATA>(ROSTER_TABLE_LAST_NAMES, 1)->Name);
    EXPECT_EQ(RosterNames_FindSharedFirstName(u"Diaz"), nullptr);
    EXPECT_EQ(RosterNames_FindSharedName(nullptr), nullptr);
    kzwchar* empty = RosterNames_FindSharedName(u"");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(*empty, 0);
    auto* chars = reinterpret_cast<kzwchar*>(m_Builder->Record<uint32_t>(ROSTER_TABLE_EDITABLE_STRINGS, 0) + 1);
    EXPECT_EQ(empty, chars + 4);
}

TEST_F(NameTables, AnnouncerIdsComeFromTheCityUnlessSet) {
    TEAMDATA* team = m_Builder->Record<TEAMDATA>(ROSTER_TABLE_TEAMS, 0);
    team->CityName = m_Builder->AddString("Port");
    team->AnnouncerNameId = 0xFFFF;
    team->AnnouncerNameId2 = 0xFFFF;
    EXPECT_EQ(Team_GetAnnouncerNameId(team), 300);
    EXPECT_EQ(Team_GetAnnouncerNameId2(team), 400);
    team->AnnouncerNameId = 77;
    EXPECT_EQ(Team_GetAnnouncerNameId(team), 77);
    team->CityName = m_Builder->AddString("Nowhere");
    EXPECT_EQ(Team_GetAnnouncerNameId2(team), -1);
}

TEST(BuiltInNames, ListsHaveTheirLengthsAndSortBySelection) {
    const int lengths[9] = {1625, 2048, 573, 103, 103, 105, 106, 97, 106};
    for (int list = 1; list <= 9; ++list) {
        int count = 0;
        EXPECT_NE(RosterNames_GetBuiltInList(list, &count), nullptr);
        EXPECT_EQ(count, lengths[list - 1]) << list;
    }
    BUILTIN_NAME_LIST small[4] = {{u"Cole", 1}, {u"Ames", 2}, {u"Cole", 3}, {u"Bell", 4}};
    RosterNames_SortList(small, 4);
    EXPECT_EQ(small[0].TextId, 2u);
    EXPECT_EQ(small[1].TextId, 4u);
    // Selection exchanges records, so equal texts need not keep their order:
    // the exchange with "Bell" moved the first "Cole" behind the second.
    EXPECT_EQ(small[2].TextId, 3u);
    EXPECT_EQ(small[3].TextId, 1u);
    RosterNames_SortBuiltInLists();
    int count = 0;
    BUILTIN_NAME_LIST* last_names = RosterNames_GetBuiltInList(2, &count);
    for (int i = 1; i < count; ++i) EXPECT_LE(RosterNames_CompareTexts(last_names[i - 1].Text, last_names[i].Text), 0);
}

TEST(TeamColours, SlotsPartsAndHashes) {
    UNIFORMDATA uniform;
    memset(&uniform, 0, sizeof uniform);
    Uniform_SetColor(&uniform, 0, 0xFF102030);
    EXPECT_EQ(Uniform_GetSlotColor(&uniform, 3), 0xFFEBEBEBu);
    EXPECT_EQ(Uniform_GetSlotColor(&uniform, 7), 0xFF141414u);
    EXPECT_EQ(Uniform_GetSlotColor(&uniform, 8), 0u);
    EXPECT_EQ(Uniform_GetSlotColor(&uniform, 0), 0xFF102030u);
    // Second set valid only: part 9 reads its selector (slot 3), part 0 falls back.
    uint32_t word_b = 3u << 3;
    memcpy(reinterpret_cast<uint8_t*>(&uniform) + 60, &word_b, 4);
    uint32_t word_c = 1u << 1;
    memcpy(reinterpret_cast<uint8_t*>(&uniform) + 76, &word_c, 4);
    EXPECT_EQ(Uniform_GetPartColor(&uniform, 9), 0xFFEBEBEBu);
    EXPECT_EQ(Uniform_GetPartColor(&uniform, 0), 0xFF0000FFu);
    EXPECT_EQ(Uniform_GetPartColor8(nullptr), 0xFFFF0000u);

    TEAMDATA team;
    memset(&team, 0, sizeof team);
    kzwchar empty[1] = {0};
    team.LogoName = empty;
    team.TeamKey = empty;
    team.TeamKey2 = empty;
    EXPECT_EQ(Team_GetLogoHash(&team), 0xFE9B68C4u);
    EXPECT_EQ(Team_GetLogoHash(&team), KZString_CrcNarrow("logo998_vector", KZSTRING_WHOLE_TEXT));
    EXPECT_EQ(Team_GetKeyHash(&team), 0x8CCF4CE7u);
    EXPECT_EQ(Team_GetKey2Hash(&team), 0u);
    kzwchar logo[] = u"logo12";
    team.LogoName = logo;
    EXPECT_EQ(Team_GetLogoHash(&team), KZString_CrcNarrow("logo12_vector", KZSTRING_WHOLE_TEXT));
}

TEST(TeamColours, LeagueTeamsKeepStoredColoursAndSwapSwaps) {
    TEAMDATA team;
    memset(&team, 0, sizeof team);
    team.PrimaryColour[0] = 0x30;
    team.PrimaryColour[1] = 0x20;
    team.PrimaryColour[2] = 0x10;
    team.SecondaryColour[2] = 0xEE;
    EXPECT_EQ(Team_GetColors(&team), 0xFF102030u);
    EXPECT_EQ(Team_GetJerseyColors(&team), 0xFF102030u);
    team.ControlWord = 1u << 30;
    EXPECT_EQ(Team_GetJerseyColors(&team), 0xFFEE0000u);
    EXPECT_EQ(Team_GetJerseyTrimColors(&team), 0xFF102030u);
    EXPECT_EQ(Team_GetJerseyColors(nullptr), 0xFF5A5A5Au);
}

}  // namespace
