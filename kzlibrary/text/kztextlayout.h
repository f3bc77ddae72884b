// Laying printed text out in a KZTEXT's box: the string buffer that receives
// the formatted text, runs with inline tags and shadows, words and fits, line
// placement with squeeze and justification, and the three layouts (one line
// squeezed or cut with an ellipsis, wrapped lines, a vertical column).
#pragma once

#include "kzlibrary/text/kzstringbuffer.h"

class KZTEXT;
struct KZFONT;

// Receives formatted text in a caller's window; whenever the window fills,
// and when the buffer goes away, the text it holds is laid out in the text's
// box from the cursor on and the window is emptied. Printing therefore never
// allocates, and a long text is laid out in consecutive pieces.
class KZTEXT_STRINGBUFFER : public KZSTRINGBUFFER {
    KZ_CLASS("KZTEXT_STRINGBUFFER", KZSTRINGBUFFER)

    KZTEXT_STRINGBUFFER(KZTEXT* text, kzwchar* window, int32_t capacity);
    ~KZTEXT_STRINGBUFFER() override;

    void Reserve(int32_t needed_capacity, int32_t old_length, int32_t added_count) override;
    // Lays out what the window holds (when it holds anything) and empties it.
    void Flush();

    KZTEXT* text;
};

// Number of entries of each global palette; entry 0 is never used.
constexpr int32_t KZTEXT_PALETTE_SIZE = 32;
// The palettes texts with a palette index draw in (text and shadow), filled
// by the user-interface layer: colours in the text's colour format.
uint32_t* KZText_GetPalette();
uint32_t* KZText_GetShadowPalette();

// Draws a run (inline tags handled) at the cursor and moves the cursor past
// it; answers the line height the run needs.
float KZTextBuffer_DrawRun(KZTEXT_STRINGBUFFER* buffer, const kzwchar* characters, int32_t count,
                           float horizontal_scale, float extra_per_blank);
// The width of a run as drawn unsqueezed, and its tabs, blanks and U+200B.
float KZTextBuffer_MeasureRun(KZTEXT_STRINGBUFFER* buffer, const kzwchar* characters, int32_t count,
                              int32_t* blank_count);
// The width of the word at the cursor, which moves behind it.
float KZTextBuffer_MeasureWord(KZTEXT_STRINGBUFFER* buffer, const kzwchar** cursor);
// How many of the characters fit before the width reaches the available
// width, and their width.
int32_t KZTextBuffer_FitCount(KZTEXT_STRINGBUFFER* buffer, const kzwchar* characters, int32_t count, float width,
                              float* fitted_width);
// Places a line by the alignment (squeezed when wider than the available
// width, stretched over its blanks when justified) and draws it.
float KZTextBuffer_DrawLine(KZTEXT_STRINGBUFFER* buffer, const kzwchar* characters, int32_t count, float line_width,
                            float available_width, int32_t blank_count);
void KZTextBuffer_LayoutSingleLine(KZTEXT_STRINGBUFFER* buffer);
void KZTextBuffer_LayoutWrapped(KZTEXT_STRINGBUFFER* buffer);
void KZTextBuffer_LayoutVertical(KZTEXT_STRINGBUFFER* buffer);
// The height the vertical layout takes from the cursor down.
float KZTextBuffer_MeasureVertical(KZTEXT_STRINGBUFFER* buffer);
uint32_t KZTextBuffer_ShadowColour(const KZTEXT* text);
uint32_t KZTextBuffer_TextColour(const KZTEXT* text);

// Draws a run squeezed by the horizontal scale (the transform's first row is
// scaled and the position's x divided by it) with the reveal effects; the
// style value is capped at 16. Answers the unsqueezed drawn width.
float KZFont_DrawRun(KZFONT* font, const kzwchar* characters, int32_t count, float horizontal_scale,
                     float run_parameter, float extra_per_blank, const float position[4], uint32_t colour,
                     float style, const float transform[16], uint32_t character_row);
