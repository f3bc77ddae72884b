#include <string>

#include "common/stat/statkeywords.h"
#include "common/stat/stattext.h"
#include "common/textparameters/gametextappend.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/text/kzlocalize.h"

// The stats and scopes that have localised texts, whose ids are the name
// hashes of "STAT_NAME_<keyword>" and the like (see the game texts).
namespace {

constexpr STAT_ID kStatTextIds[] = {1,2,3,4,7,8,10,14,15,16,17,18,19,20,24,26,29,32,33,36,39,41,42,48,60,72,74,75,77,83,84,109,114,115,116,118,119,120,121,123,124,125,126,127,128,129,130,131,132,133,134,140,148,150,153,154,157,169,170,181,190,199,200,201,202,203,205,206,215,216,217,218,219,220,221,224,226,227,228,229,230,231,235,236,237};
constexpr int kStatTextCount = sizeof(kStatTextIds) / sizeof(kStatTextIds[0]);
constexpr const char* kStatTextPrefixes[7] = {"STAT_NAME_",      "STAT_NAME_ALT1_", "STAT_NAME_ALT2_", "STAT_NAME_ALT3_",
                                              "STAT_ABBR_",      "STAT_ABBR_ALT_",  "STAT_ABBR_BOX_"};
constexpr STAT_SCOPE kScopeTextScopes[] = {0, 1, 2, 3, 4, 5, 7, 8, 11, 12, 14, 19, 20, 21, 24,
                                           28, 29, 30, 31, 33, 34, 35, 36, 42, 43, 48};
constexpr int kScopeTextCount = sizeof(kScopeTextScopes) / sizeof(kScopeTextScopes[0]);

uint32_t StatText_Hash(const std::string& name) { return KZString_CrcNarrow(name.c_str(), KZSTRING_WHOLE_TEXT); }

std::string StatText_UpperKeyword(const char* keyword) {
    std::string upper = keyword ? keyword : "";
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

struct STAT_TEXT_TABLES {
    STAT_TEXT_ENTRY Stats[kStatTextCount];
    STAT_SCOPE_TEXT_ENTRY Scopes[kScopeTextCount];
    STAT_TEXT_TABLES() {
        for (int i = 0; i < kStatTextCount; ++i) {
            const std::string keyword = StatText_UpperKeyword(Stat_GetKeyword(kStatTextIds[i]));
            Stats[i].Stat = kStatTextIds[i];
            for (int slot = 0; slot < 7; ++slot) Stats[i].Texts[slot] = StatText_Hash(kStatTextPrefixes[slot] + keyword);
        }
        for (int i = 0; i < kScopeTextCount; ++i) {
            const std::string keyword = Stat_GetScopeKeyword(kScopeTextScopes[i]);
            Scopes[i] = {kScopeTextScopes[i], StatText_Hash("SCOPE_NAME_" + keyword), StatText_Hash("SCOPE_ABBR_" + keyword)};
        }
    }
};

const STAT_TEXT_TABLES& StatText_Tables() {
    static const STAT_TEXT_TABLES tables;
    return tables;
}

void StatText_AppendId(KZSTRINGBUFFER* buffer, uint32_t text_id) {
    if (text_id) GameText_AppendText(buffer, text_id);
}

}  // namespace

const STAT_TEXT_ENTRY* StatText_GetEntry(STAT_ID stat) {
    const STAT_ID id = Stat_ResolveId(stat);
    for (const STAT_TEXT_ENTRY& entry : StatText_Tables().Stats)
        if (entry.Stat == id) return &entry;
    return nullptr;
}

const STAT_SCOPE_TEXT_ENTRY* StatText_GetScopeEntry(STAT_SCOPE scope) {
    for (const STAT_SCOPE_TEXT_ENTRY& entry : StatText_Tables().Scopes)
        if (entry.Scope == scope) return &entry;
    return nullptr;
}

const STAT_TEXT_ENTRY* StatText_AppendStatText(KZSTRINGBUFFER* buffer, STAT_ID stat, uint32_t variant) {
    const STAT_TEXT_ENTRY* entry = StatText_GetEntry(stat);
    if (!entry) return nullptr;
    switch (variant) {
        case KZStringCrcConst("PLURAL"):
        case KZStringCrcConst("SEASONFULL"):
        case KZStringCrcConst("SEASONABBR"):
        case KZStringCrcConst("SINGLE"):
        case KZStringCrcConst("ALTABBR"): return entry;
        case KZStringCrcConst("FULLALT1"): StatText_AppendId(buffer, entry->Texts[1]); break;
        case KZStringCrcConst("FULLALT2"): StatText_AppendId(buffer, entry->Texts[2]); break;
        case KZStringCrcConst("FULLALT3"): StatText_AppendId(buffer, entry->Texts[3]); break;
        case KZStringCrcConst("ABBR"): StatText_AppendId(buffer, entry->Texts[4]); break;
        case KZStringCrcConst("ABBRALT"): StatText_AppendId(buffer, entry->Texts[5]); break;
        case KZStringCrcConst("ABBRBOXSCORE"): StatText_AppendId(buffer, entry->Texts[6]); break;
        default: StatText_AppendId(buffer, entry->Texts[0]); break;
    }
    return entry;
}

const STAT_SCOPE_TEXT_ENTRY* StatText_AppendScopeText(KZSTRINGBUFFER* buffer, STAT_SCOPE scope, uint32_t variant) {
    const STAT_SCOPE_TEXT_ENTRY* entry = StatText_GetScopeEntry(scope);
    if (!entry) return nullptr;
    if (variant == 0 || variant == KZStringCrcConst("NAME")) StatText_AppendId(buffer, entry->Name);
    else if (variant == KZStringCrcConst("NAME_ABBR")) StatText_AppendId(buffer, entry->Abbreviation);
    return entry;
}

void StatText_NameTokenHandler(KZSTRINGBUFFER* buffer, const STAT_TOKEN_RECORD* record, const kzwchar** cursor) {
    if (!record || !cursor) return;
    uint32_t word = KZText_ReadTokenCrc(cursor);
    while (word == KZStringCrcConst("NAME")) word = KZText_ReadTokenCrc(cursor);
    StatText_AppendStatText(buffer, record->Stat, word);
}

void StatText_ScopeTokenHandler(KZSTRINGBUFFER* buffer, const STAT_TOKEN_RECORD* record, const kzwchar** cursor) {
    if (!record || !cursor) return;
    uint32_t word = KZText_ReadTokenCrc(cursor);
    while (word == KZStringCrcConst("TIME")) word = KZText_ReadTokenCrc(cursor);
    StatText_AppendScopeText(buffer, record->Scope, word);
}
