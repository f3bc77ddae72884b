#include "qbl/roster/rostergen.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/season/seasonschedule.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/roster/accessories.h"
#include "qbl/roster/badges.h"
#include "qbl/roster/contracts.h"
#include "qbl/roster/player.h"
#include "qbl/roster/playerfields.h"
#include "qbl/roster/ratings.h"
#include "qbl/roster/rosternames.h"
#include "qbl/roster/rostergenschedule.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/team.h"
#include "qbl/roster/teamroster.h"
#include "qbl/roster/uniforms.h"

namespace {

constexpr int kLeagueTeams = 30;
// Lowest height (cm) of a generated player by position, and the span drawn above it.
constexpr float kPositionHeightLow[5] = {178.0f, 188.0f, 196.0f, 201.0f, 206.0f};
constexpr uint32_t kPositionHeightSpan = 12;
// Rated attributes are drawn between a floor and 95. Scoring touch (the
// finishing, shooting and free-throw attributes) starts higher, so that a
// simulated league shoots as a professional one does.
constexpr int kShootingAttributes[] = {0, 1, 5, 6, 7, 8, 9, 10, 11, 29, 30};
constexpr int kRatingFloor = 40;
constexpr int kShootingRatingFloor = 55;
int RatingFloor(int attribute) {
    for (int shooting : kShootingAttributes)
        if (attribute == shooting) return kShootingRatingFloor;
    return kRatingFloor;
}
constexpr int kTeams = kLeagueTeams + ROSTERGEN_CUSTOM_SLOTS;
constexpr int kLeaguePlayers = kLeagueTeams * ROSTERGEN_PLAYERS_PER_TEAM + ROSTERGEN_FREE_AGENTS;
constexpr int kPlayers = kLeaguePlayers + ROSTERGEN_CREATED_SLOTS + ROSTERGEN_IMPORT_SLOTS;
constexpr int kHeadRecords = ROSTERGEN_CREATED_SLOTS + ROSTERGEN_IMPORT_SLOTS;
// Statistics pools: records for the league's seasons, taken through the
// free lists that every load rebuilds.
constexpr int kPlayerStatRecords = 4000;
constexpr int kTeamStatRecords = 250;
constexpr int kCoachStatRecords = 400;
constexpr int kNameTables[3] = {ROSTER_TABLE_FIRST_NAMES, ROSTER_TABLE_LAST_NAMES, ROSTER_TABLE_CITY_NAMES};
constexpr int kMaxNamesPerTable = kPlayers + kTeams;
// Head-coach settings: rotation size (byte 110) 5-13, the others 0-100.
constexpr int kRotationByte = 110 - 104;
constexpr int kDefaultRotation = 11;
constexpr int kUniformsPerTeam = 3;  // home, away and an alternate home
constexpr int kPositionTierTables = 5;
constexpr int kPositionTiers = 5;
constexpr int kLeagueRecords = 62;
constexpr int kTeamRecords = 20;
constexpr uint32_t kStringChars = 64 * 1024;
// Rotation minutes by roster slot (depth): the starters, the five next in
// line, and none for the last five; a team's minutes add up to 240.
constexpr int kDepthMinutes[ROSTERGEN_PLAYERS_PER_TEAM] = {34, 33, 33, 32, 32, 22, 18, 14, 12, 10, 0, 0, 0, 0, 0};

const char* const kSyllables[] = {"ka", "lo", "ven", "dar", "mi", "so", "tur", "bel", "ra", "qui", "nox", "fen",
                                  "dra", "mor", "li", "zan", "pe", "tov", "gra", "shi", "ul", "wen", "co", "vas"};
const char* const kNicknames[] = {"Comets", "Foxes",  "Tides",   "Rooks",   "Embers",  "Pilots",
                                  "Ravens", "Giants", "Sparks",  "Owls",    "Hornets", "Marlins",
                                  "Bisons", "Drift",  "Lanterns", "Cyclones", "Herons", "Anchors",
                                  "Vipers", "Pines",  "Stags",   "Quarry",  "Jets",    "Monarchs",
                                  "Badgers", "Rapids", "Falcons", "Wolves", "Summit",  "Orbit"};

class LEAGUE_WRITER {
public:
    LEAGUE_WRITER(RosterImageBuilder* builder, uint32_t seed, const ROSTERGEN_PLAYS* plays)
        : m_Builder(builder), m_Plays(plays) {
        KZRandom_Seed(&m_Random, seed);
    }
    ROSTER_DATABASE* Run();

private:
    uint32_t Next(uint32_t below) { return static_cast<uint32_t>(KZRandom_Next(&m_Random) & 0xFFFFFFFFu) % below; }
    std::string MakeName(int syllables);
    kzwchar* Text(const std::string& text) { return m_Builder->AddString(text.c_str()); }
    // A text in a buffer of the given capacity: records whose names the game
    // rewrites later (custom-team slots and their arenas and coaches) carry
    // buffers as long as the longest name they may take.
    kzwchar* Buffer(const std::string& text, int capacity) {
        kzwchar* buffer = Text(std::string(static_cast<size_t>(capacity - 1), ' '));
        if (!buffer) return nullptr;
        int n = 0;
        for (; n < capacity - 1 && n < static_cast<int>(text.size()); ++n) buffer[n] = static_cast<kzwchar>(text[n]);
        for (; n < capacity; ++n) buffer[n] = 0;
        return buffer;
    }
    void FillTeam(int index);
    void FillPlayer(int index, TEAMDATA* team, int slot);
    void FillUniforms(TEAMDATA* team, int first);
    void FillBadgesAndLooks(PLAYERDATA* player);
    void FillContract(PLAYERDATA* player);
    void FillSpareSlot(int index, int slot_kind, int head);
    void FillPools();
    void FillNameTables();
    void FillPositionTiers();
    void FillRecordBook();
    void FillSchedule();
    void FillPlaybooks();
    void Remember(int table, const kzwchar* name);

    RosterImageBuilder* m_Builder;
    const ROSTERGEN_PLAYS* m_Plays;
    KZRANDOM m_Random;
    // Every first, last and city name given out, for the sorted name tables.
    std::vector<std::u16string> m_Names[3];
};

void LEAGUE_WRITER::Remember(int table, const kzwchar* name) {
    if (name) m_Names[table].emplace_back(name);
}

// Badges: one member of each personality group at most, and a few skill
// badges at random levels.
void LEAGUE_WRITER::FillBadgesAndLooks(PLAYERDATA* player) {
    Player_SetLeadership(player, static_cast<int>(Next(3)));
    Player_SetFriendliness(player, static_cast<int>(Next(3)));
    Player_SetWorkEthic(player, static_cast<int>(Next(3)));
    Player_SetEgo(player, static_cast<int>(Next(3)));
    Player_SetMotivation(player, static_cast<int>(Next(3)));
    Player_SetTemperament(player, static_cast<int>(Next(4)));
    int skill_badges = static_cast<int>(Next(6));
    for (int b = 0; b < skill_badges; ++b) {
        int kind = BADGE_MICROWAVE + static_cast<int>(Next(BADGE_TRANSITION_FINISHER - BADGE_MICROWAVE + 1));
        if (kind != BADGE_ON_COURT_COACH) Player_SetBadgeLevel(player, kind, 1 + static_cast<int>(Next(3)), 1);
    }
    for (int zone = 1; zone <= SHOT_ZONE_COUNT; ++zone) Player_SetShotZone(player, zone, static_cast<int>(Next(3)));
    // Slots 5, 9 and 12 take part in no accessory conflict.
    for (int slot : {5, 9, 12}) Player_SetAccessory(player, slot, static_cast<int>(Next(4)), static_cast<int>(Next(4)), 2);
}

void LEAGUE_WRITER::FillContract(PLAYERDATA* player) {
    int years = 1 + static_cast<int>(Next(5));
    Player_SetContractLength(player, years);
    Player_SetContractYearsLeft(player, years);
    Player_FillContractSalaries(player, 2, years, 600000 + static_cast<int>(Next(200)) * 100000, 0);
}

// Created-player (kind 1) and import (kind 2) slots: free, with their own
// head and body records and name buffers for the player they will hold.
void LEAGUE_WRITER::FillSpareSlot(int index, int slot_kind, int head) {
    PLAYERDATA* player = m_Builder->Record<PLAYERDATA>(ROSTER_TABLE_PLAYERS, static_cast<uint32_t>(index));
    player->PlayerId = static_cast<uint16_t>(index + 1);
    player->RosterIndex = static_cast<uint16_t>(index);
    Bits_Set(&player->StatusWord, 5, 2, static_cast<uint32_t>(slot_kind));
    player->FirstName = Text("               ");
    player->LastName = Text("               ");
    player->HeadRecord = m_Builder->Record<uint8_t>(ROSTER_TABLE_HEADS, static_cast<uint32_t>(head));
    player->BodyValues = m_Builder->Record<float>(ROSTER_TABLE_APPEARANCE, static_cast<uint32_t>(index));
    player->BodyValues[0] = 190.5f;
    Player_SetPosition(player, PLAYER_POSITION_NONE);
    for (int16_t& stat : player->StatRecordIndex) stat = -1;
    for (uint16_t& id : player->PreviousTeamId) id = PLAYER_NO_TEAM_ID;
    player->RankingSlot = 0xFFFF;
    player->SpeechId = -1;
    for (int zone = 1; zone <= SHOT_ZONE_COUNT; ++zone) Player_SetShotZone(player, zone, SHOT_ZONE_NEUTRAL);
}

// The boost and modifier pools start full of free records.
void LEAGUE_WRITER::FillPools() {
    auto* boosts = m_Builder->Record<ROSTER_BOOST_POOL>(ROSTER_TABLE_MODIFIER_POOL_A, 0);
    for (int i = 0; i < BOOST_POOL_CAPACITY; ++i)
        boosts->Entries[i] = m_Builder->Record<PLAYERACCESSORYDATA>(ROSTER_TABLE_PLAYER_ACCESSORIES, static_cast<uint32_t>(i));
    boosts->Count = BOOST_POOL_CAPACITY;
    auto* modifiers = m_Builder->Record<ROSTER_MODIFIER_POOL>(ROSTER_TABLE_MODIFIER_POOL_B, 0);
    for (int i = 0; i < MODIFIER_POOL_CAPACITY; ++i)
        modifiers->Entries[i] = m_Builder->Record<PLAYERBOOSTDATA>(ROSTER_TABLE_PLAYER_BOOSTS, static_cast<uint32_t>(i));
    modifiers->Count = MODIFIER_POOL_CAPACITY;
}

// Name tables in the name order, one record per distinct name, without
// speech (no speech banks: every id is -1).
void LEAGUE_WRITER::FillNameTables() {
    for (int t = 0; t < 3; ++t) {
        auto& names = m_Names[t];
        std::sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
            return RosterNames_CompareTexts(a.c_str(), b.c_str()) < 0;
        });
        names.erase(std::unique(names.begin(), names.end()), names.end());
        std::stable_sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
            return RosterNames_IsOrderedBefore(a.c_str(), b.c_str()) && !RosterNames_IsOrderedBefore(b.c_str(), a.c_str());
        });
        ROSTER_DATABASE* image = m_Builder->GetImage();
        RosterImage_SetTable(image, kNameTables[t], RosterImage_GetRecords(image, kNameTables[t]),
                             static_cast<uint32_t>(names.size()));
        for (size_t i = 0; i < names.size(); ++i) {
            NAMEDATA* record = m_Builder->Record<NAMEDATA>(kNameTables[t], static_cast<uint32_t>(i));
            record->Name = m_Builder->AddString(names[i].c_str());
            record->SpeechId = record->SpeechId2 = -1;
        }
    }
}

std::string LEAGUE_WRITER::MakeName(int syllables) {
    std::string name;
    for (int i = 0; i < syllables; ++i) name += kSyllables[Next(sizeof kSyllables / sizeof kSyllables[0])];
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

void LEAGUE_WRITER::FillUniforms(TEAMDATA* team, int first) {
    const int sides[kUniformsPerTeam] = {UNIFORM_SIDE_HOME, UNIFORM_SIDE_AWAY, UNIFORM_SIDE_HOME};
    const int kinds[kUniformsPerTeam] = {0, 0, 1};
    const char* labels[kUniformsPerTeam] = {"Home", "Away", "Alternate"};
    for (int u = 0; u < kUniformsPerTeam; ++u) {
        UNIFORMDATA* uniform = m_Builder->Record<UNIFORMDATA>(ROSTER_TABLE_UNIFORMS, static_cast<uint32_t>(first + u));
        uniform->UniformId = static_cast<uint16_t>(first + u);
        uniform->OwnerTeamId = team->TeamId;
        Uniform_SetSideAndKind(uniform, sides[u], kinds[u]);
        uniform->Name = Text(labels[u]);
        uniform->Name2 = team->LogoName;
    }
}

void LEAGUE_WRITER::FillPlayer(int index, TEAMDATA* team, int slot) {
    PLAYERDATA* player = m_Builder->Record<PLAYERDATA>(ROSTER_TABLE_PLAYERS, static_cast<uint32_t>(index));
    player->FirstName = Text(MakeName(2));
    player->LastName = Text(MakeName(2 + static_cast<int>(Next(2))));
    Remember(0, player->FirstName);
    Remember(1, player->LastName);
    player->Weight = 170.0f + static_cast<float>(Next(90));
    player->PlayerId = static_cast<uint16_t>(index + 1);
    player->RosterIndex = static_cast<uint16_t>(index);
    Player_SetAltId(player, static_cast<uint16_t>(player->PlayerId + 0x7FFF));
    Player_SetBirth(player, 1978 + static_cast<int>(Next(20)), 1 + static_cast<int>(Next(12)), 1 + static_cast<int>(Next(28)));
    Player_SetInUse(player, true);
    Player_SetPosition(player, slot % 5);
    Bits_Set(&player->PositionWord, 14, 3, static_cast<uint32_t>((slot + 1) % 5));
    Player_SetJerseyNumber(player, team ? slot * 3 + 1 : static_cast<int>(Next(100)));
    Player_SetYearsPro(player, static_cast<int>(Next(16)));
    Player_SetPlayerType(player, static_cast<int>(Next(9)));
    player->College = m_Builder->Record<COLLEGEDATA>(ROSTER_TABLE_COLLEGES, Next(ROSTERGEN_COLLEGES));
    player->BodyValues = m_Builder->Record<float>(ROSTER_TABLE_APPEARANCE, static_cast<uint32_t>(index));
    // Heights follow the position, so that overall ratings spread as they
    // would in a real league instead of favouring whoever was drawn tall.
    player->BodyValues[0] = kPositionHeightLow[slot % 5] + static_cast<float>(Next(kPositionHeightSpan));
    player->BodyValues[1] = player->BodyValues[0] * 1.04f;
    for (int16_t& stat : player->StatRecordIndex) stat = -1;
    for (uint16_t& id : player->PreviousTeamId) id = PLAYER_NO_TEAM_ID;
    player->RankingSlot = 0xFFFF;
    player->SpeechId = -1;
    player->Morale = 50.0f + static_cast<float>(Next(50));
    FillContract(player);
    for (int a = 0; a < 58; ++a) Player_SetRating(player, a, RatingFloor(a) + static_cast<int>(Next(96 - RatingFloor(a))));
    for (int a = 58; a < 133; ++a) Player_SetRating(player, a, static_cast<int>(Next(101)));
    memcpy(player->RatingSnapshot, player->Ratings, sizeof player->Ratings);
    FillBadgesAndLooks(player);
    if (!team) return;
    player->Team = player->LeagueTeam = team;
    team->Roster[slot] = player;
    if (slot < TEAM_LINEUP_SIZE) team->Lineups[0][slot] = player;
}

void LEAGUE_WRITER::FillTeam(int index) {
    TEAMDATA* team = m_Builder->Record<TEAMDATA>(ROSTER_TABLE_TEAMS, static_cast<uint32_t>(index));
    bool league = index < kLeagueTeams;
    team->TeamId = static_cast<uint16_t>(league ? index : 31 + (index - kLeagueTeams));
    team->ModeIndex = TEAM_NO_MODE_INDEX;
    team->PlayoffSeed = TEAM_NO_PLAYOFF_SEED;
    team->AnnouncerNameId = team->AnnouncerNameId2 = 0xFFFF;
    for (int16_t& stat : team->StatRecordIndex) stat = -1;
    Team_SetKind(team, league ? TEAM_KIND_LEAGUE : TEAM_KIND_CUSTOM);
    Team_SetDivision(team, league ? index / 5 : 15);
    std::string city = MakeName(3);
    std::string name = league ? kNicknames[index] : "Custom";
    int name_room = league ? 0 : 16;
    auto text = [&](const std::string& value, int room) { return room ? Buffer(value, room) : Text(value); };
    team->CityName = text(city, name_room);
    Remember(2, team->CityName);
    team->CityName2 = text(city, name_room);
    team->TeamName = text(name, name_room);
    team->TeamName2 = text(name, name_room);
    team->Abbreviation = text(city.substr(0, 3), league ? 0 : 4);
    team->LogoName = Text(city + name);
    team->TeamKey = Text("team_" + std::to_string(team->TeamId));
    for (int c = 0; c < 3; ++c) {
        team->PrimaryColour[c] = static_cast<uint8_t>(Next(256));
        team->SecondaryColour[c] = static_cast<uint8_t>(Next(256));
    }
    STADIUMDATA* arena = m_Builder->Record<STADIUMDATA>(ROSTER_TABLE_ARENAS, static_cast<uint32_t>(index));
    arena->ArenaId = static_cast<uint16_t>(index);
    arena->ArenaType = static_cast<uint16_t>(index);
    arena->SeatCapacity = static_cast<uint16_t>(17000 + Next(3000));
    const int arena_room = league ? 0 : 34;
    arena->Names[0] = text(city + " Arena", arena_room);
    arena->Names[1] = league ? team->CityName : text(city, arena_room);
    if (!league) arena->Names[2] = text(city, arena_room);
    // Every league arena stages one mascot (its count byte).
    if (league) arena->Bytes002[0] = 1;
    team->Arena = arena;
    COACHDATA* coach = m_Builder->Record<COACHDATA>(ROSTER_TABLE_COACHES, static_cast<uint32_t>(index));
    coach->CoachId = static_cast<uint16_t>(1000 + index);
    coach->NameText1 = text(MakeName(2), name_room);
    coach->NameText2 = text(MakeName(3), name_room);
    coach->TeamIdWord = team->TeamId;
    coach->ReferenceId = 0xFFFF;
    coach->PlaybookId = 30;
    coach->Morale = 50;
    for (uint8_t& setting : coach->HeadCoachSettings) setting = 50;
    coach->HeadCoachSettings[kRotationByte] = kDefaultRotation;
    for (int slot = 0; slot < 39; ++slot) memcpy(coach->Bytes018 + 2 * slot, "\xFF\xFF", 2);
    team->Staff[0] = coach;
    FillUniforms(team, index * kUniformsPerTeam);
    if (!league) return;
    for (int slot = 0; slot < ROSTERGEN_PLAYERS_PER_TEAM; ++slot)
        FillPlayer(index * ROSTERGEN_PLAYERS_PER_TEAM + slot, team, slot);
    team->RosterCount = ROSTERGEN_PLAYERS_PER_TEAM;
    for (int slot = 0; slot < ROSTERGEN_PLAYERS_PER_TEAM; ++slot) Player_SetMinutesPerGame(team->Roster[slot], kDepthMinutes[slot]);
}

// Tier thresholds fall from tier 0 (the best) to tier 4 in even steps; the
// overall rating's steps are narrower because it spreads less.
void LEAGUE_WRITER::FillPositionTiers() {
    constexpr int kOverall = 23;
    for (int p = 0; p < kPositionTierTables; ++p)
        for (int tier = 0; tier < kPositionTiers; ++tier) {
            auto* entry = m_Builder->Record<uint8_t>(ROSTER_TABLE_POSITION_RATINGS + p, static_cast<uint32_t>(tier));
            for (int k = 0; k < 24; ++k) entry[k] = static_cast<uint8_t>(k == kOverall ? 85 - 5 * tier : 85 - 8 * tier);
        }
}

// The league's 62 entries (game lists 2 and 3 of ten, season and career
// lists 4 and 5 of 21), then twenty per team (lists 0 and 1 of ten), all
// empty and higher-is-better.
void LEAGUE_WRITER::FillRecordBook() {
    kzwchar* empty = Text("");
    auto fill = [&](uint32_t record, int list_kind, int index) {
        auto* entry = m_Builder->Record<uint8_t>(ROSTER_TABLE_RECORDS, record);
        kzwchar* names[2] = {empty, empty};
        memcpy(entry, names, sizeof names);
        const uint32_t word = static_cast<uint32_t>(list_kind) << 21 | static_cast<uint32_t>(index) << 24;
        memcpy(entry + 20, &word, sizeof word);
        return entry;
    };
    const int league_lists[][2] = {{2, 10}, {3, 10}, {4, 21}, {5, 21}};
    uint32_t record = 0;
    for (const auto& list : league_lists)
        for (int index = 0; index < list[1]; ++index) fill(record++, list[0], index);
    for (int t = 0; t < kTeams; ++t) {
        TEAMDATA* team = m_Builder->Record<TEAMDATA>(ROSTER_TABLE_TEAMS, static_cast<uint32_t>(t));
        for (int e = 0; e < kTeamRecords; ++e) team->RecordBook[e] = fill(record++, e / 10, e % 10);
    }
}

void LEAGUE_WRITER::FillSchedule() {
    std::vector<ROSTER_SCHEDULE_GAME> games(ROSTERGEN_SCHEDULE_GAMES);
    RosterGen_WriteSeasonSchedule(games.data());
    for (int i = 0; i < ROSTERGEN_SCHEDULE_GAMES; ++i)
        *m_Builder->Record<ROSTER_SCHEDULE_GAME>(ROSTER_TABLE_SCHEDULE, static_cast<uint32_t>(i)) = games[static_cast<size_t>(i)];
}

ROSTER_DATABASE* LEAGUE_WRITER::Run() {
    m_Builder->Reserve(ROSTER_TABLE_PLAYERS, kPlayers);
    m_Builder->Reserve(ROSTER_TABLE_APPEARANCE, kPlayers);
    m_Builder->Reserve(ROSTER_TABLE_TEAMS, kTeams);
    m_Builder->Reserve(ROSTER_TABLE_ARENAS, kTeams);
    m_Builder->Reserve(ROSTER_TABLE_COACHES, kTeams);
    m_Builder->Reserve(ROSTER_TABLE_UNIFORMS, kTeams * kUniformsPerTeam);
    m_Builder->Reserve(ROSTER_TABLE_COLLEGES, ROSTERGEN_COLLEGES);
    m_Builder->Reserve(ROSTER_TABLE_FREE_AGENTS, 1);
    m_Builder->Reserve(ROSTER_TABLE_EDITABLE_STRINGS, 1);
    m_Builder->Reserve(ROSTER_TABLE_HEADS, kHeadRecords);
    m_Builder->Reserve(ROSTER_TABLE_PLAYER_STATS, kPlayerStatRecords);
    m_Builder->Reserve(ROSTER_TABLE_TEAM_STATS, kTeamStatRecords);
    m_Builder->Reserve(ROSTER_TABLE_COACH_STATS, kCoachStatRecords);
    m_Builder->Reserve(ROSTER_TABLE_PLAYER_ACCESSORIES, BOOST_POOL_CAPACITY);
    m_Builder->Reserve(ROSTER_TABLE_MODIFIER_POOL_A, 1);
    m_Builder->Reserve(ROSTER_TABLE_PLAYER_BOOSTS, MODIFIER_POOL_CAPACITY);
    m_Builder->Reserve(ROSTER_TABLE_MODIFIER_POOL_B, 1);
    for (int table : kNameTables) m_Builder->Reserve(table, kMaxNamesPerTable);
    for (int p = 0; p < kPositionTierTables; ++p) m_Builder->Reserve(ROSTER_TABLE_POSITION_RATINGS + p, kPositionTiers);
    m_Builder->Reserve(ROSTER_TABLE_RECORDS, kLeagueRecords + kTeams * kTeamRecords);
    m_Builder->Reserve(ROSTER_TABLE_SCHEDULE, ROSTERGEN_SCHEDULE_GAMES);
    if (m_Plays) m_Builder->Reserve(ROSTER_TABLE_PLAYBOOKS, kLeagueTeams + 1);
    m_Builder->ReserveStrings(kStringChars);
    ROSTER_DATABASE* image = m_Builder->Build();
    if (!image) return nullptr;
    for (int c = 0; c < ROSTERGEN_COLLEGES; ++c) {
        COLLEGEDATA* college = m_Builder->Record<COLLEGEDATA>(ROSTER_TABLE_COLLEGES, static_cast<uint32_t>(c));
        college->Name = Text(MakeName(3) + " College");
        Bits_Set(&college->IdWord, 7, 11, static_cast<uint32_t>(c + 1));
    }
    for (int t = 0; t < kTeams; ++t) FillTeam(t);
    for (int f = 0; f < ROSTERGEN_FREE_AGENTS; ++f) FillPlayer(kLeagueTeams * ROSTERGEN_PLAYERS_PER_TEAM + f, nullptr, f);
    for (int s = 0; s < kHeadRecords; ++s)
        FillSpareSlot(kLeaguePlayers + s, s < ROSTERGEN_CREATED_SLOTS ? 1 : 2, s);
    FillPools();
    FillNameTables();
    FillPositionTiers();
    FillRecordBook();
    FillSchedule();
    FillPlaybooks();
    return image;
}

void LEAGUE_WRITER::FillPlaybooks() {
    if (!m_Plays) return;
    const auto pick = [](const std::vector<uint32_t>& ids, int team) {
        return ids.empty() ? 0u : ids[static_cast<size_t>(team) % ids.size()];
    };
    for (int t = 0; t <= kLeagueTeams; ++t) {
        auto* playbook = m_Builder->Record<PLAYBOOKDATA>(ROSTER_TABLE_PLAYBOOKS, static_cast<uint32_t>(t));
        if (t == kLeagueTeams) {
            Bits_Set(&playbook->IdWord, 0, 7, ROSTERGEN_INBOUND_LIBRARY_TEAM);
            for (size_t i = 0; i < m_Plays->inbound.size() && i < PLAYBOOK_SLOTS; ++i)
                playbook->Slots[i] = m_Plays->inbound[i];
            continue;
        }
        Bits_Set(&playbook->IdWord, 0, 7, m_Builder->Record<TEAMDATA>(ROSTER_TABLE_TEAMS, static_cast<uint32_t>(t))->TeamId);
        playbook->Slots[0] = pick(m_Plays->half_court, t);
        playbook->Slots[1] = pick(m_Plays->inbound, t);
    }
}

}  // namespace

ROSTER_DATABASE* RosterGen_BuildLeague(RosterImageBuilder* builder, uint32_t seed, const ROSTERGEN_PLAYS* plays) {
    LEAGUE_WRITER writer(builder, seed, plays);
    return writer.Run();
}
