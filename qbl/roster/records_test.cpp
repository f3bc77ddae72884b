#include <gtest/gtest.h>

#include <cstring>

#include "qbl/franchise/franchise.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/modesettings.h"
#include "qbl/roster/coach.h"
#include "qbl/roster/player.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/rosterpacking.h"
#include "qbl/roster/rosterstrings.h"
#include "qbl/roster/team.h"
#include "qbl/roster/uniforms.h"

namespace {

template <class RECORD>
RECORD Blank() {
    RECORD record;
    memset(&record, 0, sizeof record);
    return record;
}

TEST(TeamRecord, ConferenceOfEachDivision) {
    struct CASE {
        int division, conference;
    } cases[] = {{0, 1}, {2, 1}, {3, 0}, {5, 0}, {6, 2}, {15, 2}};
    for (const CASE& c : cases) {
        TEAMDATA team = Blank<TEAMDATA>();
        Team_SetDivision(&team, c.division);
        EXPECT_EQ(Team_GetDivision(&team), c.division);
        EXPECT_EQ(Team_GetConference(&team), c.conference) << c.division;
        EXPECT_EQ(Team_GetConferenceOfDivision(c.division), c.conference);
    }
    EXPECT_EQ(Team_GetConference(nullptr), 2);
}

TEST(TeamRecord, SpecialKindsAreTwoAndSixteenOnly) {
    for (int kind : {0, 1, 2, 3, 15, 16, 17, 30, 63}) {
        TEAMDATA team = Blank<TEAMDATA>();
        team.KindWord = 0x0003FFFF;  // streak and flag bits must not matter
        Team_SetKind(&team, kind);
        EXPECT_EQ(Team_GetKind(&team), kind);
        EXPECT_EQ(Team_IsSpecialKind(&team), kind == 2 || kind == 16) << kind;
        EXPECT_EQ(team.KindWord & 0x0003FFFF, 0x0003FFFFu);
    }
    EXPECT_FALSE(Team_IsSpecialKind(nullptr));
}

TEST(TeamRecord, ActiveRosterIsAtMostThirteen) {
    TEAMDATA team = Blank<TEAMDATA>();
    for (int count : {0, 9, 13, 14, 20}) {
        team.RosterCount = static_cast<uint8_t>(count);
        EXPECT_EQ(Team_GetActiveRosterCount(&team), count < 13 ? count : 13);
    }
}

TEST(TeamRecord, StaffSlotsAndUserControl) {
    TEAMDATA team = Blank<TEAMDATA>();
    COACHDATA coach = Blank<COACHDATA>();
    team.Staff[0] = &coach;
    team.Staff[8] = &coach;
    EXPECT_EQ(Team_GetCoach(&team, 0, 0), &coach);
    EXPECT_EQ(Team_GetCoach(&team, 8, 0), &coach);
    EXPECT_EQ(Team_GetCoach(&team, 9, 0), nullptr);
    EXPECT_EQ(Team_GetCoach(&team, 0, 1), nullptr);
    EXPECT_EQ(Team_GetCoach(nullptr, 0, 0), nullptr);

    team.ModeIndex = TEAM_NO_MODE_INDEX;
    Team_SetUserControlled(&team, 1);
    EXPECT_FALSE(Team_IsUserControlled(&team));
    team.ModeIndex = 4;
    Team_SetUserControlled(&team, 0x100);  // only the low byte counts
    EXPECT_FALSE(Team_IsUserControlled(&team));
    Team_SetUserControlled(&team, 1);
    EXPECT_TRUE(Team_IsUserControlled(&team));
    EXPECT_EQ(team.ControlWord, 0x80000000u);
}

TEST(TeamRecord, CustomNamesOnlyForCustomTeamsAndCut) {
    kzwchar name[16] = u"Old", abbreviation[4] = u"OLD";
    TEAMDATA team = Blank<TEAMDATA>();
    team.TeamName = name;
    team.Abbreviation = abbreviation;
    team.ImportWords[0] = 7;
    Team_SetCustomNames(&team, u"Ignored", u"IGN", nullptr, nullptr, nullptr);
    EXPECT_EQ(std::u16string(name), u"Old");
    Team_SetKind(&team, TEAM_KIND_CUSTOM);
    Team_SetCustomNames(&team, u"Twentycharacternames", u"ABCDE", nullptr, nullptr, nullptr);
    EXPECT_EQ(std::u16string(name), u"Twentycharacter");
    EXPECT_EQ(std::u16string(abbreviation), u"ABC");
    EXPECT_EQ(team.ImportWords[0], 0u);
}

TEST(PlayerRecord, AgeFromBirthDateStoredAgeAndMode) {
    GAMEMODE_DATA mode = {};
    GameMode_BindData(&mode);
    GameMode_Reset();
    PLAYERDATA player = Blank<PLAYERDATA>();
    Player_SetBirth(&player, 1990, 3, 15);
    EXPECT_EQ(Player_GetAgeAt(&player, Date_Make(2015, 2, 14, 12, 0)), 24);
    EXPECT_EQ(Player_GetAgeAt(&player, Date_Make(2015, 2, 15, 0, 0)), 25);
    EXPECT_EQ(Player_GetAge(&player), 24);  // no mode: counted from 2014
    mode.Mode = GAMEMODE_FRANCHISE;
    mode.Today = Date_Make(2016, 2, 16, 0, 0);
    EXPECT_EQ(Player_GetAge(&player), 26);
    int years = 0, days = -1;
    Player_GetAgeYearsDays(&player, &years, &days);
    EXPECT_EQ(years, 26);
    EXPECT_EQ(days, 1);
    mode.Today = Date_Make(2016, 2, 14, 0, 0);
    Player_GetAgeYearsDays(&player, &years, &days);
    EXPECT_EQ(years, 25);
    EXPECT_EQ(days, 365);  // 15 Mar 2015 to 14 Mar 2016 across 29 Feb

    PLAYERDATA veteran = Blank<PLAYERDATA>();
    Player_SetBirth(&veteran, 35, 6, 1);
    for (uint32_t kind : {GAMEMODE_NOGAME, GAMEMODE_FRANCHISE, GAMEMODE_CAREERMODE, GAMEMODE_CARDSQUADMODE}) {
        mode.Mode = kind;
        EXPECT_EQ(Player_GetAge(&veteran), 35) << kind;
        Player_GetAgeYearsDays(&veteran, &years, &days);
        EXPECT_EQ(years, 35);
        EXPECT_EQ(days, 0);
    }
    GameMode_BindData(nullptr);
    EXPECT_EQ(Player_GetAge(&veteran), 35);
    EXPECT_EQ(Player_GetAge(&player), 24);
}

TEST(PlayerRecord, SpansCountToTheNextFifteenthOfJune) {
    GAMEMODE_DATA mode = {};
    GameMode_BindData(&mode);
    EXPECT_FALSE(Season_SpanReachesSeasonEnd(400));  // no current date
    mode.Today = Date_Make(2015, 5, 10, 18, 0);
    EXPECT_FALSE(Season_SpanReachesSeasonEnd(4));
    EXPECT_TRUE(Season_SpanReachesSeasonEnd(5));
    EXPECT_FALSE(Season_SpanReachesSeasonEnd(0));
    mode.Today = Date_Make(2015, 5, 16, 0, 0);  // past it: next year's
    EXPECT_FALSE(Season_SpanReachesSeasonEnd(300));
    EXPECT_TRUE(Season_SpanReachesSeasonEnd(365));
    GameMode_BindData(nullptr);
}

TEST(PlayerRecord, FieldsBeyondTheirWidthStoreTheLargestValue) {
    PLAYERDATA player = Blank<PLAYERDATA>();
    Player_SetJerseyNumber(&player, 200);
    Player_SetDraftRound(&player, 40);
    Player_SetDraftPick(&player, 90);
    Player_SetYearsPro(&player, 45);
    EXPECT_EQ(Player_GetJerseyNumber(&player), 127);
    EXPECT_EQ(Player_GetDraftRound(&player), 15);
    EXPECT_EQ(Player_GetDraftPick(&player), 63);
    EXPECT_EQ(Player_GetYearsPro(&player), 31);
    Player_SetPlayerType(&player, -1);
    EXPECT_EQ(Player_GetPlayerType(&player), -1);
    EXPECT_EQ(player.StatusWord & ~(127u << 13), 0u);
}

TEST(PlayerRecord, FlagLevelsAndPairValues) {
    PLAYERDATA player = Blank<PLAYERDATA>();
    player.FlagMaskA = 0xC0000000u;
    Player_SetFlagLevel(&player, 5, 2);
    EXPECT_EQ(Player_GetFlagLevel(&player, 5), 2);
    Player_SetFlagLevel(&player, 5, 1);
    EXPECT_EQ(Player_GetFlagLevel(&player, 5), 1);
    Player_SetFlagLevel(&player, 30, 2);
    EXPECT_EQ(Player_GetFlagLevel(&player, 30), 0);
    Player_ClearFlagLevels(&player);
    EXPECT_EQ(player.FlagMaskA, 0xC0000000u);
    Player_SetPairValue(&player, 1, 20000);
    Player_SetPairValue(&player, 2, 5);
    EXPECT_EQ(Player_GetPairValue(&player, 3), 16383);
    EXPECT_EQ(Player_GetPairValue(&player, 0), 5);
}

TEST(PlayerRecord, TeamOnADateFollowsThePreviousTeams) {
    RosterImageBuilder builder(256 * 1024);
    builder.Reserve(ROSTER_TABLE_TEAMS, 3);
    ROSTER_DATABASE* image = builder.Build();
    for (uint16_t t = 0; t < 3; ++t) builder.Record<TEAMDATA>(ROSTER_TABLE_TEAMS, t)->TeamId = static_cast<uint16_t>(t + 1);
    Roster_Bind(image);
    TEAMDATA* current = Roster_GetTeamByIndex(0);
    PLAYERDATA player = Blank<PLAYERDATA>();
    player.Team = current;
    player.PreviousTeamId[0] = 2;  // A, until 1 January 2015
    player.PreviousTeamUntil[0] = Date_Make(2015, 0, 1, 0, 0);
    player.PreviousTeamId[1] = 3;  // B, until 1 October 2014
    player.PreviousTeamUntil[1] = Date_Make(2014, 9, 1, 0, 0);
    EXPECT_EQ(Player_GetTeamOnDate(&player, Date_Make(2014, 7, 10, 0, 0)), Roster_FindTeamById(3));
    EXPECT_EQ(Player_GetTeamOnDate(&player, Date_Make(2014, 10, 10, 0, 0)), Roster_FindTeamById(2));
    EXPECT_EQ(Player_GetTeamOnDate(&player, Date_Make(2015, 1, 10, 0, 0)), current);
    EXPECT_EQ(Player_GetTeamOnDate(&player, 0), current);
    Roster_Bind(nullptr);
}

TEST(PlayerRecord, PositionGroupsAndStartingFive) {
    const int groups[] = {1, 1, 2, 2, 3, 0, 0};
    for (int p = 0; p < 7; ++p) EXPECT_EQ(Position_GetGroup(p), groups[p]);
    TEAMDATA team = Blank<TEAMDATA>();
    PLAYERDATA a = Blank<PLAYERDATA>(), b = Blank<PLAYERDATA>();
    team.Lineups[0][3] = &a;
    team.Lineups[1][0] = &b;
    EXPECT_TRUE(Team_IsLineupPlayer(&team, &a));
    EXPECT_FALSE(Team_IsLineupPlayer(&team, &b));
    EXPECT_TRUE(Team_IsLineupSlotPlayer(&team, &a, 3));
    EXPECT_FALSE(Team_IsLineupSlotPlayer(&team, &a, 2));
    EXPECT_TRUE(Team_IsLineupSlotPlayer(&team, nullptr, 5));
    EXPECT_FALSE(Team_IsLineupSlotPlayer(&team, &a, 5));
    EXPECT_EQ(Rating_GetProgressionClass(41), 0);
    EXPECT_EQ(Rating_GetProgressionClass(20), 4);
    EXPECT_EQ(Rating_GetProgressionClass(90), 0);
}

TEST(CoachRecord, StaffRatingsClampAndAbilitiesAreSigned) {
    COACHDATA coach = Blank<COACHDATA>();
    Coach_SetStaffRating(&coach, 3, 15);
    EXPECT_EQ(Coach_GetStaffRating(&coach, 3), 12);
    Coach_SetStaffRating(&coach, 3, -3);
    EXPECT_EQ(Coach_GetStaffRating(&coach, 3), 0);
    for (int kind = 0; kind <= 8; ++kind) Coach_SetStaffRating(&coach, kind, kind + 1);
    for (int kind = 0; kind <= 8; ++kind) EXPECT_EQ(Coach_GetStaffRating(&coach, kind), kind + 1);
    Coach_SetStaffRating(&coach, 9, 5);
    EXPECT_EQ(Coach_GetStaffRating(&coach, 9), 0);
    EXPECT_EQ(Coach_GetStaffRating(nullptr, 0), 0);
    Coach_SetSpecialAbility(&coach, 0, 63);
    EXPECT_EQ(Coach_GetSpecialAbility(&coach, 0), -1);
}

TEST(CoachRecord, AbilitySearchStopsAtTheFirstEmptySlot) {
    COACHDATA coach = Blank<COACHDATA>();
    Coach_SetSpecialAbility(&coach, 0, 7);
    Coach_SetSpecialAbility(&coach, 2, 9);
    EXPECT_TRUE(Coach_HasSpecialAbility(&coach, 7));
    EXPECT_FALSE(Coach_HasSpecialAbility(&coach, 9));
    EXPECT_TRUE(Coach_HasSpecialAbility(nullptr, 0));
    EXPECT_EQ(Coach_CountSpecialAbilities(&coach), 2);
    EXPECT_TRUE(Coach_AbilitiesCompatible(23, 22));
    EXPECT_FALSE(Coach_AbilitiesCompatible(20, 22));
    EXPECT_FALSE(Coach_AbilitiesCompatible(0, 0));
    EXPECT_TRUE(Coach_AbilitiesCompatible(31, 26));
}

TEST(CoachRecord, AbilityIsRefusedWhenCompatibleOrWhenTheFranchiseForbidsIt) {
    COACHDATA coach = Blank<COACHDATA>();
    Coach_SetSpecialAbility(&coach, 0, 22);
    EXPECT_FALSE(Coach_CanTakeAbility(&coach, 24));  // same group as 22
    EXPECT_FALSE(Coach_CanTakeAbility(&coach, 22));
    EXPECT_TRUE(Coach_CanTakeAbility(&coach, 20));
    EXPECT_TRUE(Coach_CanTakeAbility(&coach, 0));
    EXPECT_TRUE(Coach_CanTakeAbility(nullptr, 5));

    GAMEMODE_DATA record = {};
    GameMode_BindData(&record);
    record.Mode = GAMEMODE_FRANCHISE;
    ModeSettings_SetStaffAbilitiesAllowed(false);
    EXPECT_FALSE(Coach_CanTakeAbility(&coach, 20));
    EXPECT_TRUE(Coach_CanTakeAbility(&coach, 0));
    record.Mode = GAMEMODE_CAREERMODE;
    EXPECT_TRUE(Coach_CanTakeAbility(&coach, 20));  // only the franchise asks the setting
    ModeSettings_SetStaffAbilitiesAllowed(true);
    GameMode_BindData(nullptr);
}

TEST(CoachRecord, TraitsSlotValuesAndStatus) {
    COACHDATA coach = Blank<COACHDATA>();
    Coach_SetRoleTrait(&coach, 1, 5);
    EXPECT_EQ(Coach_GetRoleTrait(&coach, 1), 0);  // only a person of role 5 has them
    Coach_SetRole(&coach, 5);
    Coach_SetRoleTrait(&coach, 1, 13);
    EXPECT_EQ(Coach_GetRoleTrait(&coach, 1), 5);
    for (int n = 1; n <= 6; ++n) Coach_SetTrait(&coach, n, n);
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(Coach_GetTrait(&coach, n), n);
    EXPECT_EQ(Coach_GetRole(&coach), 5);
    Coach_SetSlotValue(&coach, 2, 21);
    Coach_SetSlotValue(&coach, 2, 22);
    EXPECT_EQ(Coach_GetSlotValue(&coach, 2), 21);
    Coach_SetTeamId(&coach, COACH_NO_TEAM);
    EXPECT_TRUE(Coach_HasNoTeam(&coach));
    EXPECT_TRUE(Coach_IsUnemployedOrAvailable(&coach));
    Coach_SetTeamId(&coach, 4);
    EXPECT_FALSE(Coach_IsUnemployedOrAvailable(&coach));
    coach.RoleWord |= 1u << 28;
    EXPECT_TRUE(Coach_IsAvailable(&coach));
}

TEST(CoachRecord, MoraleChangesOnlyInTheGeneralManagerVariant) {
    GAMEMODE_DATA mode = {};
    GameMode_BindData(&mode);
    COACHDATA coach = Blank<COACHDATA>();
    coach.Morale = 40;
    Coach_SetMorale(&coach, 90);
    EXPECT_EQ(Coach_GetMorale(&coach), 40);
    mode.Mode = GAMEMODE_FRANCHISE;
    Franchise_SetFrontOfficeVariant(true);
    Coach_SetMorale(&coach, 130);
    EXPECT_EQ(Coach_GetMorale(&coach), 100);
    Coach_ChangeMorale(&coach, -30);
    EXPECT_EQ(Coach_GetMorale(&coach), 70);
    Franchise_SetFrontOfficeVariant(false);
    GameMode_BindData(nullptr);
}

TEST(CoachRecord, ManagerAbilityShieldsRoleFiveFromNegativeChanges) {
    GAMEMODE_DATA mode = {};
    GameMode_BindData(&mode);
    mode.Mode = GAMEMODE_FRANCHISE;
    TEAMDATA team = Blank<TEAMDATA>();
    EXPECT_EQ(Coach_AdjustMoraleDelta(5, -10), -10);  // outside the variant
    Franchise_SetFrontOfficeVariant(true);
    Franchise_SetManagerAbilityEffect(10, 0.5f);
    EXPECT_EQ(Coach_AdjustMoraleDelta(5, -10), -10);  // the manager has no team
    Franchise_SetFrontOfficeTeam(&team);
    EXPECT_EQ(Coach_AdjustMoraleDelta(5, -10), -5);
    EXPECT_EQ(Coach_AdjustMoraleDelta(5, 10), 10);
    EXPECT_EQ(Coach_AdjustMoraleDelta(4, -10), -10);
    Franchise_SetFrontOfficeTeam(nullptr);
    Franchise_SetManagerAbilityEffect(10, 0.0f);
    Franchise_SetFrontOfficeVariant(false);
    GameMode_BindData(nullptr);
}

TEST(RosterStringPool, AllocationsStopBeforeThePoolsEnd) {
    RosterImageBuilder builder(256 * 1024);
    builder.Reserve(ROSTER_TABLE_EDITABLE_STRINGS, 1);
    builder.Reserve(ROSTER_TABLE_COACHES, 1);
    Roster_Bind(builder.Build());
    auto* used = static_cast<uint32_t*>(Roster_GetRecord(ROSTER_TABLE_EDITABLE_STRINGS, 0));
    kzwchar* name = Roster_AllocString(u"Coachname", 6);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::u16string(name), u"Coach");
    EXPECT_EQ(*used, 6u);
    EXPECT_TRUE(Roster_IsPoolString(name + 5));
    EXPECT_FALSE(Roster_IsPoolString(name + 6));

    COACHDATA* coach = Roster_GetCoachByIndex(0);
    Coach_SetNameText1(coach, name);
    EXPECT_EQ(coach->NameText1, name);  // already pooled: kept
    kzwchar outside[] = u"Visitor";
    Coach_SetNameText2(coach, outside);
    EXPECT_TRUE(Roster_IsPoolString(coach->NameText2));
    EXPECT_EQ(std::u16string(coach->NameText2), u"Visitor");

    *used = 31990;
    EXPECT_EQ(Roster_AllocString(u"x", 10), nullptr);
    EXPECT_NE(Roster_AllocString(u"x", 9), nullptr);
    EXPECT_EQ(*used, 31999u);
    kzwchar* before = coach->NameText2;
    Coach_SetNameText2(coach, outside);
    EXPECT_EQ(coach->NameText2, before);  // a full pool leaves the name alone
    Roster_Bind(nullptr);
    EXPECT_EQ(Roster_AllocString(u"x", 2), nullptr);
}

TEST(RecordPacking, PlayerTextsFollowTheRecordAndAbsentOnesTakeNoSpace) {
    kzwchar last[] = u"Lastname";
    kzwchar third[] = u"III";
    PLAYERDATA player = Blank<PLAYERDATA>();
    player.LastName = last;
    player.ThirdName = third;
    player.StatRecordIndex[4] = 12;
    int record_size = 0, text_size = 0;
    Player_GetPackedSize(&player, &record_size, &text_size);
    EXPECT_EQ(record_size, 1032);
    EXPECT_EQ(text_size, 18 + 8);
    alignas(8) uint8_t block[1032 + 64] = {};
    uint8_t* record_cursor = block;
    uint8_t* text_cursor = block + 1032;
    Player_Pack(&player, &record_cursor, &text_cursor);
    auto* copy = reinterpret_cast<PLAYERDATA*>(block);
    EXPECT_EQ(record_cursor, block + 1032);
    EXPECT_EQ(text_cursor, block + 1032 + text_size);
    EXPECT_EQ(copy->FirstName, nullptr);
    EXPECT_EQ(std::u16string(copy->LastName), u"Lastname");
    EXPECT_EQ(reinterpret_cast<uint8_t*>(copy->LastName), block + 1032);
    EXPECT_EQ(std::u16string(copy->ThirdName), u"III");
    EXPECT_EQ(copy->StatRecordIndex[4], -1);
    Player_ClearPointers(copy);
    EXPECT_EQ(copy->LastName, nullptr);
    EXPECT_EQ(copy->ThirdName, nullptr);
}

TEST(RecordPacking, CoachNamesKeepFifteenCharacters) {
    kzwchar one[16] = {}, two[16] = {};
    COACHDATA coach = Blank<COACHDATA>();
    coach.NameText1 = one;
    coach.NameText2 = two;
    Coach_SetNameTexts(&coach, u"Twentycharacternames", u"Short");
    EXPECT_EQ(std::u16string(one), u"Twentycharacter");
    EXPECT_EQ(std::u16string(two), u"Short");
    int record_size = 0, text_size = 0;
    Coach_GetPackedSize(nullptr, &record_size, &text_size);
    EXPECT_EQ(record_size + text_size, 0);
}

class TeamUniforms : public ::testing::Test {
protected:
    TeamUniforms() : builder(128 * 1024) {
        builder.Reserve(ROSTER_TABLE_TEAMS, 2);
        builder.Reserve(ROSTER_TABLE_UNIFORMS, 6);
        Roster_Bind(builder.Build());
        Roster_GetTeamByIndex(0)->TeamId = 7;
        Roster_GetTeamByIndex(1)->TeamId = 8;
        // Table order: home A (7), other team's home, away B (7), home C (7), away kind 16 (7), away kind 0 (7).
        const int owners[6] = {7, 8, 7, 7, 7, 7};
        const int sides[6] = {0, 0, 1, 0, 1, 1};
        const int kinds[6] = {0, 0, 0, 3, 16, 0};
        for (int u = 0; u < 6; ++u) {
            UNIFORMDATA* uniform = Roster_GetUniformByIndex(u);
            uniform->OwnerTeamId = static_cast<uint16_t>(owners[u]);
            Uniform_SetSideAndKind(uniform, sides[u], kinds[u]);
            uniform->Code = static_cast<uint8_t>(u % 2);
        }
    }
    ~TeamUniforms() override { Roster_Bind(nullptr); }
    RosterImageBuilder builder;
};

TEST_F(TeamUniforms, CountsPositionsAndSides) {
    TEAMDATA* team = Roster_GetTeamByIndex(0);
    UNIFORMDATA* a = Roster_GetUniformByIndex(0);
    UNIFORMDATA* c = Roster_GetUniformByIndex(3);
    EXPECT_EQ(Team_GetUniformCount(team), 5);
    EXPECT_EQ(Team_CountHomeUniforms(team), 2);
    EXPECT_EQ(Team_CountAwayUniforms(team), 3);
    EXPECT_EQ(Team_GetHomeUniform(team, 1), c);
    EXPECT_EQ(Team_GetHomeUniform(team, 5), a);
    EXPECT_EQ(Team_GetUniformIndex(team, c), 2);
    EXPECT_EQ(Team_GetUniformIndex(team, Roster_GetUniformByIndex(1)), -1);
    EXPECT_EQ(Team_GetNthUniform(team, 4), Roster_GetUniformByIndex(5));
    EXPECT_EQ(Team_GetNthUniform(team, 5), nullptr);
    EXPECT_EQ(Team_GetUniform(1, team), Roster_GetUniformByIndex(2));
    EXPECT_EQ(Team_GetUniformByCode(team, 1, 1), Roster_GetUniformByIndex(5));
    EXPECT_EQ(Roster_FindUniformOfKind(1, 16, 0), Roster_GetUniformByIndex(4));
    EXPECT_EQ(Team_GetUniformCount(nullptr), 0);
    EXPECT_EQ(Team_GetHomeUniform(nullptr, 0), nullptr);
}

TEST_F(TeamUniforms, StandardAwayUniformSkipsOtherKinds) {
    UNIFORMDATA* b = Roster_GetUniformByIndex(2);
    Uniform_SetSideAndKind(b, 1, 16);
    EXPECT_EQ(Team_GetUniform(1, Roster_GetTeamByIndex(0)), Roster_GetUniformByIndex(5));
}

// Plays with ids 100, 102, 104 ... sorted as the play data keeps them.
class Playbooks : public ::testing::Test {
protected:
    Playbooks() {
        for (int i = 0; i < kPlays; ++i) plays[i].Id = static_cast<uint32_t>(100 + 2 * i);
        PlayData_SetPlayList(plays, kPlays);
        book = Blank<PLAYBOOKDATA>();
    }
    ~Playbooks() override { PlayData_SetPlayList(nullptr, 0); }
    const PLAY_RECORD* Play(uint32_t id) { return PlayData_GetPlay(static_cast<uint32_t>(PlayData_FindPlayIndex(id)) * 16 + 1); }
    static constexpr int kPlays = 60;
    PLAY_RECORD plays[kPlays] = {};
    PLAYBOOKDATA book;
};

TEST_F(Playbooks, SlotsNamePlaysThroughPackedReferences) {
    Playbook_SetSlot(&book, 3, 104);
    Playbook_SetSlot(&book, 4, 105);  // no such play
    EXPECT_EQ(Playbook_GetPlayRef(&book, 3), 2u * 16 + 1);
    EXPECT_EQ(Playbook_GetPlayRef(&book, 4), 0u);
    EXPECT_EQ(Playbook_GetPlayRef(&book, 0), 0u);
    EXPECT_EQ(Playbook_GetPlayRef(nullptr, 3), 0u);
    EXPECT_EQ(PlayData_GetPlay(2 * 16 + 1), &plays[2]);
    EXPECT_EQ(PlayData_GetPlay(0), nullptr);
    EXPECT_EQ(PlayData_GetPlay(kPlays * 16 + 1), nullptr);
    EXPECT_EQ(Playbook_CountPlays(&book), 1);
    Playbook_SetPlayRef(&book, 7, 5 * 16 + 1);
    EXPECT_EQ(book.Slots[7], 110u);
    Playbook_SetPlayRef(&book, 7, 0);
    EXPECT_EQ(book.Slots[7], 0u);
    Playbook_SetSlot(&book, 50, 100);
    EXPECT_EQ(book.Padding, 0u);
}

TEST_F(Playbooks, InsertRemoveAndReplaceKeepSlots) {
    for (int slot = 0; slot < 49; ++slot) Playbook_SetSlot(&book, slot, static_cast<uint32_t>(100 + 2 * slot));
    EXPECT_FALSE(Playbook_IsFull(&book));
    EXPECT_EQ(Playbook_InsertPlayAtFront(&book, Play(198)), 1);
    EXPECT_TRUE(Playbook_IsFull(&book));
    EXPECT_EQ(book.Slots[0], 198u);
    EXPECT_EQ(book.Slots[49], 196u);
    EXPECT_EQ(Playbook_InsertPlayAtFront(&book, Play(200)), 0);
    EXPECT_EQ(Playbook_RemovePlay(&book, Play(120)), 1);
    EXPECT_EQ(Playbook_CountPlays(&book), 49);
    EXPECT_EQ(book.Slots[11], 0u);
    EXPECT_EQ(book.Slots[12], 122u);
    EXPECT_EQ(Playbook_RemovePlay(&book, Play(120)), 0);
    EXPECT_EQ(Playbook_ReplacePlay(&book, Play(198), Play(200)), 1);
    EXPECT_TRUE(Playbook_ContainsPlay(&book, Play(200)));
    EXPECT_FALSE(Playbook_ContainsPlay(&book, Play(198)));
    EXPECT_EQ(Playbook_ReplacePlay(&book, Play(200), nullptr), 1);
    EXPECT_EQ(book.Slots[0], 0u);
    EXPECT_EQ(Playbook_ReplacePlay(&book, nullptr, Play(200)), 0);
    EXPECT_FALSE(Playbook_ContainsPlay(nullptr, Play(200)));
}

}  // namespace
