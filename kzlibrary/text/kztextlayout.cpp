#include "kzlibrary/text/kztextlayout.h"

#include <algorithm>
#include <cmath>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/text/kzfont.h"
#include "kzlibrary/text/kztext.h"
#include "kzlibrary/text/kztextreveal.h"

namespace {

constexpr kzwchar kTab = 0x09;
constexpr kzwchar kLineFeed = 0x0A;
constexpr kzwchar kReturn = 0x0D;
constexpr kzwchar kBlank = 0x20;
constexpr kzwchar kZeroWidthSpace = 0x200B;
constexpr kzwchar kWordJoiner = 0x2060;
constexpr kzwchar kEllipsis = 0x2026;
constexpr kzwchar kLetterX = u'X';
constexpr float kStyleCap = 16.0f;

uint32_t g_palette[KZTEXT_PALETTE_SIZE];
uint32_t g_shadow_palette[KZTEXT_PALETTE_SIZE];

bool IsBlank(kzwchar c) { return c == kTab || c == kBlank || c == kZeroWidthSpace; }
bool IsLineBreak(kzwchar c) { return c == kLineFeed || c == kReturn; }
bool EndsWord(kzwchar c) { return c == 0 || IsBlank(c) || IsLineBreak(c); }
// Ideographic text breaks after any of its characters.
bool IsIdeograph(kzwchar c) { return c >= 0x2E80 && c <= 0x9FFF; }

// A carriage return and line feed pair is one break.
int32_t SkipLineBreak(const kzwchar* s, int32_t at) { return s[at] == kReturn && s[at + 1] == kLineFeed ? at + 2 : at + 1; }

int32_t SkipBlanks(const kzwchar* s, int32_t at, int32_t count) {
    while (at < count && IsBlank(s[at])) ++at;
    return at;
}

float LineHeight(const KZTEXT* text) {
    return (text->font ? KZFont_GetLineHeight(text->font) : 0.0f) + text->line_spacing;
}

// Measured widths are in text units; the transform's first row says how wide
// a unit is.
float HorizontalScaleFactor(const KZTEXT* text) {
    const float* row = text->transform;
    return std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]);
}

uint32_t PaletteColour(const uint32_t* palette, uint32_t index, uint32_t field) {
    const auto entry_index = static_cast<int32_t>(index);
    // An index outside the palette would read past it: the text keeps its own colour.
    if (entry_index <= 0 || entry_index >= KZTEXT_PALETTE_SIZE) return field;
    const uint32_t entry = palette[entry_index];
    const uint32_t alpha = (entry >> 24) * (field >> 24) / 255;
    return (entry & 0x00FFFFFFu) | alpha << 24;
}

float FontRunWidth(const KZTEXT* text, const kzwchar* characters, int32_t count) {
    return text->font && count > 0
               ? KZFont_MeasureRun(text->font, characters, text->case_mode, count, text->run_parameter)
               : 0.0f;
}

// Walks a run piece by piece: text goes to on_text; each tag (a delimiter, a
// non-empty name and a second delimiter, all inside the run) to on_tag, which
// answers whether it consumed it. A tag left unconsumed is text again and is
// handed on together with the text that follows it.
template <class ON_TEXT, class ON_TAG>
void WalkRun(const KZTEXT* text, const kzwchar* characters, int32_t count, ON_TEXT on_text, ON_TAG on_tag) {
    const kzwchar delimiter = text->tag_delimiter;
    int32_t piece = 0;
    int32_t at = 0;
    while (delimiter && at < count) {
        if (characters[at] != delimiter) {
            ++at;
            continue;
        }
        int32_t close = at + 1;
        while (close < count && characters[close] != delimiter) ++close;
        if (close >= count) break;
        const int32_t name_length = close - at - 1;
        const string_crc tag = name_length > 0 ? KZString_CrcWide(characters + at + 1, name_length) : 0;
        if (!tag) {
            // Two delimiters in a row are text, both of them.
            at = close + 1;
            continue;
        }
        if (at > piece) on_text(characters + piece, at - piece);
        piece = on_tag(tag) ? close + 1 : at;
        at = close + 1;
    }
    if (count > piece) on_text(characters + piece, count - piece);
}

// Draws characters without tags at the cursor (first as the shadow when the
// text has one) and moves the cursor past them.
void DrawPiece(KZTEXT* text, const kzwchar* characters, int32_t count, float scale, float extra) {
    if (count <= 0 || !text->font) return;
    const float* pen = text->pen;
    if (text->shadow_on == 1) {
        const float shadow_at[4] = {pen[0] + text->shadow_offset_x, pen[1] + text->shadow_offset_y,
                                    pen[2] + text->shadow_values[0], pen[3] + text->shadow_values[1]};
        KZFont_DrawRun(text->font, characters, count, scale, text->run_parameter, extra, shadow_at,
                       KZTextBuffer_ShadowColour(text), text->shadow_style, text->transform, text->case_mode);
    }
    const float width = KZFont_DrawRun(text->font, characters, count, scale, text->run_parameter, extra, pen,
                                       KZTextBuffer_TextColour(text), text->text_style, text->transform,
                                       text->case_mode);
    text->pen[0] += width * scale;
}

// A measurement made only to decide the layout: tags met in it must not
// change what is drawn afterwards.
float TrialMeasure(KZTEXT_STRINGBUFFER* buffer, const kzwchar* characters, int32_t count, int32_t* blank_count) {
    buffer->text->SaveState();
    const float width = KZTextBuffer_MeasureRun(buffer, characters, count, blank_count);
    buffer->text->RestoreState();
    return width;
}

// Where the text shortens by one step from its end: a trailing tag goes whole.
int32_t ShortenedLength(const kzwchar* s, int32_t length, kzwchar delimiter) {
    if (delimiter && s[length - 1] == delimiter)
        for (int32_t open = length - 2; open >= 0; --open)
            if (s[open] == delimiter) return open;
    return length - 1;
}

float LetterXWidth(const KZTEXT* text) { return FontRunWidth(text, &kLetterX, 1); }

// The column walk of the vertical layout; answers how far the cursor moved
// down. Measuring moves by the line height without drawing.
float WalkVertical(KZTEXT_STRINGBUFFER* buffer, bool draw) {
    KZTEXT* text = buffer->text;
    const kzwchar* s = buffer->GetWideText();
    const int32_t count = buffer->GetLength();
    const float start = text->pen[1];
    const float cell_width = text->font ? KZFont_GetScaledWidth(text->font) : 0.0f;
    const float cell_height = text->font ? KZFont_GetScaledHeight(text->font) : 0.0f;
    int32_t index = 0;
    for (int32_t i = 0; i < count; ++i) {
        const kzwchar c = s[i];
        if (IsLineBreak(c)) continue;
        const float width = FontRunWidth(text, s + i, 1);
        const float top = text->font ? KZFont_MeasureRunTop(text->font, s + i, text->case_mode, 1) : 0.0f;
        const float bottom = text->font ? KZFont_MeasureRunBottom(text->font, s + i, text->case_mode, 1) : 0.0f;
        text->pen[0] = (text->rect_left + text->rect_right - width) * 0.5f;
        if (!IsBlank(c)) text->pen[1] += top - cell_width;
        if (index >= text->first_visible_line)
            text->pen[1] += draw ? KZTextBuffer_DrawRun(buffer, s + i, 1, 1.0f, 0.0f) : LineHeight(text);
        ++index;
        if (!IsBlank(s[i + 1])) text->pen[1] += cell_height + bottom;
        if (text->pen[1] > text->rect_bottom) break;
    }
    text->pen[0] = text->rect_left;
    return text->pen[1] - start;
}

}  // namespace

// ---------------------------------------------------------------------------
// The print window

KZTEXT_STRINGBUFFER::KZTEXT_STRINGBUFFER(KZTEXT* text_to_print, kzwchar* window, int32_t capacity)
    : text(text_to_print) {
    AttachWide(window, capacity, 0);
}

KZTEXT_STRINGBUFFER::~KZTEXT_STRINGBUFFER() { Flush(); }

void KZTEXT_STRINGBUFFER::Reserve(int32_t, int32_t, int32_t) { Flush(); }

void KZTEXT_STRINGBUFFER::Flush() {
    if (GetLength() < 1 || !text) return;
    if (text->vertical)
        KZTextBuffer_LayoutVertical(this);
    else if (text->layout_mode == 0)
        KZTextBuffer_LayoutSingleLine(this);
    else if (text->layout_mode == 1)
        KZTextBuffer_LayoutWrapped(this);
    Clear();
}

uint32_t* KZText_GetPalette() { return g_palette; }
uint32_t* KZText_GetShadowPalette() { return g_shadow_palette; }

uint32_t KZTextBuffer_ShadowColour(const KZTEXT* text) {
    return PaletteColour(g_shadow_palette, text->colour_slot, text->shadow_colour);
}

uint32_t KZTextBuffer_TextColour(const KZTEXT* text) { return PaletteColour(g_palette, text->colour_slot, text->colour); }

// ---------------------------------------------------------------------------
// Runs, words and fits

float KZTextBuffer_DrawRun(KZTEXT_STRINGBUFFER* buffer, const kzwchar* characters, int32_t count,
                           float horizontal_scale, float extra_per_blank) {
    KZTEXT* text = buffer->text;
    float height = LineHeight(text);
    const bool drawing = !text->measure_only;
    WalkRun(
        text, characters, count,
        [&](const kzwchar* piece, int32_t length) {
            if (drawing) DrawPiece(text, piece, length, horizontal_scale, extra_per_blank);
        },
        [&](string_crc tag) {
            const float x = text->pen[0];
            if (!text->HandleTag(tag, KZTEXT_PASS_DRAW, horizontal_scale, extra_per_blank)) {
                text->pen[0] = x;
                return false;
            }
            // The tag may have changed the font.
            height = std::max(height, LineHeight(text));
            return true;
        });
    return height;
}

float KZTextBuffer_MeasureRun(KZTEXT_STRINGBUFFER* buffer, const kzwchar* characters, int32_t count,
                              int32_t* blank_count) {
    KZTEXT* text = buffer->text;
    float width = 0;
    int32_t blanks = 0;
    WalkRun(
        text, characters, count,
        [&](const kzwchar* piece, int32_t length) {
            width += FontRunWidth(text, piece, length);
            blanks += static_cast<int32_t>(std::count_if(piece, piece + length, IsBlank));
        },
        [&](string_crc tag) {
            const float x = text->pen[0];
            const bool consumed = text->HandleTag(tag, KZTEXT_PASS_MEASURE, 1.0f, 0.0f) != 0;
            if (consumed) width += text->pen[0] - x;
            text->pen[0] = x;
            return consumed;
        });
    if (blank_count) *blank_count = blanks;
    return width;
}

float KZTextBuffer_MeasureWord(KZTEXT_STRINGBUFFER* buffer, const kzwchar** cursor) {
    const kzwchar* s = *cursor;
    int32_t at = 0;
    for (;;) {
        kzwchar c = s[at];
        if (c == kWordJoiner) {
            if (s[at + 1] == kWordJoiner) {
                at += 2;
                continue;
            }
            if (s[at + 1] == 0 || s[at + 1] == kLineFeed) {
                ++at;
                break;
            }
            c = s[++at];  // glued to the word, whatever it is
        } else if (EndsWord(c)) {
            break;
        }
        ++at;
        if (IsIdeograph(c) && s[at] != kWordJoiner) break;
    }
    *cursor = s + at;
    return KZTextBuffer_MeasureRun(buffer, s, at, nullptr);
}

int32_t KZTextBuffer_FitCount(KZTEXT_STRINGBUFFER* buffer, const kzwchar* characters, int32_t count, float width,
                              float* fitted_width) {
    float fitted = 0;
    int32_t taken = 0;
    while (taken < count) {
        const float next = TrialMeasure(buffer, characters, taken + 1, nullptr);
        if (next >= width) break;
        fitted = next;
        ++taken;
    }
    if (fitted_width) *fitted_width = fitted;
    return taken;
}

// ---------------------------------------------------------------------------
// Lines and layouts

float KZTextBuffer_DrawLine(KZTEXT_STRINGBUFFER* buffer, const kzwchar* characters, int32_t count, float line_width,
                            float available_width, int32_t blank_count) {
    KZTEXT* text = buffer->text;
    const float squeeze = line_width > available_width ? available_width / line_width : 1.0f;
    const float placed_width = squeeze * line_width;
    float extra = 0;
    switch (text->horizontal_alignment) {
        case 1:
            text->pen[0] = text->rect_right - placed_width;
            break;
        case 2:
            text->pen[0] = (text->rect_left + text->rect_right - placed_width) * 0.5f;
            break;
        case 3:
            if (blank_count > 0 && available_width - line_width >= 0)
                extra = (available_width - line_width) / static_cast<float>(blank_count);
            break;
        default:
            break;
    }
    KZTextEffect_Publish(text, squeeze, LetterXWidth(text) * squeeze);
    return KZTextBuffer_DrawRun(buffer, characters, count, squeeze, extra);
}

void KZTextBuffer_LayoutSingleLine(KZTEXT_STRINGBUFFER* buffer) {
    KZTEXT* text = buffer->text;
    kzwchar* s = buffer->GetWideText();
    const int32_t length = buffer->GetLength();
    const float available = text->rect_right - text->pen[0];
    if (!(available > 0)) return;
    int32_t blanks = 0;
    float width = TrialMeasure(buffer, s, length, &blanks);
    const float fit = width > available ? available / width : 1.0f;
    if (text->measure_only) {
        text->pen[0] += width;
        text->measured_width = HorizontalScaleFactor(text) * width * fit;
        text->pen[1] += LineHeight(text);
        return;
    }
    int32_t count = length;
    if (width > 0 && fit < text->minimum_scale && text->minimum_scale * width > available) {
        // Too wide even squeezed as far as allowed: cut it and mark the cut.
        int32_t kept = length;
        for (;;) {
            kept = ShortenedLength(s, kept, text->tag_delimiter);
            if (kept <= 0) {
                KZTextBuffer_DrawLine(buffer, &kEllipsis, 1, FontRunWidth(text, &kEllipsis, 1), available, 0);
                return;
            }
            s[kept] = kEllipsis;
            width = TrialMeasure(buffer, s, kept + 1, &blanks);
            if (available >= text->minimum_scale * width) break;
        }
        count = kept + 1;
    }
    text->measured_width = HorizontalScaleFactor(text) * width;
    text->pen[1] += KZTextBuffer_DrawLine(buffer, s, count, width, available, blanks);
}

void KZTextBuffer_LayoutWrapped(KZTEXT_STRINGBUFFER* buffer) {
    KZTEXT* text = buffer->text;
    const kzwchar* s = buffer->GetWideText();
    const int32_t length = buffer->GetLength();
    const float available = text->rect_right - text->pen[0];
    if (!(available > 0)) return;
    text->measured_width = 0;

    int32_t at = 0;
    for (; at < length; ++at) {
        if (IsLineBreak(s[at]))
            text->pen[1] += LineHeight(text);
        else if (!IsBlank(s[at]))
            break;
    }

    for (int32_t line = 0; at < length; ++line) {
        const int32_t start = at;
        int32_t end = start;
        float width = 0;
        bool any_word = false;
        for (;;) {
            const int32_t word = SkipBlanks(s, end, length);
            if (word >= length || IsLineBreak(s[word])) {
                // Blanks alone before a break still make a (blank) line.
                if (!any_word) end = word;
                break;
            }
            const kzwchar* after = s + word;
            text->SaveState();
            const float word_width = KZTextBuffer_MeasureWord(buffer, &after);
            const float blank_width = KZTextBuffer_MeasureRun(buffer, s + end, word - end, nullptr);
            text->RestoreState();
            any_word = true;
            if (!(width + blank_width + word_width < available)) break;
            width += blank_width + word_width;
            end = static_cast<int32_t>(after - s);
        }
        if (any_word && end == start) {
            // Not even the first word fits: cut it where the box ends.
            const kzwchar* after = s + start;
            text->SaveState();
            KZTextBuffer_MeasureWord(buffer, &after);
            text->RestoreState();
            int32_t taken = KZTextBuffer_FitCount(buffer, s + start, static_cast<int32_t>(after - s) - start,
                                                  available, &width);
            // A box narrower than one character still takes one a line, or the text would never end.
            if (taken < 1) {
                taken = 1;
                width = TrialMeasure(buffer, s + start, 1, nullptr);
            }
            end = start + taken;
        }
        if (end >= length && !any_word) break;  // only blanks were left

        at = SkipBlanks(s, end, length);
        const bool paragraph_end = at >= length || IsLineBreak(s[at]);
        const float line_width = text->horizontal_alignment == 3 && paragraph_end ? available : width;
        text->measured_width = std::max(text->measured_width, line_width);
        float height = 0;
        if (line >= text->first_visible_line) {
            int32_t blanks = 0;
            TrialMeasure(buffer, s + start, end - start, &blanks);
            height = KZTextBuffer_DrawLine(buffer, s + start, end - start, line_width, available, blanks);
        }
        if (at < length && IsLineBreak(s[at])) at = SkipLineBreak(s, at);
        text->pen[0] = text->rect_left;
        text->pen[1] += height;
        while (at < length && IsLineBreak(s[at])) {
            text->pen[1] += height;
            at = SkipLineBreak(s, at);
        }
        if (text->pen[1] > text->rect_bottom) break;
    }
    text->measured_width *= HorizontalScaleFactor(text);
}

float KZTextBuffer_MeasureVertical(KZTEXT_STRINGBUFFER* buffer) {
    KZTEXT* text = buffer->text;
    const float pen[2] = {text->pen[0], text->pen[1]};
    const float height = WalkVertical(buffer, false);
    text->pen[0] = pen[0];
    text->pen[1] = pen[1];
    return height;
}

void KZTextBuffer_LayoutVertical(KZTEXT_STRINGBUFFER* buffer) {
    KZTEXT* text = buffer->text;
    if (!(text->rect_right - text->pen[0] > 0)) return;
    // Centred from the box's top edge, whatever that edge is.
    if (text->horizontal_alignment == 2)
        text->pen[1] += (text->rect_bottom - text->rect_top - KZTextBuffer_MeasureVertical(buffer)) * 0.5f;
    // Columns are drawn unsqueezed; the reveal effects must not see a previous text.
    KZTextEffect_Publish(text, 1.0f, LetterXWidth(text));
    WalkVertical(buffer, true);
}

// ---------------------------------------------------------------------------
// Drawing through the font

namespace {

void RevealGlyph(void*, float glyph_x, float matrix[12], void* material, const uint8_t* colour, float advance) {
    uint8_t glyph_colour[4];
    if (colour) std::copy(colour, colour + 4, glyph_colour);
    KZTextEffect_GlyphCallback(glyph_x, matrix, material, colour ? glyph_colour : nullptr, advance);
}

}  // namespace

float KZFont_DrawRun(KZFONT* font, const kzwchar* characters, int32_t count, float horizontal_scale,
                     float run_parameter, float extra_per_blank, const float position[4], uint32_t colour,
                     float style, const float transform[16], uint32_t character_row) {
    if (!font || !characters || count <= 0 || !(horizontal_scale > 0)) return 0;
    float squeezed[16];
    std::copy(transform, transform + 16, squeezed);
    for (int i = 0; i < 4; ++i) squeezed[i] *= horizontal_scale;
    const float at[4] = {position[0] / horizontal_scale, position[1], position[2], position[3]};
    uint8_t colour_bytes[4];
    for (int i = 0; i < 4; ++i) colour_bytes[i] = static_cast<uint8_t>(colour >> (8 * i));
    // The font spaces blanks in its own units, before its scale.
    const float spacing = font->scale != 0 ? extra_per_blank / font->scale : 0.0f;
    return KZFont_DrawRun(font, characters, count, at, squeezed, character_row, colour_bytes, run_parameter, spacing,
                          std::min(style, kStyleCap), RevealGlyph, nullptr);
}
