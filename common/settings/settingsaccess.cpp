#include "common/settings/settingsaccess.h"

#include <cfloat>
#include <cstring>

#include "common/datastore/settingscontainers.h"
#include "common/online/onlinerules.h"
#include "common/settings/audiomix.h"
#include "common/settings/settingsdata.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

bool IsOnline() { return GameMode_GetSetup()->OnlineRulesFlag != 0; }

GLOBAL_DATA_RECORD* Global() { return GameDataStore_GetSavedItems(); }
GLOBAL_USER_DATA_RECORD* User() { return GameDataStore_GetUserSavedItems(); }
GAMEMODE_SETTINGS_DATA* Mode() { return GameDataStore_GetGameModeSettings(); }

// Wrapping range: past the last value comes the first and before the first
// the last.
template <typename T>
int32_t StepWrapping(T* field, int32_t lo, int32_t hi, int direction) {
    const int32_t v = static_cast<int32_t>(*field);
    if (direction > 0) *field = static_cast<T>(v < hi ? v + 1 : lo);
    else *field = static_cast<T>(v > lo ? v - 1 : hi);
    return 1;
}

// Stopping range: a step that would pass an end lands on it; a step from the
// end itself is refused. A value outside the range (an old save) is pulled
// back to the nearer end.
template <typename T>
int32_t StepStopping(T* field, int64_t lo, int64_t hi, int64_t step, int direction) {
    const int64_t v = static_cast<int64_t>(*field);
    if (direction > 0) {
        if (v + step <= hi) *field = static_cast<T>(v + step);
        else if (v == hi) return 0;
        else *field = static_cast<T>(hi);
    } else {
        if (v - step >= lo) *field = static_cast<T>(v - step);
        else if (v == lo) return 0;
        else *field = static_cast<T>(lo);
    }
    return 1;
}

int32_t StepFraction(float* field, float step, int direction) {
    const float v = *field;
    if (direction > 0) {
        if (v <= 1.0f - step) *field = v + step;
        else if (v == 1.0f) return 0;
        else *field = 1.0f;
    } else {
        if (v >= step) *field = v - step;
        else if (v == 0.0f) return 0;
        else *field = 0.0f;
    }
    return 1;
}

template <typename T>
int32_t Toggle(T* field) {
    *field = static_cast<T>(*field == 0 ? 1 : 0);
    return 1;
}

}  // namespace

// ---- getters and setters --------------------------------------------------

#define SETTINGS_ONLINE_GET_CONST(rec, Name, arg) return arg
#define SETTINGS_ONLINE_GET_RULES(rec, Name, arg) return OnlineRules_Get##arg()
#define SETTINGS_ONLINE_SET_CONST(rec, Name, arg) return
#define SETTINGS_ONLINE_SET_RULES(rec, Name, arg) return OnlineRules_Set##arg(static_cast<int32_t>(value))

#define SETTINGS_DEFINE_GET_SET_CONST_OR_RULES(Prefix, rec, type, Name, kind, arg) \
    type Prefix##Get##Name() {                                                     \
        if (IsOnline()) SETTINGS_ONLINE_GET_##kind(rec, Name, arg);                \
        return rec()->Name;                                                        \
    }                                                                              \
    void Prefix##Set##Name(type value) {                                           \
        if (IsOnline()) SETTINGS_ONLINE_SET_##kind(rec, Name, arg);                \
        rec()->Name = value;                                                       \
    }
// Fields whose online value is the stored one: no flag test at all.
#define SETTINGS_DEFINE_GET_SET_STORED(Prefix, rec, type, Name, kind, arg) \
    type Prefix##Get##Name() { return rec()->Name; }                       \
    void Prefix##Set##Name(type value) { rec()->Name = value; }
#define SETTINGS_DEFINE_GET_SET_VOLUME(Prefix, rec, type, Name, kind, arg)
#define SETTINGS_DEFINE_GET_SET_CONST SETTINGS_DEFINE_GET_SET_CONST_OR_RULES
#define SETTINGS_DEFINE_GET_SET_RULES SETTINGS_DEFINE_GET_SET_CONST_OR_RULES

#define SETTINGS_DEFINE_GLOBAL(type, Name, def, kind, arg) \
    SETTINGS_DEFINE_GET_SET_##kind(Settings_, Global, type, Name, kind, arg)
#define SETTINGS_DEFINE_USER(type, Name, def, kind, arg) \
    SETTINGS_DEFINE_GET_SET_##kind(Settings_, User, type, Name, kind, arg)
#define SETTINGS_DEFINE_MODE(type, Name, def, kind, arg) \
    SETTINGS_DEFINE_GET_SET_##kind(ModeSettings_, Mode, type, Name, kind, arg)

GLOBAL_DATA_FIELDS(SETTINGS_DEFINE_GLOBAL)
GLOBAL_USER_DATA_FIELDS_A(SETTINGS_DEFINE_USER)
GLOBAL_USER_DATA_FIELDS_B(SETTINGS_DEFINE_USER)
GAMEMODE_SETTINGS_FIELDS(SETTINGS_DEFINE_MODE)

// ---- menu steps ------------------------------------------------------------

// Steps refused while online.
#define SETTINGS_GUARDED(body) \
    if (IsOnline()) return 0;  \
    return body;

#define SETTINGS_WRAP(Prefix, rec, Name, lo, hi)                                                 \
    int32_t Prefix##Next##Name() { SETTINGS_GUARDED(StepWrapping(&rec()->Name, lo, hi, +1)) }  \
    int32_t Prefix##Prev##Name() { SETTINGS_GUARDED(StepWrapping(&rec()->Name, lo, hi, -1)) }
#define SETTINGS_WRAP_ALWAYS(Prefix, rec, Name, lo, hi)                                 \
    int32_t Prefix##Next##Name() { return StepWrapping(&rec()->Name, lo, hi, +1); }   \
    int32_t Prefix##Prev##Name() { return StepWrapping(&rec()->Name, lo, hi, -1); }
#define SETTINGS_STOP(Prefix, rec, Name, lo, hi, step)                                                \
    int32_t Prefix##Next##Name() { SETTINGS_GUARDED(StepStopping(&rec()->Name, lo, hi, step, +1)) } \
    int32_t Prefix##Prev##Name() { SETTINGS_GUARDED(StepStopping(&rec()->Name, lo, hi, step, -1)) }
#define SETTINGS_FRACTION(Prefix, rec, Name, step)                                               \
    int32_t Prefix##Next##Name() { SETTINGS_GUARDED(StepFraction(&rec()->Name, step, +1)) }     \
    int32_t Prefix##Prev##Name() { SETTINGS_GUARDED(StepFraction(&rec()->Name, step, -1)) }
#define SETTINGS_FRACTION_ALWAYS(Prefix, rec, Name, step)                                  \
    int32_t Prefix##Next##Name() { return StepFraction(&rec()->Name, step, +1); }         \
    int32_t Prefix##Prev##Name() { return StepFraction(&rec()->Name, step, -1); }
#define SETTINGS_SLIDER(Name) SETTINGS_STOP(ModeSettings_, Mode, Name, 0, 100, 1)

SETTINGS_WRAP(Settings_, Global, Difficulty, 0, 4)
SETTINGS_FRACTION(Settings_, Global, GameSpeed, 0.01f)
SETTINGS_FRACTION(Settings_, Global, PlayerSpeed, 0.01f)
SETTINGS_WRAP(Settings_, Global, QuarterLength, 1, 12)
SETTINGS_FRACTION(Settings_, Global, Option112, 0.05f)
SETTINGS_WRAP(Settings_, Global, FoulOut, 0, 6)
SETTINGS_WRAP(Settings_, Global, Option324, 0, 1)
SETTINGS_WRAP(Settings_, User, ActionReplays, 0, 3)
SETTINGS_WRAP_ALWAYS(Settings_, User, PlayerText, 0, 3)
SETTINGS_WRAP(Settings_, User, UserOption52, 0, 1)
SETTINGS_WRAP(Settings_, User, UserPreference2288, 0, 1)
SETTINGS_WRAP(Settings_, User, UserPreference2292, 0, 1)
SETTINGS_WRAP(Settings_, User, UserOption2300, 0, 2)
SETTINGS_WRAP_ALWAYS(Settings_, User, ShotQualityFeedback, 0, 3)
SETTINGS_WRAP(Settings_, User, CommentaryLanguage, 0, 1)
SETTINGS_FRACTION_ALWAYS(Settings_, User, MenuMusicVolume, 0.05f)
SETTINGS_FRACTION_ALWAYS(Settings_, User, Volume09, 0.05f)
SETTINGS_WRAP(Settings_, User, Timeout, 0, 1)
SETTINGS_WRAP(Settings_, User, PlayVision, 0, 2)
SETTINGS_WRAP(Settings_, User, UserPreference2424, 0, 1)
SETTINGS_WRAP(Settings_, User, UserPreference2428, 0, 2)
SETTINGS_WRAP(Settings_, User, UserPreference2432, 0, 1)
SETTINGS_WRAP(Settings_, User, UserPreference2436, 0, 1)
SETTINGS_WRAP(Settings_, User, UserPreference2440, 0, 1)
SETTINGS_WRAP(Settings_, User, UserPreference2444, 0, 1)
SETTINGS_WRAP(ModeSettings_, Mode, FantasyDraftType, 0, 2)
SETTINGS_WRAP(ModeSettings_, Mode, ModeQuarterLength, 1, 12)
SETTINGS_WRAP(ModeSettings_, Mode, ModeOption32, 0, 3)
SETTINGS_WRAP(ModeSettings_, Mode, ModeOption36, 0, 3)
SETTINGS_WRAP(ModeSettings_, Mode, ModeOption40, 0, 3)
SETTINGS_WRAP(ModeSettings_, Mode, ModeOption44, 0, 3)
SETTINGS_WRAP(ModeSettings_, Mode, SeasonLength, 0, 3)
SETTINGS_STOP(ModeSettings_, Mode, MaxYears, 1, 80, 1)
SETTINGS_STOP(ModeSettings_, Mode, UserControlledTeams, 1, 30, 1)
SETTINGS_WRAP(ModeSettings_, Mode, ModeOption116, 0, 1)
SETTINGS_SLIDER(UserTradeDifficulty)
SETTINGS_SLIDER(CPUTradeFrequency)
SETTINGS_SLIDER(ModeSlider168)
SETTINGS_SLIDER(ModeSlider172)
SETTINGS_SLIDER(ModeSlider176)
SETTINGS_SLIDER(ModeSlider180)
SETTINGS_SLIDER(MoraleDifficulty)
SETTINGS_SLIDER(MoraleEffects)
SETTINGS_SLIDER(ChemistryDifficulty)
SETTINGS_SLIDER(ChemistryEffects)
SETTINGS_SLIDER(ModeSlider200)
SETTINGS_SLIDER(UserInjuryFrequency)
SETTINGS_SLIDER(CPUInjuryFrequency)
SETTINGS_SLIDER(UserInjuryEffects)
SETTINGS_SLIDER(CPUInjuryEffects)
SETTINGS_SLIDER(ModeSlider220)
SETTINGS_SLIDER(ModeSlider224)
SETTINGS_SLIDER(TrainingEffects)
SETTINGS_SLIDER(ModeSlider232)
SETTINGS_STOP(ModeSettings_, Mode, HardCapValue, 80000000, 150000000, 5000000)

// Toggles: those of fields kept as stored also work while online.
namespace {
bool TogglesWhileOnline(const void* field) {
    GLOBAL_USER_DATA_RECORD* user = User();
    return field == &Global()->FreeThrowHelp || field == &user->ShotMeter || field == &user->UserOption2404;
}
template <typename T>
int32_t GuardedToggle(T* field) {
    if (IsOnline() && !TogglesWhileOnline(field)) return 0;
    return Toggle(field);
}
}  // namespace

#define SETTINGS_DEFINE_TOGGLE(Prefix, Record, Name) \
    int32_t Prefix##Toggle##Name() { return GuardedToggle(&Record()->Name); }
SETTINGS_TOGGLE_FIELDS(SETTINGS_DEFINE_TOGGLE)

// ---- local game rules -------------------------------------------------------

namespace {

constexpr uint32_t kSetupRuleResetValues[GAME_SETUP_RULE_COUNT] = {
    0, 0, 0, 1, 0, 0, 7, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1,
    1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0};

bool IsStoredRule(int word) { return word == 11 || word == 12; }

// The rule words the online rules carry; false for the others.
bool GetOnlineRule(int word, int32_t* value) {
    switch (word) {
        case 0: *value = OnlineRules_GetSetupRule0(); return true;
        case 1: *value = OnlineRules_GetSetupMode(); return true;
        case 2: *value = OnlineRules_GetGameTypeId(); return true;
        case 6: *value = OnlineRules_GetSetupRule6(); return true;
        case 7: *value = OnlineRules_GetSetupRule7(); return true;
        case 10: *value = OnlineRules_GetSetupRule10(); return true;
        case 30: *value = OnlineRules_GetSetupRule30(); return true;
        default: return false;
    }
}

bool SetOnlineRule(int word, int32_t value) {
    switch (word) {
        case 0: OnlineRules_SetSetupRule0(value); return true;
        case 1: OnlineRules_SetSetupMode(value); return true;
        case 2: OnlineRules_SetGameTypeId(value); return true;
        case 6: OnlineRules_SetSetupRule6(value); return true;
        case 7: OnlineRules_SetSetupRule7(value); return true;
        case 10: OnlineRules_SetSetupRule10(value); return true;
        case 30: OnlineRules_SetSetupRule30(value); return true;
        default: return false;
    }
}

bool IsRuleWord(int word) { return word >= 0 && word < GAME_SETUP_RULE_COUNT; }

}  // namespace

uint32_t GameSetupRules_GetResetValue(int word) { return IsRuleWord(word) ? kSetupRuleResetValues[word] : 0; }

int32_t GameMode_GetSetupRule(int word) {
    if (!IsRuleWord(word)) return 0;
    if (IsOnline() && !IsStoredRule(word)) {
        int32_t value = 0;
        if (GetOnlineRule(word, &value)) return value;
        return static_cast<int32_t>(kSetupRuleResetValues[word]);
    }
    return static_cast<int32_t>(GameDataStore_GetSetupRules()->Words[word]);
}

void GameMode_SetSetupRule(int word, int32_t value) {
    if (!IsRuleWord(word)) return;
    if (IsOnline() && !IsStoredRule(word)) {
        SetOnlineRule(word, value);
        return;
    }
    GameDataStore_GetSetupRules()->Words[word] = static_cast<uint32_t>(value);
}

int32_t GameMode_GetGameTypeId() { return GameMode_GetSetupRule(2); }
void GameMode_SetGameTypeId(int32_t value) { GameMode_SetSetupRule(2, value); }
int32_t GameMode_GetSetupSubMode() { return GameMode_GetSetupRule(3); }
void GameMode_SetSetupSubMode(int32_t value) { GameMode_SetSetupRule(3, value); }

int32_t GameMode_ToggleSetupRule(int word) {
    if (!IsRuleWord(word) || IsOnline()) return 0;
    return Toggle(&GameDataStore_GetSetupRules()->Words[word]);
}

// ---- volumes and the custom preset -----------------------------------------

namespace {

bool g_custom_tracking = true;

float* VolumeField(int index) {
    GLOBAL_USER_DATA_RECORD* user = User();
    switch (index) {
        case 0: return &user->CommentatorVolume;
        case 1: return &user->PAVolume;
        case 2: return &user->PAMusicVolume;
        case 3: return &user->SoundEffectsVolume;
        case 8: return &user->MenuMusicVolume;
        case 9: return &user->Volume09;
        case 10: return &user->Volume10;
        case 11: return &user->CrowdVolume;
        case 12: return &user->Volume12;
        case 13: return &user->CrowdChatterVolume;
        case 14: return &user->Volume14;
        case 15: return &user->MenuSpeechVolume;
        default: return nullptr;
    }
}

bool IsMixVolume(int index) { return (index >= 0 && index <= 3) || (index >= 10 && index <= 14); }

}  // namespace

float Settings_GetVolume(int index) {
    const float* field = VolumeField(index);
    return field ? *field : 0.0f;
}

void Settings_SetVolume(int index, float value) {
    float* field = VolumeField(index);
    if (!field) return;
    *field = value;
    if (IsMixVolume(index)) Settings_TrackCustomAudioPreset();
}

#define SETTINGS_DEFINE_VOLUME(NN)                                       \
    float Settings_GetVolume##NN() { return Settings_GetVolume(1##NN - 100); } \
    void Settings_SetVolume##NN(float value) { Settings_SetVolume(1##NN - 100, value); }
SETTINGS_VOLUME_ACCESSORS(SETTINGS_DEFINE_VOLUME)
#undef SETTINGS_DEFINE_VOLUME

bool Settings_IsCustomAudioTrackingOn() { return g_custom_tracking; }
void Settings_SetCustomAudioTracking(bool on) { g_custom_tracking = on; }

void Settings_TrackCustomAudioPreset() {
    if (!g_custom_tracking) return;
    AudioMix_CaptureCustomPreset();
    User()->AudioMixPreset = AUDIO_MIX_PRESET_CUSTOM;
    AudioMix_ApplyPreset();
}

// ---- further members ---------------------------------------------------------

bool GlobalData_SetShowRatingGrades(bool should_show) {
    if (!IsOnline()) Global()->ShowRatingGrades = should_show ? 1 : 0;
    return should_show;
}
bool GlobalData_GetShowRatingGrades() { return Settings_GetShowRatingGrades() != 0; }

int32_t Settings_GetModeQuarterLength() { return ModeSettings_GetModeQuarterLength(); }

int32_t Settings_AreUserOptionsOn() {
    if (IsOnline()) return 1;
    return (User()->UserOption48 != 0 || User()->UserOption56 != 0) ? 1 : 0;
}

int32_t Settings_IsListEntryEnabled(int entry) {
    if (entry == 0) return 1;
    if (entry == 1) return IsOnline() ? 0 : (User()->UserOption2464 != 0 ? 1 : 0);
    return 0;
}

void Settings_SetListEntryEnabled(int entry, int32_t value) {
    if (entry == 1 && !IsOnline()) User()->UserOption2464 = static_cast<uint32_t>(value);
}

int32_t ModeSettings_GetHardCapMax() { return 150000000; }
int32_t ModeSettings_GetHardCapMin() { return 80000000; }
float ReturnZeroFloat() { return 0.0f; }
int32_t ReturnHundred() { return 100; }

namespace {
constexpr int kSlotPreferenceCount = 14;
int32_t* SlotPreference(int slot, int preference) {
    // A slot index from a caller is never trusted to address memory.
    if (slot < 0 || slot >= GAMEMODE_USER_SLOTS) return nullptr;
    if (preference < 1 || preference > kSlotPreferenceCount) return nullptr;
    auto* words = reinterpret_cast<int32_t*>(&GameMode_GetSetup()->Slots[slot].Block.Preferences);
    return &words[preference - 1];
}
}  // namespace

int32_t GameMode_GetUserSlotPreference(int slot, int preference) {
    const int32_t* word = SlotPreference(slot, preference);
    return word ? *word : 0;
}

void GameMode_SetUserSlotPreference(int slot, int preference, int32_t value) {
    if (int32_t* word = SlotPreference(slot, preference)) *word = value;
}

namespace {
void ZeroFillAfterTerminator(char* text, size_t capacity) {
    text[capacity - 1] = 0;
    const size_t length = std::strlen(text);
    std::memset(text + length, 0, capacity - length);
}
}  // namespace

void SavedItems_GetCareerBlock(SETTINGS_CAREER_PROFILE_BLOCK* out) {
    if (out) *out = User()->CareerProfileBlock;
}

void SavedItems_SetCareerBlock(const SETTINGS_CAREER_PROFILE_BLOCK* in) {
    if (!in) return;
    SETTINGS_CAREER_PROFILE_BLOCK& block = User()->CareerProfileBlock;
    block = *in;
    ZeroFillAfterTerminator(block.ShortText, sizeof block.ShortText);
    ZeroFillAfterTerminator(block.LongText, sizeof block.LongText);
    std::memset(block.Pad, 0, sizeof block.Pad);
}

uint32_t Menu_GetFixedTextId() { return 0x81000C1Du; }

float GameClock_GetOvertimeMinutes(float period_minutes) {
    constexpr float kThresholds[] = {3.0f, 5.0f, 8.0f, 12.0f, FLT_MAX};
    for (int i = 0; i < 5; ++i)
        if (period_minutes < kThresholds[i]) return static_cast<float>(i + 1);
    return 5.0f;
}
