// Facts about the host and the user: environment, folders, language, clock
// and time zone, over glibc.
//
// Plain types only: the engine's system object turns these into its own
// records and names.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

// The value of an environment variable; false (and an empty value) when unset.
bool GetEnvironmentVariable(const char* name, std::string* value);

// The folder for per-user settings, the Linux counterpart of Windows' roaming
// application data: $XDG_CONFIG_HOME, else $HOME/.config; empty when neither
// variable is usable (an XDG value must be an absolute path).
std::string ConfigFolder();
// The folder for per-user data: $XDG_DATA_HOME, else $HOME/.local/share.
std::string DataFolder();

// The user's language as a Windows language id (primary id in bits 0-9,
// sublanguage above), from the first non-empty of LC_ALL, LC_MESSAGES and LANG.
// Only Chinese carries a territory-specific sublanguage; other languages get
// sublanguage 1. "C", "POSIX", an unset locale and languages without an id
// give English (US).
uint16_t UserLanguageId();
// The same mapping for one locale name such as "de_DE.UTF-8" or "zh_TW".
uint16_t LanguageIdFromLocale(const char* locale);

// The current UTC calendar time: month 1-12, day 1-31.
struct UtcCalendarTime {
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
    int millisecond;
};
UtcCalendarTime CurrentUtcCalendarTime();

// The local time zone now, as the C library sees it (TZ, /etc/localtime).
struct LocalTimeZone {
    // Seconds local time is ahead of UTC, daylight saving included.
    int64_t utc_offset_seconds;
    bool daylight_saving;
};
LocalTimeZone CurrentLocalTimeZone();

uint64_t ProcessId();

// Debug output. Each text goes out in one write(2) (retried only for what a
// short write left), so lines of different threads never interleave.
// The descriptor debug text goes to: the file named by log_path, opened for
// appending (created when missing); standard error when the path is null,
// empty or cannot be opened.
int OpenDebugOutput(const char* log_path);
// Writes the whole text to the descriptor; false when the system refused.
bool WriteText(int descriptor, const char* text, size_t length);
// To the debug output chosen once per process from KZPLAT_DEBUG_LOG.
bool WriteDebugText(const char* text, size_t length);
// To standard output, for programs run from a console.
bool WriteConsoleText(const char* text, size_t length);

}  // namespace plat
