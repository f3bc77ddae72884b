#include "kzlibrary/text/kzglyphsets.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/input/kzkeyboard.h"
#include "kzlibrary/kzonline/kzkeybinding.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcehandler.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/text/kzfont.h"
#include "kzlibrary/text/kztext.h"

namespace {

// ---------------------------------------------------------------------------
// Names

constexpr const char* kRoles[15] = {"PRIMARY", "SECONDARY", "ONLINE", "BACK", "L1",    "R1",      "L2",      "R2",
                                    "L3",      "R3",        "START",  "SELECT", "DPAD", "LANALOG", "RANALOG"};

struct NAMED_INDEX {
    int32_t index;
    const char* name;
};

// Action glyphs known by name; the others are known only by the ids in the data.
constexpr NAMED_INDEX kActionSlots[] = {
    {32, "CLUTCH"},      {33, "INTENSE_D"},    {35, "BACK_DOWN"},  {36, "BOXOUT"},     {40, "PASS"},
    {41, "LEAD_PASS"},   {43, "CROSSOVER"},    {45, "SHOOT"},      {46, "HOP"},        {47, "POST_UP"},
    {48, "BOUNCE_PASS"}, {50, "LOB_PASS"},     {51, "SPIN"},       {62, "DOUBLE_TEAM"}, {64, "TAKE_CHARGE"},
    {65, "STEAL"},       {66, "BLOCK"},        {70, "DIVE_FOR_BALL"}, {71, "REBOUND"}, {72, "CALL_PLAY"},
    {73, "PICK_AND_ROLL"}, {102, "MOVE"},
};

constexpr const char* kDeviceSources[37] = {
    "R_PRIMARY",          "R_SECONDARY",        "R_ONLINE",          "R_BACK",           "R_L1",
    "R_R1",               "R_L2",               "R_R2",              "R_L3",             "R_R3",
    "R_START",            "R_SELECT",           "R_LANALOG",         "R_LANALOGUP",      "R_LANALOGDOWN",
    "R_LANALOGLEFT",      "R_LANALOGRIGHT",     "R_RANALOG",         "R_RANALOGUP",      "R_RANALOGDOWN",
    "R_RANALOGLEFT",      "R_RANALOGRIGHT",     "R_RANALOGUPLEFT",   "R_RANALOGUPRIGHT", "R_RANALOGDOWNLEFT",
    "R_RANALOGDOWNRIGHT", "R_DPAD",             "R_DPADUP",          "R_DPADDOWN",       "R_DPADLEFT",
    "R_DPADRIGHT",        "R_LOADING1",         "R_LOADING2",        "R_LOADING3",       "R_NETWORK_ACTIVE1",
    "R_NETWORK_ACTIVE2",  "R_NETWORK_ACTIVE3",
};
constexpr int32_t kPcSources = 37;
constexpr int32_t kKeyboardSources = 52;
constexpr int32_t kMouseSource = 67;
// Order of the roles within the "PC_" and "KB_" sources.
constexpr int32_t kFamilyRoleOrder[15] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 12};
// Offsets of the DPAD, LANALOG and RANALOG sources within a family's fifteen.
constexpr int32_t kFamilyDpad = 14, kFamilyLeftStick = 12, kFamilyRightStick = 13;
// The "R_" family's DPAD, LANALOG and RANALOG sources.
constexpr int32_t kXInputDpad = 26, kXInputLeftStick = 12, kXInputRightStick = 17;

struct KEY_NAME {
    int32_t code;
    const char* name;
};
constexpr KEY_NAME kKeyNames[20] = {
    {1, "KB_LANALOGLEFT"},  {2, "KB_LANALOGDOWN"},  {3, "KB_LANALOGRIGHT"}, {4, "KB_LANALOGUP"}, {5, "KB_L3"},
    {6, "KB_RANALOGLEFT"},  {7, "KB_RANALOGDOWN"},  {8, "KB_RANALOGRIGHT"}, {9, "KB_RANALOGUP"}, {10, "KB_R3"},
    {11, "KB_L1"},          {12, "KB_R1"},          {13, "KB_L2"},          {14, "KB_R2"},       {15, "KB_START"},
    {16, "KB_SELECT"},      {17, "KB_PRIMARY"},     {18, "KB_BACK"},        {19, "KB_ONLINE"},   {20, "KB_SECONDARY"},
};
// Codes of the keyboard sources 52-63 (PRIMARY ... SELECT).
constexpr int32_t kKeyboardSourceCodes[12] = {17, 20, 19, 18, 11, 12, 13, 14, 5, 10, 15, 16};

// Keys labelled by a word: (set-1 scan code, name of the text).
constexpr NAMED_INDEX kKeyWords[] = {
    {1, "KEY_ESCAPE"},       {14, "KEY_BACKSPACE"},   {15, "KEY_TAB"},         {28, "KEY_ENTER"},
    {29, "KEY_LEFT_CONTROL"}, {42, "KEY_LEFT_SHIFT"}, {54, "KEY_RIGHT_SHIFT"}, {55, "KEY_PAD_MULTIPLY"},
    {56, "KEY_LEFT_ALT"},    {57, "KEY_SPACE"},       {58, "KEY_CAPS_LOCK"},   {59, "KEY_F1"},
    {60, "KEY_F2"},          {61, "KEY_F3"},          {62, "KEY_F4"},          {63, "KEY_F5"},
    {64, "KEY_F6"},          {65, "KEY_F7"},          {66, "KEY_F8"},          {67, "KEY_F9"},
    {68, "KEY_F10"},         {69, "KEY_NUM_LOCK"},    {70, "KEY_SCROLL_LOCK"}, {71, "KEY_PAD_7"},
    {72, "KEY_PAD_8"},       {73, "KEY_PAD_9"},       {74, "KEY_PAD_MINUS"},   {75, "KEY_PAD_4"},
    {76, "KEY_PAD_5"},       {77, "KEY_PAD_6"},       {78, "KEY_PAD_PLUS"},    {79, "KEY_PAD_1"},
    {80, "KEY_PAD_2"},       {81, "KEY_PAD_3"},       {82, "KEY_PAD_0"},       {83, "KEY_PAD_DECIMAL"},
    {87, "KEY_F11"},         {88, "KEY_F12"},         {156, "KEY_PAD_ENTER"},  {157, "KEY_RIGHT_CONTROL"},
    {181, "KEY_PAD_DIVIDE"}, {183, "KEY_PRINT_SCREEN"}, {184, "KEY_RIGHT_ALT"}, {197, "KEY_PAUSE"},
    {199, "KEY_HOME"},       {200, "KEY_UP"},         {201, "KEY_PAGE_UP"},    {203, "KEY_LEFT"},
    {205, "KEY_RIGHT"},      {207, "KEY_END"},        {208, "KEY_DOWN"},       {209, "KEY_PAGE_DOWN"},
    {210, "KEY_INSERT"},     {211, "KEY_DELETE"},     {219, "KEY_LEFT_WINDOWS"}, {220, "KEY_RIGHT_WINDOWS"},
    {221, "KEY_MENU"},
};
static_assert(std::size(kKeyWords) == 57);

string_crc Hash(const char* text) { return KZString_CrcNarrow(text, static_cast<int>(std::strlen(text))); }

string_crc HashJoined(const char* prefix, const char* name) {
    char joined[48];
    std::snprintf(joined, sizeof joined, "%s%s", prefix, name);
    return Hash(joined);
}

struct NAME_TABLES {
    std::array<string_crc, GAMETEXT_SLOT_COUNT> slots{};
    std::array<string_crc, GAMETEXT_SOURCE_COUNT> sources{};
    std::array<uint32_t, 256> key_texts{};
};

NAME_TABLES BuildNames() {
    NAME_TABLES names;
    for (int32_t role = 0; role < 15; ++role) {
        names.slots[role] = HashJoined("M_", kRoles[role]);
        names.slots[15 + role] = HashJoined("IG_", kRoles[role]);
        names.sources[kPcSources + role] = HashJoined("PC_", kRoles[kFamilyRoleOrder[role]]);
        names.sources[kKeyboardSources + role] = HashJoined("KB_", kRoles[kFamilyRoleOrder[role]]);
    }
    names.slots[GAMETEXT_LOADING_SLOT] = Hash("LOADING");
    names.slots[GAMETEXT_NETWORK_SLOT] = Hash("NETWORK_ACTIVE");
    for (const NAMED_INDEX& slot : kActionSlots) names.slots[slot.index] = Hash(slot.name);
    for (int32_t i = 0; i < 37; ++i) names.sources[i] = Hash(kDeviceSources[i]);
    names.sources[kMouseSource] = Hash("PC_MOUSE");
    for (const NAMED_INDEX& key : kKeyWords) names.key_texts[key.index] = Hash(key.name);
    return names;
}

const NAME_TABLES& Names() {
    static const NAME_TABLES names = BuildNames();
    return names;
}

// ---------------------------------------------------------------------------
// State

struct PALETTE_ENTRY {
    uint32_t id;
    KZTEXTURE* texture;
};

struct GLYPH_STATE {
    GAMETEXT_INPUT_CLASS_SOURCE source = nullptr;
    bool loaded = false;
    int32_t family = 0;
    int32_t family_changes = 0;
    const void* layout = nullptr;
    std::array<kzwchar, 256> key_labels{};
    float loading_timer = 0, network_timer = 0;
    int32_t loading_frame = 0, network_frame = 0;
    int32_t font_count = 0;
    KZUITEXT_FONT_STYLE* fonts = nullptr;
    int32_t icon_count = 0;
    KZUITEXT_ICON* icons = nullptr;
    std::array<KZUITEXT_ICON*, GAMETEXT_SLOT_COUNT> slots{};
    std::array<KZUITEXT_ICON*, GAMETEXT_SOURCE_COUNT> sources{};
    std::array<int32_t, GAMETEXT_SLOT_COUNT> slot_map{};
    PALETTE_ENTRY palettes[4] = {{0, nullptr}, {0xCFC5F8F5u, nullptr}, {0x1634E829u, nullptr}, {0x028C1305u, nullptr}};
};
GLYPH_STATE g_glyphs;

void ResetSlotMap() { g_glyphs.slot_map.fill(GAMETEXT_NO_SOURCE); }

KZUITEXT_ICON* SearchIcon(uint32_t id) {
    KZUITEXT_ICON* begin = g_glyphs.icons;
    KZUITEXT_ICON* end = begin + g_glyphs.icon_count;
    if (!begin) return nullptr;
    KZUITEXT_ICON* found =
        std::lower_bound(begin, end, id, [](const KZUITEXT_ICON& icon, uint32_t key) { return icon.id < key; });
    return found != end && found->id == id ? found : nullptr;
}

void* FindInLocalization(string_crc name) {
    static const string_crc context = Hash("LOCALIZATION");
    return KZResource_GetGlobal()->FindResource(KZRESOURCE_SECTION::DRAM, context, name, name, nullptr, nullptr);
}

KZTEXTURE* FindPalette(uint32_t id) {
    if (!id) return nullptr;
    return static_cast<KZTEXTURE*>(
        KZResource_GetGlobal()->FindResource(KZRESOURCE_SECTION::DRAM, 0, id, KZUITEXT_TEXTURE_TYPE, nullptr, nullptr));
}

// Table layouts: a 32-bit count, reserved bytes, then the records.
template <class RECORD>
RECORD* TableRecords(void* table, int32_t reserved, int32_t* count) {
    *count = 0;
    if (!table) return nullptr;
    int32_t stored = 0;
    std::memcpy(&stored, table, sizeof stored);
    *count = std::max(stored, 0);
    return reinterpret_cast<RECORD*>(static_cast<uint8_t*>(table) + 4 + reserved);
}

void RemapFamily(int32_t family) {
    int32_t first = 0, dpad = 0, left = 0, right = 0;
    if (family == GAMETEXT_FAMILY_XINPUT) {
        dpad = kXInputDpad, left = kXInputLeftStick, right = kXInputRightStick;
    } else if (family == GAMETEXT_FAMILY_PAD || family == GAMETEXT_FAMILY_KEYBOARD) {
        first = family == GAMETEXT_FAMILY_PAD ? kPcSources : kKeyboardSources;
        dpad = first + kFamilyDpad, left = first + kFamilyLeftStick, right = first + kFamilyRightStick;
    } else {
        return;
    }
    for (int32_t prefix : {0, 15}) {
        // PRIMARY to SELECT keep their order in every family.
        for (int32_t role = 0; role < 12; ++role) GameText_CopyGlyph(prefix + role, first + role);
        GameText_CopyGlyph(prefix + 12, dpad);
        GameText_CopyGlyph(prefix + 13, left);
        GameText_CopyGlyph(prefix + 14, right);
    }
}

// Advances an animation once its timer passes a third of a second; the
// timer starts again from zero, so a long frame moves one picture only.
void Animate(float dt, float* timer, int32_t* frame, int32_t slot, int32_t first_source) {
    *timer += dt;
    if (!(*timer > 0.333333f)) return;
    *timer = 0;
    *frame = (*frame + 1) % 3;
    GameText_CopyGlyph(slot, first_source + *frame);
}

}  // namespace

// ---------------------------------------------------------------------------
// Family and the per-frame update

void GameText_SetInputClassSource(GAMETEXT_INPUT_CLASS_SOURCE source) { g_glyphs.source = source; }

int32_t GameText_FamilyOfKinds(const int32_t* kinds, int32_t count) {
    int32_t family = GAMETEXT_FAMILY_NONE;
    for (int32_t i = 0; kinds && i < count; ++i) {
        const int32_t kind = kinds[i];
        int32_t weight = 0;
        if (kind >= 0 && kind <= 2) weight = GAMETEXT_FAMILY_PAD;
        else if (kind == 3) weight = GAMETEXT_FAMILY_KEYBOARD;
        else if (kind >= 4 && kind <= 10) weight = GAMETEXT_FAMILY_XINPUT;
        family = std::max(family, weight);
    }
    return family;
}

void GameText_UpdateGlyphSets(float dt) {
    const void* layout = KZKeyboard_GetLayout();
    if (layout != g_glyphs.layout) {
        g_glyphs.layout = layout;
        GameText_ClearKeyLabels();
    }
    const int32_t family = g_glyphs.source ? g_glyphs.source() : GAMETEXT_FAMILY_NONE;
    if (family != g_glyphs.family) {
        g_glyphs.family = family;
        ++g_glyphs.family_changes;
        RemapFamily(family);
    }
    Animate(dt, &g_glyphs.loading_timer, &g_glyphs.loading_frame, GAMETEXT_LOADING_SLOT, 31);
    Animate(dt, &g_glyphs.network_timer, &g_glyphs.network_frame, GAMETEXT_NETWORK_SLOT, 34);
}

int32_t GameText_GetGlyphClass() { return g_glyphs.family; }
int32_t GameText_GetGlyphRemapCount() { return g_glyphs.family_changes; }
int32_t GameText_GetGlyphFamily() { return g_glyphs.family; }
int32_t GameText_GetLoadingFrame() { return g_glyphs.loading_frame; }
int32_t GameText_GetNetworkFrame() { return g_glyphs.network_frame; }

void GameText_ResetGlyphSets() {
    GameText_Reset();
    g_glyphs = GLYPH_STATE{};
    ResetSlotMap();
}

// ---------------------------------------------------------------------------
// Loading

bool GameText_InitGlyphTables() {
    if (g_glyphs.loaded) return false;
    return GameText_InitGlyphTablesFrom(FindInLocalization(GAMETEXT_FONT_TABLE),
                                        FindInLocalization(GAMETEXT_ICON_TABLE));
}

bool GameText_InitGlyphTablesFrom(void* font_table, void* icon_table) {
    if (g_glyphs.loaded) return false;
    g_glyphs.family = GAMETEXT_FAMILY_XINPUT;
    g_glyphs.layout = KZKeyboard_GetLayout();
    GameText_ClearKeyLabels();
    g_glyphs.fonts = TableRecords<KZUITEXT_FONT_STYLE>(font_table, 12, &g_glyphs.font_count);
    g_glyphs.icons = TableRecords<KZUITEXT_ICON>(icon_table, 4, &g_glyphs.icon_count);
    KZUITEXT* ui = KZUIText_GetGlobal();
    ui->SetFontStyleTable(g_glyphs.font_count, g_glyphs.fonts, ui->size_scale, true);
    ui->SetIconTable(g_glyphs.icon_count, g_glyphs.icons, false);
    const NAME_TABLES& names = Names();
    for (int32_t i = 0; i < GAMETEXT_SOURCE_COUNT; ++i)
        g_glyphs.sources[i] = names.sources[i] ? SearchIcon(names.sources[i]) : nullptr;
    for (int32_t i = 0; i < GAMETEXT_SLOT_COUNT; ++i)
        g_glyphs.slots[i] = names.slots[i] ? SearchIcon(names.slots[i]) : nullptr;
    ResetSlotMap();
    GameText_CopyGlyph(0, 0);
    GameText_CopyGlyph(3, 3);
    for (PALETTE_ENTRY& palette : g_glyphs.palettes) palette.texture = FindPalette(palette.id);
    g_glyphs.loaded = true;
    return true;
}

bool GameText_AreGlyphTablesLoaded() { return g_glyphs.loaded; }

void GameText_Reset() {
    g_glyphs.loaded = false;
    g_glyphs.fonts = nullptr;
    g_glyphs.font_count = 0;
    g_glyphs.icons = nullptr;
    g_glyphs.icon_count = 0;
    g_glyphs.slots.fill(nullptr);
    g_glyphs.sources.fill(nullptr);
    KZUITEXT* ui = KZUIText_GetGlobal();
    ui->SetIconTable(0, nullptr, false);
    ui->SetFontStyleTable(0, nullptr, ui->size_scale, false);
}

int32_t GameText_GetFontStyleCount() { return g_glyphs.font_count; }
KZUITEXT_FONT_STYLE* GameText_GetFontStyles() { return g_glyphs.fonts; }
int32_t GameText_GetIconCount() { return g_glyphs.icon_count; }
KZUITEXT_ICON* GameText_GetIcons() { return g_glyphs.icons; }

KZTEXTURE* GameText_FindPaletteTexture(uint32_t palette_id) {
    if (!palette_id) return nullptr;
    for (const PALETTE_ENTRY& palette : g_glyphs.palettes)
        if (palette.id == palette_id) return palette.texture;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Slots and key codes

int32_t GameText_CopyGlyph(int32_t slot, int32_t source) {
    if (slot < 0 || slot >= GAMETEXT_SLOT_COUNT || source < 0 || source >= GAMETEXT_SOURCE_COUNT) return 0;
    KZUITEXT_ICON* target = g_glyphs.slots[slot];
    const KZUITEXT_ICON* from = g_glyphs.sources[source];
    if (!target || !from) return 0;
    const uint32_t own_id = target->id;
    std::memcpy(target, from, sizeof(KZUITEXT_ICON));
    target->id = own_id;
    g_glyphs.slot_map[slot] = source;
    return 1;
}

int32_t GameText_GetSlotSource(int32_t slot) {
    return slot >= 0 && slot < GAMETEXT_SLOT_COUNT ? g_glyphs.slot_map[slot] : GAMETEXT_NO_SOURCE;
}

const KZUITEXT_ICON* GameText_GetSlotIcon(int32_t slot) {
    return slot >= 0 && slot < GAMETEXT_SLOT_COUNT ? g_glyphs.slots[slot] : nullptr;
}

namespace {
int32_t SourceKeyCode(int32_t source) {
    const int32_t offset = source - kKeyboardSources;
    return offset >= 0 && offset < 12 ? kKeyboardSourceCodes[offset] : 0;
}
}  // namespace

int32_t GameText_GetKeyBindingCode(string_crc glyph) {
    static const auto codes = [] {
        std::array<string_crc, 20> hashes{};
        for (int32_t i = 0; i < 20; ++i) hashes[i] = Hash(kKeyNames[i].name);
        return hashes;
    }();
    for (int32_t i = 0; i < 20; ++i)
        if (codes[i] == glyph) return kKeyNames[i].code;
    const NAME_TABLES& names = Names();
    for (int32_t slot = 0; slot < GAMETEXT_SLOT_COUNT; ++slot)
        if (names.slots[slot] == glyph) return SourceKeyCode(g_glyphs.slot_map[slot]);
    return 0;
}

int32_t GameText_FindKeyForCode(int32_t code) {
    if (code <= 0) return -1;
    const int32_t* set = KZKeyBinding_GetCurrentSet();
    for (int32_t scan = 0; set && scan < 256; ++scan)
        if (set[scan] == code) return scan;
    return -1;
}

// ---------------------------------------------------------------------------
// Key labels

void GameText_ClearKeyLabels() { g_glyphs.key_labels.fill(0); }

kzwchar GameText_GetCachedKeyLabel(int32_t scan_code) {
    return scan_code >= 0 && scan_code < 256 ? g_glyphs.key_labels[scan_code] : 0;
}

kzwchar GameText_GetKeyLabel(int32_t scan_code) {
    if (scan_code < 0 || scan_code >= 256 || GameText_KeyHasNoCharacter(scan_code)) return 0;
    if (kzwchar cached = g_glyphs.key_labels[scan_code]) return cached;
    int32_t dead = 0;
    uint32_t character = KZKeyboard_TranslateKey(static_cast<uint32_t>(scan_code), 0, &dead);
    // The keypad's separators: the layout's own decimal sign reads better.
    if (character == '.' || character == ',') character = KZKeyboard_TranslateKey(static_cast<uint32_t>(scan_code), 2, &dead);
    const kzwchar label = character <= 0xFFFF ? static_cast<kzwchar>(character) : 0;
    g_glyphs.key_labels[scan_code] = label;
    return label;
}

uint32_t GameText_GetKeyNameText(int32_t scan_code) {
    return scan_code >= 0 && scan_code < 256 ? Names().key_texts[scan_code] : 0;
}

// ---------------------------------------------------------------------------
// Font styles

namespace {
KZUITEXT_FONT_STYLE* FindStyle(uint32_t style_id) {
    for (int32_t i = 0; g_glyphs.fonts && i < g_glyphs.font_count; ++i)
        if (g_glyphs.fonts[i].id == style_id) return &g_glyphs.fonts[i];
    return nullptr;
}
}  // namespace

float GameText_GetStyleLineHeight(uint32_t style_id) {
    const KZUITEXT_FONT_STYLE* style = FindStyle(style_id);
    return style ? style->metrics[0] : 0.0f;
}

float GameText_GetStyleBaseline(uint32_t style_id) {
    const KZUITEXT_FONT_STYLE* style = FindStyle(style_id);
    return style ? style->metrics[3] : 0.0f;
}

KZFONT* GameText_FindStyleFont(uint32_t style_id) {
    const KZUITEXT_FONT_STYLE* style = FindStyle(style_id);
    return style ? style->font : nullptr;
}

void GameText_ApplyFontStyle(uint32_t style_id, float scale, KZTEXT* text) {
    KZFONT* font = GameText_FindStyleFont(style_id);
    if (!font || !text) return;
    font->scale = scale;
    text->font = font;
}

bool GameText_KeyHasNoCharacter(int32_t scan) {
    return scan == 55 || (scan >= 71 && scan <= 83) || scan == 141 || scan == 156 || scan == 179 || scan == 181;
}

bool GameText_IsDrawableCharacter(kzwchar character, const KZFONT* font) {
    if (!character || character == u' ' || character == u'\t' || !font || !font->character_map) return false;
    const uint32_t index = static_cast<uint16_t>(character + font->character_bias);
    return index < font->character_map_size && font->character_map[index] != 0;
}

// ---------------------------------------------------------------------------
// Table resources

namespace {

class TABLE_RESOURCEHANDLER : public KZRESOURCEHANDLER {
public:
    explicit TABLE_RESOURCEHANDLER(string_crc type) : KZRESOURCEHANDLER(type) {}
    int Init(KZSTATICCONTEXT_RESOURCE*, KZSTATICCONTEXT_FILE*, KZRESOURCECONTEXT*) override { return 1; }
    int Deinit(KZSTATICCONTEXT_RESOURCE*, KZSTATICCONTEXT_FILE*, KZRESOURCECONTEXT*) override { return 1; }
};

class KZUITEXT_ICON_RESOURCEHANDLER final : public TABLE_RESOURCEHANDLER {
    KZ_CLASS("KZUITEXT_ICON_RESOURCEHANDLER", KZRESOURCEHANDLER)
    KZUITEXT_ICON_RESOURCEHANDLER() : TABLE_RESOURCEHANDLER(GAMETEXT_ICON_TABLE) {}
};

class KZUITEXT_FONT_RESOURCEHANDLER final : public TABLE_RESOURCEHANDLER {
    KZ_CLASS("KZUITEXT_FONT_RESOURCEHANDLER", KZRESOURCEHANDLER)
    KZUITEXT_FONT_RESOURCEHANDLER() : TABLE_RESOURCEHANDLER(GAMETEXT_FONT_TABLE) {}
};

}  // namespace

void GameText_RegisterTableHandlers() {
    static KZUITEXT_ICON_RESOURCEHANDLER icons;
    static KZUITEXT_FONT_RESOURCEHANDLER fonts;
    if (!KZResource_GetGlobal()->Find(GAMETEXT_ICON_TABLE)) KZResource_GetGlobal()->RegisterHandler(&icons);
    if (!KZResource_GetGlobal()->Find(GAMETEXT_FONT_TABLE)) KZResource_GetGlobal()->RegisterHandler(&fonts);
}
