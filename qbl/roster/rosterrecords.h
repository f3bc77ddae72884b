// Records of the roster image. They are stored byte for byte in roster
// packages, saves and team files, so every size and offset is part of the
// stored format and checked below. References are 64-bit: self-relative while
// stored, absolute addresses once the image is relocated.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kzlibrary/core/kztypes.h"

struct TEAMDATA;
struct COACHDATA;
struct COLLEGEDATA;
struct STADIUMDATA;

constexpr int PLAYER_STAT_SLOTS = 23;
constexpr int PLAYER_RATING_COUNT = 136;
constexpr int TEAM_ROSTER_SLOTS = 20;
constexpr int TEAM_STAFF_SLOTS = 9;
constexpr int TEAM_LINEUPS = 7;
constexpr int TEAM_LINEUP_SIZE = 5;
constexpr int TEAM_ACTIVE_ROSTER = 13;

struct PLAYERDATA {
    kzwchar* LastName;
    kzwchar* FirstName;
    uint32_t LastNameTextId;
    float Weight;
    TEAMDATA* Team;
    uint32_t IdWord;
    uint32_t BirthWord;   // AltId 0-15, BirthYear 16-27, BirthMonth 28-31
    uint32_t StatusWord;  // BirthDay 0-4, SlotKind 5-6, InUse 7, JerseyNumber 13-19
    uint32_t Unstored02C;
    COLLEGEDATA* College;
    TEAMDATA* DraftTeam;
    void* HeadRecord;
    float* BodyValues;
    void* Actor;
    TEAMDATA* ListTeam;
    TEAMDATA* LeagueTeam;
    TEAMDATA* SecondTeam;
    void* ImportLink;
    void* BoostList;
    void* ModifierList;
    uint16_t PlayerId;
    uint16_t Unstored08A;
    uint32_t InjuryStateWord;
    uint32_t InjuryDaysWord;
    uint32_t PositionWord;  // Position 11-13, SecondPosition 14-16, Handedness 25
    uint32_t SignatureWord;
    int16_t StatRecordIndex[PLAYER_STAT_SLOTS];
    uint16_t Unstored0CA;
    uint32_t StoryFlags;
    uint8_t StoryValue;
    uint8_t RecoveryPercent;
    uint16_t Unstored0D2;
    uint32_t CareerWord;  // YearsPro 14-18, ContractYearsLeft 19-21
    float Morale;
    float FranchiseRating;
    float LegacyInput;
    float LegacyRating;
    uint32_t AppearanceGroups[8];
    uint32_t PairWord;
    uint32_t AvatarWords[2];
    uint32_t AccessoryWords[5];
    uint8_t AppearanceChoices[8];
    uint32_t PlayTypes;
    uint32_t TypeWord;  // PlayerType 5-9, OverallValid 10, CachedOverall 11-18
    uint32_t CareerCounter;
    uint32_t HistoryWord;  // DraftYear 11-18
    uint32_t HighWords[7];
    uint32_t NicknameWord;
    kzwchar* ThirdName;
    int32_t ContractSalary[7];
    uint16_t FranchiseHalfwords[8];
    uint32_t FlagMaskA;
    uint32_t FlagMaskB;
    uint32_t EditorWord;
    uint32_t SignatureWord2;
    uint32_t Word1A4;
    int32_t PreviousSalary;
    uint32_t IncomeTotal;
    int16_t SpeechId;
    uint16_t TransactionCount;
    uint16_t RosterIndex;
    uint16_t Unstored1B6;
    uint32_t DraftWord;
    uint16_t InjuryHalfword;
    uint16_t Halfword1BE;
    uint32_t Word1C0;
    uint32_t InjuryWordB;
    uint32_t FranchiseStatusWord;
    uint32_t EndorsementWord;
    uint32_t ContractFlags[6];
    uint8_t RecentGameScore[5];
    uint8_t Unstored1ED[3];
    uint32_t Word1F0;
    uint16_t PreviousTeamId[3];
    uint16_t RankingSlot;
    float RecentGameValue[5];
    uint32_t RecentGameDate[5];
    uint32_t PreviousTeamUntil[3];
    uint32_t InjuryDate;
    uint32_t InjuryWordA;
    uint32_t Word238;
    uint32_t Word23C;
    uint8_t InjuryAccessoryStyle;
    uint8_t MoraleLogReason[46];
    int8_t MoraleLogDelta[46];
    uint8_t Unstored29D[3];
    uint8_t StyleWords[72];
    uint8_t RatingSnapshot[PLAYER_RATING_COUNT];
    uint8_t Ratings[PLAYER_RATING_COUNT];
    uint32_t BadgeWords[4];
};

static_assert(sizeof(PLAYERDATA) == 1032);
static_assert(offsetof(PLAYERDATA, Team) == 0x018);
static_assert(offsetof(PLAYERDATA, College) == 0x030);
static_assert(offsetof(PLAYERDATA, ModifierList) == 0x080);
static_assert(offsetof(PLAYERDATA, PlayerId) == 0x088);
static_assert(offsetof(PLAYERDATA, PositionWord) == 0x094);
static_assert(offsetof(PLAYERDATA, StatRecordIndex) == 0x09C);
static_assert(offsetof(PLAYERDATA, CareerWord) == 0x0D4);
static_assert(offsetof(PLAYERDATA, TypeWord) == 0x134);
static_assert(offsetof(PLAYERDATA, HistoryWord) == 0x13C);
static_assert(offsetof(PLAYERDATA, NicknameWord) == 0x15C);
static_assert(offsetof(PLAYERDATA, ThirdName) == 0x160);
static_assert(offsetof(PLAYERDATA, ContractSalary) == 0x168);
static_assert(offsetof(PLAYERDATA, FlagMaskA) == 0x194);
static_assert(offsetof(PLAYERDATA, SpeechId) == 0x1B0);
static_assert(offsetof(PLAYERDATA, RosterIndex) == 0x1B4);
static_assert(offsetof(PLAYERDATA, ContractFlags) == 0x1D0);
static_assert(offsetof(PLAYERDATA, PreviousTeamId) == 0x1F4);
static_assert(offsetof(PLAYERDATA, RankingSlot) == 0x1FA);
static_assert(offsetof(PLAYERDATA, RecentGameDate) == 0x210);
static_assert(offsetof(PLAYERDATA, PreviousTeamUntil) == 0x224);
static_assert(offsetof(PLAYERDATA, InjuryDate) == 0x230);
static_assert(offsetof(PLAYERDATA, MoraleLogReason) == 0x241);
static_assert(offsetof(PLAYERDATA, MoraleLogDelta) == 0x26F);
static_assert(offsetof(PLAYERDATA, StyleWords) == 0x2A0);
static_assert(offsetof(PLAYERDATA, RatingSnapshot) == 0x2E8);
static_assert(offsetof(PLAYERDATA, Ratings) == 0x370);
static_assert(offsetof(PLAYERDATA, BadgeWords) == 0x3F8);

struct TEAMDATA {
    PLAYERDATA* Roster[TEAM_ROSTER_SLOTS];
    kzwchar* TeamName;
    kzwchar* Abbreviation;
    kzwchar* CityName;
    kzwchar* CityName2;
    uint64_t ImportWords[2];
    STADIUMDATA* Arena;
    uint16_t TeamId;
    uint16_t ModeIndex;
    uint16_t LastPlayoffYear;
    uint8_t PlayoffAppearances;
    uint8_t Byte0DF;
    uint8_t Byte0E0;
    uint8_t RosterCount;
    uint8_t Byte0E2;
    uint8_t Championships;
    uint8_t PrimaryColour[4];
    uint8_t SecondaryColour[4];
    int32_t Payroll;
    TEAMDATA* KeyOpponents[3];
    float AttendanceRate;
    uint32_t Word10C;
    uint32_t HomeAttendance;
    uint32_t PreviousHomeAttendance;
    COACHDATA* Staff[TEAM_STAFF_SLOTS];
    PLAYERDATA* Lineups[TEAM_LINEUPS][TEAM_LINEUP_SIZE];
    int16_t StatRecordIndex[4];
    uint8_t SeasonCounters[16];
    float FranchiseValue;
    uint32_t Padding294;
    kzwchar* LogoName;
    kzwchar* Text2A0;
    kzwchar* TeamKey;
    kzwchar* TeamKey2;
    kzwchar* Text2B8;
    kzwchar* TeamName2;
    void* RecordBook[20];
    uint8_t PlayoffSeed;
    uint8_t Byte369;
    uint8_t PlayoffExitRound;
    uint8_t HistorySeasons;
    uint16_t HistoryCountA;
    uint16_t HistoryCountB;
    TEAMDATA* PlayoffExitTeam;
    int32_t FranchiseFigure;
    uint16_t AnnouncerNameId;
    uint16_t AnnouncerNameId2;
    uint32_t KindWord;  // PlayoffStatus 6-8, Streak 10-17, EndedStreak 18-25, Kind 26-31
    uint16_t PlanWord;
    uint8_t Bytes386[2];
    int8_t HomeStreak;
    int8_t AwayStreak;
    uint8_t Padding38A[2];
    uint32_t Words38C[5];
    uint32_t ControlWord;     // last-ten windows 0-29, SwapJerseyColours 30, UserControlled 31
    uint32_t ConferenceWord;  // Division 22-25, Imported 31
    uint32_t FranchiseWords[13];
    uint32_t IncomeA;
    uint32_t IncomeB;
    uint32_t Word3E4;
    uint32_t IncomeC;
    float SeasonFinances[15];
    float IncomeD;
    float IncomeE;
    float Float430;
    uint32_t Word434;
    uint8_t HomeSellOuts;
    uint8_t HomeWins;
    uint8_t HomeLosses;
    uint8_t PreviousHomeWins;
    uint8_t PreviousHomeLosses;
    uint8_t HomePlayoffWins;
    uint8_t HomePlayoffLosses;
    uint8_t PreviousHomePlayoffWins;
    uint8_t PreviousHomePlayoffLosses;
    uint8_t Bytes441[7];
    uint32_t TeamFlags;
    uint32_t Padding44C;
};

static_assert(sizeof(TEAMDATA) == 1104);
static_assert(offsetof(TEAMDATA, TeamName) == 0x0A0);
static_assert(offsetof(TEAMDATA, Arena) == 0x0D0);
static_assert(offsetof(TEAMDATA, TeamId) == 0x0D8);
static_assert(offsetof(TEAMDATA, ModeIndex) == 0x0DA);
static_assert(offsetof(TEAMDATA, RosterCount) == 0x0E1);
static_assert(offsetof(TEAMDATA, KeyOpponents) == 0x0F0);
static_assert(offsetof(TEAMDATA, Staff) == 0x118);
static_assert(offsetof(TEAMDATA, Lineups) == 0x160);
static_assert(offsetof(TEAMDATA, StatRecordIndex) == 0x278);
static_assert(offsetof(TEAMDATA, FranchiseValue) == 0x290);
static_assert(offsetof(TEAMDATA, LogoName) == 0x298);
static_assert(offsetof(TEAMDATA, TeamName2) == 0x2C0);
static_assert(offsetof(TEAMDATA, RecordBook) == 0x2C8);
static_assert(offsetof(TEAMDATA, PlayoffSeed) == 0x368);
static_assert(offsetof(TEAMDATA, PlayoffExitTeam) == 0x370);
static_assert(offsetof(TEAMDATA, AnnouncerNameId) == 0x37C);
static_assert(offsetof(TEAMDATA, KindWord) == 0x380);
static_assert(offsetof(TEAMDATA, HomeStreak) == 0x388);
static_assert(offsetof(TEAMDATA, ControlWord) == 0x3A0);
static_assert(offsetof(TEAMDATA, ConferenceWord) == 0x3A4);
static_assert(offsetof(TEAMDATA, IncomeA) == 0x3DC);
static_assert(offsetof(TEAMDATA, SeasonFinances) == 0x3EC);
static_assert(offsetof(TEAMDATA, IncomeD) == 0x428);
static_assert(offsetof(TEAMDATA, Word434) == 0x434);
static_assert(offsetof(TEAMDATA, HomeSellOuts) == 0x438);
static_assert(offsetof(TEAMDATA, TeamFlags) == 0x448);

// Coaches, assistants and general managers.
struct COACHDATA {
    float* BodyValues;
    kzwchar* NameText1;
    kzwchar* NameText2;
    uint8_t Bytes018[80];
    uint8_t HeadCoachSettings[26];  // offsets 104-129
    uint8_t Bytes082[2];
    uint8_t PlaybookId;
    uint8_t Morale;
    uint8_t Bytes086[10];
    uint32_t SlotWord;    // slot value 0 in bits 25-29
    uint16_t CoachId;
    uint16_t TeamIdWord;  // signed 11-bit team id, 0x7FF none
    uint32_t RatingWordA;
    uint32_t RatingWordB;
    uint32_t RatingWordC;
    uint32_t AbilityWord;
    uint32_t RoleWord;  // role 0-3, trait 5 4-6, slot value 1 9-13, status 28-29
    uint32_t Word172;
    uint32_t Word176;
    uint32_t ReferenceId;
    void* Reference184;
    void* Reference192;
    void* Reference200;
    uint32_t TraitWord;
    uint32_t SlotWord5;
    uint8_t Bytes216[8];
};

static_assert(sizeof(COACHDATA) == 224);
static_assert(offsetof(COACHDATA, HeadCoachSettings) == 104);
static_assert(offsetof(COACHDATA, PlaybookId) == 132);
static_assert(offsetof(COACHDATA, Morale) == 133);
static_assert(offsetof(COACHDATA, SlotWord) == 144);
static_assert(offsetof(COACHDATA, CoachId) == 148);
static_assert(offsetof(COACHDATA, TeamIdWord) == 150);
static_assert(offsetof(COACHDATA, RatingWordA) == 152);
static_assert(offsetof(COACHDATA, AbilityWord) == 164);
static_assert(offsetof(COACHDATA, RoleWord) == 168);
static_assert(offsetof(COACHDATA, ReferenceId) == 180);
static_assert(offsetof(COACHDATA, Reference184) == 184);
static_assert(offsetof(COACHDATA, TraitWord) == 208);
static_assert(offsetof(COACHDATA, SlotWord5) == 212);

struct UNIFORMDATA {
    uint16_t UniformId;
    uint16_t OwnerTeamId;
    uint32_t KindWord;  // side 0 (0 home, 1 away), signed kind 1-8
    kzwchar* Name;
    kzwchar* Name2;
    uint8_t Bytes024[32];
    uint8_t Code;
    uint8_t Bytes057[31];
};
static_assert(sizeof(UNIFORMDATA) == 88);
static_assert(offsetof(UNIFORMDATA, Code) == 56);

// Arenas. The id at offset 0 and the seat capacity at 88 are this image's
// choice; the ten names and the type are fixed.
struct STADIUMDATA {
    uint16_t ArenaId;
    uint8_t Bytes002[6];
    kzwchar* Names[10];
    uint16_t SeatCapacity;
    uint16_t ArenaType;
    uint8_t Bytes092[12];
};
static_assert(sizeof(STADIUMDATA) == 104);
static_assert(offsetof(STADIUMDATA, Names) == 8);
static_assert(offsetof(STADIUMDATA, ArenaType) == 90);

struct COLLEGEDATA {
    kzwchar* Name;
    uint8_t Bytes008[8];
    uint32_t IdWord;  // id 7-17, kind 26-27, prospect count 28-31
    float Rating;     // strength this season
    uint8_t Wins;
    uint8_t Losses;
    uint8_t Bytes01A[2];
    uint32_t ScheduleWord;  // conference 0-6 (signed), season game counters 7-18
};
static_assert(sizeof(COLLEGEDATA) == 32);
static_assert(offsetof(COLLEGEDATA, Rating) == 20);
static_assert(offsetof(COLLEGEDATA, ScheduleWord) == 28);
static_assert(offsetof(COLLEGEDATA, IdWord) == 16);

constexpr int PLAYBOOK_SLOTS = 50;
struct PLAYBOOKDATA {
    kzwchar* Name;
    uint8_t Bytes008[8];
    uint32_t IdWord;  // 7-bit id
    uint32_t Slots[PLAYBOOK_SLOTS];
    uint32_t Padding;
};
static_assert(sizeof(PLAYBOOKDATA) == 224);
static_assert(offsetof(PLAYBOOKDATA, Slots) == 20);

// Bit fields of the packed words: the field's lowest bit and its width.
inline uint32_t Bits_Get(uint32_t word, int low, int width) { return (word >> low) & ((1u << width) - 1u); }
inline int32_t Bits_GetSigned(uint32_t word, int low, int width) {
    return static_cast<int32_t>(Bits_Get(word, low, width) << (32 - width)) >> (32 - width);
}
inline void Bits_Set(uint32_t* word, int low, int width, uint32_t value) {
    uint32_t mask = ((1u << width) - 1u) << low;
    *word = (*word & ~mask) | ((value << low) & mask);
}

// Boost entries (table 40): one boost of a rating group or one worn item's
// entry, linked from the player's BoostList by its first word.
constexpr int BOOST_POOL_CAPACITY = 2500;
constexpr int MODIFIER_POOL_CAPACITY = 2000;
constexpr int MODIFIER_ATTRIBUTE_COUNT = 58;
constexpr uint32_t RECORD_IN_USE = 1u;

struct PLAYERACCESSORYDATA {
    void* Next;
    uint32_t Key;
    uint32_t Flags;  // bit 0 in use
    int32_t Kind;    // boost kind 0-5
    int8_t Value;
    uint8_t Bytes015[27];
};
static_assert(sizeof(PLAYERACCESSORYDATA) == 48);

// Modifier records (table 42): one signed modifier per rated attribute,
// linked from the player's ModifierList by the word at 8.
struct PLAYERBOOSTDATA {
    uint16_t PlayerId;
    uint16_t Unstored002;
    uint32_t Key;
    void* Next;
    int8_t Values[MODIFIER_ATTRIBUTE_COUNT];
    uint8_t Flags;  // bit 0 in use
    uint8_t Bytes04B[13];
};
static_assert(sizeof(PLAYERBOOSTDATA) == 88);
static_assert(offsetof(PLAYERBOOSTDATA, Next) == 8);

// The two pools of free records (tables 41 and 43): a stack of pointers.
struct ROSTER_BOOST_POOL {
    PLAYERACCESSORYDATA* Entries[BOOST_POOL_CAPACITY];
    uint16_t Count;
    uint8_t Padding[6];
};
static_assert(sizeof(ROSTER_BOOST_POOL) == 20008);
struct ROSTER_MODIFIER_POOL {
    PLAYERBOOSTDATA* Entries[MODIFIER_POOL_CAPACITY];
    uint16_t Count;
    uint8_t Padding[6];
};
static_assert(sizeof(ROSTER_MODIFIER_POOL) == 16008);

// The player list (table 6); list 0 is the free-agent list.
constexpr int PLAYER_LIST_CAPACITY = 1000;
struct FREEAGENTDATA {
    uint16_t Count;
    uint8_t Padding[6];
    PLAYERDATA* Players[PLAYER_LIST_CAPACITY];
};
static_assert(sizeof(FREEAGENTDATA) == 8008);

// Pooled statistics records (tables 18, 19 and 16).
struct PLAYERSTATDATA {
    TEAMDATA* FirstTeam;
    TEAMDATA* SecondTeam;
    uint32_t Words[8];  // bytes 16-47
};
static_assert(sizeof(PLAYERSTATDATA) == 48);
struct TEAMSTATDATA {
    uint8_t Bytes[56];
};
struct COACHSTATDATA {
    uint16_t Values[4];
    uint32_t Flags[2];
};
static_assert(sizeof(COACHSTATDATA) == 16);

// Special teams (table 25): a team and the twelve players it fields.
struct SPECIALTEAMDATA {
    TEAMDATA* Team;
    PLAYERDATA* Players[12];
    uint8_t Padding[8];
};
static_assert(sizeof(SPECIALTEAMDATA) == 112);

// Name records (tables 20-22).
struct NAMEDATA {
    kzwchar* Name;
    int16_t SpeechId;
    int16_t SpeechId2;
    uint8_t Padding[12];
};
static_assert(sizeof(NAMEDATA) == 24);

