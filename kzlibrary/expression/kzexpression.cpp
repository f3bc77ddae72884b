#include "kzlibrary/expression/kzexpression.h"

#include <cstring>
#include <vector>

#include "kzlibrary/expression/kzexpression_internal.h"

namespace {

// Header and record layout.
constexpr uint32_t kHeaderSize = 16;
constexpr uint32_t kCountField = 4;
constexpr uint32_t kBlockField = 8;
constexpr uint32_t kRecordHeaderSize = 32;
constexpr uint32_t kFunctionField = 0;
constexpr uint32_t kVariableField = 8;
constexpr uint32_t kExternalField = 16;
constexpr uint32_t kNextField = 20;
constexpr uint32_t kResultField = 22;
constexpr uint32_t kArgumentCountField = 24;
constexpr uint32_t kVariableEntrySize = 16;

constexpr uint8_t kLinked = 0;
constexpr uint8_t kUnlinked = 1;
// Any other flag value: refused, never evaluated past its first record.
constexpr uint8_t kRefused = 2;

template <class T>
T Read(const uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}
template <class T>
void Write(uint8_t* at, T value) {
    std::memcpy(at, &value, sizeof(value));
}

// Where a self-relative reference stored at offset `field` points, as an
// offset from the program start (64-bit, so corrupt values cannot wrap).
int64_t ReferenceTarget(uint32_t field, int64_t reference) {
    if (reference <= INT64_MIN / 2 || reference >= INT64_MAX / 2) return -1;
    return static_cast<int64_t>(field) + reference - 1;
}

// Per 8-byte unit of the program: what the checks found there.
enum : uint8_t { kRecordStart = 1, kWritable = 2, kJumpTable = 4 };

struct Program {
    uint8_t* base;
    uint32_t records_end;  // the variable block's offset
    uint32_t block_end;
    std::vector<uint8_t> units;

    uint8_t& Unit(int64_t offset) { return units[static_cast<size_t>(offset / 8)]; }
    bool Has(int64_t offset, uint8_t mark) {
        return offset >= 0 && offset < block_end && offset % 8 == 0 && (Unit(offset) & mark) != 0;
    }
    uint16_t ArgumentCount(uint32_t record) const { return Read<uint16_t>(base + record + kArgumentCountField); }
    uint32_t RecordEnd(uint32_t record) const { return record + kRecordHeaderSize + 8u * ArgumentCount(record); }
    uint64_t Function(uint32_t record) const { return Read<uint64_t>(base + record + kFunctionField); }
    bool IsTerminator(uint32_t record) const {
        return Read<uint64_t>(base + record) == 0 && Read<uint64_t>(base + record + 8) == 0;
    }
    int64_t Jump(uint32_t record, int16_t offset) const { return static_cast<int64_t>(record) + offset; }
};

// Calls `visit` for each record in storage order, up to the all-zero one.
template <class Visit>
void ForEachRecord(const Program& program, Visit visit) {
    for (uint32_t record = kHeaderSize; record + kRecordHeaderSize <= program.records_end;
         record = program.RecordEnd(record)) {
        if (program.IsTerminator(record)) return;
        visit(record);
    }
}

// First pass: the records tile the record area, and where they start, which
// slots results may write and which slots hold jump tables are noted.
bool MapRecords(Program& program) {
    for (uint32_t slot = program.records_end; slot < program.block_end; slot += 8) program.Unit(slot) |= kWritable;
    uint32_t record = kHeaderSize;
    while (record + 16 <= program.records_end) {
        const bool terminator = program.IsTerminator(record);
        if (record + kRecordHeaderSize > program.records_end || program.RecordEnd(record) > program.records_end) {
            return terminator;  // a cut-off end record is never a jump target
        }
        program.Unit(record) |= kRecordStart;
        const uint16_t count = program.ArgumentCount(record);
        for (uint32_t i = 0; i < count; ++i) program.Unit(record + kRecordHeaderSize + 8 * i) |= kWritable;
        if (terminator) return true;
        const uint64_t function = program.Function(record);
        if (function > UINT32_MAX) return false;
        const KZEXPRESSION_BUILTIN* builtin = KZExpression_FindBuiltin(static_cast<string_crc>(function));
        if (builtin && builtin->branch && count >= 2) program.Unit(record + kRecordHeaderSize + 8) |= kJumpTable;
        record = program.RecordEnd(record);
    }
    return true;
}

bool LocalVariableFits(Program& program, uint32_t record) {
    const int64_t reference = Read<int64_t>(program.base + record + kVariableField);
    if (reference == 0) return true;
    const int64_t target = ReferenceTarget(record + kVariableField, reference);
    return target >= program.records_end && target + 8 <= program.block_end && target % 8 == 0;
}

bool IsExternal(const Program& program, uint32_t record) { return program.base[record + kExternalField] == 1; }

// Second pass: every jump lands on a record, every result on a writable slot
// that is no jump table, every local variable inside the block, and built-ins
// get the arguments they read.
bool CheckRecord(Program& program, uint32_t record) {
    const uint64_t function = program.Function(record);
    if (function == 0) return true;
    const uint8_t* at = program.base + record;
    const KZEXPRESSION_BUILTIN* builtin = KZExpression_FindBuiltin(static_cast<string_crc>(function));
    const uint16_t count = program.ArgumentCount(record);
    if (builtin && count < builtin->least_arguments) return false;
    if (builtin && builtin->branch) {
        const uint8_t* table = at + kRecordHeaderSize + 8;
        const int16_t taken = static_cast<int16_t>(Read<uint32_t>(table) & 0xFFFFu);
        const int16_t not_taken = static_cast<int16_t>(Read<uint32_t>(table + 4) & 0xFFFFu);
        if (!program.Has(program.Jump(record, taken), kRecordStart)) return false;
        if (!program.Has(program.Jump(record, not_taken), kRecordStart)) return false;
    } else if (!program.Has(program.Jump(record, Read<int16_t>(at + kNextField)), kRecordStart)) {
        return false;
    }
    const int64_t result = static_cast<int64_t>(record) + Read<uint16_t>(at + kResultField);
    if (!program.Has(result, kWritable) || program.Has(result, kJumpTable)) return false;
    return IsExternal(program, record) || LocalVariableFits(program, record);
}

void* Resolve(KZEXPRESSION_RESOLVER resolver, string_crc name, int32_t kind, void* user_data) {
    return resolver ? resolver(name, kind, user_data) : nullptr;
}

// Third pass: names become functions and references addresses.
bool LinkRecord(Program& program, uint32_t record, KZEXPRESSION_RESOLVER resolver, void* user_data) {
    uint8_t* at = program.base + record;
    const string_crc name = static_cast<string_crc>(program.Function(record));
    if (name == 0) return true;
    bool resolved = true;
    KZEXPRESSION_FUNCTION function = nullptr;
    if (const KZEXPRESSION_BUILTIN* builtin = KZExpression_FindBuiltin(name)) {
        function = builtin->function;
    } else {
        function =
            reinterpret_cast<KZEXPRESSION_FUNCTION>(Resolve(resolver, name, KZEXPRESSION_RESOLVE_FUNCTION, user_data));
    }
    resolved = function != nullptr;
    Write(at + kFunctionField, reinterpret_cast<uintptr_t>(function));

    const int64_t reference = Read<int64_t>(at + kVariableField);
    if (IsExternal(program, record)) {
        void* variable =
            Resolve(resolver, static_cast<string_crc>(reference), KZEXPRESSION_RESOLVE_VARIABLE, user_data);
        resolved = resolved && variable != nullptr;
        Write(at + kVariableField, reinterpret_cast<uintptr_t>(variable));
    } else if (reference != 0) {
        const int64_t target = ReferenceTarget(record + kVariableField, reference);
        Write(at + kVariableField, reinterpret_cast<uintptr_t>(program.base + target));
    }
    return resolved;
}

// A refused program keeps a flag that no later link accepts, and its first
// record, where the caller's bytes hold one, ends evaluation at once with 0.
int Refuse(uint8_t* base, uint32_t limit) {
    base[0] = kRefused;
    if (limit >= kHeaderSize + kRecordHeaderSize) {
        Write<uint64_t>(base + kHeaderSize + kFunctionField, 0);
        Write<uint16_t>(base + kHeaderSize + kArgumentCountField, 0);
    }
    return 0;
}

}  // namespace

uint32_t KZExpression_GetSize(const void* program) {
    const uint8_t* base = static_cast<const uint8_t*>(program);
    const uint64_t reference = Read<uint64_t>(base + kBlockField);
    if (reference == 0) return 0;
    const uint32_t block_offset = base[0] == kUnlinked
                                      ? static_cast<uint32_t>(kBlockField + reference - 1)
                                      : static_cast<uint32_t>(reference - reinterpret_cast<uintptr_t>(base));
    return block_offset + kVariableEntrySize * Read<uint16_t>(base + kCountField);
}

int KZExpression_Link(void* program, KZEXPRESSION_RESOLVER resolver, void* user_data) {
    if (program == nullptr) return 0;
    return KZExpression_Link(program, KZExpression_GetSize(program), resolver, user_data);
}

int KZExpression_Link(void* program, uint32_t available_bytes, KZEXPRESSION_RESOLVER resolver, void* user_data) {
    uint8_t* base = static_cast<uint8_t*>(program);
    if (base == nullptr || available_bytes < kHeaderSize) return 0;
    if (base[0] == kLinked) return 1;
    if (base[0] != kUnlinked) return 0;
    if (reinterpret_cast<uintptr_t>(base) % 8 != 0) return Refuse(base, 0);

    const int64_t block = ReferenceTarget(kBlockField, Read<int64_t>(base + kBlockField));
    const int64_t block_end = block + int64_t{kVariableEntrySize} * Read<uint16_t>(base + kCountField);
    const uint32_t size = KZExpression_GetSize(base);
    const int64_t limit = size < available_bytes ? size : available_bytes;
    if (Read<int64_t>(base + kBlockField) == 0 || block < kHeaderSize || block % 8 != 0 || block_end > limit) {
        return Refuse(base, available_bytes);
    }

    Program checked{base, static_cast<uint32_t>(block), static_cast<uint32_t>(block_end),
                    std::vector<uint8_t>(static_cast<size_t>(block_end / 8 + 1), 0)};
    // Evaluation starts at the first record, so there must be a whole one.
    bool sound = MapRecords(checked) && checked.Has(kHeaderSize, kRecordStart);
    if (sound) ForEachRecord(checked, [&](uint32_t record) { sound = sound && CheckRecord(checked, record); });
    if (!sound) return Refuse(base, available_bytes);

    base[0] = kLinked;
    Write(base + kBlockField, reinterpret_cast<uintptr_t>(base + block));
    bool resolved = true;
    ForEachRecord(checked,
                  [&](uint32_t record) { resolved = LinkRecord(checked, record, resolver, user_data) && resolved; });
    return resolved ? 1 : 0;
}

double KZExpression_Evaluate(void* first_record) {
    return KZExpression_EvaluateWithin(first_record, KZEXPRESSION_MAX_STEPS);
}

double KZExpression_EvaluateWithin(void* first_record, uint32_t max_steps) {
    uint8_t* record = static_cast<uint8_t*>(first_record);
    if (record == nullptr) return 0.0;
    for (uint32_t step = 0; step < max_steps; ++step) {
        const auto function = reinterpret_cast<KZEXPRESSION_FUNCTION>(Read<uintptr_t>(record + kFunctionField));
        const uint16_t count = Read<uint16_t>(record + kArgumentCountField);
        double* arguments = reinterpret_cast<double*>(record + kRecordHeaderSize);
        if (function == nullptr) return count > 0 ? arguments[0] : 0.0;
        double* result = reinterpret_cast<double*>(record + Read<uint16_t>(record + kResultField));
        double* variable = reinterpret_cast<double*>(Read<uintptr_t>(record + kVariableField));
        function(result, count, arguments, variable);
        // Read after the call: a branch rewrites it.
        record += Read<int16_t>(record + kNextField);
    }
    return 0.0;
}
