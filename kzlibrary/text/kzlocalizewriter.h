// Writes string tables in their stored form (the resource data of a string
// table in a package), for the content tools and for tests.
#pragma once

#include <string>
#include <vector>

#include "kzlibrary/core/kztypes.h"

struct KZLOCALIZEWRITER_ENTRY {
    uint32_t id;
    std::u16string text;
};

// Builds the table's static B-tree with at most keys_per_node keys per node
// (1..15; 15 for shipped tables, smaller ones give deep trees for tests).
// Children of a node are filled evenly from the first, so the last child is
// present only when ids lie above the node's last key. False (and nothing
// written) for a duplicate id, a bad node size or more nodes than 16-bit
// indices reach.
bool KZLocalizeWriter_WriteTable(std::vector<KZLOCALIZEWRITER_ENTRY> entries, std::string* out,
                                 int keys_per_node = 15);

// Reads the text form of a table: one entry a line, the id (hexadecimal with
// "0x", or a name whose name hash is the id), a tab, then the UTF-8 text, in
// which "\n", "\t" and "\\" stand for a line break, a tab and a backslash.
// Empty lines and lines starting with "#" are skipped. False with a message
// naming the line for a line without a tab or with malformed UTF-8.
bool KZLocalizeWriter_ParseText(const std::string& text, std::vector<KZLOCALIZEWRITER_ENTRY>* entries,
                                std::string* error);
