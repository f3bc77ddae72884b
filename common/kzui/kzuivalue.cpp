#include "common/kzui/kzuivalue.h"

#include <cstring>

#include "common/kzui/kzui.h"
#include "common/kzui/kzuielement.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"

namespace {

KZUIDATABASE* g_global_database = nullptr;
KZUIDATABASE_COUNTERS g_counters;
// How deep expressions currently resolve through each other.
int g_expression_depth = 0;

constexpr string_crc kValueParent = KZStringCrcConst("PARENT");

struct DEPTH_GUARD {
    DEPTH_GUARD() { ++g_expression_depth; }
    ~DEPTH_GUARD() { --g_expression_depth; }
};

// Resolves an expression text: db first, then the global database. The
// converters pass the value on with no database.
bool ResolveExpression(const kzwchar* text, KZUIDATABASE* db, KZUIVALUE* out) {
    if (!text) return false;
    if (g_expression_depth >= KZUIVALUE_MAX_EXPRESSION_DEPTH) {
        KZUI_RecordDiagnostic(KZUI_DIAGNOSTIC_UNRESOLVED_VALUE, 0);
        return false;
    }
    DEPTH_GUARD guard;
    int found = 0;
    if (db) {
        db->ResolveValue(out, text, &found);
        if (found) return true;
    }
    if (g_global_database && g_global_database != db) {
        g_global_database->ResolveValue(out, text, &found);
        if (found) return true;
    }
    if (g_global_database) KZUI_RecordDiagnostic(KZUI_DIAGNOSTIC_UNRESOLVED_VALUE, 0);
    return false;
}

// The value an expression stands for, for the converters; "INT" 0 when it
// resolves nowhere.
KZUIVALUE Resolved(const KZUIVALUE& value, KZUIDATABASE* db) {
    KZUIVALUE out;
    if (!ResolveExpression(value.payload.text, db, &out)) return KZUIVALUE{};
    return out;
}

// The next segment's key; the cursor moves past the segment and its ":" or
// "}". more is set when another segment follows.
string_crc NextSegment(const kzwchar** cursor, bool* more) {
    const kzwchar* start = *cursor;
    const kzwchar* end = start;
    while (*end && *end != u':' && *end != u'}') ++end;
    const string_crc key = end > start ? KZString_CrcWide(start, static_cast<int>(end - start)) : 0;
    *more = *end == u':';
    *cursor = *end ? end + 1 : end;
    if (*end == u'}') *more = false;
    return key;
}

}  // namespace

KZUIVALUE KZUIVALUE::Int(int32_t v) {
    KZUIVALUE value;
    value.payload.i = v;
    value.type = KZUIVALUE_INT;
    return value;
}
KZUIVALUE KZUIVALUE::Float(float v) {
    KZUIVALUE value;
    value.payload.f = v;
    value.type = KZUIVALUE_FLOAT;
    return value;
}
KZUIVALUE KZUIVALUE::StringCrc(string_crc v) {
    KZUIVALUE value;
    value.payload.crc = v;
    value.type = KZUIVALUE_STRING_CRC;
    return value;
}
KZUIVALUE KZUIVALUE::Text(const kzwchar* v) {
    KZUIVALUE value;
    value.payload.text = v;
    value.type = KZUIVALUE_TEXT;
    return value;
}
KZUIVALUE KZUIVALUE::String(const kzwchar* v) {
    KZUIVALUE value;
    value.payload.text = v;
    value.type = KZUIVALUE_STRING;
    return value;
}
KZUIVALUE KZUIVALUE::Expression(const kzwchar* v) {
    KZUIVALUE value;
    value.payload.text = v;
    value.type = KZUIVALUE_EXPRESSION;
    return value;
}
KZUIVALUE KZUIVALUE::Database(KZUIDATABASE* v) {
    KZUIVALUE value;
    value.payload.database = v;
    value.type = KZUIVALUE_DATABASE;
    return value;
}
KZUIVALUE KZUIVALUE::UserData(void* v) {
    KZUIVALUE value;
    value.payload.user = v;
    value.type = KZUIVALUE_USER_DATA;
    return value;
}

float KZUIVALUE::GetFloat(KZUIDATABASE* db) const {
    if (type == KZUIVALUE_FLOAT) return payload.f;
    if (type == KZUIVALUE_INT) return static_cast<float>(payload.i);
    if (type == KZUIVALUE_EXPRESSION) return Resolved(*this, db).GetFloat();
    return 0.0f;
}

int32_t KZUIVALUE::GetInt(KZUIDATABASE* db) const {
    if (type == KZUIVALUE_INT) return payload.i;
    // Truncation toward zero, as the language converts; out-of-range floats
    // are clamped instead of being undefined.
    if (type == KZUIVALUE_FLOAT) {
        const float f = payload.f;
        if (!(f == f)) return 0;
        if (f >= 2147483647.0f) return INT32_MAX;
        if (f <= -2147483648.0f) return INT32_MIN;
        return static_cast<int32_t>(f);
    }
    if (type == KZUIVALUE_EXPRESSION) return Resolved(*this, db).GetInt();
    return 0;
}

string_crc KZUIVALUE::GetStringCrc(KZUIDATABASE* db) const {
    if (type == KZUIVALUE_STRING_CRC) return payload.crc;
    if (type == KZUIVALUE_STRING) return payload.text ? KZString_CrcWide(payload.text, KZSTRING_WHOLE_TEXT) : 0;
    if (type == KZUIVALUE_EXPRESSION) return Resolved(*this, db).GetStringCrc();
    return 0;
}

KZUIDATABASE* KZUIVALUE::GetDatabase(KZUIDATABASE* db) const {
    if (type == KZUIVALUE_DATABASE) return payload.database;
    if (type == KZUIVALUE_EXPRESSION) return Resolved(*this, db).GetDatabase();
    return nullptr;
}

const kzwchar* KZUIVALUE::GetString(KZUIDATABASE* db) const {
    if (type == KZUIVALUE_STRING) return payload.text;
    if (type == KZUIVALUE_EXPRESSION) return Resolved(*this, db).GetString();
    return nullptr;
}

int KZUIVALUE::Resolve(const KZUIVALUE& value, KZUIVALUE* out, KZUIDATABASE* db) {
    if (value.type != KZUIVALUE_EXPRESSION) {
        switch (value.type) {
            case KZUIVALUE_INT:
            case KZUIVALUE_FLOAT:
            case KZUIVALUE_STRING_CRC:
            case KZUIVALUE_TEXT:
            case KZUIVALUE_STRING:
            case KZUIVALUE_DATABASE:
            case KZUIVALUE_USER_DATA:
                *out = value;
                return 1;
            default:
                return 0;
        }
    }
    KZUIDATABASE* where = db ? db : g_global_database;
    if (!where) return 0;
    KZUIVALUE found;
    if (!ResolveExpression(value.payload.text, where, &found)) {
        *out = KZUIVALUE{};
        return 0;
    }
    // The found value may be an expression itself: resolve on in the same database.
    if (found.type == KZUIVALUE_EXPRESSION) {
        if (g_expression_depth >= KZUIVALUE_MAX_EXPRESSION_DEPTH) return 0;
        DEPTH_GUARD guard;
        return Resolve(found, out, where);
    }
    *out = found;
    return 1;
}

int KZUIVALUE::ResolveInt(const KZUIVALUE& value, int32_t* out, KZUIDATABASE* db) {
    KZUIVALUE resolved;
    if (!Resolve(value, &resolved, db)) return 0;
    *out = resolved.GetInt();
    return 1;
}

KZUIVALUE* KZUIDATABASE::ResolveValue(KZUIVALUE* out, const kzwchar* expression, int* found) {
    const kzwchar* cursor = expression;
    return ResolveName(out, &cursor, found);
}

KZUIVALUE* KZUIDATABASE::ResolveName(KZUIVALUE* out, const kzwchar** cursor, int* found) {
    bool more = false;
    const string_crc key = NextSegment(cursor, &more);
    KZUIVALUE v;
    *found = GetValue(key, &v);
    *out = v;
    if (!*found) return out;
    if (v.type == KZUIVALUE_DATABASE && more && v.payload.database)
        return v.payload.database->ResolveName(out, cursor, found);
    if (v.type == KZUIVALUE_EXPRESSION) {
        *found = KZUIVALUE::Resolve(v, out, this);
        return out;
    }
    return out;
}

int KZUIDATABASE::GetValue(string_crc, KZUIVALUE*) { return 0; }

int KZUIDATABASE::GetFloat(string_crc key, float* out) {
    KZUIVALUE stored, resolved;
    if (!GetValue(key, &stored) || !KZUIVALUE::Resolve(stored, &resolved, this)) return 0;
    *out = resolved.GetFloat();
    return 1;
}

int KZUIDATABASE::GetInt(string_crc key, int32_t* out) {
    KZUIVALUE stored, resolved;
    if (!GetValue(key, &stored) || !KZUIVALUE::Resolve(stored, &resolved, this)) return 0;
    *out = resolved.GetInt();
    return 1;
}

int KZUIDATABASE::GetStringCrc(string_crc key, string_crc* out) {
    KZUIVALUE stored;
    if (!GetValue(key, &stored)) return 0;
    *out = stored.GetStringCrc(this);
    return 1;
}

int32_t KZUIDATABASE::GetIntOr(string_crc key, int32_t fallback) {
    int32_t value = fallback;
    return GetInt(key, &value) ? value : fallback;
}

float KZUIDATABASE::GetFloatOr(string_crc key, float fallback) {
    float value = fallback;
    return GetFloat(key, &value) ? value : fallback;
}

KZUIDYNAMICDATABASE::~KZUIDYNAMICDATABASE() { Clear(); }

int32_t KZUIDYNAMICDATABASE::Search(string_crc key) const {
    int32_t low = 0, high = count;
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        if (keys[middle] == key) return middle;
        if (keys[middle] < key)
            low = middle + 1;
        else
            high = middle;
    }
    return -low - 1;
}

void KZUIDYNAMICDATABASE::Reallocate(int32_t new_capacity) {
    string_crc* new_keys = new_capacity ? new string_crc[new_capacity] : nullptr;
    KZUIVALUE* new_values = new_capacity ? new KZUIVALUE[new_capacity] : nullptr;
    for (int32_t i = 0; i < count; ++i) {
        new_keys[i] = keys[i];
        new_values[i] = values[i];
    }
    delete[] keys;
    delete[] values;
    keys = new_keys;
    values = new_values;
    capacity = new_capacity;
}

void KZUIDYNAMICDATABASE::Shrink() {
    int32_t new_capacity = capacity;
    if (count == 0)
        new_capacity = 0;
    else if (count == capacity / 2 && count >= 2)
        new_capacity = capacity / 2 > 2 ? capacity / 2 : 2;
    if (new_capacity != capacity) Reallocate(new_capacity);
}

int KZUIDYNAMICDATABASE::GetValue(string_crc key, KZUIVALUE* out) {
    ++g_counters.reads;
    ++g_counters.accesses;
    const int32_t index = Search(key);
    if (index < 0) return 0;
    *out = values[index];
    return 1;
}

int KZUIDYNAMICDATABASE::StoreValue(string_crc key, const KZUIVALUE& value) {
    ++g_counters.writes;
    ++g_counters.accesses;
    int32_t index = Search(key);
    if (index >= 0) {
        values[index] = value;
        return 1;
    }
    index = -index - 1;
    if (count == capacity) Reallocate(capacity * 2 > 2 ? capacity * 2 : 2);
    for (int32_t i = count; i > index; --i) {
        keys[i] = keys[i - 1];
        values[i] = values[i - 1];
    }
    keys[index] = key;
    values[index] = value;
    ++count;
    return 1;
}

int KZUIDYNAMICDATABASE::RemoveValue(string_crc key) {
    ++g_counters.accesses;
    const int32_t index = Search(key);
    if (index < 0) return 0;
    for (int32_t i = index; i + 1 < count; ++i) {
        keys[i] = keys[i + 1];
        values[i] = values[i + 1];
    }
    --count;
    keys[count] = 0;
    Shrink();
    return 1;
}

int KZUIDYNAMICDATABASE::Clear() {
    if (count) count = 0;
    Shrink();
    return 1;
}

KZUIVALUE* KZUIDYNAMICDATABASE::GetValueAt(KZUIVALUE* out, int32_t index) {
    if (index >= 0 && index < count) *out = values[index];
    return out;
}

string_crc* KZUIDYNAMICDATABASE::GetKeyAt(string_crc* out, int32_t index) {
    if (index >= 0 && index < count) *out = keys[index];
    return out;
}

KZUIELEMENTVALUEDATABASE::KZUIELEMENTVALUEDATABASE(KZUIDATABASE* source) {
    if (!source) return;
    const int32_t n = source->GetCount();
    for (int32_t i = 0; i < n; ++i) {
        string_crc key = 0;
        KZUIVALUE value;
        source->GetKeyAt(&key, i);
        source->GetValueAt(&value, i);
        if (value.type == KZUIVALUE_DATABASE && value.payload.database) {
            auto* copy = new KZUIELEMENTVALUEDATABASE(value.payload.database);
            copy->next_copy = copies;
            copies = copy;
            value.payload.database = copy;
        }
        StoreValue(key, value);
    }
}

KZUIELEMENTVALUEDATABASE::~KZUIELEMENTVALUEDATABASE() {
    while (copies) {
        KZUIELEMENTVALUEDATABASE* next = copies->next_copy;
        delete copies;
        copies = next;
    }
}

KZUIVALUE* KZUIELEMENTVALUEDATABASE::ResolveName(KZUIVALUE* out, const kzwchar** cursor, int* found) {
    const kzwchar* peek = *cursor;
    bool more = false;
    if (NextSegment(&peek, &more) == kValueParent) {
        *cursor = peek;
        *out = KZUIVALUE{};
        *found = 0;
        KZUIELEMENT* parent = owner ? owner->parent : nullptr;
        if (!parent || !parent->values) return out;
        return parent->values->ResolveName(out, cursor, found);
    }
    return KZUIDATABASE::ResolveName(out, cursor, found);
}

KZUIDATABASE_COUNTERS* KZUIDatabase_GetCounters() { return &g_counters; }

void KZUI_SetGlobalDatabase(KZUIDATABASE* database) { g_global_database = database; }
KZUIDATABASE* KZUI_GetGlobalDatabase() { return g_global_database; }

void KZUI_TEXT_TABLE::Init(void* memory, uint32_t bytes, int32_t maximum_entries) {
    buffer = memory;
    buffer_size = bytes;
    maximum = maximum_entries;
    entries = static_cast<ENTRY*>(memory);
    const uint32_t entry_bytes = 8u * static_cast<uint32_t>(maximum_entries);
    text = reinterpret_cast<kzwchar*>(static_cast<char*>(memory) + entry_bytes);
    text_capacity = bytes > entry_bytes ? static_cast<int32_t>((bytes - entry_bytes) / 2) : 0;
    count = text_used = 0;
}

const kzwchar* KZUI_TEXT_TABLE::Find(string_crc key) const {
    for (int32_t i = 0; i < count; ++i)
        if (entries[i].key == key) return text + entries[i].offset;
    return nullptr;
}

const kzwchar* KZUI_TEXT_TABLE::Add(string_crc key, const kzwchar* value) {
    if (count == maximum || !value) return nullptr;
    int32_t n = 1;
    while (value[n - 1]) ++n;
    if (text_capacity - text_used < n) Compact();
    if (text_capacity - text_used < n) return nullptr;
    ENTRY* entry = nullptr;
    for (int32_t i = 0; i < count && !entry; ++i)
        if (entries[i].key == key) entry = &entries[i];
    if (!entry) {
        entry = &entries[count++];
        entry->key = key;
    }
    for (int32_t i = 0; i < n; ++i) text[text_used + i] = value[i];
    entry->offset = text_used;
    text_used += n;
    return text + entry->offset;
}

void KZUI_TEXT_TABLE::Remove(string_crc key) {
    for (int32_t i = 0; i < count; ++i) {
        if (entries[i].key != key) continue;
        entries[i] = entries[--count];
        return;
    }
}

void KZUI_TEXT_TABLE::Compact() {
    int32_t used = 0;
    // Moving the lowest text first never overwrites one not yet moved.
    for (int32_t done = 0; done < count; ++done) {
        int32_t lowest = -1;
        for (int32_t i = 0; i < count; ++i)
            if (entries[i].offset >= used && (lowest < 0 || entries[i].offset < entries[lowest].offset)) lowest = i;
        if (lowest < 0) break;
        const int32_t from = entries[lowest].offset;
        int32_t n = 0;
        do {
            text[used + n] = text[from + n];
        } while (text[from + n++]);
        entries[lowest].offset = used;
        used += n;
    }
    text_used = used;
}
