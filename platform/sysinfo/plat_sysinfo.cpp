#include "platform/sysinfo/plat_sysinfo.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace plat {

namespace {

// Windows primary language ids of the ISO 639-1 codes a Linux locale starts with.
struct LanguageCode {
    char code[4];
    uint16_t primary_id;
};

constexpr LanguageCode kLanguageCodes[] = {
    {"ar", 0x01}, {"bg", 0x02}, {"ca", 0x03}, {"zh", 0x04}, {"cs", 0x05}, {"da", 0x06}, {"de", 0x07},
    {"el", 0x08}, {"en", 0x09}, {"es", 0x0A}, {"fi", 0x0B}, {"fr", 0x0C}, {"he", 0x0D}, {"hu", 0x0E},
    {"is", 0x0F}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12}, {"nl", 0x13}, {"nb", 0x14}, {"nn", 0x14},
    {"no", 0x14}, {"pl", 0x15}, {"pt", 0x16}, {"ro", 0x18}, {"ru", 0x19}, {"hr", 0x1A}, {"sk", 0x1B},
    {"sq", 0x1C}, {"sv", 0x1D}, {"th", 0x1E}, {"tr", 0x1F}, {"ur", 0x20}, {"id", 0x21}, {"uk", 0x22},
    {"be", 0x23}, {"sl", 0x24}, {"et", 0x25}, {"lv", 0x26}, {"lt", 0x27}, {"fa", 0x29}, {"vi", 0x2A},
    {"hy", 0x2B}, {"az", 0x2C}, {"eu", 0x2D}, {"mk", 0x2F}, {"af", 0x36}, {"ka", 0x37}, {"fo", 0x38},
    {"hi", 0x39}, {"ms", 0x3E}, {"kk", 0x3F}, {"ky", 0x40}, {"sw", 0x41}, {"uz", 0x43}, {"tt", 0x44},
    {"pa", 0x46}, {"gu", 0x47}, {"ta", 0x49}, {"te", 0x4A}, {"kn", 0x4B}, {"mr", 0x4E}, {"sa", 0x4F},
    {"mn", 0x50}, {"gl", 0x56}, {"kok", 0x57}, {"syr", 0x5A},
};

constexpr uint16_t kEnglishUnitedStates = 0x0409;
constexpr uint16_t kChinese = 0x04;
// Chinese sublanguages: 1 traditional (Taiwan), 2 simplified (PRC), 3 Hong Kong, 4 Singapore.
constexpr uint16_t kSublanguageShift = 10;

uint16_t ChineseSublanguage(const char* territory, size_t length) {
    if (length == 2 && std::strncmp(territory, "CN", 2) == 0) return 2;
    if (length == 2 && std::strncmp(territory, "SG", 2) == 0) return 4;
    if (length == 2 && std::strncmp(territory, "HK", 2) == 0) return 3;
    return 1;
}

std::string FolderFromXdg(const char* xdg_variable, const char* home_relative) {
    std::string value;
    // The XDG rules ignore relative paths.
    if (GetEnvironmentVariable(xdg_variable, &value) && !value.empty() && value[0] == '/') return value;
    if (GetEnvironmentVariable("HOME", &value) && !value.empty()) return value + home_relative;
    return {};
}

}  // namespace

bool GetEnvironmentVariable(const char* name, std::string* value) {
    const char* found = std::getenv(name);
    value->assign(found ? found : "");
    return found != nullptr;
}

std::string ConfigFolder() { return FolderFromXdg("XDG_CONFIG_HOME", "/.config"); }

std::string DataFolder() { return FolderFromXdg("XDG_DATA_HOME", "/.local/share"); }

uint16_t LanguageIdFromLocale(const char* locale) {
    if (locale == nullptr) return kEnglishUnitedStates;
    // "language[_territory][.codeset][@modifier]"
    const size_t language_length = std::strcspn(locale, "_.@");
    const char* territory = locale + language_length;
    size_t territory_length = 0;
    if (*territory == '_') {
        ++territory;
        territory_length = std::strcspn(territory, ".@");
    }
    for (const LanguageCode& entry : kLanguageCodes) {
        if (std::strlen(entry.code) != language_length || std::strncmp(entry.code, locale, language_length) != 0) {
            continue;
        }
        uint16_t sublanguage = 1;
        if (entry.primary_id == kChinese) sublanguage = ChineseSublanguage(territory, territory_length);
        return static_cast<uint16_t>(entry.primary_id | (sublanguage << kSublanguageShift));
    }
    return kEnglishUnitedStates;
}

uint16_t UserLanguageId() {
    std::string value;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (GetEnvironmentVariable(name, &value) && !value.empty()) return LanguageIdFromLocale(value.c_str());
    }
    return kEnglishUnitedStates;
}

UtcCalendarTime CurrentUtcCalendarTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm fields{};
    gmtime_r(&now.tv_sec, &fields);
    return {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour,
            fields.tm_min,         fields.tm_sec,     static_cast<int>(now.tv_nsec / 1'000'000)};
}

LocalTimeZone CurrentLocalTimeZone() {
    // The TZ variable may have changed since the last look.
    tzset();
    const time_t now = time(nullptr);
    std::tm fields{};
    localtime_r(&now, &fields);
    return {fields.tm_gmtoff, fields.tm_isdst > 0};
}

uint64_t ProcessId() { return static_cast<uint64_t>(getpid()); }

int OpenDebugOutput(const char* log_path) {
    if (!log_path || !*log_path) return STDERR_FILENO;
    const int descriptor = open(log_path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    return descriptor >= 0 ? descriptor : STDERR_FILENO;
}

bool WriteText(int descriptor, const char* text, size_t length) {
    while (length > 0) {
        const ssize_t written = write(descriptor, text, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

bool WriteDebugText(const char* text, size_t length) {
    // Chosen once: the file stays open for the life of the process.
    static const int descriptor = OpenDebugOutput(std::getenv("KZPLAT_DEBUG_LOG"));
    return WriteText(descriptor, text, length);
}

bool WriteConsoleText(const char* text, size_t length) { return WriteText(STDOUT_FILENO, text, length); }

}  // namespace plat
