// Typed UI values and the key-value databases that hold them. Every element
// keeps its position, text, state and selection here under name hashes;
// screens serve live data by implementing KZUIDATABASE themselves. A value may
// be an expression: a path of names ("PARENT:Visible") looked up when read,
// so a value that depends on live data is always current.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzbaseclass.h"
#include "kzlibrary/core/kzstringcrc_const.h"

class KZUIDATABASE;
struct KZUIELEMENT;

constexpr string_crc KZUIVALUE_INT = KZStringCrcConst("INT");
constexpr string_crc KZUIVALUE_FLOAT = KZStringCrcConst("FLOAT");
constexpr string_crc KZUIVALUE_STRING_CRC = KZStringCrcConst("STRING_CRC");
constexpr string_crc KZUIVALUE_TEXT = KZStringCrcConst("TEXT");
constexpr string_crc KZUIVALUE_STRING = KZStringCrcConst("STRING");
constexpr string_crc KZUIVALUE_EXPRESSION = KZStringCrcConst("EXPRESSION");
constexpr string_crc KZUIVALUE_DATABASE = KZStringCrcConst("KZUIDATABASE");
constexpr string_crc KZUIVALUE_USER_DATA = KZStringCrcConst("USER_DATA");

// Scripts hold values on the script engine's stack, which aligns them to 4
// bytes only: the record asks for no more.
#pragma pack(push, 4)
struct KZUIVALUE {
    union {
        int32_t i;
        float f;
        string_crc crc;
        const kzwchar* text;
        KZUIDATABASE* database;
        void* user;
        uint64_t bits;
    } payload{};
    string_crc type = KZUIVALUE_INT;
    uint32_t reserved = 0;

    static KZUIVALUE Int(int32_t v);
    static KZUIVALUE Float(float v);
    static KZUIVALUE StringCrc(string_crc v);
    static KZUIVALUE Text(const kzwchar* v);
    static KZUIVALUE String(const kzwchar* v);
    static KZUIVALUE Expression(const kzwchar* v);
    static KZUIVALUE Database(KZUIDATABASE* v);
    static KZUIVALUE UserData(void* v);

    // Conversions; expressions are resolved in db (then the global database).
    float GetFloat(KZUIDATABASE* db = nullptr) const;
    int32_t GetInt(KZUIDATABASE* db = nullptr) const;
    bool GetBool(KZUIDATABASE* db = nullptr) const { return GetInt(db) != 0; }
    string_crc GetStringCrc(KZUIDATABASE* db = nullptr) const;
    KZUIDATABASE* GetDatabase(KZUIDATABASE* db = nullptr) const;
    const kzwchar* GetString(KZUIDATABASE* db = nullptr) const;
    const kzwchar* GetText() const { return type == KZUIVALUE_TEXT ? payload.text : nullptr; }
    const kzwchar* GetExpression() const { return type == KZUIVALUE_EXPRESSION ? payload.text : nullptr; }
    void* GetUserData() const { return type == KZUIVALUE_USER_DATA ? payload.user : nullptr; }

    // Copies a plain value to out (1); resolves an expression in db, falling
    // back to the global database (1 when found). 0 for an unknown type or an
    // expression that resolves nowhere (diagnostic 10 when a global database exists).
    static int Resolve(const KZUIVALUE& value, KZUIVALUE* out, KZUIDATABASE* db);
    static int ResolveInt(const KZUIVALUE& value, int32_t* out, KZUIDATABASE* db);
};
#pragma pack(pop)
static_assert(sizeof(KZUIVALUE) == 16);

// The database interface. Implementations override GetValue and, when they
// take writes, StoreValue / RemoveValue / Clear.
class KZUIDATABASE : public KZBASECLASS {
    KZ_CLASS("KZUIDATABASE", KZBASECLASS)

    // Resolves an expression text from its start.
    virtual KZUIVALUE* ResolveValue(KZUIVALUE* out, const kzwchar* expression, int* found);
    // Resolves the path at *cursor and moves the cursor past it.
    virtual KZUIVALUE* ResolveName(KZUIVALUE* out, const kzwchar** cursor, int* found);
    virtual int GetValue(string_crc key, KZUIVALUE* out);
    virtual int SetValue(string_crc key, const KZUIVALUE& value) { return StoreValue(key, value); }
    virtual int StoreValue(string_crc, const KZUIVALUE&) { return 0; }
    virtual int RemoveValue(string_crc) { return 0; }
    virtual int Clear() { return 0; }
    virtual int32_t GetCount() { return 0; }
    virtual KZUIVALUE* GetValueAt(KZUIVALUE* out, int32_t) { return out; }
    virtual string_crc* GetKeyAt(string_crc* out, int32_t) { return out; }

    // Convenience reads: 0 when the key is absent (or does not resolve).
    int GetFloat(string_crc key, float* out);
    int GetInt(string_crc key, int32_t* out);
    int GetStringCrc(string_crc key, string_crc* out);
    // The stored value converted, or the type's zero when absent.
    int32_t GetIntOr(string_crc key, int32_t fallback);
    float GetFloatOr(string_crc key, float fallback);
};

// Depth at which a chain of expressions naming each other is cut off: a
// cycle answers 0 instead of recursing without end.
constexpr int KZUIVALUE_MAX_EXPRESSION_DEPTH = 16;

// Sorted keys with their values, grown by doubling and shrunk by halving.
class KZUIDYNAMICDATABASE : public KZUIDATABASE {
    KZ_CLASS("KZUIDYNAMICDATABASE", KZUIDATABASE)

    KZUIDYNAMICDATABASE() = default;
    ~KZUIDYNAMICDATABASE() override;
    KZUIDYNAMICDATABASE(const KZUIDYNAMICDATABASE&) = delete;
    KZUIDYNAMICDATABASE& operator=(const KZUIDYNAMICDATABASE&) = delete;

    int GetValue(string_crc key, KZUIVALUE* out) override;
    int StoreValue(string_crc key, const KZUIVALUE& value) override;
    int RemoveValue(string_crc key) override;
    int Clear() override;
    int32_t GetCount() override { return count; }
    KZUIVALUE* GetValueAt(KZUIVALUE* out, int32_t index) override;
    string_crc* GetKeyAt(string_crc* out, int32_t index) override;

    int32_t count = 0;
    int32_t capacity = 0;
    string_crc* keys = nullptr;
    KZUIVALUE* values = nullptr;

private:
    // Index of key, or -(insertion point) - 1.
    int32_t Search(string_crc key) const;
    void Reallocate(int32_t new_capacity);
    void Shrink();
};

// An element's own values: knows its element, so "PARENT" reaches the
// parent element's database.
class KZUIELEMENTVALUEDATABASE : public KZUIDYNAMICDATABASE {
    KZ_CLASS("KZUIELEMENTVALUEDATABASE", KZUIDYNAMICDATABASE)

    KZUIELEMENTVALUEDATABASE() = default;
    // A copy of every key of source; nested databases are copied as new
    // element databases without owner.
    explicit KZUIELEMENTVALUEDATABASE(KZUIDATABASE* source);
    // Deletes the nested copies the copy constructor made (they belong to no
    // one else).
    ~KZUIELEMENTVALUEDATABASE() override;

    KZUIVALUE* ResolveName(KZUIVALUE* out, const kzwchar** cursor, int* found) override;

    KZUIELEMENT* owner = nullptr;

private:
    KZUIELEMENTVALUEDATABASE* next_copy = nullptr;  // chain of the nested copies made for this one
    KZUIELEMENTVALUEDATABASE* copies = nullptr;
};

// Value access counters of the dynamic databases (reset by the UI update).
struct KZUIDATABASE_COUNTERS {
    uint32_t reads = 0;
    uint32_t writes = 0;
    uint32_t accesses = 0;
};
KZUIDATABASE_COUNTERS* KZUIDatabase_GetCounters();

void KZUI_SetGlobalDatabase(KZUIDATABASE* database);
KZUIDATABASE* KZUI_GetGlobalDatabase();

// A small text store keyed by name hash in one caller-given buffer, for texts
// that outlive their source (card and award names): entries at the start,
// characters after them.
struct KZUI_TEXT_TABLE {
    struct ENTRY {
        string_crc key;
        int32_t offset;
    };
    void* buffer = nullptr;
    uint32_t buffer_size = 0;
    ENTRY* entries = nullptr;
    int32_t count = 0;
    int32_t maximum = 0;
    kzwchar* text = nullptr;
    int32_t text_capacity = 0;
    int32_t text_used = 0;

    void Init(void* memory, uint32_t bytes, int32_t maximum_entries);
    const kzwchar* Find(string_crc key) const;
    // The stored copy; null when the table is full (even for a known key)
    // or the characters do not fit after a compaction.
    const kzwchar* Add(string_crc key, const kzwchar* value);
    void Remove(string_crc key);
    // Moves the texts of the entries down, in the order they lie, without gaps.
    void Compact();
};
