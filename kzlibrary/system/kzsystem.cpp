#include "kzlibrary/system/kzsystem.h"

#include <cstring>
#include <new>
#include <string>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/thread/kzticks.h"
#include "kzlibrary/time/kztime.h"
#include "platform/sysinfo/plat_sysinfo.h"

#ifndef KZ_BUILD_HOST_ADDRESS
#define KZ_BUILD_HOST_ADDRESS "127.0.0.1"
#endif
#ifndef KZ_BUILD_NAME
#ifdef NDEBUG
#define KZ_BUILD_NAME "qbl_OPT"
#else
#define KZ_BUILD_NAME "qbl_DEBUG"
#endif
#endif
#ifndef KZ_BUILD_FOLDER
#define KZ_BUILD_FOLDER "build"
#endif
#ifndef KZ_BUILD_PROGRAM_PATH
#define KZ_BUILD_PROGRAM_PATH "build/bin/qbl"
#endif
#ifndef KZ_BUILD_BUILDER
#define KZ_BUILD_BUILDER "local"
#endif
#ifndef KZ_BUILD_MACHINE
#define KZ_BUILD_MACHINE "local"
#endif
#ifndef KZ_BUILD_TIME_STAMP
#define KZ_BUILD_TIME_STAMP "local"
#endif
#ifndef KZ_BUILD_ID
#define KZ_BUILD_ID "0"
#endif

namespace {

constexpr const char* kBuildTexts[KZSYSTEM_BUILD_TEXT_COUNT] = {
    KZ_BUILD_HOST_ADDRESS, KZ_BUILD_NAME,       KZ_BUILD_FOLDER, KZ_BUILD_PROGRAM_PATH, KZ_BUILD_BUILDER,
    KZ_BUILD_MACHINE,      KZ_BUILD_TIME_STAMP, KZ_BUILD_ID,     KZ_BUILD_ID,
};

// The environment and the build name are read up to this many characters.
constexpr size_t kMaxTextLength = 1023;
constexpr int32_t kPrimaryLanguageMask = 0x3FF;
constexpr int kSublanguageShift = 10;

int64_t MonotonicTicks() { return static_cast<int64_t>(KZSystem_GetTicks()); }

std::string TrimTrailingSeparators(std::string text) {
    while (!text.empty() && (text.back() == '/' || text.back() == '\\')) text.pop_back();
    return text;
}

char* DuplicateText(const std::string& text) {
    char* copy = static_cast<char*>(KZ_ALLOCATE(text.size() + 1));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

bool EndsWithIgnoringCase(const char* text, size_t length, const char* suffix) {
    const size_t suffix_length = std::strlen(suffix);
    return length >= suffix_length && strncasecmp(text + length - suffix_length, suffix, suffix_length) == 0;
}

}  // namespace

const string_crc KZSystem_LanguageFromLangId[KZSYSTEM_LANGUAGE_ID_COUNT] = {
    KZStringCrcConst("Neutral"),     KZStringCrcConst("Arabic"),
    KZStringCrcConst("Bulgarian"),   KZStringCrcConst("Catalan"),
    KZSYSTEM_LANGUAGE_CHINESE_TRADITIONAL, KZStringCrcConst("Czech"),
    KZStringCrcConst("Danish"),      KZStringCrcConst("German"),
    KZStringCrcConst("Greek"),       KZStringCrcConst("English"),
    KZStringCrcConst("Spanish"),     KZStringCrcConst("Finnish"),
    KZStringCrcConst("French"),      KZStringCrcConst("Hebrew"),
    KZStringCrcConst("Hungarian"),   KZStringCrcConst("Icelandic"),
    KZStringCrcConst("Italian"),     KZStringCrcConst("Japanese"),
    KZStringCrcConst("Korean"),      KZStringCrcConst("Dutch"),
    KZStringCrcConst("Norwegian"),   KZStringCrcConst("Polish"),
    KZStringCrcConst("Portuguese"),  0,
    KZStringCrcConst("Romanian"),    KZStringCrcConst("Russian"),
    KZStringCrcConst("Croatian"),    KZStringCrcConst("Slovak"),
    KZStringCrcConst("Albanian"),    KZStringCrcConst("Swedish"),
    KZStringCrcConst("Thai"),        KZStringCrcConst("Turkish"),
    KZStringCrcConst("Urdu"),        KZStringCrcConst("Indonesian"),
    KZStringCrcConst("Ukrainian"),   KZStringCrcConst("Belarusian"),
    KZStringCrcConst("Slovenian"),   KZStringCrcConst("Estonian"),
    KZStringCrcConst("Latvian"),     KZStringCrcConst("Lithuanian"),
    KZStringCrcConst("Lithuanian"),  0,
    KZStringCrcConst("Farsi"),       KZStringCrcConst("Vietnamese"),
    KZStringCrcConst("Armenian"),    KZStringCrcConst("Azeri"),
    KZStringCrcConst("Basque"),      0,
    KZStringCrcConst("Macedonian"),  0,
    0,                               0,
    0,                               0,
    0,                               KZStringCrcConst("Afrikaans"),
    KZStringCrcConst("Georgian"),    KZStringCrcConst("Faeroese"),
    KZStringCrcConst("Hindi"),       0,
    0,                               0,
    0,                               KZStringCrcConst("Malay"),
    KZStringCrcConst("Kazak"),       KZStringCrcConst("Kyrgyz"),
    KZStringCrcConst("Swahili"),     0,
    KZStringCrcConst("Uzbek"),       KZStringCrcConst("Tatar"),
    0,                               KZStringCrcConst("Punjabi"),
    KZStringCrcConst("Gujarati"),    0,
    KZStringCrcConst("Tamil"),       KZStringCrcConst("Telugu"),
    KZStringCrcConst("Kannada"),     0,
    0,                               KZStringCrcConst("Marathi"),
    KZStringCrcConst("Sanskrit"),    KZStringCrcConst("Mongolian"),
    0,                               0,
    0,                               0,
    0,                               KZStringCrcConst("Galician"),
    KZStringCrcConst("Konkani"),     0,
    0,                               KZStringCrcConst("Syriac"),
};

string_crc KZSystem_LanguageOfLangId(uint32_t lang_id) {
    const uint32_t primary = lang_id & kPrimaryLanguageMask;
    if (primary >= KZSYSTEM_LANGUAGE_ID_COUNT) return 0;
    const string_crc language = KZSystem_LanguageFromLangId[primary];
    const uint32_t sublanguage = lang_id >> kSublanguageShift;
    // The PRC and Singapore write simplified characters.
    if (language == KZSYSTEM_LANGUAGE_CHINESE_TRADITIONAL && (sublanguage == 2 || sublanguage == 4)) {
        return KZSYSTEM_LANGUAGE_CHINESE_SIMPLIFIED;
    }
    return language;
}

size_t KZSystem_FolderNameFromBuildName(const char* build_name, char* out, size_t capacity) {
    if (!out || capacity == 0) return 0;
    size_t length = build_name ? strnlen(build_name, kMaxTextLength) : 0;
    if (const void* dot = build_name ? std::memchr(build_name, '.', length) : nullptr) {
        length = static_cast<const char*>(dot) - build_name;
    }
    static constexpr const char* kSuffixes[] = {"_DEBUG", "_CLEAN", "_OPT", "_UNOPT", "_PROFILE"};
    for (bool removed = true; removed;) {
        removed = false;
        for (const char* suffix : kSuffixes) {
            if (EndsWithIgnoringCase(build_name, length, suffix)) {
                length -= std::strlen(suffix);
                removed = true;
                break;
            }
        }
    }
    if (length > capacity - 1) length = capacity - 1;
    if (length) std::memcpy(out, build_name, length);
    out[length] = 0;
    return length;
}

int64_t KZSystem_TicksToMilliseconds(int64_t elapsed_ticks, int64_t ticks_per_second) {
    if (ticks_per_second <= 0) return 0;
    return static_cast<int64_t>(static_cast<__int128>(elapsed_ticks) * 1000 / ticks_per_second);
}

// ---------------------------------------------------------------------------
// Language callbacks

KZSYSTEM_COMMON::LANGUAGE_CHANGED_CALLBACK::LANGUAGE_CHANGED_CALLBACK() : previous(this), next(this) {}

KZSYSTEM_COMMON::LANGUAGE_CHANGED_CALLBACK::~LANGUAGE_CHANGED_CALLBACK() { Unlink(); }

void KZSYSTEM_COMMON::LANGUAGE_CHANGED_CALLBACK::Unlink() {
    previous->next = next;
    next->previous = previous;
    previous = next = this;
}

void KZSYSTEM_COMMON::LANGUAGE_CHANGED_CALLBACK::InsertBefore(LANGUAGE_CHANGED_CALLBACK* node) {
    Unlink();
    previous = node->previous;
    next = node;
    node->previous->next = this;
    node->previous = this;
}

KZSYSTEM_COMMON::LANGUAGE_CHANGED_CALLBACK_LIST::~LANGUAGE_CHANGED_CALLBACK_LIST() {
    while (next != this) next->Unlink();
}

// ---------------------------------------------------------------------------
// KZSYSTEM_COMMON

KZSYSTEM_COMMON::KZSYSTEM_COMMON() : temporary_folder("") {
    for (int i = 0; i < KZSYSTEM_BUILD_TEXT_COUNT; ++i) {
        build_texts[i] = kBuildTexts[i];
        build_hashes[i] = KZStringCrcConst(kBuildTexts[i]);
    }
}

KZSYSTEM_COMMON::~KZSYSTEM_COMMON() {
    if (temporary_folder[0]) KZHeap_Free(const_cast<char*>(temporary_folder));
}

const char* KZSYSTEM_COMMON::GetBuildText(KZSYSTEM_BUILD_TEXT which) const {
    return which >= 0 && which < KZSYSTEM_BUILD_TEXT_COUNT ? build_texts[which] : "";
}

string_crc* KZSYSTEM_COMMON::GetBuildHash(string_crc* out, KZSYSTEM_BUILD_TEXT which) const {
    *out = which >= 0 && which < KZSYSTEM_BUILD_TEXT_COUNT ? build_hashes[which] : 0;
    return out;
}

KZRESULT* KZSYSTEM_COMMON::AddLanguageChangedCallback(KZRESULT* result, LANGUAGE_CHANGED_CALLBACK* callback) {
    callback->InsertBefore(&language_callbacks);
    return KZResult_Set(result, KZRESULT_SUCCESS);
}

KZRESULT* KZSYSTEM_COMMON::SetLanguage(KZRESULT* result, string_crc new_language) {
    if (new_language == language) return KZResult_Set(result, new_language);
    language = new_language;
    for (LANGUAGE_CHANGED_CALLBACK* node = language_callbacks.next; node != &language_callbacks;) {
        // A callback may unlink itself while it is told.
        LANGUAGE_CHANGED_CALLBACK* following = node->next;
        node->OnLanguageChanged(this, new_language);
        node = following;
    }
    return KZResult_Set(result, KZRESULT_SUCCESS);
}

// ---------------------------------------------------------------------------
// KZSYSTEM

KZSYSTEM::KZSYSTEM(const char* build_name) {
    if (build_name) build_texts[KZSYSTEM_BUILD_NAME] = build_name;
    build_hashes[KZSYSTEM_BUILD_NAME] = KZStringCrcConst(build_texts[KZSYSTEM_BUILD_NAME]);
    ReadLanguage();
    const plat::UtcCalendarTime now = plat::CurrentUtcCalendarTime();
    Time_CalendarToMilliseconds(&start_time, now.year, now.month - 1, now.day - 1, now.hour, now.minute, now.second,
                                now.millisecond, 0);
    start_ticks = MonotonicTicks();
    process_id = plat::ProcessId();
    ReadUserFolder();
    ReadTemporaryFolder();
}

KZSYSTEM::~KZSYSTEM() { KZHeap_Free(user_folder); }

void KZSYSTEM::ReadLanguage() {
    const string_crc found = KZSystem_LanguageOfLangId(plat::UserLanguageId());
    KZRESULT result;
    if (found) SetLanguage(&result, found);
}

void KZSYSTEM::ReadUserFolder() {
    // Linux has no roaming application-data folder: an unset APPDATA falls back
    // to the user's configuration folder, its nearest equivalent.
    std::string base;
    if (!plat::GetEnvironmentVariable("APPDATA", &base)) base = plat::ConfigFolder();
    if (base.empty()) return;
    base = TrimTrailingSeparators(base.substr(0, kMaxTextLength));
    char name[kMaxTextLength + 1];
    KZSystem_FolderNameFromBuildName(build_texts[KZSYSTEM_BUILD_NAME], name, sizeof name);
    user_folder = DuplicateText(base + "/" + name + "/");
}

void KZSYSTEM::ReadTemporaryFolder() {
    std::string value;
    bool found = false;
    for (const char* name : {"KZTMP", "KZTEMP", "TMP", "TEMP"}) {
        if ((found = plat::GetEnvironmentVariable(name, &value))) break;
    }
    // Linux names its temporary folder TMPDIR, and /tmp always exists.
    if (!found && !plat::GetEnvironmentVariable("TMPDIR", &value)) value = "/tmp";
    if (value.empty()) return;
    if (char* folder = DuplicateText(TrimTrailingSeparators(value.substr(0, kMaxTextLength)) + "/")) {
        temporary_folder = folder;
    }
}

int64_t* KZSYSTEM::GetUtcOffset(int64_t* out) const {
    const plat::LocalTimeZone zone = plat::CurrentLocalTimeZone();
    // The time zone's bias counts minutes west of Greenwich, daylight time included.
    const int64_t bias_minutes = -zone.utc_offset_seconds / 60;
    Time_FromSeconds(out, -60 * bias_minutes);
    return out;
}

bool KZSYSTEM::IsDaylightSavingTime() const { return plat::CurrentLocalTimeZone().daylight_saving; }

int64_t* KZSYSTEM::GetCurrentTime(int64_t* out) const {
    *out = start_time + KZSystem_TicksToMilliseconds(MonotonicTicks() - start_ticks, static_cast<int64_t>(KZSystem_GetTicksPerSecond()));
    return out;
}

void KZSYSTEM::SetCurrentTime(int64_t time) {
    start_time = time;
    start_ticks = MonotonicTicks();
}

KZSYSTEM* KZSystem_Get() {
    // Built in static storage and never destroyed: objects destroyed late may still ask for it.
    alignas(KZSYSTEM) static unsigned char storage[sizeof(KZSYSTEM)];
    static KZSYSTEM* const system = new (storage) KZSYSTEM();
    return system;
}
