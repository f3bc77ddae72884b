#include "kzlibrary/graphics/kzvideosettings.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "kzlibrary/boot/kzboot.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/graphics/kzdisplayadapters.h"
#include "kzlibrary/graphics/kzdisplaysettings.h"
#include "kzlibrary/graphics/kzscreentimingbars.h"
#include "kzlibrary/heap/kzheap.h"

namespace {

constexpr uint32_t kFeatureLevel10_0 = 0xa000;
// Adapter memory thresholds of the detail defaults, compared as the floats
// they were chosen as.
constexpr float kHighMemory = 2576980480.0f;  // 2.4 GiB
constexpr float kMidMemory = 1503238528.0f;   // 1.4 GiB
constexpr float kLowMemory = 805306368.0f;    // 768 MiB
constexpr int kFewProcessors = 6;
const char kDefaultBaseName[] = "VideoSettings";
const char* const kBuildSuffixes[] = {"_DEBUG_OPT", "_DEBUG_UNOPT", "_CLEAN_OPT", "_CLEAN_PROFILE"};

bool IsBlank(char c) { return c >= 1 && c <= 32; }
bool IsBlankNotLineFeed(char c) { return IsBlank(c) && c != '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decimal, or hexadecimal after "0x" or "$"; wraps at 32 bits as the
// engine's reader does.
uint32_t ReadUnsigned(const char* p) {
    uint32_t value = 0;
    if (p[0] == '$' || (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))) {
        p += p[0] == '$' ? 1 : 2;
        for (int digit; (digit = HexValue(*p)) >= 0; ++p) value = value * 16u + uint32_t(digit);
        return value;
    }
    for (; IsDigit(*p); ++p) value = value * 10u + uint32_t(*p - '0');
    return value;
}

int32_t ReadSigned(const char* p) {
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    uint32_t magnitude = ReadUnsigned(p);
    return static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
}

enum class Rule { Digits, DigitsAtLeast1, DigitsAnisotropy, DigitsSize, Decimal, Signed, SignedWindowMode, TimingBars };
enum class Width { S32, U32, Byte, Bool, Float };

struct Key {
    const char* name;
    string_crc hash;
    Rule rule;
    Width width;
    size_t offset;
};

#define KZ_KEY(NAME, RULE, WIDTH, FIELD) \
    Key { NAME, KZStringCrcConst(NAME), Rule::RULE, Width::WIDTH, offsetof(KZSCREEN_CONFIG, FIELD) }

const Key kKeys[] = {
    KZ_KEY("ADAPTER", Digits, S32, adapter),
    KZ_KEY("MONITOR", Digits, S32, monitor),
    KZ_KEY("BUFFERCOUNT", Digits, U32, buffer_count),
    KZ_KEY("WIDTH", DigitsSize, S32, width),
    KZ_KEY("HEIGHT", DigitsSize, S32, height),
    KZ_KEY("CURSOR_IDLE_TIME", Decimal, Float, cursor_idle_time),
    KZ_KEY("REFRESHRATE", Decimal, Float, refresh_rate),
    KZ_KEY("VIBRATION", Decimal, Float, vibration),
    KZ_KEY("WINDOW_X", Signed, S32, window_x),
    KZ_KEY("WINDOW_Y", Signed, S32, window_y),
    KZ_KEY("WINDOWMODE", SignedWindowMode, U32, window_mode),
    KZ_KEY("MSAA", DigitsAtLeast1, S32, msaa),
    KZ_KEY("MSAAQUALITY", Digits, S32, msaa_quality),
    KZ_KEY("DYNAMIC_VSYNC", Digits, Bool, dynamic_vsync),
    KZ_KEY("LETTERBOX", Digits, Bool, letterbox),
    KZ_KEY("JIT_SHADER_CREATE", Digits, Bool, jit_shader_create),
    KZ_KEY("DYNAMIC_ENVIRONMENT_MAP", Digits, Bool, dynamic_environment_map),
    KZ_KEY("D3D_INTERNAL_THREADING_OPTIMIZATIONS", Digits, Bool, driver_threading),
    KZ_KEY("FAST_TEXTURE_FORMAT_CONVERSION", Digits, Bool, fast_texture_conversion),
    KZ_KEY("REFLECTIONS", Digits, Bool, reflections),
    KZ_KEY("COLOR_CORRECTION", Digits, Bool, colour_correction),
    KZ_KEY("DEPTH_OF_FIELD", Digits, Bool, depth_of_field),
    KZ_KEY("SSAO", Digits, Bool, ssao),
    KZ_KEY("BLOOM", Digits, Bool, bloom),
    KZ_KEY("VOLUMETRIC_EFFECTS", Digits, Bool, volumetric_effects),
    KZ_KEY("VSYNC", Digits, Byte, vsync),
    KZ_KEY("SUPERSAMPLE", DigitsAtLeast1, Byte, supersample),
    KZ_KEY("ABOVE_NORMAL_PRIORITY", Digits, Byte, above_normal_priority),
    KZ_KEY("MAXANISOTROPY", DigitsAnisotropy, Byte, max_anisotropy),
    KZ_KEY("TEXTURELOD", Digits, Byte, texture_lod),
    KZ_KEY("PLAYERLOD", Digits, Byte, player_lod),
    KZ_KEY("CROWDLOD", Digits, Byte, crowd_lod),
    KZ_KEY("EFFECTLOD", Digits, Byte, effect_lod),
    KZ_KEY("SHADERLOD", Digits, Byte, shader_lod),
    KZ_KEY("HAIRLOD", Digits, Byte, hair_lod),
    Key{"TIMING_BARS", KZStringCrcConst("TIMING_BARS"), Rule::TimingBars, Width::U32, 0},
};
#undef KZ_KEY

void Store(KZSCREEN_CONFIG* config, const Key& key, uint32_t value) {
    auto* field = reinterpret_cast<uint8_t*>(config) + key.offset;
    switch (key.width) {
        case Width::S32:
        case Width::U32: std::memcpy(field, &value, 4); break;
        case Width::Byte: *field = static_cast<uint8_t>(value); break;
        case Width::Bool: *field = value != 0; break;
        case Width::Float: break;
    }
}

void Apply(KZSCREEN_CONFIG* config, const Key& key, const char* value, bool* timing_bars) {
    const bool digit = IsDigit(*value);
    switch (key.rule) {
        case Rule::Signed: Store(config, key, uint32_t(ReadSigned(value))); return;
        case Rule::SignedWindowMode:
            Store(config, key, uint32_t(std::clamp<int32_t>(ReadSigned(value), 0, KZSCREEN_WINDOWMODE_BORDERLESS)));
            return;
        default: break;
    }
    if (!digit) return;
    switch (key.rule) {
        case Rule::Digits: Store(config, key, ReadUnsigned(value)); return;
        case Rule::DigitsAtLeast1: Store(config, key, std::max<uint32_t>(ReadUnsigned(value), 1)); return;
        case Rule::DigitsAnisotropy: Store(config, key, std::clamp<uint32_t>(ReadUnsigned(value), 1, 16)); return;
        case Rule::DigitsSize:
            Store(config, key, std::min<uint32_t>(ReadUnsigned(value), KZSCREEN_CONFIG_MAX_SIZE));
            return;
        case Rule::Decimal: {
            float number = std::strtof(value, nullptr);
            std::memcpy(reinterpret_cast<uint8_t*>(config) + key.offset, &number, 4);
            return;
        }
        case Rule::TimingBars:
            if (timing_bars && ReadUnsigned(value) != 0) *timing_bars = true;
            return;
        default: return;
    }
}

const Key* FindKey(const char* start, const char* end) {
    std::string upper(start, end);
    string_crc hash = KZString_CrcNarrowUpper(upper.c_str(), static_cast<int>(upper.size()));
    for (const Key& key : kKeys) {
        if (key.hash == hash) return &key;
    }
    return nullptr;
}

void AppendLine(std::string* text, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendLine(std::string* text, const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    if (length > 0) text->append(line, std::min<size_t>(size_t(length), sizeof(line) - 1));
}

std::string Narrow(const kzwchar* wide, size_t max_units) {
    std::string out;
    for (size_t i = 0; i < max_units && wide[i]; ++i) {
        uint32_t c = wide[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < max_units && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool EndsWithIgnoringCase(const std::string& name, const char* suffix) {
    size_t n = std::strlen(suffix);
    if (name.size() <= n) return false;
    return strncasecmp(name.c_str() + name.size() - n, suffix, n) == 0;
}

struct ConfigFileState {
    bool computed = false;
    bool path_set = false;
    std::string path;
    std::string name;
};
ConfigFileState& FileState() {
    static ConfigFileState state;
    return state;
}

std::string HostPath(const char* path) {
    std::string host = std::strncmp(path, "GAME:", 5) == 0 ? path + 5 : path;
    std::replace(host.begin(), host.end(), '\\', '/');
    return host;
}

// Before the device exists the file devices may not be mounted yet: "GAME:"
// paths are then plain host paths. A path that names a host folder of its
// own (the expanded configuration folder) is always a host path.
bool UseHostFiles(const char* path) {
    const std::string host = HostPath(path);
    return KZScreen_GetDisplay()->startup_count == 0 || (!host.empty() && host[0] == '/');
}

bool ReadWholeText(const char* path, std::string* text) {
    if (!*path) return false;
    if (UseHostFiles(path)) {
        FILE* file = std::fopen(HostPath(path).c_str(), "rb");
        if (!file) return false;
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) text->append(buffer, got);
        bool ok = !std::ferror(file);
        std::fclose(file);
        return ok;
    }
    KZRESULT result;
    void* data = nullptr;
    uint64_t size = 0;
    KZFile_Get()->ReadWholeFileSimple(&result, path, nullptr, &data, &size, 0);
    if (result != KZRESULT_SUCCESS || !data) return false;
    text->assign(static_cast<const char*>(data), size);
    KZHeap_Free(data);
    return true;
}

}  // namespace

void KZScreen_DefaultConfig(KZSCREEN_CONFIG* c) {
    std::memset(c, 0, sizeof(*c));
    c->cursor_idle_time = 5.0f;
    c->refresh_rate = 60.0f;
    c->vibration = 1.0f;
    c->window_x = KZSCREEN_NO_POSITION;
    c->window_y = KZSCREEN_NO_POSITION;
    c->msaa = 4;
    c->letterbox = 1;
    c->dynamic_environment_map = 1;
    c->driver_threading = 1;
    c->reflections = 1;
    c->colour_correction = 1;
    c->depth_of_field = 1;
    c->ssao = 1;
    c->bloom = 1;
    c->volumetric_effects = 1;
    c->vsync = 1;
    c->supersample = 1;
    c->above_normal_priority = 1;
    c->max_anisotropy = 16;
    c->hair_lod = 1;
}

void KZScreen_ApplyAdapterDefaults(KZSCREEN_CONFIG* c, const KZSCREEN_ADAPTER& adapter, int processors) {
    const float memory = static_cast<float>(adapter.dedicated_video_memory);
    if (memory > kMidMemory) {
        c->texture_lod = memory > kHighMemory ? 0 : 1;
    } else {
        c->texture_lod = 2;
        if (!(memory > kLowMemory)) {
            c->player_lod = c->crowd_lod = c->effect_lod = c->shader_lod = 1;
            c->msaa = 1;
        }
    }
    if (processors < kFewProcessors) c->player_lod = 1;
    c->fast_texture_conversion = adapter.vendor_id != KZSCREEN_VENDOR_NVIDIA;
    if (KZScreen_IsIntelVendor(adapter.vendor_id)) {
        c->fast_texture_conversion = 0;
        c->dynamic_environment_map = 0;
    }
}

void KZScreen_ParseConfig(KZSCREEN_CONFIG* config, const char* text, bool* timing_bars) {
    const char* p = text;
    while (*p) {
        while (IsBlank(*p)) ++p;
        if (!*p) break;
        const char* key_start = p;
        while (*p && !IsBlankNotLineFeed(*p) && *p != '=') ++p;
        const char* key_end = p;
        while (IsBlankNotLineFeed(*p)) ++p;
        if (*p == '=') {
            ++p;
            while (IsBlankNotLineFeed(*p)) ++p;
            if (const Key* key = FindKey(key_start, key_end)) Apply(config, *key, p, timing_bars);
        }
        while (*p && *p != '\n') ++p;
    }
    if (!config->colour_correction && !config->depth_of_field && !config->ssao && !config->bloom &&
        !config->volumetric_effects) {
        config->effect_lod = 1;
    }
}

std::string KZScreen_FormatThousands(uint64_t value) {
    std::string digits = std::to_string(value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Sized to the content: every line is always written whole.
std::string KZScreen_FormatConfig(const KZSCREEN_CONFIG& c, const KZSCREEN_ADAPTER* adapter) {
    std::string t;
    AppendLine(&t, "WIDTH = %d\r\n", c.width);
    AppendLine(&t, "HEIGHT = %d\r\n", c.height);
    AppendLine(&t, "REFRESHRATE = %.1f\r\n", double(c.refresh_rate));
    AppendLine(&t, "BUFFERCOUNT = %d\r\n", int(c.buffer_count));
    AppendLine(&t, "VSYNC = %d\r\n", c.vsync);
    AppendLine(&t, "DYNAMIC_VSYNC = %d\r\n", c.dynamic_vsync ? 1 : 0);
    AppendLine(&t, "LETTERBOX = %d\r\n", c.letterbox ? 1 : 0);
    AppendLine(&t, "CURSOR_IDLE_TIME = %g\r\n", double(c.cursor_idle_time));
    AppendLine(&t, "WINDOWMODE = %d\r\n", int(c.window_mode));
    AppendLine(&t, "WINDOW_X = %d\r\n", c.window_x);
    AppendLine(&t, "WINDOW_Y = %d\r\n", c.window_y);
    AppendLine(&t, "MSAA = %d\r\n", c.msaa < 2 ? 0 : c.msaa);
    AppendLine(&t, "MSAAQUALITY = %d\r\n", c.msaa_quality);
    AppendLine(&t, "SUPERSAMPLE = %d\r\n", c.supersample <= 1 ? 0 : c.supersample);
    AppendLine(&t, "REFLECTIONS = %d\r\n", c.reflections ? 1 : 0);
    AppendLine(&t, "MONITOR = %d\r\n", c.monitor);
    AppendLine(&t, "MAXANISOTROPY = %d\r\n", c.max_anisotropy);
    AppendLine(&t, "TEXTURELOD = %d\r\n", c.texture_lod);
    AppendLine(&t, "PLAYERLOD = %d\r\n", c.player_lod);
    AppendLine(&t, "CROWDLOD = %d\r\n", c.crowd_lod);
    AppendLine(&t, "SHADERLOD = %d\r\n", c.shader_lod);
    AppendLine(&t, "HAIRLOD = %d\r\n", c.hair_lod);
    AppendLine(&t, "EFFECTLOD = %d\r\n", c.effect_lod);
    AppendLine(&t, "COLOR_CORRECTION = %d\r\n", c.colour_correction ? 1 : 0);
    AppendLine(&t, "DEPTH_OF_FIELD = %d\r\n", c.depth_of_field ? 1 : 0);
    AppendLine(&t, "SSAO = %d\r\n", c.ssao ? 1 : 0);
    AppendLine(&t, "BLOOM = %d\r\n", c.bloom ? 1 : 0);
    AppendLine(&t, "VOLUMETRIC_EFFECTS = %d\r\n", c.volumetric_effects ? 1 : 0);
    AppendLine(&t, "VIBRATION = %.1f\r\n", double(c.vibration));
    AppendLine(&t, "ABOVE_NORMAL_PRIORITY = %d\r\n", c.above_normal_priority);
    AppendLine(&t, "D3D_INTERNAL_THREADING_OPTIMIZATIONS = %d\r\n", c.driver_threading ? 1 : 0);
    AppendLine(&t, "FAST_TEXTURE_FORMAT_CONVERSION = %d\r\n", c.fast_texture_conversion ? 1 : 0);
    AppendLine(&t, "DYNAMIC_ENVIRONMENT_MAP = %d\r\n", c.dynamic_environment_map ? 1 : 0);
    AppendLine(&t, "JIT_SHADER_CREATE = %d\r\n", c.jit_shader_create ? 1 : 0);
    AppendLine(&t, "ADAPTER = %d\r\n", c.adapter);
    if (!adapter) return t;
    if (adapter->description[0]) {
        std::string description = Narrow(adapter->description, 128);
        AppendLine(&t, "ADAPTER_DESCRIPTION = %s\r\n", description.c_str());
    }
    const struct {
        const char* key;
        uint64_t value;
    } memories[] = {{"ADAPTER_DEDICATED_VIDEO_MEMORY", adapter->dedicated_video_memory},
                    {"ADAPTER_DEDICATED_SYSTEM_MEMORY", adapter->dedicated_system_memory},
                    {"ADAPTER_SHARED_SYSTEM_MEMORY", adapter->shared_system_memory}};
    for (const auto& memory : memories) {
        if (memory.value) AppendLine(&t, "%s = %s\r\n", memory.key, KZScreen_FormatThousands(memory.value).c_str());
    }
    const struct {
        const char* key;
        uint32_t value;
    } ids[] = {{"ADAPTER_VENDOR_ID", adapter->vendor_id},
               {"ADAPTER_DEVICE_ID", adapter->device_id},
               {"ADAPTER_SUBSYSTEM_ID", adapter->subsystem_id},
               {"ADAPTER_REVISION", adapter->revision}};
    for (const auto& id : ids) {
        if (id.value) AppendLine(&t, "%s = 0x%x\r\n", id.key, id.value);
    }
    return t;
}

// The boot's expansion, so that a path written for %APPDATA% lands in the
// user's configuration folder when the variable is unset, as every other
// configuration path of the game does.
std::string KZScreen_ExpandEnvironment(const std::string& text) {
    const size_t references = static_cast<size_t>(std::count(text.begin(), text.end(), '%')) / 2;
    std::vector<char> buffer(text.size() + references * 1024 + 1, '\0');
    std::memcpy(buffer.data(), text.data(), text.size());
    KZBoot_ExpandEnvironmentVariables(buffer.data(), buffer.size(), '%', '%');
    return std::string(buffer.data());
}

std::string KZScreen_MakeConfigFileName(const char* set_path, const char* program_name) {
    std::string source;
    if (set_path) {
        source = set_path;
    } else {
        source = program_name && *program_name ? program_name : kDefaultBaseName;
        for (const char* suffix : kBuildSuffixes) {
            if (EndsWithIgnoringCase(source, suffix)) {
                source.resize(source.size() - std::strlen(suffix));
                break;
            }
        }
    }
    std::string name = source;
    if (!name.empty() && (name.back() == '\\' || name.back() == '/')) {
        name += "Config.cfg";
    } else if (source.find('.') == std::string::npos) {
        name += ".cfg";
    }
    name = KZScreen_ExpandEnvironment(name);
    if (name.size() > 1023) name.resize(1023);
    return name;
}

std::string KZScreen_HelpFileName(const std::string& config_name) {
    size_t dot = config_name.rfind('.');
    if (dot == std::string::npos) return std::string();
    return config_name.substr(0, dot) + "Help.txt";
}

void KZScreen_SetConfigFile(int use, const char* path) {
    KZScreen_GetDisplay()->use_config_file = use ? 1 : 0;
    ConfigFileState& state = FileState();
    state.path_set = path != nullptr;
    state.path = path ? path : "";
    // A path set before its first use decides the name; later settings (tests,
    // tools) start over.
    state.computed = false;
}

const char* KZScreen_GetConfigFileName() {
    ConfigFileState& state = FileState();
    if (!state.computed) {
        state.name = KZScreen_MakeConfigFileName(state.path_set ? state.path.c_str() : nullptr, nullptr);
        state.computed = true;
    }
    return state.name.c_str();
}

int KZScreen_ReadConfig(KZSCREEN_CONFIG* config) {
    KZScreen_DefaultConfig(config);
    KZScreen_GetDisplay()->use_config_file = 1;
    if (const KZSCREEN_ADAPTER* adapter = KZScreen_GetCurrentAdapter()) {
        KZScreen_ApplyAdapterDefaults(config, *adapter, static_cast<int>(std::thread::hardware_concurrency()));
    }
    std::string text;
    if (!ReadWholeText(KZScreen_GetConfigFileName(), &text) || text.empty()) return 0;
    bool timing_bars = false;
    KZScreen_ParseConfig(config, text.c_str(), &timing_bars);
    // The key only turns the overlay on: a file without it leaves it as it is.
    if (timing_bars) KZScreen_SetTimingBarsOn(true);
    return 1;
}

int KZScreen_CreateDirectory(const char* path) {
    std::string host = HostPath(path);
    if (::mkdir(host.c_str(), 0755) == 0) return 1;
    struct stat info;
    return errno == EEXIST && ::stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int KZScreen_CreatePath(const char* path, int include_last) {
    int result = 0;
    std::string text = path ? path : "";
    for (size_t i = 1; i < text.size(); ++i) {
        if ((text[i] == '\\' || text[i] == '/') && text[i - 1] != ':') {
            result = KZScreen_CreateDirectory(text.substr(0, i).c_str());
        }
    }
    if (include_last && !text.empty()) result = KZScreen_CreateDirectory(text.c_str());
    return result;
}

int KZScreen_WriteFile(const char* path, const void* data, uint64_t length) {
    if (!path || !*path) return 0;
    if (!UseHostFiles(path)) {
        KZRESULT result;
        KZFile_Get()->WriteFileSimple(&result, path, data, 0, length);
        return result == KZRESULT_SUCCESS;
    }
    KZScreen_CreatePath(path, 0);
    FILE* file = std::fopen(HostPath(path).c_str(), "wb");
    if (!file) return 0;
    bool ok = std::fwrite(data, 1, length, file) == length;
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

int KZScreen_WriteConfig(const KZSCREEN_CONFIG* config) {
    KZScreen_GetDisplay()->use_config_file = 1;
    const KZSCREEN_ADAPTER* adapter = config->adapter >= 0 ? KZScreen_GetAdapterAt(uint32_t(config->adapter)) : nullptr;
    std::string text = KZScreen_FormatConfig(*config, adapter);
    std::string name = KZScreen_GetConfigFileName();
    if (!KZScreen_WriteFile(name.c_str(), text.data(), text.size())) return 0;
    std::string help = KZScreen_HelpFileName(name);
    if (help.empty()) return 0;
    const std::string& help_text = KZScreen_ConfigHelpText();
    return KZScreen_WriteFile(help.c_str(), help_text.data(), help_text.size());
}

int KZSCREEN_CONFIG::GetMode(int n) {
    const KZSCREEN_OUTPUT* output = KZScreen_FindOutput(adapter, monitor);
    if (!output) return 0;
    if (n >= 0 && size_t(n) < output->modes.size()) {
        width = output->modes[n].width;
        height = int32_t(output->modes[n].height);
        return 1;
    }
    width = output->width;
    height = output->height;
    return 0;
}

int KZSCREEN_CONFIG::FindMode(bool allow_larger) const {
    const KZSCREEN_OUTPUT* output = KZScreen_FindOutput(adapter, monitor);
    if (!output) return 0;
    int32_t w = width, h = height;
    return output->FindMode(&w, &h, true, allow_larger);
}

void KZSCREEN_CONFIG::GetRenderSize(int32_t* render_width, int32_t* render_height) const {
    int64_t w = width, h = height;
    int64_t h169 = std::llround(double(w) * 9.0 / 16.0);
    if (h169 <= h) {
        h = h169;
    } else {
        w = std::min<int64_t>(std::llround(double(h) * 16.0 / 9.0), w);
    }
    if (supersample > 1) {
        w *= supersample;
        h *= supersample;
    }
    if (w < 640 || h < 400) {
        w = 640;
        h = 400;
    }
    *render_width = static_cast<int32_t>(w & ~int64_t(3));
    *render_height = static_cast<int32_t>(h & ~int64_t(3));
}

int KZScreen_SettingsToConfig(KZSCREEN_CONFIG* c, const KZSCREEN_SETTINGS* s) {
    std::memset(c, 0, sizeof(*c));
    c->adapter = int32_t(s->adapter);
    c->monitor = s->output;
    c->buffer_count = uint32_t(s->buffer_count);
    c->refresh_rate = s->refresh_rate;
    c->vsync = s->vsync;
    c->dynamic_vsync = s->dynamic_vsync;
    c->letterbox = s->letterbox;
    c->jit_shader_create = s->create_shaders_on_first_draw;
    c->dynamic_environment_map = s->dynamic_environment_map;
    c->driver_threading = s->driver_threading;
    c->fast_texture_conversion = s->gpu_texture_conversion;
    c->reflections = s->reflections;
    c->colour_correction = s->colour_correction;
    c->depth_of_field = s->depth_of_field;
    c->ssao = s->ambient_occlusion;
    c->bloom = s->bloom;
    c->volumetric_effects = s->volumetric_effects;
    c->above_normal_priority = s->process_priority;
    c->vibration = s->vibration;
    c->cursor_idle_time = s->cursor_idle_time;
    c->window_mode = s->window_mode;
    c->msaa = int32_t(s->sample_count);
    c->msaa_quality = int32_t(s->sample_quality);
    c->supersample = s->supersample;
    c->max_anisotropy = s->max_anisotropy;
    c->window_x = s->window_x;
    c->window_y = s->window_y;
    c->texture_lod = s->texture_detail;
    c->player_lod = s->player_detail;
    c->crowd_lod = s->crowd_detail;
    c->effect_lod = s->effect_detail;
    c->shader_lod = s->shader_detail;
    c->hair_lod = s->hair_detail;
    if (s->window_mode == KZSCREEN_WINDOWMODE_BORDERLESS) {
        int divisor = s->supersample > 1 ? s->supersample : 1;
        c->width = s->render_width / divisor;
        c->height = s->render_height / divisor;
    } else {
        c->width = int32_t(s->width);
        c->height = int32_t(s->height);
    }
    if (const KZSCREEN_OUTPUT* output = KZScreen_FindOutput(c->adapter, c->monitor)) {
        if (!output->modes.empty()) {
            int32_t w = c->width, h = c->height;
            const KZSCREEN_DISPLAY_MODE& mode = output->modes[output->FindMode(&w, &h, true, true)];
            c->width = mode.width;
            c->height = int32_t(mode.height);
        }
    }
    return 1;
}

void KZScreen_ConfigToSettings(KZSCREEN_SETTINGS* s, const KZSCREEN_CONFIG* c, int at_startup) {
    const KZSCREEN_DISPLAY* display = KZScreen_GetDisplay();
    const bool had_window_size = display->settings.width != 0 && display->settings.height != 0;
    *s = display->settings;
    s->sample_count = uint32_t(c->msaa);
    s->sample_quality = uint32_t(c->msaa_quality);
    s->supersample = c->supersample;
    s->player_detail = c->player_lod;
    s->crowd_detail = c->crowd_lod;
    s->vsync = c->vsync;
    s->dynamic_vsync = c->dynamic_vsync;
    s->letterbox = c->letterbox;
    s->create_shaders_on_first_draw = c->jit_shader_create;
    s->dynamic_environment_map = c->dynamic_environment_map;
    s->process_priority = c->above_normal_priority;
    s->driver_threading = c->driver_threading;
    s->gpu_texture_conversion = c->fast_texture_conversion;
    s->reflections = c->reflections;
    s->colour_correction = c->colour_correction;
    s->depth_of_field = c->depth_of_field;
    s->ambient_occlusion = c->ssao;
    s->bloom = c->bloom;
    s->volumetric_effects = c->volumetric_effects;
    s->vibration = c->vibration;
    s->cursor_idle_time = c->cursor_idle_time;
    s->effect_detail = c->effect_lod;
    s->shader_detail = c->shader_lod;
    s->hair_detail = c->hair_lod;
    if (display->feature_level != 0 && display->feature_level <= kFeatureLevel10_0) s->effect_detail = 1;
    const bool other_adapter = !at_startup && uint32_t(c->adapter) != display->settings.adapter;
    if (at_startup) {
        s->texture_detail = c->texture_lod;
        s->max_anisotropy = c->max_anisotropy;
    }
    if (!other_adapter) {
        s->adapter = uint32_t(c->adapter);
        s->output = c->monitor;
        s->buffer_count = int32_t(c->buffer_count);
        s->refresh_rate = c->refresh_rate;
        s->window_mode = c->window_mode;
        s->window_x = c->window_x;
        s->window_y = c->window_y;
        if (!at_startup || had_window_size) {
            s->width = uint32_t(c->width);
            s->height = uint32_t(c->height);
            const KZSCREEN_OUTPUT* output = KZScreen_FindOutput(c->adapter, c->monitor);
            if (c->window_mode == KZSCREEN_WINDOWMODE_BORDERLESS && output) {
                s->width = uint32_t(output->width);
                s->height = uint32_t(output->height);
            }
        }
    }
    if (!at_startup || (c->width != 0 && c->height != 0)) c->GetRenderSize(&s->render_width, &s->render_height);
}

int KZScreen_GetConfig(KZSCREEN_CONFIG* config) {
    const KZSCREEN_DISPLAY* display = KZScreen_GetDisplay();
    if (display->startup_count == 0) return 0;
    return KZScreen_SettingsToConfig(config, &display->settings);
}

int KZScreen_SetConfig(const KZSCREEN_CONFIG* config) {
    KZSCREEN_DISPLAY* display = KZScreen_GetDisplay();
    display->use_config_file = 1;
    if (display->startup_count == 0) return 0;
    KZSCREEN_SETTINGS settings;
    KZScreen_ConfigToSettings(&settings, config, 0);
    return KZScreen_ApplySettings(&settings);
}
