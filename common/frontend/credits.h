// The scrolling credits: headings, single lines and two-column lines (a role
// on the left, a name on the right) rolling up the screen.
#pragma once

#include <cstdint>

struct KZUI_TEXT_DESCRIPTION;

// Entry kinds.
constexpr int32_t CREDITS_HEADING = 1, CREDITS_LINE = 3, CREDITS_ALT_FONT = 4, CREDITS_GAP = 5;
constexpr float CREDITS_GAP_HEIGHT = 15.0f;

struct CREDITS_ENTRY {
    uint32_t text_id;
    int32_t kind;
    uint32_t second_text_id;
};

struct CREDITS_ROLL {
    int32_t mode;  // 2-4 the small layout; 6 and 7 draw nothing
    const CREDITS_ENTRY* entries;
    int32_t count;
    int32_t first;  // the first entry still on screen
    float scroll;   // grows negative as the roll moves up
    float alpha;    // 0-1
    uint32_t last_left_text;
    float view_bottom;
    // The fonts' line heights (heading, regular, the kind-4 font) and the
    // styles the lines print with.
    float line_heights[3];
    const KZUI_TEXT_DESCRIPTION* styles[3];
};
CREDITS_ROLL* Credits_GetRoll();

// One printed line: what the credits text object is asked to print.
struct CREDITS_PRINTED_LINE {
    uint32_t text_id;
    float x, y;
    uint32_t colour;     // 0xAABBGGRR
    int32_t alignment;   // 0 left, 1 right, 2 centred
    int32_t style;       // 0 heading, 1 regular, 2 the kind-4 font
    float scale;
};
// Where the lines go: the credits text object by default.
using CREDITS_PRINTER = void (*)(const CREDITS_PRINTED_LINE& line);
void Credits_SetPrinter(CREDITS_PRINTER printer);

// Drops the entries that left the top, then lays out and prints the lines
// down to the bottom of the view.
void Credits_Draw();

// The credits roll's run: a title card fading in and out, then the lines
// scrolling up with their own music.
enum CREDITS_STATE : int32_t {
    CREDITS_OFF = 0,
    CREDITS_STARTING = 1,
    CREDITS_FADING_IN = 2,
    CREDITS_TITLE = 3,
    CREDITS_FADING_OUT = 4,
    CREDITS_SCROLLING = 5,
    CREDITS_FINISHED = 6,
    CREDITS_ACKNOWLEDGED = 7,
};
constexpr int32_t CREDITS_MUSIC_PRIORITY = 150;
constexpr uint32_t CREDITS_DEFAULT_STYLE = 0x99AD992Cu;
constexpr uint32_t CREDITS_FINISHED_EVENT = 0xD39CCF1Au;

// The loaded credits resource (a 32-bit line count, then the lines), as its
// handler registers it; null when none is loaded.
void Credits_RegisterResource(const void* resource);
void Credits_Start();
void Credits_Stop();
void Credits_Update(float dt);
int32_t Credits_GetState();
float Credits_GetElapsed();
bool Credits_IsShowingTitle();
float Credits_GetLineHeight(int32_t line);
float Credits_GetStartY();
void Credits_SetScrollSpeed(float speed);
// The line the credits screen has scrolled to (it advances it as lines pass).
void Credits_SetCurrentLine(int32_t line);
int32_t Credits_GetCurrentLine();
uint32_t Credits_GetStyleHash(int32_t style);
// The height of the text style each of the line kinds 1-4 uses.
void Credits_SetStyleHeight(int32_t kind, float height);
void Credits_Acknowledge();
bool Credits_IsDone();
