#include "qbl/roster/rosterimage_builder.h"

#include <cstring>

RosterImageBuilder::RosterImageBuilder(uint32_t capacity) : m_Storage((capacity + 7) / 8, 0) {
    m_Counts[ROSTER_TABLE_CHECKSUM] = 1;
    m_Counts[ROSTER_TABLE_ID_INDEX] = 1;
}

void RosterImageBuilder::Reserve(int table, uint32_t count) {
    if (table >= 0 && table < ROSTER_TABLE_STRINGS && !m_Built) m_Counts[table] = count;
}

void RosterImageBuilder::ReserveStrings(uint32_t chars) {
    if (!m_Built) m_StringChars = chars;
}

ROSTER_DATABASE* RosterImageBuilder::Build() {
    if (m_Built) return GetImage();
    uint64_t capacity = m_Storage.size() * 8;
    uint64_t cursor = ROSTER_HEADER_SIZE;
    uint64_t starts[ROSTER_TABLE_COUNT] = {};
    for (int table = 0; table < ROSTER_TABLE_COUNT; ++table) {
        uint64_t alignment = static_cast<uint64_t>(Roster_GetTableAlignment(table));
        cursor = (cursor + alignment - 1) / alignment * alignment;
        starts[table] = cursor;
        uint64_t count = table == ROSTER_TABLE_STRINGS ? m_StringChars : m_Counts[table];
        cursor += count * static_cast<uint64_t>(Roster_GetTableRecordSize(table));
    }
    if (cursor > capacity) return nullptr;
    m_Used = cursor;
    m_Built = true;
    auto* image = GetImage();
    uint8_t* base = GetBytes();
    for (int table = 0; table < ROSTER_TABLE_COUNT; ++table) {
        uint32_t count = table == ROSTER_TABLE_STRINGS ? m_StringChars : m_Counts[table];
        RosterImage_SetTable(image, table, count ? base + starts[table] : nullptr, count);
    }
    return image;
}

kzwchar* RosterImageBuilder::AddString(const char16_t* text) {
    if (!m_Built || !text) return nullptr;
    uint32_t length = 0;
    while (text[length]) ++length;
    if (m_StringChars - m_StringUsed < length + 1) return nullptr;
    kzwchar* copy = GetImage()->StringArea + m_StringUsed;
    memcpy(copy, text, (length + 1) * sizeof(kzwchar));
    m_StringUsed += length + 1;
    return copy;
}

kzwchar* RosterImageBuilder::AddString(const char* ascii) {
    std::vector<char16_t> wide;
    for (const char* c = ascii; c && *c; ++c) wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    wide.push_back(0);
    return AddString(wide.data());
}
