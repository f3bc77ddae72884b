// The video-settings file: a user-editable text of "KEY = value" lines that
// holds the display settings in use, its reader, writer and help file, and the
// mapping between the file's record and the display settings.
#pragma once

#include <cstdint>
#include <string>

#include "kzlibrary/core/kztypes.h"

struct KZSCREEN_SETTINGS;
struct KZSCREEN_ADAPTER;

// The file's record, fields in the file's order of definition.
struct KZSCREEN_CONFIG {
    int32_t adapter;
    int32_t monitor;
    uint32_t buffer_count;
    int32_t width;
    int32_t height;
    float cursor_idle_time;
    float refresh_rate;
    float vibration;
    int32_t window_x;
    int32_t window_y;
    uint32_t window_mode;
    int32_t msaa;
    int32_t msaa_quality;
    uint8_t dynamic_vsync;
    uint8_t letterbox;
    uint8_t jit_shader_create;
    uint8_t dynamic_environment_map;
    uint8_t driver_threading;
    uint8_t fast_texture_conversion;
    uint8_t reflections;
    uint8_t colour_correction;
    uint8_t depth_of_field;
    uint8_t ssao;
    uint8_t bloom;
    uint8_t volumetric_effects;
    uint8_t vsync;
    uint8_t supersample;
    uint8_t above_normal_priority;
    uint8_t max_anisotropy;
    uint8_t texture_lod;
    uint8_t player_lod;
    uint8_t crowd_lod;
    uint8_t effect_lod;
    uint8_t shader_lod;
    uint8_t hair_lod;

    // Copies the size of mode n of the record's output and answers 1, or the
    // output's desktop size and 0 when n is out of range (or no output).
    int GetMode(int n);
    // The output's mode nearest the record's size, with aspect fitting.
    int FindMode(bool allow_larger) const;
    // The largest 16:9 rectangle inside the size, times the supersample factor,
    // at least 640 x 400, rounded down to multiples of 4.
    void GetRenderSize(int32_t* render_width, int32_t* render_height) const;
};

// The largest size the file may ask for: bigger sizes are clamped, since the
// render targets follow them.
constexpr int32_t KZSCREEN_CONFIG_MAX_SIZE = 16384;

void KZScreen_DefaultConfig(KZSCREEN_CONFIG* config);
// The defaults that depend on the adapter in use and the processor count.
void KZScreen_ApplyAdapterDefaults(KZSCREEN_CONFIG* config, const KZSCREEN_ADAPTER& adapter, int processors);

// Parses the zero-terminated text into the record (over what it holds). A
// non-zero TIMING_BARS value sets *timing_bars when given.
void KZScreen_ParseConfig(KZSCREEN_CONFIG* config, const char* text, bool* timing_bars);
// The file's text: 35 keys, then the adapter lines when an adapter is given.
std::string KZScreen_FormatConfig(const KZSCREEN_CONFIG& config, const KZSCREEN_ADAPTER* adapter);
// The help file's text.
const std::string& KZScreen_ConfigHelpText();
// Writes a number with "," between groups of three digits ("1,048,576").
std::string KZScreen_FormatThousands(uint64_t value);

// The file name: the set path, else the program's base name without a build
// suffix; "Config.cfg" appended to a folder, ".cfg" to a name without a dot;
// "%NAME%" replaced by the environment variable NAME when it exists.
std::string KZScreen_MakeConfigFileName(const char* set_path, const char* program_name);
// Replaces every "%NAME%" (blanks around NAME ignored) with the variable's value.
std::string KZScreen_ExpandEnvironment(const std::string& text);
// The file name up to its last "." plus "Help.txt"; "" without a ".".
std::string KZScreen_HelpFileName(const std::string& config_name);

// Sets whether the screen uses the file and its path (null: the default name).
void KZScreen_SetConfigFile(int use, const char* path);
// The file name, computed on the first call and then kept.
const char* KZScreen_GetConfigFileName();
// Reads the file: 1 when read and parsed, 0 otherwise (defaults in force).
int KZScreen_ReadConfig(KZSCREEN_CONFIG* config);
// Writes the file and the help file: 1 when both were written.
int KZScreen_WriteConfig(const KZSCREEN_CONFIG* config);
// Writes the whole buffer to the path (folders made first): 1 on success.
int KZScreen_WriteFile(const char* path, const void* data, uint64_t length);
// Makes every folder along the path (and the path itself when asked).
int KZScreen_CreatePath(const char* path, int include_last);
int KZScreen_CreateDirectory(const char* path);

int KZScreen_SettingsToConfig(KZSCREEN_CONFIG* config, const KZSCREEN_SETTINGS* settings);
void KZScreen_ConfigToSettings(KZSCREEN_SETTINGS* settings, const KZSCREEN_CONFIG* config, int at_startup);
// The record of the settings in use: 0 before the device exists.
int KZScreen_GetConfig(KZSCREEN_CONFIG* config);
// Applies the record while the game runs: 0 before the device exists.
int KZScreen_SetConfig(const KZSCREEN_CONFIG* config);
