#include "common/stat/stattext.h"

#include <cmath>

#include "common/conversation/gamestate.h"
#include "common/stat/statavailability.h"
#include "common/stat/statkeywords.h"
#include "common/stat/statquery.h"
#include "common/stat/statrank.h"
#include "common/textparameters/gametextappend.h"
#include "common/textparameters/gametextwriters.h"
#include "common/textparameters/localizeparameterhandler.h"
#include "kzlibrary/text/kzlocalize.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/statrecords.h"

namespace {

constexpr uint32_t kWordFloat = KZStringCrcConst("FLOAT");
// Keywords of the formatter whose spelling is this game's own.
constexpr uint32_t kWordRank = KZStringCrcConst("RANK");
constexpr uint32_t kWordQualified = KZStringCrcConst("QUALIFIED");
constexpr uint32_t kWordAvailable = KZStringCrcConst("AVAILABLE");
constexpr uint32_t kWordPercentAware = KZStringCrcConst("PCT_OR_DECIMAL");
constexpr uint32_t kWordNumberAlt = KZStringCrcConst("NUM");

uint32_t StatText_NextWord(const kzwchar** cursor) { return cursor ? KZText_ReadTokenCrc(cursor) : 0; }
const kzwchar* StatText_Rest(const kzwchar** cursor) { return cursor ? *cursor : nullptr; }

int32_t StatText_Truncate(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}

void StatText_WriteOrdinal(KZSTRINGBUFFER* buffer, int32_t value, const kzwchar** cursor) {
    GameText_WriteOrdinal(buffer, &value, StatText_Rest(cursor));
}

// The default form by value class: counts whole, the rest as decimals, and
// percentage stats as value x 100.
void StatText_WriteDefault(KZSTRINGBUFFER* buffer, const STAT_VALUE_PAIR& pair) {
    if (Stat_GetValueClass(pair.Stat) == STAT_CLASS_COUNT) return GameText_AppendText(buffer, STAT_TEXT::Count, pair.Value);
    if (Stat_IsPercentage(pair.Stat)) return GameText_AppendText(buffer, STAT_TEXT::Percentage, pair.Value * 100.0f);
    GameText_AppendText(buffer, STAT_TEXT::Decimal, pair.Value);
}

void StatText_WriteMinutesSeconds(KZSTRINGBUFFER* buffer, float value) {
    const int32_t minutes = StatText_Truncate(value * 0.016666668f);
    const int32_t whole = StatText_Truncate(value);
    const int32_t seconds = whole - 60 * (whole / 60);
    GameText_AppendText(buffer, STAT_TEXT::MinutesSeconds, minutes, seconds);
}

void StatText_WriteWholeOrFloat(KZSTRINGBUFFER* buffer, float value) {
    float fraction = value - std::trunc(value);
    if (fraction < 0.0f) fraction += 1.0f;
    GameText_AppendText(buffer, fraction >= 1.1920929e-7f ? STAT_TEXT::Float : STAT_TEXT::WholeNumber, value);
}

}  // namespace

void StatText_AppendThousandths(KZSTRINGBUFFER* buffer, float value) {
    if (value >= 1.0f)
        return GameText_AppendText(buffer, STAT_TEXT::ThousandthsAboveOne,
                                   StatText_Truncate(std::nearbyint((value - 1.0f) * 1000.0f)), value);
    GameText_AppendText(buffer, STAT_TEXT::ThousandthsBelowOne, StatText_Truncate(std::nearbyint(value * 1000.0f)));
}

void StatText_FormatValue(KZSTRINGBUFFER* buffer, const STAT_VALUE_PAIR* pair, const kzwchar** cursor) {
    if (!pair) return;
    const float value = pair->Value;
    switch (StatText_NextWord(cursor)) {
        case KZStringCrcConst("INT"): return GameText_AppendText(buffer, STAT_TEXT::Count, StatText_Truncate(value));
        case KZStringCrcConst("PCT"): return GameText_AppendText(buffer, STAT_TEXT::Integer, StatText_Truncate(value * 100.0f));
        case KZStringCrcConst("PCT1"): return GameText_AppendText(buffer, STAT_TEXT::OneDecimal, value * 100.0f);
        case KZStringCrcConst("PCT3"): return StatText_AppendThousandths(buffer, value);
        case KZStringCrcConst("D2"): return GameText_AppendText(buffer, STAT_TEXT::TwoDigits, StatText_Truncate(value));
        case KZStringCrcConst("D3"): return GameText_AppendText(buffer, STAT_TEXT::ThreeDigits, StatText_Truncate(value));
        case KZStringCrcConst("F1"): return GameText_AppendText(buffer, STAT_TEXT::OneDecimal, value);
        case KZStringCrcConst("F2"):
        case KZStringCrcConst("FA"): return GameText_AppendText(buffer, STAT_TEXT::TwoDecimals, value);
        case KZStringCrcConst("N"):
        case kWordNumberAlt: return GameText_AppendText(buffer, STAT_TEXT::Number, value);
        case KZStringCrcConst("DF1"): return StatText_WriteWholeOrFloat(buffer, value);
        case KZStringCrcConst("ORDINAL"): return StatText_WriteOrdinal(buffer, StatText_Truncate(value), cursor);
        case KZStringCrcConst("TIME"): return StatText_WriteMinutesSeconds(buffer, value);
        case KZStringCrcConst("NAME"): StatText_AppendStatText(buffer, pair->Stat, StatText_NextWord(cursor)); return;
        case kWordPercentAware:
            if (Stat_IsPercentage(pair->Stat)) return GameText_AppendText(buffer, STAT_TEXT::Count, value * 100.0f);
            return GameText_AppendText(buffer, STAT_TEXT::Decimal, value);
        default: return StatText_WriteDefault(buffer, *pair);
    }
}

float Stat_GetCoachStat(const COACHDATA* coach, STAT_ID stat, STAT_SCOPE scope, int32_t argument) {
    const STAT_ID id = Stat_ResolveId(stat);
    if (!coach || id >= STAT_QUERY_LIMIT) return 0.0f;
    if (id == 233) {
        const float wins = Stat_GetCoachStat(coach, 226, scope, argument);
        const float games = wins + Stat_GetCoachStat(coach, 227, scope, argument);
        return games == 0.0f ? 0.0f : wins / games;
    }
    if (id < 226 || id > 231) return 0.0f;
    const int field = id - 226;
    if (scope == 24) return static_cast<float>(Coach_GetCareerStatTotal(coach, field));
    const int seasons_back = scope == 21 ? 1 : scope == 23 ? argument : 0;
    return static_cast<float>(Coach_GetSeasonStatField(coach, field, seasons_back));
}

namespace {

float StatText_ReadValue(const STAT_TOKEN_RECORD& record, STAT_ID stat) {
    if (record.Player) return Stat_GetPlayerStat(record.Player, stat, record.Scope, 0);
    if (record.Coach) return Stat_GetCoachStat(record.Coach, stat, record.Scope, 0);
    if (record.Team) return Stat_GetTeamStat(record.Team, stat, record.Scope, 0);
    return 0.0f;
}

// Ids 235-237: made and attempted of field goals, free throws and threes.
void StatText_WriteMadeAttempted(KZSTRINGBUFFER* buffer, const STAT_TOKEN_RECORD& record) {
    static constexpr STAT_ID kPairs[3][2] = {{3, 4}, {1, 2}, {7, 8}};
    if (record.Stat < 235 || record.Stat > 237) return;
    const STAT_ID* pair = kPairs[record.Stat - 235];
    if (!record.Player && !record.Team && !record.Coach) return;
    STAT_TOKEN_RECORD subject = record;
    if (record.Player) subject.Coach = nullptr, subject.Team = nullptr;
    else if (record.Team) subject.Coach = nullptr;
    const float made = StatText_ReadValue(subject, pair[0]);
    const float attempted = StatText_ReadValue(subject, pair[1]);
    GameText_AppendText(buffer, STAT_TEXT::MadeAttempted, made, attempted);
}

float StatText_RecordNumber(const STAT_TOKEN_RECORD& record, uint32_t word) {
    switch (word) {
        case KZStringCrcConst("1"): return record.Numbers[1];
        case KZStringCrcConst("2"): return record.Numbers[2];
        case KZStringCrcConst("3"): return record.Numbers[3];
        default: return record.Numbers[0];
    }
}

void StatText_WriteRank(KZSTRINGBUFFER* buffer, const STAT_TOKEN_RECORD& record, const kzwchar** cursor) {
    const int category = StatRank_FindCategory(record.Stat);
    const int rank_scope = StatRank_FindRankScope(record.Scope);
    int32_t rank = 0, unranked = 0;
    if (record.Player) {
        rank = StatRank_GetPlayerRank(record.Player, 0, category, rank_scope, 0);
        unranked = INT32_MAX;
    } else if (record.Team) {
        rank = StatRank_GetTeamRank(record.Team, 0, category, rank_scope);
        unranked = GameMode_GetTeamCount();
    } else {
        return;
    }
    if (rank == unranked) return GameText_AppendText(buffer, STAT_TEXT::Unranked);
    StatText_WriteOrdinal(buffer, rank, cursor);
}

const TEAMDATA* StatText_PlayerTeam(const STAT_TOKEN_RECORD& record) {
    return record.Team ? record.Team : record.Player->Team;
}

// The value keywords: per-minutes, qualification, then the number form.
void StatText_WriteValue(KZSTRINGBUFFER* buffer, const STAT_TOKEN_RECORD& record, float value, const kzwchar** cursor) {
    if (record.Stat >= STAT_QUERY_LIMIT) return StatText_WriteMadeAttempted(buffer, record);
    const kzwchar* rest = StatText_Rest(cursor);
    const uint32_t word = StatText_NextWord(cursor);
    if (word == KZStringCrcConst("PER")) {
        const uint32_t minutes_word = StatText_NextWord(cursor);
        const uint32_t minutes = minutes_word == KZStringCrcConst("48") ? 48 : minutes_word == KZStringCrcConst("40") ? 40 : 36;
        if (record.Player) value = Stat_GetPlayerStatPerMinutes(record.Player, record.Stat, record.Scope, 0, minutes);
    } else if (word == kWordQualified) {
        if (record.Player && !Stat_IsPlayerQualified(record.Player, StatText_PlayerTeam(record), record.Stat, record.Scope))
            return GameText_AppendText(buffer, STAT_TEXT::NotQualified);
    } else if (word != kWordAvailable && cursor) {
        *cursor = rest;  // not a value keyword: it is the format keyword
    }
    const STAT_VALUE_PAIR pair{record.Stat, value};
    StatText_FormatValue(buffer, &pair, cursor);
}

}  // namespace

void StatText_FormatStatToken(KZSTRINGBUFFER* buffer, const STAT_TOKEN_RECORD* record, const kzwchar** cursor, float) {
    if (!cursor || !record) return;
    const uint32_t keyword = record->PendingKeyword ? record->PendingKeyword : StatText_NextWord(cursor);
    const bool pseudo = record->Stat >= STAT_QUERY_LIMIT;
    const float value = pseudo ? 0.0f : StatText_ReadValue(*record, record->Stat);
    switch (keyword) {
        case KZStringCrcConst("VALUE_ORDINAL"):
            if (Stat_GetValueClass(record->Stat) == STAT_CLASS_COUNT) StatText_WriteOrdinal(buffer, StatText_Truncate(value), cursor);
            return;
        case KZStringCrcConst("SIGNED_NUMBER"): {
            const float n = StatText_RecordNumber(*record, StatText_NextWord(cursor));
            if (StatText_NextWord(cursor) == kWordFloat)
                return GameText_AppendText(buffer, n > 0.0f ? STAT_TEXT::PositiveFloat : STAT_TEXT::Float, n);
            return GameText_AppendText(buffer, n > 0.0f ? STAT_TEXT::PositiveInteger : STAT_TEXT::Integer, StatText_Truncate(n));
        }
        case KZStringCrcConst("NUMBER"): {
            const float n = StatText_RecordNumber(*record, StatText_NextWord(cursor));
            if (StatText_NextWord(cursor) == kWordFloat) return GameText_AppendText(buffer, STAT_TEXT::Float, n);
            return GameText_AppendText(buffer, STAT_TEXT::Integer, StatText_Truncate(n));
        }
        case KZStringCrcConst("TIME"):
            StatText_AppendScopeText(buffer, record->Scope, StatText_NextWord(cursor));
            return;
        case KZStringCrcConst("NAME"):
            StatText_AppendStatText(buffer, record->Stat, StatText_NextWord(cursor));
            return;
        case KZStringCrcConst("PLAYER"):
            if (record->Player) ParameterHandler_FormatPlayerToken(buffer, record->Player, cursor);
            return;
        case KZStringCrcConst("SUBJECT"):
            if (record->Coach) return ParameterHandler_FormatCoachToken(buffer, record->Coach, cursor);
            if (record->Player) return ParameterHandler_FormatPlayerToken(buffer, record->Player, cursor);
            if (record->Team) ParameterHandler_FormatTeamToken(buffer, record->Team, cursor);
            return;
        case KZStringCrcConst("TEAM"):
            if (record->Team) ParameterHandler_FormatTeamToken(buffer, record->Team, cursor);
            return;
        case kWordRank: return StatText_WriteRank(buffer, *record, cursor);
        case KZStringCrcConst("REST_OF_TEAM"): {
            if (!record->Player) return;
            const STAT_VALUE_PAIR rest{record->Stat,
                                       Stat_GetTeamStat(StatText_PlayerTeam(*record), record->Stat, record->Scope, 0) - value};
            return StatText_FormatValue(buffer, &rest, cursor);
        }
        default: return StatText_WriteValue(buffer, *record, value, cursor);
    }
}

void StatText_FormatToken(KZSTRINGBUFFER* buffer, const STAT_TOKEN_RECORD* subject, const kzwchar** cursor, float value) {
    if (!cursor || !subject) return;
    const uint32_t first = StatText_NextWord(cursor);
    STAT_TOKEN_RECORD record = *subject;
    record.PendingKeyword = 0;
    const STAT_ID stat = first == KZStringCrcConst("ZERO") ? 0 : Stat_FindByKeyword(first);
    if (stat != 0 || first == KZStringCrcConst("ZERO")) {
        // A stat keyword: the scope follows, or the current game during a
        // game and the season otherwise.
        record.Stat = stat;
        record.Scope = Game_IsActive() ? STAT_SCOPE_CURRENT_GAME : STAT_SCOPE_SEASON;
        const uint32_t next = StatText_NextWord(cursor);
        const STAT_SCOPE scope = Stat_FindScopeByKeyword(next);
        if (scope >= 0) record.Scope = scope;
        else record.PendingKeyword = next;
        return StatText_FormatStatToken(buffer, &record, cursor, value);
    }
    const STAT_SCOPE scope = Stat_FindScopeByKeyword(first);
    if (scope < 0) return;
    record.Scope = scope;
    record.Stat = Stat_FindByKeyword(StatText_NextWord(cursor));
    if (record.Stat == 0) return;
    StatText_FormatStatToken(buffer, &record, cursor, value);
}

void StatText_FormatPlayerStatToken(KZSTRINGBUFFER* buffer, const PLAYERDATA* player, const kzwchar** cursor, float value) {
    STAT_TOKEN_RECORD record{};
    record.Player = player;
    StatText_FormatToken(buffer, &record, cursor, value);
}

void StatText_FormatTeamStatToken(KZSTRINGBUFFER* buffer, const TEAMDATA* team, const kzwchar** cursor) {
    STAT_TOKEN_RECORD record{};
    record.Team = team;
    StatText_FormatToken(buffer, &record, cursor, 0.0f);
}
