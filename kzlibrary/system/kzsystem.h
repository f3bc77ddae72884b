// The system object: the one process-wide record of facts about the running
// program and its host (build information, the user's language, start and
// current time, time zone, per-user and temporary folders, live-object
// counters). Built on first use by KZSystem_Get and never destroyed.
#pragma once

#include <atomic>

#include "kzlibrary/core/kzbaseclass.h"

class KZSYSTEM_COMMON;

// Number of Windows primary language ids the language table covers.
constexpr int KZSYSTEM_LANGUAGE_ID_COUNT = 92;
// Language name hashes by Windows primary language id; 0 where the system has
// no language for the id.
extern const string_crc KZSystem_LanguageFromLangId[KZSYSTEM_LANGUAGE_ID_COUNT];

constexpr string_crc KZSYSTEM_LANGUAGE_ENGLISH = KZStringCrcConst("English");
constexpr string_crc KZSYSTEM_LANGUAGE_CHINESE_TRADITIONAL = 0xE47181F5u;
constexpr string_crc KZSYSTEM_LANGUAGE_CHINESE_SIMPLIFIED = 0xEEB488ECu;

// The language of a Windows language id, or 0 when the id names none.
string_crc KZSystem_LanguageOfLangId(uint32_t lang_id);

// The per-user folder name of a build name: cut at its first "." and stripped
// of configuration suffixes (_DEBUG, _CLEAN, _OPT, _UNOPT, _PROFILE, any case).
// Writes at most capacity - 1 characters and a terminator; returns the length.
size_t KZSystem_FolderNameFromBuildName(const char* build_name, char* out, size_t capacity);

// Exact milliseconds of an elapsed tick count: integer arithmetic keeps
// millisecond resolution however long the program runs.
int64_t KZSystem_TicksToMilliseconds(int64_t elapsed_ticks, int64_t ticks_per_second);

// The texts the build stamps into the program, in field order.
enum KZSYSTEM_BUILD_TEXT : int {
    KZSYSTEM_BUILD_HOST_ADDRESS,
    KZSYSTEM_BUILD_NAME,
    KZSYSTEM_BUILD_FOLDER,
    KZSYSTEM_BUILD_PROGRAM_PATH,
    KZSYSTEM_BUILD_BUILDER,
    KZSYSTEM_BUILD_MACHINE,
    KZSYSTEM_BUILD_TIME_STAMP,
    KZSYSTEM_BUILD_ID,
    KZSYSTEM_BUILD_ID_AGAIN,
    KZSYSTEM_BUILD_TEXT_COUNT
};

class KZSYSTEM_COMMON : public KZBASECLASS {
    KZ_CLASS("KZSYSTEM_COMMON", KZBASECLASS)

    // An object told when the language changes. A callback not in a ring links
    // to itself; destroying it unlinks it.
    class LANGUAGE_CHANGED_CALLBACK : public KZBASECLASS {
        KZ_CLASS("KZSYSTEM_COMMON::LANGUAGE_CHANGED_CALLBACK", KZBASECLASS)

        LANGUAGE_CHANGED_CALLBACK();
        ~LANGUAGE_CHANGED_CALLBACK() override;
        LANGUAGE_CHANGED_CALLBACK(const LANGUAGE_CHANGED_CALLBACK&) = delete;
        LANGUAGE_CHANGED_CALLBACK& operator=(const LANGUAGE_CHANGED_CALLBACK&) = delete;

        virtual void OnLanguageChanged(KZSYSTEM_COMMON* system, string_crc language) = 0;

        void Unlink();
        void InsertBefore(LANGUAGE_CHANGED_CALLBACK* node);

        LANGUAGE_CHANGED_CALLBACK* previous;
        LANGUAGE_CHANGED_CALLBACK* next;
    };

    // The head of the callback ring; destroying it leaves every callback
    // linked to itself.
    class LANGUAGE_CHANGED_CALLBACK_LIST : public LANGUAGE_CHANGED_CALLBACK {
        KZ_CLASS("KZSYSTEM_COMMON::LANGUAGE_CHANGED_CALLBACK_LIST", LANGUAGE_CHANGED_CALLBACK)

        LANGUAGE_CHANGED_CALLBACK_LIST() = default;
        ~LANGUAGE_CHANGED_CALLBACK_LIST() override;
        void OnLanguageChanged(KZSYSTEM_COMMON*, string_crc) override {}
    };

    KZSYSTEM_COMMON();
    ~KZSYSTEM_COMMON() override;
    KZSYSTEM_COMMON(const KZSYSTEM_COMMON&) = delete;
    KZSYSTEM_COMMON& operator=(const KZSYSTEM_COMMON&) = delete;

    virtual uint64_t GetProcessId() const { return process_id; }
    virtual const char* GetBuildText(KZSYSTEM_BUILD_TEXT which) const;
    virtual string_crc* GetBuildHash(string_crc* out, KZSYSTEM_BUILD_TEXT which) const;
    virtual const char* GetTemporaryFolder() const { return temporary_folder; }
    // The local time's offset from UTC in milliseconds.
    virtual int64_t* GetUtcOffset(int64_t* out) const = 0;
    virtual bool IsDaylightSavingTime() const = 0;
    // The per-frame operation.
    virtual void Update() {}

    KZRESULT* AddLanguageChangedCallback(KZRESULT* result, LANGUAGE_CHANGED_CALLBACK* callback);
    KZRESULT* SetLanguage(KZRESULT* result, string_crc language);
    string_crc GetLanguage() const { return language; }

    uint64_t process_id = 0;
    const char* build_texts[KZSYSTEM_BUILD_TEXT_COUNT];
    string_crc build_hashes[KZSYSTEM_BUILD_TEXT_COUNT];
    // Empty until a folder is found; a found one ends in "/" and is owned.
    const char* temporary_folder;
    string_crc language = KZSYSTEM_LANGUAGE_ENGLISH;
    // Informative counts kept by the modules that create and close the objects.
    std::atomic<int32_t> live_threads{0};
    std::atomic<int32_t> live_events{0};
    std::atomic<int32_t> open_files{0};
    LANGUAGE_CHANGED_CALLBACK_LIST language_callbacks;
    // Engine time (milliseconds) at start.
    int64_t start_time = 0;
    // Marks the kind of run (a run without the game data archive, for one).
    uint32_t status = 0;
};

class KZSYSTEM : public KZSYSTEM_COMMON {
    KZ_CLASS("KZSYSTEM", KZSYSTEM_COMMON)

    // Reads the host's facts; the build name decides the per-user folder name.
    explicit KZSYSTEM(const char* build_name = nullptr);
    ~KZSYSTEM() override;

    int64_t* GetUtcOffset(int64_t* out) const override;
    bool IsDaylightSavingTime() const override;

    // The start time advanced by the time elapsed since the start.
    int64_t* GetCurrentTime(int64_t* out) const;
    // Re-bases the current time (a server may supply it).
    void SetCurrentTime(int64_t time);
    // Null when no folder could be made.
    const char* GetUserFolder() const { return user_folder; }

    // Monotonic tick count taken together with the start time.
    int64_t start_ticks = 0;
    char* user_folder = nullptr;

private:
    void ReadLanguage();
    void ReadUserFolder();
    void ReadTemporaryFolder();
};

// The one system object, built on the first call (safe from any thread).
KZSYSTEM* KZSystem_Get();
