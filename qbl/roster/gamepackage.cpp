#include "qbl/roster/gamepackage.h"

#include <cstring>
#include <initializer_list>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/core/kzstring.h"
#include "qbl/roster/rosterpacking.h"
#include "qbl/roster/teamcolours.h"

namespace {

constexpr int kTeamTexts = 10;
constexpr int kArenaNames = 10;
constexpr int kMaxPackageTeams = 2;
constexpr int kMaxPackagePlayers = kMaxPackageTeams * TEAM_ROSTER_SLOTS;
constexpr int kMaxPackageCoaches = kMaxPackageTeams * TEAM_STAFF_SLOTS;
constexpr int kPlayerClearedFirst = 48;
constexpr int kPlayerClearedEnd = 136;

uint64_t RoundUp(uint64_t value, uint64_t step) { return (value + step - 1) / step * step; }
uint8_t* RoundUp(uint8_t* cursor, uint64_t step) {
    return reinterpret_cast<uint8_t*>(RoundUp(reinterpret_cast<uintptr_t>(cursor), step));
}
int TextBytes(const kzwchar* text) { return text ? KZString_WideSizeBytes(text) : 0; }

kzwchar** TeamText(TEAMDATA* team, int n) {
    kzwchar** names[kTeamTexts] = {&team->TeamName, &team->Abbreviation, &team->CityName, &team->CityName2,
                                   &team->LogoName, &team->Text2A0,      &team->TeamKey,  &team->TeamKey2,
                                   &team->Text2B8,  &team->TeamName2};
    return names[n];
}

void CopyText(kzwchar** field, uint8_t** text_cursor) {
    const kzwchar* text = *field;
    if (!text) return;
    int bytes = TextBytes(text);
    memcpy(*text_cursor, text, static_cast<size_t>(bytes));
    *field = reinterpret_cast<kzwchar*>(*text_cursor);
    *text_cursor += bytes;
}

// What a package holds, counted the way both the size and the build walk it.
struct CONTENTS {
    const TEAMDATA* teams[kMaxPackageTeams] = {};
    int team_count = 0;
    const UNIFORMDATA* uniforms[2] = {};
    int uniform_count = 0;
    int players = 0;
    int player_bodies = 0;
    int coaches = 0;
    int coach_bodies = 0;
    uint64_t text_bytes = 0;
};

CONTENTS Count(const TEAMDATA* home, const TEAMDATA* away, const UNIFORMDATA* home_uniform,
               const UNIFORMDATA* away_uniform, const STADIUMDATA* arena) {
    CONTENTS c;
    c.teams[c.team_count++] = home;
    if (away) c.teams[c.team_count++] = away;
    for (const UNIFORMDATA* uniform : {home_uniform, away_uniform}) {
        if (!uniform) continue;
        c.uniforms[c.uniform_count++] = uniform;
        int record, text;
        Uniform_GetPackedSize(uniform, &record, &text);
        c.text_bytes += text;
    }
    for (int n = 0; arena && n < kArenaNames; ++n) c.text_bytes += TextBytes(arena->Names[n]);
    for (int t = 0; t < c.team_count; ++t) {
        TEAMDATA* team = const_cast<TEAMDATA*>(c.teams[t]);
        for (int n = 0; n < kTeamTexts; ++n) c.text_bytes += TextBytes(*TeamText(team, n));
        for (int slot = 0; slot < team->RosterCount && slot < TEAM_ROSTER_SLOTS; ++slot) {
            const PLAYERDATA* player = team->Roster[slot];
            if (!player) continue;
            int record, text;
            Player_GetPackedSize(player, &record, &text);
            c.text_bytes += text;
            ++c.players;
            c.player_bodies += player->BodyValues != nullptr;
        }
        for (const COACHDATA* coach : team->Staff) {
            if (!coach) continue;
            int record, text;
            Coach_GetPackedSize(coach, &record, &text);
            c.text_bytes += text;
            ++c.coaches;
            c.coach_bodies += coach->BodyValues != nullptr;
        }
    }
    return c;
}

// Offsets of the tables from the package start.
struct LAYOUT {
    uint64_t arena, teams, uniforms, players, bodies, heads, coaches, strings, size;
};

LAYOUT Lay(const CONTENTS& c, bool has_arena) {
    LAYOUT l;
    l.arena = ROSTER_HEADER_SIZE;
    l.teams = RoundUp(l.arena + (has_arena ? sizeof(STADIUMDATA) : 0), 8);
    l.uniforms = RoundUp(l.teams + c.team_count * sizeof(TEAMDATA), 8);
    l.players = RoundUp(l.uniforms + c.uniform_count * sizeof(UNIFORMDATA), 8);
    l.bodies = RoundUp(l.players + c.players * sizeof(PLAYERDATA), 4);
    l.heads = RoundUp(l.bodies + uint64_t(c.player_bodies + c.coach_bodies) * BODY_MEASURES_SIZE, 4);
    l.coaches = RoundUp(l.heads + uint64_t(c.players) * HEAD_RECORD_SIZE, 8);
    l.strings = l.coaches + c.coaches * sizeof(COACHDATA);
    l.size = RoundUp(l.strings + c.text_bytes, 4);
    return l;
}

PLAYERDATA* PackageCopyOf(const TEAMDATA* source, TEAMDATA* copy, const PLAYERDATA* player) {
    if (!player) return nullptr;
    for (int slot = 0; slot < source->RosterCount && slot < TEAM_ROSTER_SLOTS; ++slot)
        if (source->Roster[slot] == player) return copy->Roster[slot];
    return nullptr;
}

void* BodyCopy(const float* body, uint8_t** body_cursor) {
    if (!body) return nullptr;
    void* copy = *body_cursor;
    Body_Pack(body, body_cursor);
    return copy;
}

}  // namespace

void Arena_CopyIntoPackage(const STADIUMDATA* arena, uint8_t** record_cursor, uint8_t** text_cursor) {
    auto* copy = reinterpret_cast<STADIUMDATA*>(*record_cursor);
    memcpy(copy, arena, sizeof(STADIUMDATA));
    for (kzwchar*& name : copy->Names) CopyText(&name, text_cursor);
    *record_cursor += sizeof(STADIUMDATA);
}

void Team_CopyIntoPackage(const TEAMDATA* team, uint8_t** record_cursor, uint8_t** text_cursor) {
    auto* copy = reinterpret_cast<TEAMDATA*>(*record_cursor);
    memcpy(copy, team, sizeof(TEAMDATA));
    for (int n = 0; n < kTeamTexts; ++n) CopyText(TeamText(copy, n), text_cursor);
    // Every other reference would lead out of the package.
    memset(copy->Roster, 0, sizeof copy->Roster);
    copy->Arena = nullptr;
    memset(copy->KeyOpponents, 0, sizeof copy->KeyOpponents);
    memset(copy->Staff, 0, sizeof copy->Staff);
    memset(copy->Lineups, 0, sizeof copy->Lineups);
    memset(copy->RecordBook, 0, sizeof copy->RecordBook);
    copy->PlayoffExitTeam = nullptr;
    copy->RosterCount = 0;
    *record_cursor += sizeof(TEAMDATA);
}

uint64_t GameRosterPackage_GetSize(const TEAMDATA* home, const TEAMDATA* away, const UNIFORMDATA* home_uniform,
                                   const UNIFORMDATA* away_uniform, const STADIUMDATA* arena) {
    if (!home) return 0;
    return Lay(Count(home, away, home_uniform, away_uniform, arena), arena != nullptr).size;
}

ROSTER_DATABASE* GameRosterPackage_Build(const TEAMDATA* home, const TEAMDATA* away, const UNIFORMDATA* home_uniform,
                                         const UNIFORMDATA* away_uniform, const STADIUMDATA* arena, uint8_t** cursor) {
    if (!home || !cursor || !*cursor) return nullptr;
    CONTENTS c = Count(home, away, home_uniform, away_uniform, arena);
    LAYOUT l = Lay(c, arena != nullptr);
    uint8_t* base = RoundUp(*cursor, 8);
    memset(base, 0, l.size);
    auto* image = reinterpret_cast<ROSTER_DATABASE*>(base);
    uint8_t* text = base + l.strings;

    if (arena) {
        uint8_t* record = base + l.arena;
        Arena_CopyIntoPackage(arena, &record, &text);
        RosterImage_SetTable(image, ROSTER_TABLE_ARENAS, base + l.arena, 1);
    }
    auto* teams = reinterpret_cast<TEAMDATA*>(base + l.teams);
    uint8_t* team_cursor = base + l.teams;
    for (int t = 0; t < c.team_count; ++t) Team_CopyIntoPackage(c.teams[t], &team_cursor, &text);
    if (arena) teams[0].Arena = reinterpret_cast<STADIUMDATA*>(base + l.arena);
    uint8_t* uniform_cursor = base + l.uniforms;
    for (int u = 0; u < c.uniform_count; ++u) Uniform_PackInto(c.uniforms[u], &uniform_cursor, &text);

    uint8_t* player_cursor = base + l.players;
    uint8_t* body_cursor = base + l.bodies;
    auto* heads = base + l.heads;
    int player_index = 0;
    for (int t = 0; t < c.team_count; ++t) {
        const TEAMDATA* source = c.teams[t];
        TEAMDATA* copy = &teams[t];
        for (int slot = 0; slot < source->RosterCount && slot < TEAM_ROSTER_SLOTS; ++slot) {
            const PLAYERDATA* player = source->Roster[slot];
            if (!player) continue;
            auto* packed = reinterpret_cast<PLAYERDATA*>(player_cursor);
            Player_Pack(player, &player_cursor, &text);
            packed->Team = nullptr;
            memset(reinterpret_cast<uint8_t*>(packed) + kPlayerClearedFirst, 0, kPlayerClearedEnd - kPlayerClearedFirst);
            if (player->HeadRecord) packed->HeadRecord = heads + uint64_t(player_index) * HEAD_RECORD_SIZE;
            packed->BodyValues = static_cast<float*>(BodyCopy(player->BodyValues, &body_cursor));
            copy->Roster[copy->RosterCount++] = packed;
            ++player_index;
        }
        // Lineups name the package's copies; a player outside the roster has none.
        for (int lineup = 0; lineup < TEAM_LINEUPS; ++lineup)
            for (int i = 0; i < TEAM_LINEUP_SIZE; ++i)
                copy->Lineups[lineup][i] = PackageCopyOf(source, copy, source->Lineups[lineup][i]);
    }

    uint8_t* coach_cursor = base + l.coaches;
    for (int t = 0; t < c.team_count; ++t) {
        const TEAMDATA* source = c.teams[t];
        for (int slot = 0; slot < TEAM_STAFF_SLOTS; ++slot) {
            const COACHDATA* coach = source->Staff[slot];
            if (!coach) continue;
            auto* packed = reinterpret_cast<COACHDATA*>(coach_cursor);
            Coach_Pack(coach, &coach_cursor, &text);
            packed->BodyValues = static_cast<float*>(BodyCopy(coach->BodyValues, &body_cursor));
            // The head coach's player references follow his players into the
            // package; anything else would point outside it.
            for (void** reference : {&packed->Reference184, &packed->Reference192, &packed->Reference200})
                *reference = PackageCopyOf(source, &teams[t], static_cast<const PLAYERDATA*>(*reference));
            teams[t].Staff[slot] = packed;
        }
    }

    RosterImage_SetTable(image, ROSTER_TABLE_TEAMS, teams, static_cast<uint32_t>(c.team_count));
    if (c.uniform_count) RosterImage_SetTable(image, ROSTER_TABLE_UNIFORMS, base + l.uniforms, c.uniform_count);
    if (c.players) {
        RosterImage_SetTable(image, ROSTER_TABLE_PLAYERS, base + l.players, c.players);
        RosterImage_SetTable(image, ROSTER_TABLE_HEADS, heads, c.players);
    }
    int bodies = c.player_bodies + c.coach_bodies;
    if (bodies) RosterImage_SetTable(image, ROSTER_TABLE_APPEARANCE, base + l.bodies, bodies);
    if (c.coaches) RosterImage_SetTable(image, ROSTER_TABLE_COACHES, base + l.coaches, c.coaches);
    // The strings form the image's string area, so that the package checks
    // and relocates like any roster image.
    if (c.text_bytes) RosterImage_SetTable(image, ROSTER_TABLE_STRINGS, base + l.strings, static_cast<uint32_t>(c.text_bytes / 2));
    *cursor = base + l.size;
    return image;
}

// ---------------------------------------------------------------------------
// Player export.

namespace {

constexpr int kCreatedSlotKind = 1;

void SetId(void** field, int32_t id) {
    uint64_t stored = static_cast<uint64_t>(static_cast<int64_t>(id));
    memcpy(field, &stored, sizeof stored);
}

int32_t TeamIdOf(const TEAMDATA* team) { return team ? team->TeamId : -1; }
int32_t CollegeIdOf(const COLLEGEDATA* college) {
    if (!college) return -1;
    return Bits_GetSigned(college->IdWord, 7, 11);
}

}  // namespace

int Player_GetExportSize(const PLAYERDATA* player) {
    if (!player) return 0;
    int record = 0, text = 0;
    Player_GetPackedSize(player, &record, &text);
    return PLAYER_EXPORT_TEXT_OFFSET + text;
}

int Player_ExportToRecord(const PLAYERDATA* player, uint8_t* record) {
    if (!player || !record) return 0;
    uint8_t* record_cursor = record;
    uint8_t* text_cursor = record + PLAYER_EXPORT_TEXT_OFFSET;
    Player_Pack(player, &record_cursor, &text_cursor);
    auto* copy = reinterpret_cast<PLAYERDATA*>(record);
    memset(record + PLAYER_EXPORT_HEAD_OFFSET, 0, PLAYER_EXPORT_TEXT_OFFSET - PLAYER_EXPORT_HEAD_OFFSET);
    if (player->HeadRecord) memcpy(record + PLAYER_EXPORT_HEAD_OFFSET, player->HeadRecord, HEAD_RECORD_SIZE);
    copy->HeadRecord = record + PLAYER_EXPORT_HEAD_OFFSET;
    if (player->BodyValues) memcpy(record + PLAYER_EXPORT_BODY_OFFSET, player->BodyValues, BODY_MEASURES_SIZE);
    copy->BodyValues = reinterpret_cast<float*>(record + PLAYER_EXPORT_BODY_OFFSET);
    return 1;
}

void Player_ExportCreatedPlayer(uint8_t* record, const PLAYERDATA* player) {
    if (!Player_ExportToRecord(player, record)) return;
    auto* copy = reinterpret_cast<PLAYERDATA*>(record);
    copy->Team = nullptr;
    copy->LeagueTeam = nullptr;
    SetId(reinterpret_cast<void**>(&copy->DraftTeam), TeamIdOf(player->DraftTeam));
    SetId(reinterpret_cast<void**>(&copy->SecondTeam), TeamIdOf(player->SecondTeam));
    SetId(reinterpret_cast<void**>(&copy->College), CollegeIdOf(player->College));
    // Links into the roster (the actor, lists and records of this roster)
    // mean nothing in another roster: they travel empty.
    copy->Actor = nullptr;
    copy->ListTeam = nullptr;
    copy->ImportLink = nullptr;
    copy->BoostList = nullptr;
    copy->ModifierList = nullptr;
    for (kzwchar** text : {&copy->LastName, &copy->FirstName, &copy->ThirdName}) RosterRef_Relativise(text);
    RosterRef_Relativise(&copy->HeadRecord);
    RosterRef_Relativise(&copy->BodyValues);
}

void Player_ExportIfCreated(uint8_t* record, const PLAYERDATA* player) {
    if (player && Bits_Get(player->StatusWord, 5, 2) == kCreatedSlotKind) Player_ExportCreatedPlayer(record, player);
}

KZRESULT GameRosterPackage_LoadUntrusted(void* package, uint64_t size, ROSTER_IMAGE_FAULT* fault) {
    ROSTER_IMAGE_LIMITS limits = {};
    limits.MinCount[ROSTER_TABLE_TEAMS] = 1;
    limits.MaxCount[ROSTER_TABLE_TEAMS] = kMaxPackageTeams;
    limits.MaxCount[ROSTER_TABLE_ARENAS] = 1;
    limits.MaxCount[ROSTER_TABLE_UNIFORMS] = 2;
    limits.MaxCount[ROSTER_TABLE_PLAYERS] = kMaxPackagePlayers;
    limits.MaxCount[ROSTER_TABLE_HEADS] = kMaxPackagePlayers;
    limits.MaxCount[ROSTER_TABLE_COACHES] = kMaxPackageCoaches;
    limits.MaxCount[ROSTER_TABLE_APPEARANCE] = kMaxPackagePlayers + kMaxPackageCoaches;
    ROSTER_IMAGE_FAULT found = RosterImage_Validate(package, size, &limits);
    if (found == ROSTER_IMAGE_OK) {
        // A package holds its own tables and nothing else.
        const auto* image = static_cast<const ROSTER_DATABASE*>(package);
        for (int table = 0; table < ROSTER_TABLE_STRINGS && found == ROSTER_IMAGE_OK; ++table) {
            bool allowed = table == ROSTER_TABLE_TEAMS || table == ROSTER_TABLE_ARENAS || table == ROSTER_TABLE_UNIFORMS ||
                           table == ROSTER_TABLE_PLAYERS || table == ROSTER_TABLE_HEADS ||
                           table == ROSTER_TABLE_COACHES || table == ROSTER_TABLE_APPEARANCE;
            if (!allowed && RosterImage_GetCount(image, table) != 0) found = ROSTER_IMAGE_COUNT_OUT_OF_RANGE;
        }
        if (found == ROSTER_IMAGE_OK &&
            RosterImage_GetCount(image, ROSTER_TABLE_HEADS) != RosterImage_GetCount(image, ROSTER_TABLE_PLAYERS))
            found = ROSTER_IMAGE_COUNT_OUT_OF_RANGE;
    }
    if (found != ROSTER_IMAGE_OK) {
        if (fault) *fault = found;
        return KZRESULT_INVALID_PARAMETER;
    }
    return RosterImage_LoadUntrusted(package, size, &limits, fault);
}
