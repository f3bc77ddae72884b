#include "qbl/roster/rosterdb.h"

#include <cstring>
#include <initializer_list>

#include "kzlibrary/core/kzresult.h"
#include "qbl/roster/rosterpacking.h"

namespace {

// What a reference of a record names: a record of a given table, a text of
// one of the string areas, or any record or text of the image.
constexpr int8_t REF_TEXT = -1;
constexpr int8_t REF_ANY = -2;

struct REF_RUN {
    uint16_t offset;
    uint16_t count;
    int8_t target;
};

struct TABLE_SHAPE {
    uint32_t record_size;
    uint8_t alignment;
    uint8_t run_count;
    const REF_RUN* runs;
};

constexpr REF_RUN kTextAt0[] = {{0, 1, REF_TEXT}};
constexpr REF_RUN kPlayerRuns[] = {{0, 2, REF_TEXT},
                                   {24, 1, ROSTER_TABLE_TEAMS},
                                   {48, 1, ROSTER_TABLE_COLLEGES},
                                   {56, 1, ROSTER_TABLE_TEAMS},
                                   {64, 1, ROSTER_TABLE_HEADS},
                                   {72, 1, ROSTER_TABLE_APPEARANCE},
                                   {80, 1, REF_ANY},
                                   {88, 3, ROSTER_TABLE_TEAMS},
                                   {112, 3, REF_ANY},
                                   {352, 1, REF_TEXT}};
constexpr REF_RUN kArenaRuns[] = {{8, 10, REF_TEXT}};
constexpr REF_RUN kTeamRuns[] = {{0x000, 20, ROSTER_TABLE_PLAYERS},  {0x0A0, 4, REF_TEXT},
                                 {0x0D0, 1, ROSTER_TABLE_ARENAS},    {0x0F0, 3, ROSTER_TABLE_TEAMS},
                                 {0x118, 9, ROSTER_TABLE_COACHES},   {0x160, 35, ROSTER_TABLE_PLAYERS},
                                 {0x298, 6, REF_TEXT},               {0x2C8, 20, ROSTER_TABLE_RECORDS},
                                 {0x370, 1, ROSTER_TABLE_TEAMS}};
constexpr REF_RUN kCoachRuns[] = {{0, 1, ROSTER_TABLE_APPEARANCE}, {8, 2, REF_TEXT}, {184, 3, REF_ANY}};
constexpr REF_RUN kAny0x2[] = {{0, 2, REF_ANY}};
constexpr REF_RUN kAny0x1[] = {{0, 1, REF_ANY}};
constexpr REF_RUN kAny8x1[] = {{8, 1, REF_ANY}};
constexpr REF_RUN kAny0x6[] = {{0, 6, REF_ANY}};
constexpr REF_RUN kUniformRuns[] = {{8, 2, REF_TEXT}};
constexpr REF_RUN kSpecialTeamRuns[] = {{0, 1, ROSTER_TABLE_TEAMS}, {8, 12, ROSTER_TABLE_PLAYERS}};
constexpr REF_RUN kDraftRuns[] = {{0, 2, ROSTER_TABLE_TEAMS}, {16, 1, ROSTER_TABLE_PLAYERS}};
constexpr REF_RUN kMatchupRuns[] = {{0, 2, ROSTER_TABLE_TEAMS}};
constexpr REF_RUN kPoolARuns[] = {{0, ROSTER_BOOST_POOL_SIZE, REF_ANY}};
constexpr REF_RUN kPoolBRuns[] = {{0, ROSTER_MODIFIER_POOL_SIZE, REF_ANY}};

#define RUNS(r) static_cast<uint8_t>(sizeof(r) / sizeof(r[0])), r
constexpr TABLE_SHAPE kShapes[ROSTER_TABLE_COUNT] = {
    {16, 1, 0, nullptr},        {8, 8, RUNS(kTextAt0)},       {1032, 8, RUNS(kPlayerRuns)},
    {1032, 8, RUNS(kPlayerRuns)}, {1032, 8, RUNS(kPlayerRuns)}, {1032, 8, RUNS(kPlayerRuns)},
    {8008, 8, 0, nullptr},      {104, 8, RUNS(kArenaRuns)},   {1104, 8, RUNS(kTeamRuns)},
    {32, 8, RUNS(kTextAt0)},    {12, 4, 0, nullptr},          {12, 4, 0, nullptr},
    {12, 4, 0, nullptr},        {12, 4, 0, nullptr},          {12, 4, 0, nullptr},
    {224, 8, RUNS(kCoachRuns)}, {16, 4, 0, nullptr},          {224, 8, RUNS(kTextAt0)},
    {48, 8, RUNS(kAny0x2)},     {56, 4, 0, nullptr},          {24, 8, RUNS(kTextAt0)},
    {24, 8, RUNS(kTextAt0)},    {24, 8, RUNS(kTextAt0)},      {88, 8, RUNS(kUniformRuns)},
    {456, 4, 0, nullptr},       {112, 8, RUNS(kSpecialTeamRuns)}, {24, 1, 0, nullptr},
    {24, 1, 0, nullptr},        {24, 1, 0, nullptr},          {24, 1, 0, nullptr},
    {24, 1, 0, nullptr},        {24, 8, RUNS(kAny0x2)},       {64, 8, RUNS(kAny0x6)},
    {32, 8, RUNS(kDraftRuns)},  {148, 4, 0, nullptr},         {24, 8, RUNS(kMatchupRuns)},
    {144, 8, RUNS(kAny0x2)},    {16, 8, RUNS(kAny0x2)},       {8, 4, 0, nullptr},
    {8, 4, 0, nullptr},         {48, 8, RUNS(kAny0x1)},       {20008, 8, RUNS(kPoolARuns)},
    {88, 8, RUNS(kAny8x1)},     {16008, 8, RUNS(kPoolBRuns)}, {56, 4, 0, nullptr},
    {64004, 4, 0, nullptr},     {12120, 8, 0, nullptr},       {2, 2, 0, nullptr},
};
#undef RUNS

static_assert(sizeof(kShapes) / sizeof(kShapes[0]) == ROSTER_TABLE_COUNT);

constexpr uint32_t kFreeAgentListCapacity = 1000;
constexpr uint32_t kEditableStringChars = 32000;

ROSTER_DATABASE* g_Roster = nullptr;

// Header fields of table k: its count and its reference.
uint32_t* CountField(ROSTER_DATABASE* image, int table) {
    if (table == ROSTER_TABLE_CHECKSUM) return &image->ChecksumCount;
    return &image->Tables[table - 1].Count;
}
void** ReferenceField(ROSTER_DATABASE* image, int table) {
    if (table == ROSTER_TABLE_CHECKSUM) return &image->ChecksumData;
    if (table == ROSTER_TABLE_STRINGS) return reinterpret_cast<void**>(&image->StringArea);
    return &image->Tables[table - 1].Records;
}

template <void (*RUN)(void*, int, int)>
void ConvertRecords(uint8_t* records, uint32_t count, const TABLE_SHAPE& shape) {
    if (!records) return;
    for (uint32_t i = 0; i < count; ++i)
        for (int r = 0; r < shape.run_count; ++r)
            RUN(records + uint64_t{i} * shape.record_size, shape.runs[r].offset, shape.runs[r].count);
}

}  // namespace

int Roster_GetTableRecordSize(int table) {
    return table >= 0 && table < ROSTER_TABLE_COUNT ? static_cast<int>(kShapes[table].record_size) : 0;
}
int Roster_GetTableAlignment(int table) {
    return table >= 0 && table < ROSTER_TABLE_COUNT ? kShapes[table].alignment : 0;
}

uint32_t RosterImage_GetCount(const ROSTER_DATABASE* image, int table) {
    if (!image || table < 0 || table >= ROSTER_TABLE_COUNT) return 0;
    if (table == ROSTER_TABLE_STRINGS) return image->StartStringCount + image->SecondStringCount;
    return *CountField(const_cast<ROSTER_DATABASE*>(image), table);
}

void* RosterImage_GetRecords(const ROSTER_DATABASE* image, int table) {
    if (!image || table < 0 || table >= ROSTER_TABLE_COUNT) return nullptr;
    return *ReferenceField(const_cast<ROSTER_DATABASE*>(image), table);
}

void RosterImage_SetTable(ROSTER_DATABASE* image, int table, void* records, uint32_t count) {
    if (!image || table < 0 || table >= ROSTER_TABLE_COUNT) return;
    *ReferenceField(image, table) = records;
    if (table == ROSTER_TABLE_STRINGS)
        image->StartStringCount = count;
    else
        *CountField(image, table) = count;
}

void RosterImage_Relocate(ROSTER_DATABASE* image) {
    for (int table = 0; table < ROSTER_TABLE_COUNT; ++table) {
        RosterRef_Absolutise(ReferenceField(image, table));
        ConvertRecords<RosterRef_AbsolutiseRun>(static_cast<uint8_t*>(RosterImage_GetRecords(image, table)),
                                                RosterImage_GetCount(image, table), kShapes[table]);
    }
}

void RosterImage_MakeRelative(ROSTER_DATABASE* image) {
    for (int table = 0; table < ROSTER_TABLE_COUNT; ++table) {
        ConvertRecords<RosterRef_RelativiseRun>(static_cast<uint8_t*>(RosterImage_GetRecords(image, table)),
                                                RosterImage_GetCount(image, table), kShapes[table]);
        RosterRef_Relativise(ReferenceField(image, table));
    }
}

// ---------------------------------------------------------------------------
// Validation of stored images. Everything is computed as byte offsets from the
// image start, so nothing outside the image is ever read.

namespace {

struct TABLE_SPAN {
    uint64_t start;  // offset of the first record
    uint64_t bytes;  // count x record size
};

struct TEXT_AREA {
    uint64_t start = 0;
    uint64_t chars = 0;
    uint64_t last_zero = 0;  // offset one past the area's last terminator; 0 when it has none
};

class IMAGE_CHECK {
public:
    IMAGE_CHECK(const uint8_t* base, uint64_t size) : m_Base(base), m_Size(size) {}
    ROSTER_IMAGE_FAULT Run(const ROSTER_IMAGE_LIMITS* limits);

private:
    uint64_t ReadU64(uint64_t offset) const {
        uint64_t v;
        memcpy(&v, m_Base + offset, 8);
        return v;
    }
    uint32_t ReadU32(uint64_t offset) const {
        uint32_t v;
        memcpy(&v, m_Base + offset, 4);
        return v;
    }
    uint16_t ReadU16(uint64_t offset) const {
        uint16_t v;
        memcpy(&v, m_Base + offset, 2);
        return v;
    }
    // The offset a stored reference at field_offset names; false for null or outside.
    bool Target(uint64_t field_offset, uint64_t* target) const;
    ROSTER_IMAGE_FAULT LocateTables();
    bool TablesOverlap() const;
    ROSTER_IMAGE_FAULT CheckCounts(const ROSTER_IMAGE_LIMITS* limits) const;
    ROSTER_IMAGE_FAULT CheckReferences() const;
    ROSTER_IMAGE_FAULT CheckReference(uint64_t field_offset, int8_t kind) const;
    bool IsRecordOf(int table, uint64_t target) const;
    bool IsTextStart(uint64_t target, ROSTER_IMAGE_FAULT* fault) const;
    void ScanTextArea(TEXT_AREA* area) const;

    const uint8_t* m_Base;
    uint64_t m_Size;
    uint32_t m_Counts[ROSTER_TABLE_COUNT] = {};
    TABLE_SPAN m_Spans[ROSTER_TABLE_COUNT] = {};
    TEXT_AREA m_StringArea;
    TEXT_AREA m_EditableArea;
};

uint64_t FieldOffset(int table) {
    if (table == ROSTER_TABLE_CHECKSUM) return offsetof(ROSTER_DATABASE, ChecksumData);
    if (table == ROSTER_TABLE_STRINGS) return offsetof(ROSTER_DATABASE, StringArea);
    return offsetof(ROSTER_DATABASE, Tables) + 16u * (table - 1) + 8;
}

bool IMAGE_CHECK::Target(uint64_t field_offset, uint64_t* target) const {
    uint64_t v = ReadU64(field_offset);
    if (v == 0) return false;
    // field + v - 1 in wrapping arithmetic, so references backwards come out right.
    uint64_t t = field_offset + v - 1;
    if (t >= m_Size) return false;
    *target = t;
    return true;
}

ROSTER_IMAGE_FAULT IMAGE_CHECK::LocateTables() {
    for (int table = 0; table < ROSTER_TABLE_COUNT; ++table) {
        uint64_t count;
        if (table == ROSTER_TABLE_STRINGS)
            count = uint64_t{ReadU32(offsetof(ROSTER_DATABASE, StartStringCount))} +
                    ReadU32(offsetof(ROSTER_DATABASE, SecondStringCount));
        else
            count = ReadU32(FieldOffset(table) - 4 - (table == ROSTER_TABLE_CHECKSUM ? 4 : 0));
        const TABLE_SHAPE& shape = kShapes[table];
        if (count > (m_Size - ROSTER_HEADER_SIZE) / shape.record_size) return ROSTER_IMAGE_TABLE_OUTSIDE;
        m_Counts[table] = static_cast<uint32_t>(count);
        uint64_t stored = ReadU64(FieldOffset(table));
        if (stored == 0) {
            if (count != 0) return ROSTER_IMAGE_TABLE_OUTSIDE;
            continue;
        }
        uint64_t start;
        if (!Target(FieldOffset(table), &start)) return ROSTER_IMAGE_TABLE_OUTSIDE;
        uint64_t bytes = count * shape.record_size;
        if (start < ROSTER_HEADER_SIZE || bytes > m_Size - start) return ROSTER_IMAGE_TABLE_OUTSIDE;
        if (start % shape.alignment != 0) return ROSTER_IMAGE_MISALIGNED;
        m_Spans[table] = {start, bytes};
    }
    return TablesOverlap() ? ROSTER_IMAGE_TABLES_OVERLAP : ROSTER_IMAGE_OK;
}

// Tables must not share bytes: the id index is rebuilt in place after every
// bind, and a table lying over another would rewrite references that were
// checked.
bool IMAGE_CHECK::TablesOverlap() const {
    TABLE_SPAN sorted[ROSTER_TABLE_COUNT];
    int used = 0;
    for (const TABLE_SPAN& span : m_Spans) {
        if (span.bytes == 0) continue;
        int at = used++;
        while (at > 0 && sorted[at - 1].start > span.start) {
            sorted[at] = sorted[at - 1];
            --at;
        }
        sorted[at] = span;
    }
    for (int i = 1; i < used; ++i)
        if (sorted[i].start < sorted[i - 1].start + sorted[i - 1].bytes) return true;
    return false;
}

ROSTER_IMAGE_FAULT IMAGE_CHECK::CheckCounts(const ROSTER_IMAGE_LIMITS* limits) const {
    if (limits) {
        for (int table = 0; table < ROSTER_TABLE_COUNT; ++table) {
            if (m_Counts[table] < limits->MinCount[table]) return ROSTER_IMAGE_COUNT_OUT_OF_RANGE;
            if (limits->MaxCount[table] != 0 && m_Counts[table] > limits->MaxCount[table])
                return ROSTER_IMAGE_COUNT_OUT_OF_RANGE;
        }
    }
    const TABLE_SPAN& teams = m_Spans[ROSTER_TABLE_TEAMS];
    for (uint32_t i = 0; i < m_Counts[ROSTER_TABLE_TEAMS]; ++i)
        if (m_Base[teams.start + uint64_t{i} * sizeof(TEAMDATA) + offsetof(TEAMDATA, RosterCount)] > TEAM_ROSTER_SLOTS)
            return ROSTER_IMAGE_COUNT_OUT_OF_RANGE;
    const TABLE_SPAN& lists = m_Spans[ROSTER_TABLE_FREE_AGENTS];
    for (uint32_t i = 0; i < m_Counts[ROSTER_TABLE_FREE_AGENTS]; ++i)
        if (ReadU16(lists.start + uint64_t{i} * kShapes[ROSTER_TABLE_FREE_AGENTS].record_size) > kFreeAgentListCapacity)
            return ROSTER_IMAGE_COUNT_OUT_OF_RANGE;
    const TABLE_SPAN& editable = m_Spans[ROSTER_TABLE_EDITABLE_STRINGS];
    for (uint32_t i = 0; i < m_Counts[ROSTER_TABLE_EDITABLE_STRINGS]; ++i)
        if (ReadU32(editable.start + uint64_t{i} * kShapes[ROSTER_TABLE_EDITABLE_STRINGS].record_size) >
            kEditableStringChars)
            return ROSTER_IMAGE_COUNT_OUT_OF_RANGE;
    return ROSTER_IMAGE_OK;
}

void IMAGE_CHECK::ScanTextArea(TEXT_AREA* area) const {
    area->last_zero = 0;
    for (uint64_t i = area->chars; i > 0; --i) {
        if (ReadU16(area->start + 2 * (i - 1)) == 0) {
            area->last_zero = area->start + 2 * i;
            return;
        }
    }
}

bool IMAGE_CHECK::IsRecordOf(int table, uint64_t target) const {
    const TABLE_SPAN& span = m_Spans[table];
    return target >= span.start && target - span.start < span.bytes &&
           (target - span.start) % kShapes[table].record_size == 0;
}

bool IMAGE_CHECK::IsTextStart(uint64_t target, ROSTER_IMAGE_FAULT* fault) const {
    for (const TEXT_AREA* area : {&m_StringArea, &m_EditableArea}) {
        if (target < area->start || target - area->start >= 2 * area->chars) continue;
        if ((target - area->start) % 2 != 0) return false;
        // A text is terminated when a zero follows it inside its area.
        if (target >= area->last_zero) *fault = ROSTER_IMAGE_TEXT_UNTERMINATED;
        return true;
    }
    return false;
}

ROSTER_IMAGE_FAULT IMAGE_CHECK::CheckReference(uint64_t field_offset, int8_t kind) const {
    if (ReadU64(field_offset) == 0) return ROSTER_IMAGE_OK;
    uint64_t target;
    if (!Target(field_offset, &target)) return ROSTER_IMAGE_REFERENCE_OUTSIDE;
    ROSTER_IMAGE_FAULT text_fault = ROSTER_IMAGE_OK;
    if (kind >= 0) return IsRecordOf(kind, target) ? ROSTER_IMAGE_OK : ROSTER_IMAGE_REFERENCE_OUTSIDE;
    if (IsTextStart(target, &text_fault)) return text_fault;
    if (kind == REF_TEXT) return ROSTER_IMAGE_REFERENCE_OUTSIDE;
    for (int table = 0; table < ROSTER_TABLE_STRINGS; ++table)
        if (IsRecordOf(table, target)) return ROSTER_IMAGE_OK;
    return ROSTER_IMAGE_REFERENCE_OUTSIDE;
}

ROSTER_IMAGE_FAULT IMAGE_CHECK::CheckReferences() const {
    for (int table = 0; table < ROSTER_TABLE_COUNT; ++table) {
        const TABLE_SHAPE& shape = kShapes[table];
        for (uint32_t i = 0; i < m_Counts[table]; ++i) {
            uint64_t record = m_Spans[table].start + uint64_t{i} * shape.record_size;
            for (int r = 0; r < shape.run_count; ++r)
                for (int f = 0; f < shape.runs[r].count; ++f) {
                    ROSTER_IMAGE_FAULT fault = CheckReference(record + shape.runs[r].offset + 8u * f, shape.runs[r].target);
                    if (fault != ROSTER_IMAGE_OK) return fault;
                }
        }
    }
    return ROSTER_IMAGE_OK;
}

ROSTER_IMAGE_FAULT IMAGE_CHECK::Run(const ROSTER_IMAGE_LIMITS* limits) {
    if (m_Size < ROSTER_HEADER_SIZE) return ROSTER_IMAGE_TOO_SMALL;
    if (m_Size > ROSTER_DATABASE_SIZE) return ROSTER_IMAGE_TOO_LARGE;
    if (reinterpret_cast<uintptr_t>(m_Base) % 8 != 0) return ROSTER_IMAGE_MISALIGNED;
    if (ROSTER_IMAGE_FAULT fault = LocateTables()) return fault;
    if (ROSTER_IMAGE_FAULT fault = CheckCounts(limits)) return fault;
    m_StringArea = {m_Spans[ROSTER_TABLE_STRINGS].start, m_Counts[ROSTER_TABLE_STRINGS], 0};
    ScanTextArea(&m_StringArea);
    if (m_Counts[ROSTER_TABLE_EDITABLE_STRINGS] > 0) {
        m_EditableArea = {m_Spans[ROSTER_TABLE_EDITABLE_STRINGS].start + 4, kEditableStringChars, 0};
        ScanTextArea(&m_EditableArea);
    }
    return CheckReferences();
}

void ClearPlayerLists(ROSTER_DATABASE* image) {
    auto* lists = static_cast<uint8_t*>(RosterImage_GetRecords(image, ROSTER_TABLE_FREE_AGENTS));
    uint32_t count = RosterImage_GetCount(image, ROSTER_TABLE_FREE_AGENTS);
    if (lists) memset(lists, 0, uint64_t{count} * kShapes[ROSTER_TABLE_FREE_AGENTS].record_size);
}

}  // namespace

ROSTER_IMAGE_FAULT RosterImage_Validate(const void* image, uint64_t size, const ROSTER_IMAGE_LIMITS* limits) {
    if (!image) return ROSTER_IMAGE_TOO_SMALL;
    IMAGE_CHECK check(static_cast<const uint8_t*>(image), size);
    return check.Run(limits);
}

KZRESULT RosterImage_LoadUntrusted(void* image, uint64_t size, const ROSTER_IMAGE_LIMITS* limits,
                                   ROSTER_IMAGE_FAULT* fault) {
    ROSTER_IMAGE_FAULT found = RosterImage_Validate(image, size, limits);
    if (fault) *fault = found;
    if (found != ROSTER_IMAGE_OK) return KZRESULT_INVALID_PARAMETER;
    auto* database = static_cast<ROSTER_DATABASE*>(image);
    RosterImage_Relocate(database);
    ClearPlayerLists(database);
    return KZRESULT_SUCCESS;
}

// ---------------------------------------------------------------------------
// Binding and the id index.

void Roster_Bind(ROSTER_DATABASE* image) {
    g_Roster = image;
    Roster_BuildIdIndex();
}

ROSTER_DATABASE* Roster_GetDatabase() { return g_Roster; }
uint32_t Roster_GetDatabaseSize() { return ROSTER_DATABASE_SIZE; }

bool Roster_IsInDatabase(const void* address) {
    if (!g_Roster) return false;
    uintptr_t start = reinterpret_cast<uintptr_t>(g_Roster);
    uintptr_t p = reinterpret_cast<uintptr_t>(address);
    return p >= start && p - start <= ROSTER_DATABASE_SIZE;
}

uint32_t RecordIndex_Hash(uint32_t key) {
    uint32_t d = key * 0xFFFFFFC1u;
    uint32_t e = (d ^ (d >> 17)) * 0xFFFFFE01u;
    uint32_t c = (e ^ (e << 4)) * 0xFFFFFFF9u;
    c ^= c << 10;
    c ^= c >> 15;
    return c;
}

namespace {

uint32_t RecordKey(const ROSTER_KEY_DESCRIPTOR& key, const uint8_t* record) {
    uint16_t raw;
    memcpy(&raw, record + key.KeyOffset, sizeof raw);
    return raw & key.KeyMask;
}

void RecordIndex_BuildIfDirty(ROSTER_HASH_INDEX* index) {
    if (!index->Dirty) return;
    const ROSTER_KEY_DESCRIPTOR& key = *index->Key;
    const ROSTER_RECORD_RANGE& range = *key.Range;
    for (uint32_t s = 0; s < index->SlotCount; ++s) index->Slots[s] = ROSTER_EMPTY_SLOT;
    uint64_t records = range.Size ? (range.End - range.First) / range.Size : 0;
    for (uint64_t i = 0; i < records && i < ROSTER_EMPTY_SLOT; ++i) {
        uint32_t slot = RecordIndex_Hash(RecordKey(key, range.First + i * range.Size)) % index->SlotCount;
        for (uint32_t step = 0; step < index->SlotCount; ++step) {
            if (index->Slots[slot] == ROSTER_EMPTY_SLOT) {
                index->Slots[slot] = static_cast<uint16_t>(i);
                break;
            }
            slot = (slot + 1) % index->SlotCount;
        }
    }
    index->Dirty = 0;
}

bool RecordIndex_Find(ROSTER_HASH_INDEX* index, uint32_t key, uint32_t* position) {
    const ROSTER_KEY_DESCRIPTOR& descriptor = *index->Key;
    const ROSTER_RECORD_RANGE& range = *descriptor.Range;
    uint64_t records = range.Size ? (range.End - range.First) / range.Size : 0;
    uint32_t slot = RecordIndex_Hash(key) % index->SlotCount;
    for (uint32_t step = 0; step < index->SlotCount; ++step) {
        uint16_t entry = index->Slots[slot];
        if (entry == ROSTER_EMPTY_SLOT) return false;
        if (entry < records && RecordKey(descriptor, range.First + uint64_t{entry} * range.Size) == key) {
            *position = entry;
            return true;
        }
        slot = (slot + 1) % index->SlotCount;
    }
    return false;
}

struct INDEX_PLAN {
    int table;
    uint32_t key_offset;
    uint32_t slots;
};
constexpr INDEX_PLAN kIndexPlans[3] = {
    {ROSTER_TABLE_PLAYERS, offsetof(PLAYERDATA, PlayerId), ROSTER_PLAYER_INDEX_SLOTS},
    {ROSTER_TABLE_TEAMS, offsetof(TEAMDATA, TeamId), ROSTER_TEAM_INDEX_SLOTS},
    {ROSTER_TABLE_COACHES, offsetof(COACHDATA, CoachId), ROSTER_COACH_INDEX_SLOTS},
};

ROSTER_HASH_INDEX* IndexOf(ROSTER_INDEX_DATA* data, int which) {
    ROSTER_HASH_INDEX* indexes[3] = {&data->PlayerIndex, &data->TeamIndex, &data->CoachIndex};
    return indexes[which];
}
uint16_t* SlotsOf(ROSTER_INDEX_DATA* data, int which) {
    uint16_t* slots[3] = {data->PlayerSlots, data->TeamSlots, data->CoachSlots};
    return slots[which];
}

void* FindById(int which, uint32_t id) {
    ROSTER_INDEX_DATA* data = Roster_GetIdIndexRecord();
    if (!data) return nullptr;
    ROSTER_HASH_INDEX* index = IndexOf(data, which);
    if (!index->Key || !index->Slots || index->SlotCount == 0) return nullptr;
    RecordIndex_BuildIfDirty(index);
    uint32_t position;
    if (!RecordIndex_Find(index, id, &position)) return nullptr;
    return Roster_GetRecord(kIndexPlans[which].table, position);
}

void MarkDirty(int which, const void* address) {
    ROSTER_INDEX_DATA* data = Roster_GetIdIndexRecord();
    if (!data) return;
    ROSTER_HASH_INDEX* index = IndexOf(data, which);
    if (index->Dirty) return;
    const ROSTER_RECORD_RANGE& range = data->Ranges[which];
    auto* p = static_cast<const uint8_t*>(address);
    if (p >= range.First && p < range.End) index->Dirty = 1;
}

}  // namespace

ROSTER_INDEX_DATA* Roster_GetIdIndexRecord() {
    return static_cast<ROSTER_INDEX_DATA*>(Roster_GetRecord(ROSTER_TABLE_ID_INDEX, 0));
}

void Roster_BuildIdIndex() {
    ROSTER_INDEX_DATA* data = Roster_GetIdIndexRecord();
    if (!data) return;
    for (int which = 0; which < 3; ++which) {
        const INDEX_PLAN& plan = kIndexPlans[which];
        auto* first = static_cast<uint8_t*>(RosterImage_GetRecords(g_Roster, plan.table));
        uint64_t size = static_cast<uint64_t>(Roster_GetTableRecordSize(plan.table));
        data->Ranges[which] = {first, first ? first + size * Roster_GetCount(plan.table) : nullptr, size};
        ROSTER_HASH_INDEX* index = IndexOf(data, which);
        data->Keys[which] = {&data->Ranges[which], 0, index, 1, plan.key_offset, 2, 0xFFFF};
        *index = {&data->Keys[which], SlotsOf(data, which), plan.slots, plan.slots, 1, 0};
        RecordIndex_BuildIfDirty(index);
    }
}

PLAYERDATA* Roster_FindPlayerById(uint32_t id) { return static_cast<PLAYERDATA*>(FindById(0, id)); }
TEAMDATA* Roster_FindTeamById(uint32_t id) { return static_cast<TEAMDATA*>(FindById(1, id)); }
TEAMDATA* Roster_FindLinkedTeamById(uint32_t id) { return Roster_FindTeamById(id); }
COACHDATA* Roster_FindCoachById(uint32_t id) { return static_cast<COACHDATA*>(FindById(2, id)); }
void Roster_MarkPlayerIdsDirty(const void* address) { MarkDirty(0, address); }
void Roster_MarkTeamIdsDirty(const void* address) { MarkDirty(1, address); }
void Roster_MarkCoachIdsDirty(const void* address) { MarkDirty(2, address); }

// ---------------------------------------------------------------------------
// Accessors.

uint32_t Roster_GetCount(int table) { return RosterImage_GetCount(g_Roster, table); }

void* Roster_GetRecordIn(int table, int64_t index, const ROSTER_DATABASE* image) {
    uint32_t count = RosterImage_GetCount(image, table);
    if (index < 0 || index >= count) return nullptr;
    auto* records = static_cast<uint8_t*>(RosterImage_GetRecords(image, table));
    return records ? records + index * kShapes[table].record_size : nullptr;
}

void* Roster_GetRecord(int table, int64_t index) { return Roster_GetRecordIn(table, index, g_Roster); }

uint32_t Roster_GetRecordIndex(int table, const void* record) {
    auto* records = static_cast<const uint8_t*>(RosterImage_GetRecords(g_Roster, table));
    if (!records || !record) return ROSTER_INVALID_INDEX;
    int64_t distance = static_cast<int64_t>(reinterpret_cast<uintptr_t>(record) - reinterpret_cast<uintptr_t>(records));
    int64_t index = distance / static_cast<int64_t>(kShapes[table].record_size);
    if (index < 0 || index >= Roster_GetCount(table)) return ROSTER_INVALID_INDEX;
    return static_cast<uint32_t>(index);
}

void* Roster_GetNextRecord(int table, const void* record) {
    uint32_t count = Roster_GetCount(table);
    uint32_t index = Roster_GetRecordIndex(table, record);
    int64_t next = index == ROSTER_INVALID_INDEX ? 0 : int64_t{index} + 1;
    if (next >= count) next = 0;
    return Roster_GetRecord(table, next);
}

void* Roster_GetPreviousRecord(int table, const void* record) {
    uint32_t index = Roster_GetRecordIndex(table, record);
    if (index == ROSTER_INVALID_INDEX) return nullptr;
    return Roster_GetRecord(table, index == 0 ? int64_t{Roster_GetCount(table)} - 1 : int64_t{index} - 1);
}

namespace {

void* FindLinear(int table, uint32_t offset, int width, uint32_t key) {
    uint32_t count = Roster_GetCount(table);
    for (uint32_t i = 0; i < count; ++i) {
        auto* record = static_cast<uint8_t*>(Roster_GetRecord(table, i));
        uint32_t value = 0;
        memcpy(&value, record + offset, static_cast<size_t>(width));
        if (value == key) return record;
    }
    return nullptr;
}

}  // namespace

PLAYERDATA* Roster_FindPlayerByAltId(uint32_t alt_id) {
    return static_cast<PLAYERDATA*>(FindLinear(ROSTER_TABLE_PLAYERS, offsetof(PLAYERDATA, BirthWord), 2, alt_id));
}
COACHDATA* Roster_FindCoachByLongId(uint32_t id) {
    if (id == 0xFFFF) return nullptr;
    return static_cast<COACHDATA*>(FindLinear(ROSTER_TABLE_COACHES, offsetof(COACHDATA, ReferenceId), 4, id));
}
UNIFORMDATA* Roster_FindUniformById(uint32_t id) {
    return static_cast<UNIFORMDATA*>(FindLinear(ROSTER_TABLE_UNIFORMS, 0, 2, id));
}
void* Roster_FindSpecialAbilityItemById(uint32_t id) { return FindLinear(ROSTER_TABLE_SPECIAL_ABILITY_ITEMS, 0, 4, id); }
void* Roster_FindAttributeItemById(uint32_t id) { return FindLinear(ROSTER_TABLE_ATTRIBUTE_ITEMS, 0, 4, id); }

#define ROSTER_COUNT(NAME, TABLE) \
    uint32_t NAME() { return Roster_GetCount(TABLE); }
#define ROSTER_BY_INDEX(NAME, TYPE, TABLE) \
    TYPE* NAME(int64_t index) { return static_cast<TYPE*>(Roster_GetRecord(TABLE, index)); }
#define ROSTER_INDEX_OF(NAME, TYPE, TABLE) \
    uint32_t NAME(const TYPE* record) { return Roster_GetRecordIndex(TABLE, record); }
#define ROSTER_NEXT_PREVIOUS(NEXT, PREVIOUS, TYPE, TABLE)                                                   \
    TYPE* NEXT(const TYPE* record) { return static_cast<TYPE*>(Roster_GetNextRecord(TABLE, record)); }     \
    TYPE* PREVIOUS(const TYPE* record) { return static_cast<TYPE*>(Roster_GetPreviousRecord(TABLE, record)); }
#define ROSTER_BY_INDEX_IN(NAME, TYPE, TABLE) \
    TYPE* NAME(int64_t index, const ROSTER_DATABASE* image) { return static_cast<TYPE*>(Roster_GetRecordIn(TABLE, index, image)); }

ROSTER_COUNT(Roster_GetPlayerCount, ROSTER_TABLE_PLAYERS)
ROSTER_BY_INDEX(Roster_GetPlayerByIndex, PLAYERDATA, ROSTER_TABLE_PLAYERS)
ROSTER_INDEX_OF(Roster_GetPlayerIndex, PLAYERDATA, ROSTER_TABLE_PLAYERS)
ROSTER_BY_INDEX(Roster_GetPlayerTemplateByIndex, PLAYERDATA, ROSTER_TABLE_PLAYER_TEMPLATES)
ROSTER_BY_INDEX(Roster_GetGenerationPlayerByIndex, PLAYERDATA, ROSTER_TABLE_GENERATION_PLAYERS)
ROSTER_BY_INDEX(Roster_GetCareerPresetByIndex, PLAYERDATA, ROSTER_TABLE_CAREER_PRESETS)
ROSTER_BY_INDEX(Roster_GetPlayerListByIndex, void, ROSTER_TABLE_FREE_AGENTS)

ROSTER_COUNT(Roster_GetArenaCount, ROSTER_TABLE_ARENAS)
ROSTER_BY_INDEX(Roster_GetArenaByIndex, STADIUMDATA, ROSTER_TABLE_ARENAS)
ROSTER_INDEX_OF(Roster_GetArenaIndex, STADIUMDATA, ROSTER_TABLE_ARENAS)
ROSTER_NEXT_PREVIOUS(Roster_GetNextArena, Roster_GetPreviousArena, STADIUMDATA, ROSTER_TABLE_ARENAS)
ROSTER_BY_INDEX_IN(Roster_GetArenaByIndexIn, STADIUMDATA, ROSTER_TABLE_ARENAS)

ROSTER_COUNT(Roster_GetTeamCount, ROSTER_TABLE_TEAMS)
ROSTER_BY_INDEX(Roster_GetTeamByIndex, TEAMDATA, ROSTER_TABLE_TEAMS)
ROSTER_INDEX_OF(Roster_GetTeamIndex, TEAMDATA, ROSTER_TABLE_TEAMS)
ROSTER_NEXT_PREVIOUS(Roster_GetNextTeam, Roster_GetPreviousTeam, TEAMDATA, ROSTER_TABLE_TEAMS)
ROSTER_BY_INDEX_IN(Roster_GetTeamByIndexIn, TEAMDATA, ROSTER_TABLE_TEAMS)

ROSTER_COUNT(Roster_GetCollegeCount, ROSTER_TABLE_COLLEGES)
ROSTER_BY_INDEX(Roster_GetCollegeByIndex, COLLEGEDATA, ROSTER_TABLE_COLLEGES)
ROSTER_INDEX_OF(Roster_GetCollegeIndex, COLLEGEDATA, ROSTER_TABLE_COLLEGES)
ROSTER_NEXT_PREVIOUS(Roster_GetNextCollege, Roster_GetPreviousCollege, COLLEGEDATA, ROSTER_TABLE_COLLEGES)

uint32_t Roster_GetScheduleCount(int schedule) {
    return schedule >= 0 && schedule < 4 ? Roster_GetCount(ROSTER_TABLE_SCHEDULE + schedule) : 0;
}
void* Roster_GetScheduleEntry(int schedule, int64_t index) {
    return schedule >= 0 && schedule < 4 ? Roster_GetRecord(ROSTER_TABLE_SCHEDULE + schedule, index) : nullptr;
}

ROSTER_COUNT(Roster_GetCoachCount, ROSTER_TABLE_COACHES)
ROSTER_BY_INDEX(Roster_GetCoachByIndex, COACHDATA, ROSTER_TABLE_COACHES)
ROSTER_INDEX_OF(Roster_GetCoachIndex, COACHDATA, ROSTER_TABLE_COACHES)

ROSTER_COUNT(Roster_GetPlaybookCount, ROSTER_TABLE_PLAYBOOKS)
ROSTER_BY_INDEX(Roster_GetPlaybookByIndex, PLAYBOOKDATA, ROSTER_TABLE_PLAYBOOKS)
ROSTER_INDEX_OF(Roster_GetPlaybookIndex, PLAYBOOKDATA, ROSTER_TABLE_PLAYBOOKS)

ROSTER_COUNT(Roster_GetPlayerStatCount, ROSTER_TABLE_PLAYER_STATS)
ROSTER_BY_INDEX(Roster_GetPlayerStatByIndex, void, ROSTER_TABLE_PLAYER_STATS)

ROSTER_COUNT(Roster_GetFirstNameCount, ROSTER_TABLE_FIRST_NAMES)
ROSTER_BY_INDEX(Roster_GetFirstNameByIndex, void, ROSTER_TABLE_FIRST_NAMES)
ROSTER_INDEX_OF(Roster_GetFirstNameIndex, void, ROSTER_TABLE_FIRST_NAMES)
ROSTER_COUNT(Roster_GetLastNameCount, ROSTER_TABLE_LAST_NAMES)
ROSTER_BY_INDEX(Roster_GetLastNameByIndex, void, ROSTER_TABLE_LAST_NAMES)
ROSTER_INDEX_OF(Roster_GetLastNameIndex, void, ROSTER_TABLE_LAST_NAMES)
ROSTER_COUNT(Roster_GetCityNameCount, ROSTER_TABLE_CITY_NAMES)
ROSTER_BY_INDEX(Roster_GetCityNameByIndex, void, ROSTER_TABLE_CITY_NAMES)

ROSTER_COUNT(Roster_GetUniformCount, ROSTER_TABLE_UNIFORMS)
ROSTER_BY_INDEX(Roster_GetUniformByIndex, UNIFORMDATA, ROSTER_TABLE_UNIFORMS)
ROSTER_INDEX_OF(Roster_GetUniformIndex, UNIFORMDATA, ROSTER_TABLE_UNIFORMS)
ROSTER_BY_INDEX_IN(Roster_GetUniformByIndexIn, UNIFORMDATA, ROSTER_TABLE_UNIFORMS)
ROSTER_BY_INDEX_IN(Roster_GetSpecialTeamByIndexIn, void, ROSTER_TABLE_SPECIAL_TEAMS)

ROSTER_BY_INDEX(Roster_GetRecordByIndex, void, ROSTER_TABLE_RECORDS)
ROSTER_COUNT(Roster_GetLeagueHistoryCount, ROSTER_TABLE_LEAGUE_HISTORY)
ROSTER_BY_INDEX(Roster_GetLeagueHistoryByIndex, void, ROSTER_TABLE_LEAGUE_HISTORY)
ROSTER_COUNT(Roster_GetDraftPickCount, ROSTER_TABLE_DRAFT_PICKS)
ROSTER_BY_INDEX(Roster_GetDraftPickByIndex, void, ROSTER_TABLE_DRAFT_PICKS)
ROSTER_INDEX_OF(Roster_GetDraftPickIndex, void, ROSTER_TABLE_DRAFT_PICKS)
ROSTER_COUNT(Roster_GetTradeHistoryCount, ROSTER_TABLE_TRADE_HISTORY)
ROSTER_BY_INDEX(Roster_GetTradeHistoryByIndex, void, ROSTER_TABLE_TRADE_HISTORY)
ROSTER_COUNT(Roster_GetHallOfFameCount, ROSTER_TABLE_HALL_OF_FAME)
ROSTER_BY_INDEX(Roster_GetHallOfFameEntry, void, ROSTER_TABLE_HALL_OF_FAME)
ROSTER_COUNT(Roster_GetOnlineTeamupCount, ROSTER_TABLE_ONLINE_TEAMUPS)
ROSTER_BY_INDEX(Roster_GetOnlineTeamupByIndex, void, ROSTER_TABLE_ONLINE_TEAMUPS)
ROSTER_COUNT(Roster_GetSpecialAbilityItemCount, ROSTER_TABLE_SPECIAL_ABILITY_ITEMS)
ROSTER_BY_INDEX(Roster_GetSpecialAbilityItemByIndex, void, ROSTER_TABLE_SPECIAL_ABILITY_ITEMS)
ROSTER_INDEX_OF(Roster_GetSpecialAbilityItemIndex, void, ROSTER_TABLE_SPECIAL_ABILITY_ITEMS)
ROSTER_BY_INDEX(Roster_GetAttributeItemByIndex, void, ROSTER_TABLE_ATTRIBUTE_ITEMS)
ROSTER_INDEX_OF(Roster_GetAttributeItemIndex, void, ROSTER_TABLE_ATTRIBUTE_ITEMS)
ROSTER_COUNT(Roster_GetPlayerBoostCount, ROSTER_TABLE_PLAYER_BOOSTS)
ROSTER_BY_INDEX(Roster_GetPlayerBoostByIndex, void, ROSTER_TABLE_PLAYER_BOOSTS)

void* Roster_GetModifierPoolA() { return Roster_GetRecord(ROSTER_TABLE_MODIFIER_POOL_A, 0); }
void* Roster_GetModifierPoolB() { return Roster_GetRecord(ROSTER_TABLE_MODIFIER_POOL_B, 0); }
