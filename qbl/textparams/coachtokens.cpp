// The coach and staff token formatter: a staff person's name, years in the
// league, contract, morale and team, by the words of a placeholder.
#include <algorithm>
#include <cstdint>

#include "common/textparameters/gametextappend.h"
#include "common/textparameters/gametextwriters.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/text/kzlocalize.h"
#include "qbl/roster/coach.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/textparams/textparamtexts.h"
#include "qbl/textparams/tokenformatters.h"

namespace {
constexpr int kCoachYearsLow = 21;
constexpr uint32_t kCoachYearsMask = 0x7Fu;

int32_t CoachYearsInLeague(const COACHDATA* coach) {
    return static_cast<int32_t>((coach->RoleWord >> kCoachYearsLow) & kCoachYearsMask);
}

void CoachWriteName(KZSTRINGBUFFER* buffer, const COACHDATA* coach, const kzwchar** cursor) {
    GAMETEXT_PLAYER_NAME name{};
    name.first = coach->NameText1;
    name.last = coach->NameText2;
    GameText_WritePlayerName(buffer, &name, *cursor);
}

void CoachWriteYears(KZSTRINGBUFFER* buffer, const COACHDATA* coach, const kzwchar** cursor) {
    const int32_t years = CoachYearsInLeague(coach);
    if (TextParams_NextWord(cursor) != KZStringCrcConst("LONG")) return TextParams_AppendNumber(buffer, years);
    GameText_AppendText(buffer, years == 1 ? TEXTPARAM_TEXT::YearsSingular : TEXTPARAM_TEXT::YearsPlural, years);
}

void CoachWriteTeam(KZSTRINGBUFFER* buffer, const COACHDATA* coach, const kzwchar** cursor) {
    const int id = Coach_GetTeamId(coach);
    if (id < 0 || id == COACH_NO_TEAM) return;
    if (const TEAMDATA* team = Roster_FindTeamById(static_cast<uint32_t>(id)))
        ParameterHandler_FormatTeamToken(buffer, team, cursor);
}
}  // namespace

void ParameterHandler_FormatCoachToken(KZSTRINGBUFFER* buffer, const void* record, const kzwchar** cursor) {
    TextParams_NoteFormattedRecord(record);
    const auto* coach = static_cast<const COACHDATA*>(record);
    if (!buffer || !coach || !cursor || !*cursor) return;
    switch (TextParams_NextWord(cursor)) {
    case KZStringCrcConst("NAME"): return CoachWriteName(buffer, coach, cursor);
    case KZStringCrcConst("POSITION"): {
        const uint32_t text = TextParams_GetStaffRoleText(Coach_GetRole(coach));
        if (!text) return;
        const KZFORMAT_ARGUMENT role{&text, KZLocalize_ProcessIdParameter, 4, KZFORMAT_VALUE_UNSIGNED};
        return GameText_AppendText(buffer, TEXTPARAM_TEXT::Single, role);
    }
    case KZStringCrcConst("YEARS_IN_LEAGUE"): return CoachWriteYears(buffer, coach, cursor);
    case KZStringCrcConst("MORALE_VALUE"): return TextParams_AppendNumber(buffer, std::clamp(Coach_GetMorale(coach), 0, 100));
    case KZStringCrcConst("TEAM"): return CoachWriteTeam(buffer, coach, cursor);
    default: return;
    }
}
