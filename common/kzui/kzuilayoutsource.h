// The text form of element trees that the layout tool reads:
//
//   # a comment
//   element NAME TYPE [BASE]     opens an element (closed by "end"); the
//                                base name (the name unless given) names
//                                the script module of a dialog layout
//     value KEY TYPE VALUE       set when the tree is pushed ("Init")
//     on STATE EVENT             the commands below run for (STATE, EVENT)
//       COMMAND ARG...           by name (SetValue, SendEvent, CallScript ...)
//   end
//
// An argument is a type word and a value: int 5, float 0.5, crc Name,
// expr Path:Key, text "...", string "...". Quotes keep blanks. A name may
// also be given as its hash, "0x" and eight hex digits.
#pragma once

#include <string>
#include <vector>

#include "common/kzui/kzuielementwriter.h"

// The top-level elements of the text; false with a message naming the line
// on a mistake.
bool KZUILayout_Parse(const std::string& text, std::vector<KZUIELEMENT_SOURCE>* layouts, std::string* error);
// The opcode of a command name; -1 when unknown.
int KZUILayout_OpcodeOf(const std::string& name);
