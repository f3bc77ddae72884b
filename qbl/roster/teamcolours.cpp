#include "qbl/roster/teamcolours.h"

#include <cstring>

#include "common/conversation/gamestate.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosternames.h"
#include "qbl/roster/team.h"
#include "qbl/roster/uniforms.h"

namespace {

constexpr int kColoursValidBit = 13;
constexpr int kSecondSetValidBit = 1;
constexpr int kColourOffset = 32;
constexpr int kWordA = 56;
constexpr int kWordB = 60;
constexpr int kWordC = 76;
constexpr int kSwapJerseyColoursBit = 30;
constexpr string_crc kEmptyKeyHash = 0x8CCF4CE7;
constexpr int kColouredTeamKinds[] = {3, 4};

uint32_t ReadColourWord(const UNIFORMDATA* uniform, int offset) {
    uint32_t word;
    memcpy(&word, reinterpret_cast<const uint8_t*>(uniform) + offset, sizeof word);
    return word;
}

uint32_t StoredColour(const uint8_t bytes[4]) {
    return 0xFF000000u | static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[1]) << 8 | bytes[0];
}

bool UsesUniformColours(const TEAMDATA* team) {
    int kind = Team_GetKind(team);
    for (int coloured : kColouredTeamKinds)
        if (kind == coloured) return true;
    return false;
}

bool GameRunsOrStarts() { return Game_IsActive() || Game_IsStarting(); }
bool IsHomeSide(const TEAMDATA* team) { return team == Game_GetHomeTeam() || team == GameMode_GetHomeTeam(); }
bool IsAwaySide(const TEAMDATA* team) { return team == Game_GetAwayTeam() || team == GameMode_GetAwayTeam(); }

// The set-up's uniform of the team's side in a running game, or null.
const UNIFORMDATA* SideUniform(const TEAMDATA* team) {
    if (IsHomeSide(team)) return GameMode_GetHomeUniform();
    if (IsAwaySide(team)) return GameMode_GetAwayUniform();
    return nullptr;
}

struct PART {
    int word;
    int low;
    int needs;  // 0 colours valid, 1 colours or second set valid, 2 always read
    uint32_t fallback;
};
constexpr uint32_t kBlue = 0xFF0000FF, kGreen = 0xFF00FF00, kRed = 0xFFFF0000;
constexpr PART kParts[UNIFORM_PART_COUNT] = {
    {kWordA, 8, 0, kBlue},  {kWordA, 11, 0, kGreen}, {kWordA, 14, 0, kRed},  {kWordA, 17, 0, kBlue},
    {kWordA, 20, 0, kGreen}, {kWordA, 23, 0, kRed},  {kWordA, 26, 0, kBlue}, {kWordA, 29, 0, kGreen},
    {kWordB, 0, 0, kRed},   {kWordB, 3, 1, kBlue},   {kWordB, 6, 1, kGreen}, {kWordB, 9, 1, kRed},
    {kWordB, 12, 1, kBlue}, {kWordB, 15, 1, kGreen}, {kWordB, 18, 1, kRed},  {kWordC, 2, 1, kBlue},
    {kWordC, 5, 1, kGreen}, {kWordC, 8, 1, kRed},    {kWordB, 21, 2, 0},     {kWordB, 24, 2, 0},
    {kWordB, 27, 2, 0},     {4, 18, 2, 0},
};

bool IsEmpty(const kzwchar* text) { return !text || text[0] == 0; }

// Each text with its terminator, in whole 16-bit characters.
int TextPackedBytes(const kzwchar* text) { return text ? KZString_WideSizeBytes(text) : 0; }

}  // namespace

bool Uniform_AreColorsValid(const UNIFORMDATA* uniform) {
    return uniform && Bits_Get(uniform->KindWord, kColoursValidBit, 1);
}
uint32_t Uniform_GetColor(const UNIFORMDATA* uniform, int index) {
    return uniform && index >= 0 && index < 6 ? ReadColourWord(uniform, kColourOffset + 4 * index) : 0;
}
void Uniform_SetColor(UNIFORMDATA* uniform, int index, uint32_t colour) {
    if (uniform && index >= 0 && index < 6) memcpy(reinterpret_cast<uint8_t*>(uniform) + kColourOffset + 4 * index, &colour, 4);
}

uint32_t Team_GetColors(const TEAMDATA* team) {
    if (!team) return 0;
    if (UsesUniformColours(team)) {
        const UNIFORMDATA* uniform = GameRunsOrStarts() ? SideUniform(team) : nullptr;
        if (!uniform) uniform = Team_GetUniform(0, team);
        if (Uniform_AreColorsValid(uniform)) return Uniform_GetColor(uniform, 0);
    }
    return StoredColour(team->PrimaryColour);
}

uint32_t Team_GetSecondaryColors(const TEAMDATA* team) {
    if (!team) return 0;
    if (UsesUniformColours(team)) {
        const UNIFORMDATA* uniform = GameRunsOrStarts() ? SideUniform(team) : Team_GetUniform(0, team);
        if (Uniform_AreColorsValid(uniform)) return Uniform_GetColor(uniform, 1);
    }
    return StoredColour(team->SecondaryColour);
}

uint32_t Team_GetJerseyColors(const TEAMDATA* team) {
    if (!team) return TEAM_NO_COLOUR;
    bool swapped = Bits_Get(team->ControlWord, kSwapJerseyColoursBit, 1);
    return swapped ? Team_GetSecondaryColors(team) : Team_GetColors(team);
}
uint32_t Team_GetJerseyTrimColors(const TEAMDATA* team) {
    if (!team) return TEAM_NO_COLOUR;
    bool swapped = Bits_Get(team->ControlWord, kSwapJerseyColoursBit, 1);
    return swapped ? Team_GetColors(team) : Team_GetSecondaryColors(team);
}

uint32_t Uniform_GetSlotColor(const UNIFORMDATA* uniform, int slot) {
    switch (slot) {
        case 0:
        case 1:
        case 2: return Uniform_GetColor(uniform, slot);
        case 3: return 0xFFEBEBEB;
        case 4:
        case 5:
        case 6: return Uniform_GetColor(uniform, slot - 1);
        case 7: return 0xFF141414;
        default: return 0;
    }
}

uint32_t Uniform_GetPartColor(const UNIFORMDATA* uniform, int part) {
    if (part < 0 || part >= UNIFORM_PART_COUNT) return 0;
    const PART& p = kParts[part];
    if (!uniform) return p.fallback;
    bool readable = p.needs == 2 || Uniform_AreColorsValid(uniform) ||
                    (p.needs == 1 && Bits_Get(ReadColourWord(uniform, kWordC), kSecondSetValidBit, 1));
    if (!readable) return p.fallback;
    return Uniform_GetSlotColor(uniform, static_cast<int>(Bits_Get(ReadColourWord(uniform, p.word), p.low, 3)));
}

#define KZ_UNIFORM_PART(N) \
    uint32_t Uniform_GetPartColor##N(const UNIFORMDATA* uniform) { return Uniform_GetPartColor(uniform, N); }
KZ_UNIFORM_PARTS(KZ_UNIFORM_PART)
#undef KZ_UNIFORM_PART

string_crc Uniform_GetBaseNameHash(const UNIFORMDATA* uniform) {
    return uniform ? KZString_CrcWide(uniform->Name, KZSTRING_WHOLE_TEXT) : 0;
}
string_crc Team_GetKeyHash(const TEAMDATA* team) {
    if (!team || IsEmpty(team->TeamKey)) return kEmptyKeyHash;
    return KZString_CrcWide(team->TeamKey, KZSTRING_WHOLE_TEXT);
}
string_crc Team_GetKey2Hash(const TEAMDATA* team) {
    if (!team || IsEmpty(team->TeamKey2)) return 0;
    return KZString_CrcWide(team->TeamKey2, KZSTRING_WHOLE_TEXT);
}
string_crc Team_GetLogoHash(const TEAMDATA* team) {
    if (!team || IsEmpty(team->LogoName)) return KZString_CrcNarrow("logo998_vector", KZSTRING_WHOLE_TEXT);
    string_crc name = KZString_CrcWide(team->LogoName, KZSTRING_WHOLE_TEXT);
    return KZString_CrcNarrowContinue(name, "_vector", KZSTRING_WHOLE_TEXT);
}

int Team_GetAnnouncerNameId(const TEAMDATA* team) {
    if (!team) return -1;
    if (team->AnnouncerNameId != 0xFFFF) return team->AnnouncerNameId;
    NAMEDATA* city = RosterNames_FindCityName(team->CityName);
    return city ? city->SpeechId : -1;
}
int Team_GetAnnouncerNameId2(const TEAMDATA* team) {
    if (!team) return -1;
    if (team->AnnouncerNameId2 != 0xFFFF) return team->AnnouncerNameId2;
    NAMEDATA* city = RosterNames_FindCityName(team->CityName);
    return city ? city->SpeechId2 : -1;
}

void Uniform_GetPackedSize(const UNIFORMDATA* uniform, int* record_size, int* text_size) {
    *record_size = sizeof(UNIFORMDATA);
    *text_size = uniform ? TextPackedBytes(uniform->Name) + TextPackedBytes(uniform->Name2) : 0;
}

void Uniform_PackInto(const UNIFORMDATA* uniform, uint8_t** record_cursor, uint8_t** text_cursor) {
    auto* copy = reinterpret_cast<UNIFORMDATA*>(*record_cursor);
    memcpy(copy, uniform, sizeof(UNIFORMDATA));
    kzwchar* UNIFORMDATA::*fields[2] = {&UNIFORMDATA::Name, &UNIFORMDATA::Name2};
    for (kzwchar* UNIFORMDATA::*field : fields) {
        const kzwchar* text = uniform->*field;
        if (!text) continue;
        int bytes = KZString_WideSizeBytes(text);
        memcpy(*text_cursor, text, static_cast<size_t>(bytes));
        copy->*field = reinterpret_cast<kzwchar*>(*text_cursor);
        *text_cursor += bytes;
    }
    *record_cursor += sizeof(UNIFORMDATA);
}
