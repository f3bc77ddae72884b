// Getters, setters and menu callbacks of every settings field. One rule
// holds for all of them: while the game set-up's online-rules flag is
// raised, getters answer the online value, setters write the online rules
// (for the settings the online rules carry) or nothing, and the menu steps
// refuse, so an online menu cannot change local settings. Fields whose
// online value is the stored one skip the test.
//
// Names: Settings_ for the general and per-user records, ModeSettings_ for
// the game-mode settings, GameMode_ for the local game rules; then Get, Set,
// Next, Prev or Toggle and the field name. Step callbacks answer 1 when they
// handled the step and 0 when they refused it.
#pragma once

#include <cstdint>

#include "common/settings/settingsrecords_fields.h"

#define SETTINGS_DECLARE_GET_SET(Prefix, type, Name) \
    type Prefix##Get##Name();                        \
    void Prefix##Set##Name(type value);
#define SETTINGS_DECLARE_CONST SETTINGS_DECLARE_GET_SET
#define SETTINGS_DECLARE_STORED SETTINGS_DECLARE_GET_SET
#define SETTINGS_DECLARE_RULES SETTINGS_DECLARE_GET_SET
#define SETTINGS_DECLARE_VOLUME(Prefix, type, Name)
#define SETTINGS_DECLARE_GLOBAL(type, Name, def, kind, arg) SETTINGS_DECLARE_##kind(Settings_, type, Name)
#define SETTINGS_DECLARE_MODE(type, Name, def, kind, arg) SETTINGS_DECLARE_##kind(ModeSettings_, type, Name)
GLOBAL_DATA_FIELDS(SETTINGS_DECLARE_GLOBAL)
GLOBAL_USER_DATA_FIELDS_A(SETTINGS_DECLARE_GLOBAL)
GLOBAL_USER_DATA_FIELDS_B(SETTINGS_DECLARE_GLOBAL)
GAMEMODE_SETTINGS_FIELDS(SETTINGS_DECLARE_MODE)
#undef SETTINGS_DECLARE_GLOBAL
#undef SETTINGS_DECLARE_MODE
#undef SETTINGS_DECLARE_GET_SET
#undef SETTINGS_DECLARE_CONST
#undef SETTINGS_DECLARE_STORED
#undef SETTINGS_DECLARE_RULES
#undef SETTINGS_DECLARE_VOLUME

// Menu steps: the fields that have a menu callback of each kind (toggles
// name the record that holds the field: Global, User or Mode).
#define SETTINGS_STEP_FIELDS(X)                                                        \
    X(Settings_, Difficulty) X(Settings_, GameSpeed) X(Settings_, PlayerSpeed)         \
    X(Settings_, QuarterLength) X(Settings_, Option112) X(Settings_, FoulOut)          \
    X(Settings_, Option324) X(Settings_, ActionReplays) X(Settings_, PlayerText)       \
    X(Settings_, UserOption52) X(Settings_, UserPreference2288)                        \
    X(Settings_, UserPreference2292) X(Settings_, UserOption2300)                      \
    X(Settings_, ShotQualityFeedback) X(Settings_, CommentaryLanguage)                 \
    X(Settings_, MenuMusicVolume) X(Settings_, Volume09) X(Settings_, Timeout)         \
    X(Settings_, PlayVision) X(Settings_, UserPreference2424)                          \
    X(Settings_, UserPreference2428) X(Settings_, UserPreference2432)                  \
    X(Settings_, UserPreference2436) X(Settings_, UserPreference2440)                  \
    X(Settings_, UserPreference2444) X(ModeSettings_, FantasyDraftType)                \
    X(ModeSettings_, ModeQuarterLength) X(ModeSettings_, ModeOption32)                 \
    X(ModeSettings_, ModeOption36) X(ModeSettings_, ModeOption40)                      \
    X(ModeSettings_, ModeOption44) X(ModeSettings_, SeasonLength)                      \
    X(ModeSettings_, MaxYears) X(ModeSettings_, UserControlledTeams)                   \
    X(ModeSettings_, ModeOption116) X(ModeSettings_, UserTradeDifficulty)              \
    X(ModeSettings_, CPUTradeFrequency) X(ModeSettings_, ModeSlider168)                \
    X(ModeSettings_, ModeSlider172) X(ModeSettings_, ModeSlider176)                    \
    X(ModeSettings_, ModeSlider180) X(ModeSettings_, MoraleDifficulty)                 \
    X(ModeSettings_, MoraleEffects) X(ModeSettings_, ChemistryDifficulty)              \
    X(ModeSettings_, ChemistryEffects) X(ModeSettings_, ModeSlider200)                 \
    X(ModeSettings_, UserInjuryFrequency) X(ModeSettings_, CPUInjuryFrequency)         \
    X(ModeSettings_, UserInjuryEffects) X(ModeSettings_, CPUInjuryEffects)             \
    X(ModeSettings_, ModeSlider220) X(ModeSettings_, ModeSlider224)                    \
    X(ModeSettings_, TrainingEffects) X(ModeSettings_, ModeSlider232)                  \
    X(ModeSettings_, HardCapValue)

#define SETTINGS_TOGGLE_FIELDS(X)                                                      \
    X(Settings_, Global, Injuries) X(Settings_, Global, FreeThrowHelp) X(Settings_, Global, FreeThrowAssist)   \
    X(Settings_, Global, ShotAssist) X(Settings_, Global, ShotClock) X(Settings_, Global, OutOfBounds)         \
    X(Settings_, Global, BackcourtViolation) X(Settings_, Global, RuleFlag136)                         \
    X(Settings_, Global, ThreeSecondsInKey) X(Settings_, Global, DefensiveThreeSecondViolation)        \
    X(Settings_, Global, RuleFlag148) X(Settings_, Global, Goaltending) X(Settings_, Global, Traveling)        \
    X(Settings_, Global, DoubleDribble) X(Settings_, Global, IllegalPick) X(Settings_, Global, OverTheBackRule) \
    X(Settings_, Global, ChargingRule) X(Settings_, Global, BlockingRule) X(Settings_, Global, ReachingFoulRule) \
    X(Settings_, Global, ShootingFoulRule) X(Settings_, Global, LooseBallRule)                         \
    X(Settings_, Global, IntentionalFoul) X(Settings_, Global, RuleFlag200)                            \
    X(Settings_, Global, TechnicalFoulRule) X(Settings_, Global, FlagrantFoulRule)                     \
    X(Settings_, Global, TechnicalFoulEjectionRule) X(Settings_, Global, FlagrantFoulEjectionRule)     \
    X(Settings_, Global, StorySubtitles) X(Settings_, Global, Option320) X(Settings_, User, AutoSave)        \
    X(Settings_, User, UserOption36) X(Settings_, User, UserOption64) X(Settings_, User, UserOption68)   \
    X(Settings_, User, UserOption72) X(Settings_, User, UserOption76) X(Settings_, User, UserOption80)   \
    X(Settings_, User, UserOption84) X(Settings_, User, UserOption88) X(Settings_, User, UserOption2296) \
    X(Settings_, User, UserOption2308) X(Settings_, User, ShotMeter) X(Settings_, User, GameTips)        \
    X(Settings_, User, UserOption2364) X(Settings_, User, UserOption2404)                          \
    X(ModeSettings_, Mode, ModeOption4) X(ModeSettings_, Mode, Preseason)                          \
    X(ModeSettings_, Mode, ModeOption56) X(ModeSettings_, Mode, ModeOption64)                      \
    X(ModeSettings_, Mode, TradeDeadline) X(ModeSettings_, Mode, CPUTrades)                        \
    X(ModeSettings_, Mode, CPUSigning) X(ModeSettings_, Mode, ModeOption100)                       \
    X(ModeSettings_, Mode, ModeOption104) X(ModeSettings_, Mode, ModeOption112)                    \
    X(ModeSettings_, Mode, UseCustomRoster) X(ModeSettings_, Mode, ModeOption128)                  \
    X(ModeSettings_, Mode, ModeOption140) X(ModeSettings_, Mode, ModeOption148)                    \
    X(ModeSettings_, Mode, ModeOption152) X(ModeSettings_, Mode, ModeOption156)                    \
    X(ModeSettings_, Mode, ModeOption240) X(ModeSettings_, Mode, ModeOption244)                    \
    X(ModeSettings_, Mode, ModeOption248) X(ModeSettings_, Mode, ModeOption252)                    \
    X(ModeSettings_, Mode, ModeOption256) X(ModeSettings_, Mode, ModeOption260)                    \
    X(ModeSettings_, Mode, ModeOption264) X(ModeSettings_, Mode, ModeOption268)                    \
    X(ModeSettings_, Mode, ModeOption272) X(ModeSettings_, Mode, ModeOption276)                    \
    X(ModeSettings_, Mode, ModeOption280)

#define SETTINGS_DECLARE_STEP(Prefix, Name) \
    int32_t Prefix##Next##Name();           \
    int32_t Prefix##Prev##Name();
#define SETTINGS_DECLARE_TOGGLE(Prefix, Record, Name) int32_t Prefix##Toggle##Name();
SETTINGS_STEP_FIELDS(SETTINGS_DECLARE_STEP)
SETTINGS_TOGGLE_FIELDS(SETTINGS_DECLARE_TOGGLE)
#undef SETTINGS_DECLARE_STEP
#undef SETTINGS_DECLARE_TOGGLE

// The local game rules: words 0..64, with names for words 1..3.
constexpr int GAME_SETUP_RULE_COUNT = 65;
int32_t GameMode_GetSetupRule(int word);
void GameMode_SetSetupRule(int word, int32_t value);
int32_t GameMode_GetGameTypeId();
void GameMode_SetGameTypeId(int32_t value);
int32_t GameMode_GetSetupSubMode();
void GameMode_SetSetupSubMode(int32_t value);
int32_t GameMode_ToggleSetupRule(int word);
// The value a fresh game set-up gives a rule word.
uint32_t GameSetupRules_GetResetValue(int word);

// The sixteen volumes by word index from CommentatorVolume (04..07 are not
// volumes: their getters answer 0 and their setters do nothing). Setting
// 00..03 or 10..14 turns the mix into the custom preset.
float Settings_GetVolume(int index);
void Settings_SetVolume(int index, float value);
#define SETTINGS_VOLUME_ACCESSORS(X) X(00) X(01) X(02) X(03) X(08) X(09) X(10) X(11) X(12) X(13) X(14) X(15)
#define SETTINGS_DECLARE_VOLUME(NN) \
    float Settings_GetVolume##NN(); \
    void Settings_SetVolume##NN(float value);
SETTINGS_VOLUME_ACCESSORS(SETTINGS_DECLARE_VOLUME)
#undef SETTINGS_DECLARE_VOLUME

// The custom-preset step every mix volume setter runs: while tracking is on
// the nine mix gains become preset 5 and preset 5 is applied.
void Settings_TrackCustomAudioPreset();
bool Settings_IsCustomAudioTrackingOn();
void Settings_SetCustomAudioTracking(bool on);

// Further members of the menus and scripts.
bool GlobalData_SetShowRatingGrades(bool should_show);
bool GlobalData_GetShowRatingGrades();
int32_t Settings_GetModeQuarterLength();
int32_t Settings_AreUserOptionsOn();
int32_t Settings_IsListEntryEnabled(int entry);
void Settings_SetListEntryEnabled(int entry, int32_t value);
int32_t ModeSettings_GetHardCapMax();
int32_t ModeSettings_GetHardCapMin();
float ReturnZeroFloat();
int32_t ReturnHundred();
// User-slot preferences 1..14 of slot 0..9 (7 and 8 are floats, stored as
// their bits); a slot outside 0..9 answers 0 and is never written.
int32_t GameMode_GetUserSlotPreference(int slot, int preference);
void GameMode_SetUserSlotPreference(int slot, int preference, int32_t value);

// Copies of the 68-byte career block of the user settings.
struct SETTINGS_CAREER_PROFILE_BLOCK;
void SavedItems_GetCareerBlock(SETTINGS_CAREER_PROFILE_BLOCK* out);
// The two texts are cut at their last byte and zero-filled after their
// terminator, so that nothing stale travels into a save.
void SavedItems_SetCareerBlock(const SETTINGS_CAREER_PROFILE_BLOCK* in);
// The fixed text id three menus show.
uint32_t Menu_GetFixedTextId();

// Overtime period length in minutes for a period of the given minutes.
float GameClock_GetOvertimeMinutes(float period_minutes);
