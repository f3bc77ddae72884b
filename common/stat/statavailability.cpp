#include "common/stat/statavailability.h"

#include "common/stat/statbindings.h"
#include "common/stat/statdefinition.h"
#include "common/stat/statreaders.h"

namespace {

enum STAT_AVAILABILITY_KIND : uint8_t { AVAIL_P1, AVAIL_P2, AVAIL_P3, AVAIL_P4, AVAIL_T1, AVAIL_T2 };

STAT_AVAILABILITY_KIND AvailabilityPlayerKind(STAT_ID id) {
    if (Stat_IdIn(id, {{1, 4}, {7, 8}, {14, 20}, {60}, {75}, {77, 78}, {102}})) return AVAIL_P1;
    if (Stat_IdIn(id, {{24}, {59}, {74}, {79, 81}, {96, 101}, {105, 106}, {109, 112}})) return AVAIL_P3;
    if (Stat_IdIn(id, {{76}, {86, 95}})) return AVAIL_P4;
    return AVAIL_P2;
}

STAT_AVAILABILITY_KIND AvailabilityTeamKind(STAT_ID id) {
    if (Stat_IdIn(id, {{10}, {58}, {61, 63}, {76}, {79, 82}, {86, 95}, {102, 103}, {110, 112}})) return AVAIL_T2;
    return AVAIL_T1;
}

// The stored-stat rule of id (1-112) of the given kind for one scope.
int AvailabilityStoredRule(uint32_t id, STAT_AVAILABILITY_KIND kind, STAT_SCOPE scope) {
    const bool team = kind == AVAIL_T1 || kind == AVAIL_T2;
    const bool wide = kind == AVAIL_P1 || kind == AVAIL_P4 || team;  // 1 in the season scopes
    if (static_cast<uint32_t>(scope) > STAT_SCOPE_LAST) return 0;
    if (scope <= 11) return kind == AVAIL_P1 || kind == AVAIL_P2 || kind == AVAIL_T1;
    if (scope <= 15 || (scope >= 32 && scope <= 37) || (scope >= 41 && scope <= 45)) return Stat_IsBoxScoreStat(id);
    if (scope == 16) return team ? Stat_IsTeamScope16Stat(id) : Stat_IsPlayerScope16Stat(id);
    if (scope <= 18 || (scope >= 28 && scope <= 31))
        return team ? Stat_IsTeamScope17Stat(id) : Stat_IsPlayerScope17Stat(id);
    if (scope <= 23 || scope >= 48) return wide;
    if (scope <= 25) return kind == AVAIL_P1 || kind == AVAIL_P4;
    if (scope <= 27) return !team;
    if (scope <= 40) return team ? 0 : Stat_IsBoxScoreStat(id);
    return 1;  // 46, 47
}

// Component lists of the computed stats whose availability follows from
// their inputs, in the order the formulas read them.
struct STAT_COMPONENT_LIST {
    uint8_t Count;
    uint8_t Ids[12];
};

const STAT_COMPONENT_LIST* AvailabilityComponents(STAT_ID id) {
    static const STAT_COMPONENT_LIST kPair14_15{2, {14, 15}}, kFg{2, {3, 4}}, kFt{2, {1, 2}}, k2p{2, {5, 6}},
        k3p{2, {7, 8}}, k119{3, {3, 75, 115}}, k120{3, {1, 75, 116}}, k121{3, {7, 75, 118}}, k122{2, {102, 75}},
        k123{2, {60, 75}}, k124{2, {74, 75}}, k125{2, {74, 60}}, k126{2, {19, 75}}, k127{2, {20, 75}},
        k128{2, {14, 75}}, k129{2, {15, 75}}, k130{2, {114, 75}}, k131{2, {16, 75}}, k132{2, {17, 75}},
        k133{2, {18, 75}}, k134{2, {186, 75}}, k137{2, {3, 7}}, k138{2, {4, 8}}, k139{2, {72, 75}},
        k140{2, {24, 75}}, k141{2, {19, 20}}, k142{2, {16, 20}}, k143{2, {16, 18}}, k144{2, {17, 18}},
        k145{10, {60, 114, 19, 16, 17, 4, 3, 2, 1, 20}}, k146{2, {145, 75}}, k150{3, {60, 4, 2}},
        k151{4, {1, 4, 20, 2}}, k152{2, {60, 81}}, k153{12, {60, 3, 4, 189, 14, 15, 16, 19, 17, 18, 20, 75}},
        k156{3, {60, 1, 4}}, k158{2, {157, 75}}, k159{2, {79, 75}}, k162{2, {137, 138}}, k164{1, {2}},
        k165{3, {19, 20, 186}}, k166{3, {7, 3, 4}}, k167{2, {4, 75}}, k168{2, {3, 75}}, k169{2, {2, 75}},
        k170{2, {1, 75}}, k171{2, {8, 75}}, k172{2, {7, 75}}, k173{2, {6, 75}}, k174{2, {5, 75}},
        k176{4, {19, 164, 4, 20}}, k178{3, {60, 81, 75}}, k179{2, {178, 75}}, k180{5, {4, 164, 14, 20, 75}},
        k181{3, {60, 4, 164}}, k183{2, {41, 40}}, k184{2, {38, 37}}, k185{2, {107, 108}}, k186{2, {77, 78}},
        k187{2, {60, 186}}, k188{2, {4, 3}}, k189{2, {2, 1}}, k190{2, {8, 7}}, k191{1, {7}},
        k192{3, {87, 88, 89}}, k193{2, {90, 91}}, k194{2, {92, 93}};
    switch (id) {
        case 114: return &kPair14_15;
        case 115: case 160: return &kFg;
        case 116: case 163: return &kFt;
        case 117: return &k2p;
        case 118: case 161: return &k3p;
        case 119: return &k119;
        case 120: return &k120;
        case 121: return &k121;
        case 122: return &k122;
        case 123: return &k123;
        case 124: return &k124;
        case 125: return &k125;
        case 126: return &k126;
        case 127: case 136: return &k127;
        case 128: return &k128;
        case 129: return &k129;
        case 130: case 135: return &k130;
        case 131: return &k131;
        case 132: return &k132;
        case 133: case 175: return &k133;
        case 134: return &k134;
        case 137: return &k137;
        case 138: return &k138;
        case 139: return &k139;
        case 140: return &k140;
        case 141: return &k141;
        case 142: return &k142;
        case 143: return &k143;
        case 144: return &k144;
        case 145: return &k145;
        case 146: return &k146;
        case 150: return &k150;
        case 151: return &k151;
        case 152: case 157: return &k152;
        case 153: return &k153;
        case 156: return &k156;
        case 158: return &k158;
        case 159: return &k159;
        case 162: return &k162;
        case 164: return &k164;
        case 165: return &k165;
        case 166: return &k166;
        case 167: return &k167;
        case 168: return &k168;
        case 169: return &k169;
        case 170: return &k170;
        case 171: return &k171;
        case 172: return &k172;
        case 173: return &k173;
        case 174: return &k174;
        case 176: case 177: return &k176;
        case 178: return &k178;
        case 179: return &k179;
        case 180: return &k180;
        case 181: case 182: return &k181;
        case 183: return &k183;
        case 184: return &k184;
        case 185: return &k185;
        case 186: return &k186;
        case 187: return &k187;
        case 188: return &k188;
        case 189: return &k189;
        case 190: return &k190;
        case 191: return &k191;
        case 192: return &k192;
        case 193: return &k193;
        case 194: return &k194;
        default: return nullptr;
    }
}

bool AvailabilityHasHook(STAT_ID id) { return id == 149 || id == 200 || (id >= 215 && id <= 224); }

int AvailabilityFixedRule(STAT_ID id, STAT_SCOPE scope, bool team) {
    const bool fixed = scope == 0 || (scope >= 19 && scope <= 21) || (!team && (scope == 22 || scope == 24 || scope == 25));
    if (fixed) return 1;
    if (!AvailabilityHasHook(id)) return 0;
    const STAT_DEFINITION* definition = Stat_GetDefinition(id);
    return definition && definition->AvailabilityHook ? definition->AvailabilityHook(scope) : 0;
}

int AvailabilityPlayerEntry(STAT_ID id, STAT_SCOPE scope);
int AvailabilityTeamEntry(STAT_ID id, STAT_SCOPE scope);

int AvailabilityPlayerCombinator(const STAT_COMPONENT_LIST& list, STAT_SCOPE scope) {
    for (int k = 0; k < list.Count; ++k) {
        if (scope >= 12 && !Stat_IsScopeGateOpen()) return 0;
        if (!AvailabilityPlayerEntry(list.Ids[k], scope)) return 0;
    }
    return 1;
}

// A listed computed team stat answers the bound scopes 15 and 16 by the
// binding alone, and is never available for the career scope.
int AvailabilityTeamCombinator(const STAT_COMPONENT_LIST& list, STAT_SCOPE scope) {
    if (scope >= 12 && !Stat_IsScopeGateOpen()) return 0;
    if (scope == 24) return 0;
    const STAT_SCOPE_BINDINGS& bound = Stat_GetBindings();
    for (int k = 0; k < list.Count; ++k) {
        if (k > 0 && scope >= 12 && !Stat_IsScopeGateOpen()) return 0;
        if (scope == STAT_SCOPE_BOXSCORE) {
            if (!bound.Game) return 0;
        } else if (scope == STAT_SCOPE_SEASONSTAT) {
            if (!bound.TeamTotals) return 0;
        } else if (!AvailabilityTeamEntry(list.Ids[k], scope)) {
            return 0;
        }
    }
    return 1;
}

// The entry in slot id of the player table (0 for an empty slot).
int AvailabilityPlayerEntry(STAT_ID id, STAT_SCOPE scope) {
    if (id == 0) return 1;
    if (id <= 112) return AvailabilityStoredRule(static_cast<uint32_t>(id), AvailabilityPlayerKind(id), scope);
    if (const STAT_COMPONENT_LIST* list = AvailabilityComponents(id)) return AvailabilityPlayerCombinator(*list, scope);
    if (id > 113 && id <= STAT_LAST_COMPUTED) return AvailabilityFixedRule(id, scope, false);
    return 0;
}

int AvailabilityTeamEntry(STAT_ID id, STAT_SCOPE scope) {
    if (id == 0) return 1;
    if (id <= 112) return AvailabilityStoredRule(static_cast<uint32_t>(id), AvailabilityTeamKind(id), scope);
    if (const STAT_COMPONENT_LIST* list = AvailabilityComponents(id)) return AvailabilityTeamCombinator(*list, scope);
    if (id > 113 && id <= STAT_LAST_COMPUTED) return AvailabilityFixedRule(id, scope, true);
    return 0;
}

}  // namespace

int Stat_IsScopeGateOpen() { return 1; }

int Stat_IsBoxScoreStat(uint32_t id) {
    return Stat_IdIn(static_cast<STAT_ID>(id), {{0, 4}, {7, 8}, {14, 20}, {60}, {74, 80}, {102}, {114}, {149}, {186}});
}
int Stat_IsPlayerScope16Stat(uint32_t id) {
    return Stat_IdIn(static_cast<STAT_ID>(id), {{0, 4}, {7, 8}, {14, 20}, {60}, {75, 78}, {102}}) ||
           Stat_IsComputed(static_cast<STAT_ID>(id));
}
int Stat_IsTeamScope16Stat(uint32_t id) {
    return Stat_IdIn(static_cast<STAT_ID>(id), {{0, 4}, {7, 8}, {14, 20}, {26}, {33}, {42}, {60}, {72}, {79, 81}, {186}}) ||
           Stat_IsComputed(static_cast<STAT_ID>(id));
}
int Stat_IsPlayerScope17Stat(uint32_t id) {
    return Stat_IdIn(static_cast<STAT_ID>(id), {{0, 4}, {7, 8}, {14, 20}, {60}, {75, 76}, {115, 116}, {118}, {123}, {126}, {131, 132}}) ||
           Stat_IsComputed(static_cast<STAT_ID>(id));
}
int Stat_IsTeamScope17Stat(uint32_t id) {
    return Stat_IdIn(static_cast<STAT_ID>(id), {{0, 4}, {7, 8}, {14, 20}, {60}, {75}, {79, 81}, {115, 116}, {118}, {123}, {126}, {131, 132}}) ||
           Stat_IsComputed(static_cast<STAT_ID>(id));
}

int Stat_IsPlayerStatAvailable(STAT_ID stat, STAT_SCOPE scope) {
    if (scope >= 12 && !Stat_IsScopeGateOpen()) return 0;
    const STAT_ID id = Stat_ResolveId(stat);
    if (static_cast<uint32_t>(id) >= STAT_TABLE_SIZE) return 0;
    return AvailabilityPlayerEntry(id, scope);
}

int Stat_IsTeamStatAvailable(STAT_ID stat, STAT_SCOPE scope) {
    if (scope >= 12 && !Stat_IsScopeGateOpen()) return 0;
    if (scope == 24) return 0;
    const STAT_ID id = Stat_ResolveId(stat);
    if (static_cast<uint32_t>(id) >= STAT_TABLE_SIZE) return 0;
    if (scope == STAT_SCOPE_BOXSCORE) return Stat_GetBindings().Game != nullptr;
    if (scope == STAT_SCOPE_SEASONSTAT) return Stat_GetBindings().TeamTotals != nullptr;
    return AvailabilityTeamEntry(id, scope);
}

int Stat_IsPlayerQualified(const PLAYERDATA* player, const TEAMDATA* team, STAT_ID stat, STAT_SCOPE scope) {
    return Stat_GetGameReaders().IsPlayerQualified(player, team, Stat_ResolveId(stat), scope);
}
