// Writers of the UI text's icon and font-style tables from their text form,
// for the tools that build the language packages.
//
// Text form, one statement a line, '#' starts a comment, names are hashed
// with the engine's name hash and "0x" numbers are taken as hashes:
//   icon NAME TEXTURE SCALE LEFT TOP RIGHT BOTTOM [tinted]
//   style NAME CONTEXT FONT SIZE
#pragma once

#include <string>

// Both tables' bytes (icons sorted by id); false with the line in error.
bool KZGlyphTableWriter_Write(const std::string& text, std::string* icon_table, std::string* font_table,
                              std::string* error);
