// Builds a roster image in memory: reserve the records of each table and the
// characters of the string area, lay the image out, then fill the records in
// place. The image comes out in memory form (absolute references), ready to
// bind or to make relative. Used by tests and by the roster generator.
#pragma once

#include <cstdint>
#include <vector>

#include "qbl/roster/rosterdb.h"

class RosterImageBuilder {
public:
    explicit RosterImageBuilder(uint32_t capacity = ROSTER_DATABASE_SIZE);

    void Reserve(int table, uint32_t count);
    void ReserveStrings(uint32_t chars);
    // Lays out the header and every table in header order with its alignment
    // (one checksum record and one id index record at least). Null when the
    // reservations do not fit the capacity.
    ROSTER_DATABASE* Build();

    // Copies a text into the string area; null when the area is full.
    kzwchar* AddString(const char16_t* text);
    kzwchar* AddString(const char* ascii);

    ROSTER_DATABASE* GetImage() { return m_Built ? reinterpret_cast<ROSTER_DATABASE*>(m_Storage.data()) : nullptr; }
    // Bytes from the image start to the end of its last table.
    uint64_t GetUsedSize() const { return m_Used; }
    uint8_t* GetBytes() { return reinterpret_cast<uint8_t*>(m_Storage.data()); }

    template <class RECORD>
    RECORD* Record(int table, uint32_t index) {
        return static_cast<RECORD*>(Roster_GetRecordIn(table, index, GetImage()));
    }

private:
    std::vector<uint64_t> m_Storage;
    uint32_t m_Counts[ROSTER_TABLE_COUNT] = {};
    uint32_t m_StringChars = 0;
    uint32_t m_StringUsed = 0;
    uint64_t m_Used = 0;
    bool m_Built = false;
};
