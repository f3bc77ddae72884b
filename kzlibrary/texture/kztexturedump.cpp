#include "kzlibrary/texture/kztexturedump.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "kzlibrary/graphics/kzformattable.h"
#include "kzlibrary/text/kzstringbuffer.h"
#include "kzlibrary/text/kztextcache.h"

namespace {

constexpr uint32_t kCurrentNames = KZFORMAT_COUNT;
constexpr uint32_t kOlderNameCount = KZTEXTURE_FORMAT_NAME_COUNT - kCurrentNames;
constexpr size_t kLongestName = 32;

const KZTEXTURE_FORMAT_NAME kOlderNames[kOlderNameCount] = {
    {"ARGB8888", 28}, {"A8B8G8R8", 28},  {"X8B8G8R8", 88},      {"A8R8G8B8", 28},      {"X8R8G8B8", 88},
    {"RGB565", 85},   {"R5G6B5", 85},    {"A1R5G5B5", 86},      {"A2R10G10B10", 24},   {"G8R8", 49},
    {"G8R8_G8B8", 68}, {"R8G8_B8G8", 69}, {"BC7", 98},          {"INDEX32", 42},       {"DXT1", 71},
    {"DXT2", 74},     {"DXT3", 74},      {"DXT4", 77},          {"DXT5", 77},          {"DXT5A", 80},
    {"DXN", 83},      {"BC1", 71},       {"BC2", 74},           {"BC3", 77},           {"BC4", 80},
    {"BC5", 83},      {"D16", 55},       {"G32R32F", 16},       {"D24S8", 20},         {"D32F", 40},
    {"D16S8", 118},   {"R8", 61},        {"INDEX8", 62},        {"R16", 56},           {"INDEX16", 57},
    {"R16F", 54},     {"G16R16", 35},    {"G16R16F", 34},       {"A16B16G16R16", 11},  {"A16B16G16R16F", 10},
    {"R32F", 41},     {"A32B32G32R32F", 2},
};

struct NAME_TABLE {
    KZTEXTURE_FORMAT_NAME entries[KZTEXTURE_FORMAT_NAME_COUNT];
    kzwchar wide[KZFORMAT_COUNT][kLongestName];
};
NAME_TABLE g_names;
std::once_flag g_names_once;

void BuildNames() {
    for (uint32_t f = 0; f < kCurrentNames; ++f) {
        const char* name = KZFormat_GetName(f);
        g_names.entries[f] = {name, f};
        for (size_t i = 0; i + 1 < kLongestName && name[i]; ++i) g_names.wide[f][i] = static_cast<unsigned char>(name[i]);
    }
    for (uint32_t i = 0; i < kOlderNameCount; ++i) g_names.entries[kCurrentNames + i] = kOlderNames[i];
}

const NAME_TABLE& Names() {
    std::call_once(g_names_once, BuildNames);
    return g_names;
}

}  // namespace

const KZTEXTURE_FORMAT_NAME& KZTexture_GetFormatNameEntry(uint32_t index) {
    static const KZTEXTURE_FORMAT_NAME kNone{"UNKNOWN", 0};
    return index < KZTEXTURE_FORMAT_NAME_COUNT ? Names().entries[index] : kNone;
}

// The current names carry their own numbers, so the first entry of a number
// below the count is always its own name; older names are never shown.
const char* KZTexture_GetFormatName(uint32_t format) {
    return format < kCurrentNames ? Names().entries[format].name : "UNKNOWN";
}

const kzwchar* KZTexture_GetFormatNameWide(uint32_t format) {
    return format < kCurrentNames ? Names().wide[format] : u"CUSTOM";
}

int32_t KZTexture_FindFormatByName(const char* name) {
    if (!name) return -1;
    for (const KZTEXTURE_FORMAT_NAME& entry : Names().entries) {
        if (std::strcmp(entry.name, name) == 0) return static_cast<int32_t>(entry.format);
    }
    return -1;
}

int32_t KZTexture_DumpLine(const KZTEXTURE_DUMP_INFO& texture, KZSTRINGBUFFER* dump, KZTEXTCACHE* names) {
    if (!dump) return 0;
    int32_t before = dump->GetLength();
    char text[160];
    std::snprintf(text, sizeof text, "\n,,%" PRIu64 ",", texture.total_size);
    dump->AppendNarrowString(text);
    if (KZTEXTCACHE* cache = names ? names : KZTextCache_Get()) {
        cache->AppendText(dump, texture.name);
    } else {
        std::snprintf(text, sizeof text, "0x%08x", texture.name);
        dump->AppendNarrowString(text);
    }
    std::snprintf(text, sizeof text, ",%s,%u,%u,%u,%u,%u,%s", KZTexture_GetFormatName(texture.format), texture.width,
                  texture.height, texture.depth, texture.array_size, texture.mip_count,
                  texture.bound ? "BOUND" : "UNBOUND");
    dump->AppendNarrowString(text);
    return dump->GetLength() - before;
}
