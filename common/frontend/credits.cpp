#include "common/frontend/credits.h"

#include <cmath>

#include "common/kzui/kzuitextdescription.h"
#include "common/textparameters/gametextformatters.h"
#include "kzlibrary/text/kzgametext.h"

namespace {

CREDITS_ROLL g_roll{};
CREDITS_PRINTER g_printer = nullptr;

constexpr uint32_t kHeadingColour = 0x00C8FFu, kLineColour = 0xC8C8C8u, kNameColour = 0x808080u;
constexpr float kColumnGap = 12.0f, kBaseX = 450.0f, kTextWidth = 8192.0f;

struct CREDITS_LAYOUT {
    float scale, left, start;
};

CREDITS_LAYOUT CreditsLayout(int32_t mode) {
    const bool small = mode >= 2 && mode <= 4;
    return small ? CREDITS_LAYOUT{0.75f, 0.0f, 170.0f} : CREDITS_LAYOUT{0.34f, 72.0f, 1100.0f};
}

int32_t CreditsStyleOf(const CREDITS_ENTRY& entry) {
    if (entry.kind == CREDITS_HEADING) return 0;
    return entry.kind == CREDITS_ALT_FONT ? 2 : 1;
}

// A line's height and the entries it takes: two for a two-column line.
float CreditsLineHeight(const CREDITS_ENTRY& entry, float scale) {
    if (entry.kind == CREDITS_GAP) return CREDITS_GAP_HEIGHT;
    return g_roll.line_heights[CreditsStyleOf(entry)] * scale - 1.0f;
}

int32_t CreditsEntriesOfLine(const CREDITS_ENTRY& entry) {
    const bool single = entry.kind == CREDITS_GAP || entry.kind == CREDITS_HEADING || entry.kind == CREDITS_LINE;
    return single ? 1 : 2;
}

uint32_t CreditsColour(uint32_t rgb) {
    const float alpha = g_roll.alpha < 0.0f ? 0.0f : g_roll.alpha > 1.0f ? 1.0f : g_roll.alpha;
    return (static_cast<uint32_t>(std::lround(alpha * 255.0f)) << 24) | rgb;
}

void CreditsPrint(const CREDITS_PRINTED_LINE& line) {
    if (g_printer) {
        g_printer(line);
        return;
    }
    static GAMETEXT text;
    GameText_SetStyleRecord(&text, g_roll.styles[line.style], line.scale);
    text.rect_left = line.x - (line.alignment == 1 ? kTextWidth : line.alignment == 2 ? kTextWidth / 2 : 0.0f);
    text.rect_right = text.rect_left + kTextWidth;
    text.rect_top = line.y;
    text.horizontal_alignment = static_cast<uint32_t>(line.alignment);
    text.colour = line.colour;
    text.Print(line.text_id, nullptr);
}

void DropEntriesAboveTheView(const CREDITS_LAYOUT& layout) {
    while (g_roll.first < g_roll.count) {
        const CREDITS_ENTRY& first = g_roll.entries[g_roll.first];
        const float height = CreditsLineHeight(first, layout.scale);
        if (std::fabs(g_roll.scroll) <= layout.start - height + 300.0f) break;
        g_roll.scroll += height;
        g_roll.first += CreditsEntriesOfLine(first);
    }
}

void PrintTwoColumns(int32_t index, float centre, float y, float scale) {
    const CREDITS_ENTRY& left = g_roll.entries[index];
    const int32_t style = CreditsStyleOf(left);
    const bool repeated = left.text_id == g_roll.last_left_text ||
                          (index > 0 && g_roll.entries[index - 1].text_id == left.text_id);
    if (!repeated) CreditsPrint({left.text_id, centre - kColumnGap, y, CreditsColour(kLineColour), 1, style, scale});
    g_roll.last_left_text = left.text_id;
    if (index + 1 < g_roll.count)
        CreditsPrint({g_roll.entries[index + 1].text_id, centre + kColumnGap, y, CreditsColour(kNameColour), 0, style,
                      scale});
}

}  // namespace

CREDITS_ROLL* Credits_GetRoll() { return &g_roll; }
void Credits_SetPrinter(CREDITS_PRINTER printer) { g_printer = printer; }

void Credits_Draw() {
    if (g_roll.mode == 6 || g_roll.mode == 7 || !g_roll.entries) return;
    const CREDITS_LAYOUT layout = CreditsLayout(g_roll.mode);
    DropEntriesAboveTheView(layout);
    const float centre = layout.left + kBaseX * layout.scale;
    float y = layout.start + g_roll.scroll;
    g_roll.last_left_text = 0;
    for (int32_t index = g_roll.first; index < g_roll.count && y < g_roll.view_bottom;) {
        const CREDITS_ENTRY& entry = g_roll.entries[index];
        if (entry.kind == CREDITS_HEADING)
            CreditsPrint({entry.text_id, centre, y, CreditsColour(kHeadingColour), 2, 0, layout.scale});
        else if (entry.kind == CREDITS_LINE)
            CreditsPrint({entry.text_id, centre, y, CreditsColour(kLineColour), 2, 1, layout.scale});
        else if (entry.kind != CREDITS_GAP)
            PrintTwoColumns(index, centre, y, layout.scale);
        y += CreditsLineHeight(entry, layout.scale);
        index += CreditsEntriesOfLine(entry);
    }
}
