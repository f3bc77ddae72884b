// Writes context-set files: a header block with the reservations (sections
// without stored bytes) and the member table with each member's path.
#pragma once

#include <string>
#include <vector>

#include "kzlibrary/core/kztypes.h"

struct KZCONTEXTSETWRITER_SECTION {
    string_crc allocation_hash = 0;
    string_crc lookup_hash = 0;
    uint32_t alignment = 1;
    uint64_t size = 0;
    uint64_t extra = 0;
};

struct KZCONTEXTSETWRITER_MEMBER {
    string_crc name_hash = 0;
    std::u16string path;
};

struct KZCONTEXTSETWRITER_SET {
    std::vector<KZCONTEXTSETWRITER_SECTION> sections;
    std::vector<KZCONTEXTSETWRITER_MEMBER> members;
    uint64_t member_header_size = 0;
    uint32_t member_header_alignment = 8;
};

// The file's bytes; false when the set does not fit the format.
bool KZContextSetWriter_Write(const KZCONTEXTSETWRITER_SET& set, std::string* bytes);
