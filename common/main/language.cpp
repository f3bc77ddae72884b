#include "common/main/language.h"

#include <cstdio>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzfile.h"

namespace {

constexpr LANGUAGE_ENTRY Entry(const char* upper, const char* file_name) {
    return {KZStringCrcConst(upper), KZStringCrcConst(file_name), file_name, 0, 0};
}

constexpr LANGUAGE_TABLE kInitialTable = {
    {Entry("ENGLISH", "english"), Entry("FINNISH", "finnish"), Entry("FRENCH", "french"),
     Entry("GERMAN", "german"), Entry("ITALIAN", "italian"), Entry("NORWEGIAN", "norwegian"),
     Entry("SPANISH", "spanish"), Entry("SWEDISH", "swedish"), Entry("RUSSIAN", "russian"),
     Entry("TCHINESE", "tchinese"), Entry("SCHINESE", "schinese"), Entry("JAPANESE", "japanese")},
    -1};

LANGUAGE_TABLE g_table = kInitialTable;
LANGUAGE_APPLY_HOOK g_apply_language = nullptr;

}  // namespace

LANGUAGE_TABLE* Language_GetTable() { return &g_table; }

int32_t Language_FindByHash(string_crc language_hash) {
    for (int32_t i = 0; i < LANGUAGE_COUNT; ++i)
        if (g_table.entries[i].language_hash == language_hash) return i;
    return -1;
}

void Language_RefreshAvailable() {
    for (LANGUAGE_ENTRY& entry : g_table.entries) {
        char pack[160];
        std::snprintf(pack, sizeof pack, "%s.iff", entry.file_name);
        KZRESULT result;
        KZFILE_INFO info;
        KZFile_Get()->GetFileInfoSimple(&result, &info, pack);
        entry.available = result == KZRESULT_SUCCESS;
    }
}

void Language_ResetTable() { g_table = kInitialTable; }

void Settings_SetApplyLanguageHook(LANGUAGE_APPLY_HOOK hook) { g_apply_language = hook; }

void Settings_ApplyLanguage() {
    if (g_apply_language) g_apply_language();
}
