#include "common/textparameters/menuhelp.h"

namespace {
uint32_t g_menu_help_text_id = 0;
}  // namespace

// Keeps the id; no help line is drawn yet.
void MenuHelp_SetTextId(uint32_t text_id) { g_menu_help_text_id = text_id; }
uint32_t MenuHelp_GetTextId() { return g_menu_help_text_id; }
