#include "kzlibrary/script/kzscriptinstructions.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

KZSCRIPT_MANAGER_HANDLERS g_Manager = {};

// ---- operands -------------------------------------------------------------

constexpr uint32_t kOperandBytesShift = 24;
constexpr uint32_t kPureStack = 0x80000;
constexpr uint32_t kCallByIndexHash = 0x5519965A;

int OperandBytes(const KZSCRIPT_OPCODE& record) { return static_cast<int>(record.OperandInfo >> kOperandBytesShift); }
int BranchWidth(const KZSCRIPT_OPCODE& record) { return 1 << ((record.Descriptor >> 2) & 3); }
int CountCode(const KZSCRIPT_OPCODE& record) { return static_cast<int>((record.Descriptor >> 4) & 15); }
int CountWidth(int code) {
    if (code == 1) return 1;
    if (code == 5) return 2;
    if (code >= 12) return 8;
    return 0;  // 0 and 4: none (4 reads the index register)
}

int64_t ReadSigned(const uint8_t* p, int width) {
    if (width == 1) return static_cast<int8_t>(p[0]);
    if (width == 2) return static_cast<int16_t>(p[0] | p[1] << 8);
    if (width == 4) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return static_cast<int32_t>(v);
    }
    int64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
uint64_t ReadUnsigned(const uint8_t* p, int width) {
    uint64_t v = 0;
    std::memcpy(&v, p, width);  // little-endian host
    return v;
}

struct OPERANDS {
    int64_t offset = 0;   // branch offset
    uint64_t count = 0;   // count or index
    int64_t immediate = 0;
    uint8_t* end = nullptr;
};

// Operands in their order: a branch offset, then a count or index (or the
// index register), then an immediate byte with what is left.
OPERANDS Decode(KZSCRIPT_CONTEXT* context, bool has_branch) {
    const KZSCRIPT_OPCODE& record = *context->CurrentRecord;
    OPERANDS o;
    uint8_t* p = context->InstructionPointer;
    o.end = p + OperandBytes(record);
    if (has_branch) {
        int width = BranchWidth(record);
        o.offset = ReadSigned(p, width);
        p += width;
    }
    int code = CountCode(record);
    if (code == 4) {
        uint32_t mask_width = static_cast<uint32_t>(record.Descriptor >> 28) & 15;
        o.count = mask_width ? (context->IndexRegister & ((1u << mask_width) - 1)) : context->IndexRegister;
    } else if (int width = CountWidth(code)) {
        o.count = ReadUnsigned(p, width);
        p += width;
    }
    if (p < o.end) o.immediate = ReadSigned(p, 1);
    return o;
}

// ---- stack ---------------------------------------------------------------

KZSCRIPT_VALUE& Slot(KZSCRIPT_CONTEXT* c, uint64_t n) { return c->StackPointer[n]; }
double A(KZSCRIPT_CONTEXT* c) { return c->StackPointer[0].Number; }
double B(KZSCRIPT_CONTEXT* c) { return c->StackPointer[1].Number; }
double C(KZSCRIPT_CONTEXT* c) { return c->StackPointer[2].Number; }
void Push(KZSCRIPT_CONTEXT* c, KZSCRIPT_VALUE v) { *--c->StackPointer = v; }
void PushNumber(KZSCRIPT_CONTEXT* c, double d) {
    KZSCRIPT_VALUE v;
    v.Number = d;
    Push(c, v);
}
void Drop(KZSCRIPT_CONTEXT* c, uint64_t slots) { c->StackPointer += slots; }
// The result replaces the deepest of the consumed slots.
uint8_t* Result(KZSCRIPT_CONTEXT* c, int consumed, double value, uint8_t* next) {
    Drop(c, consumed - 1);
    c->StackPointer[0].Number = value;
    return next;
}

int64_t Round(double v) { return static_cast<int64_t>(v < 0.0 ? v - 0.5 : v + 0.5); }
uint64_t ShiftCount(int64_t n) { return n < 0 ? 0 : n > 63 ? 63 : static_cast<uint64_t>(n); }
double Modulo(int64_t a, int64_t b) { return b == 0 || (a == INT64_MIN && b == -1) ? 0.0 : static_cast<double>(a % b); }
double ShiftLeft(int64_t a, uint64_t n) { return static_cast<double>(static_cast<int64_t>(static_cast<uint64_t>(a) << n)); }
double ShiftRight(int64_t a, uint64_t n) { return static_cast<double>(a >> n); }

uint8_t* Next(KZSCRIPT_CONTEXT* c) { return c->InstructionPointer + OperandBytes(*c->CurrentRecord); }
uint8_t* Branch(const OPERANDS& o, bool taken) { return taken ? o.end + o.offset : o.end; }

// ---- handlers: stack -----------------------------------------------------

uint8_t* Nop(KZSCRIPT_CONTEXT* c) { return Next(c); }

uint8_t* Breakpoint(KZSCRIPT_CONTEXT* c) {
    uint8_t* before = c->InstructionPointer;
    if ((c->Flags & KZSCRIPT_FLAG_DEBUGGER_ATTACHED) && g_Manager.DebuggerBreak) g_Manager.DebuggerBreak(c);
    // The debugger may have put the replaced instruction back.
    if (c->InstructionPointer == before && *c->InstructionStart != 1) return c->InstructionStart;
    return Next(c);
}

uint8_t* PushImmediate(KZSCRIPT_CONTEXT* c) {
    OPERANDS o = Decode(c, false);
    PushNumber(c, static_cast<double>(o.immediate));
    return o.end;
}
uint8_t* PushZero(KZSCRIPT_CONTEXT* c) {
    PushNumber(c, 0.0);
    return Next(c);
}
uint8_t* PushCopy(KZSCRIPT_CONTEXT* c) {
    OPERANDS o = Decode(c, false);
    KZSCRIPT_VALUE v = Slot(c, o.count);
    Push(c, v);
    return o.end;
}
uint8_t* PushGlobal(KZSCRIPT_CONTEXT* c) {
    OPERANDS o = Decode(c, false);
    Push(c, c->GlobalsBase[o.count]);
    return o.end;
}
uint8_t* PushLocal(KZSCRIPT_CONTEXT* c) {
    OPERANDS o = Decode(c, false);
    Push(c, c->LocalsBase[o.count]);
    return o.end;
}
uint8_t* PushAddress(KZSCRIPT_CONTEXT* c) {
    OPERANDS o = Decode(c, false);
    KZSCRIPT_VALUE v;
    v.Bits = 0;
    if (o.count) std::memcpy(&v, reinterpret_cast<const void*>(static_cast<uintptr_t>(o.count)), sizeof v);
    Push(c, v);
    return o.end;
}
uint8_t* PopToSlot(KZSCRIPT_CONTEXT* c) {
    OPERANDS o = Decode(c, false);
    Slot(c, o.count) = Slot(c, 0);
    Drop(c, 1);
    return o.end;
}
uint8_t* PopToLocal(KZSCRIPT_CONTEXT* c) {
    OPERANDS o = Decode(c, false);
    c->LocalsBase[o.count] = Slot(c, 0);
    Drop(c, 1);
    return o.end;
}
uint8_t* PopToAddress(KZSCRIPT_CONTEXT* c) {
    OPERANDS o = Decode(c, false);
    if (o.count) std::memcpy(reinterpret_cast<void*>(static_cast<uintptr_t>(o.count)), &Slot(c, 0), 8);
    Drop(c, 1);
    return o.end;
}
uint8_t* DropTop(KZSCRIPT_CONTEXT* c) {
    Drop(c, 1);
    return Next(c);
}

template <KZSCRIPT_HANDLER KZSCRIPT_MANAGER_HANDLERS::*Member>
uint8_t* Manager(KZSCRIPT_CONTEXT* c) {
    KZSCRIPT_HANDLER handler = g_Manager.*Member;
    return handler ? handler(c) : nullptr;
}

// ---- handlers: branches --------------------------------------------------

enum COMPARE { EQUAL_OR_UNORDERED, NOT_GREATER, NOT_AT_LEAST, AT_LEAST, GREATER, NOT_EQUAL };
bool Compare(COMPARE kind, double left, double right) {
    switch (kind) {
        case EQUAL_OR_UNORDERED: return !(left < right || left > right);
        case NOT_GREATER: return !(left > right);
        case NOT_AT_LEAST: return !(left >= right);
        case AT_LEAST: return left >= right;
        case GREATER: return left > right;
        case NOT_EQUAL: return left < right || left > right;
    }
    return false;
}

// Two-value forms compare B with A; immediate forms compare Imm with A; the
// zero forms compare A with 0.
template <COMPARE Kind>
uint8_t* BranchPair(KZSCRIPT_CONTEXT* c) {
    OPERANDS o = Decode(c, true);
    bool taken = Compare(Kind, B(c), A(c));
    Drop(c, 2);
    return Branch(o, taken);
}
template <COMPARE Kind>
uint8_t* BranchImmediate(KZSCRIPT_CONTEXT* c) {
    OPERANDS o = Decode(c, true);
    bool taken = Compare(Kind, static_cast<double>(o.immediate), A(c));
    Drop(c, 1);
    return Branch(o, taken);
}
template <COMPARE Kind>
uint8_t* BranchZero(KZSCRIPT_CONTEXT* c) {
    OPERANDS o = Decode(c, true);
    bool taken = Compare(Kind, A(c), 0.0);
    Drop(c, 1);
    return Branch(o, taken);
}
template <bool WhenEqual>
uint8_t* BranchSlotsCompare(KZSCRIPT_CONTEXT* c) {
    OPERANDS o = Decode(c, true);
    uint64_t k = o.count / 2;
    bool all_equal = true;
    for (uint64_t i = 0; i < k; ++i) all_equal &= Slot(c, i).Bits == Slot(c, i + k).Bits;
    Drop(c, o.count);
    return Branch(o, all_equal == WhenEqual);
}
uint8_t* Jump(KZSCRIPT_CONTEXT* c) { return Branch(Decode(c, true), true); }
uint8_t* DropAndJump(KZSCRIPT_CONTEXT* c) {
    OPERANDS o = Decode(c, true);
    Drop(c, o.count);
    return Branch(o, true);
}

// ---- handlers: arithmetic --------------------------------------------------

enum ARITHMETIC { ADD, SUBTRACT, MULTIPLY, MODULO, DIVIDE, SHL, SHR, AND, OR, XOR };
double Arithmetic(ARITHMETIC kind, double a, double b, bool b_is_count) {
    switch (kind) {
        case ADD: return a + b;
        case SUBTRACT: return a - b;
        case MULTIPLY: return a * b;
        case DIVIDE: return a / b;
        case MODULO: return Modulo(Round(a), Round(b));
        case SHL: return ShiftLeft(Round(a), b_is_count ? static_cast<uint64_t>(Round(b)) & 63 : ShiftCount(Round(b)));
        case SHR: return ShiftRight(Round(a), b_is_count ? static_cast<uint64_t>(Round(b)) & 63 : ShiftCount(Round(b)));
        case AND: return static_cast<double>(Round(a) & Round(b));
        case OR: return static_cast<double>(Round(a) | Round(b));
        case XOR: return static_cast<double>(Round(a) ^ Round(b));
    }
    return 0.0;
}
template <ARITHMETIC Kind>
uint8_t* Binary(KZSCRIPT_CONTEXT* c) {
    return Result(c, 2, Arithmetic(Kind, A(c), B(c), false), Next(c));
}
// A op Imm; shifts take the immediate's low six bits.
template <ARITHMETIC Kind>
uint8_t* WithImmediate(KZSCRIPT_CONTEXT* c) {
    OPERANDS o = Decode(c, false);
    return Result(c, 1, Arithmetic(Kind, A(c), static_cast<double>(o.immediate), true), o.end);
}
// Imm op A.
template <ARITHMETIC Kind>
uint8_t* ImmediateFirst(KZSCRIPT_CONTEXT* c) {
    OPERANDS o = Decode(c, false);
    return Result(c, 1, Arithmetic(Kind, static_cast<double>(o.immediate), A(c), false), o.end);
}
uint8_t* BitwiseNot(KZSCRIPT_CONTEXT* c) { return Result(c, 1, static_cast<double>(~Round(A(c))), Next(c)); }
uint8_t* Negate(KZSCRIPT_CONTEXT* c) {
    Slot(c, 0).Bits ^= 0x8000000000000000ull;
    return Next(c);
}

// ---- handlers: intrinsics ------------------------------------------------

template <double (*F)(double)>
uint8_t* Unary(KZSCRIPT_CONTEXT* c) {
    return Result(c, 1, F(A(c)), Next(c));
}
template <double (*F)(double, double)>
uint8_t* Binary2(KZSCRIPT_CONTEXT* c) {
    return Result(c, 2, F(A(c), B(c)), Next(c));
}
template <double (*F)(double, double, double)>
uint8_t* Ternary(KZSCRIPT_CONTEXT* c) {
    return Result(c, 3, F(A(c), B(c), C(c)), Next(c));
}

double Abs(double a) { return std::fabs(a); }
double Acos(double a) { return std::acos(a); }
double Asin(double a) { return std::asin(a); }
double Atan(double a) { return std::atan(a); }
double Atan2(double a, double b) { return std::atan2(a, b); }
double Ceil(double a) { return std::ceil(a); }
double Clamp(double a, double b, double c) { return std::fmin(std::fmax(a, b), c); }
double Cos(double a) { return std::cos(a); }
// Standard sRGB transfer and 180/pi: the constants these intrinsics were first
// written with did not meet at the segment joins and were off by a factor.
double Degamma(double a) { return a <= 0.04045 ? a / 12.92 : std::pow((a + 0.055) / 1.055, 2.4); }
double Degrees(double a) { return a * (180.0 / M_PI); }
double Engamma(double a) { return a <= 0.0031308 ? a * 12.92 : 1.055 * std::pow(a, 1.0 / 2.4) - 0.055; }
double Floor(double a) { return std::floor(a); }
double Frac(double a) { return a - std::floor(a); }
double Int(double a) { return std::trunc(a); }
double Lerp(double a, double b, double c) { return a + (b - a) * c; }
double Log10(double a) { return std::log10(a); }
double Log2(double a) { return std::log2(a); }
double Loge(double a) { return std::log(a); }
double Pow(double a, double b) { return std::pow(a, b); }
double Pow10(double a) { return std::pow(10.0, a); }
double Pow2(double a) { return std::exp2(a); }
double Powe(double a) { return std::exp(a); }
double Radians(double a) { return a * M_PI * 0.0055555556900799274; }
double RoundAway(double a) { return std::round(a); }
double Saturate(double a) { return !(a > 0.0) ? 0.0 : a > 1.0 ? 1.0 : a; }
double Sin(double a) { return std::sin(a); }
double Smoothstep(double a, double b, double c) { return Saturate((c - a) / (b - a)); }
double Sqr(double a) { return a * a; }
double Sqrt(double a) { return std::sqrt(a); }
double Tan(double a) { return std::tan(a); }

// ---- the catalogue ---------------------------------------------------------

struct ENTRY {
    uint32_t hash;
    int branch_bytes;  // 0, 1, 2, 4
    int count_bytes;   // 0, 1, 2, 8
    int immediate_bytes;
    int slots_consumed;
    KZSCRIPT_HANDLER handler;
};

uint64_t Descriptor(const ENTRY& e) {
    uint64_t branch_code = e.branch_bytes == 4 ? 2 : e.branch_bytes == 2 ? 1 : 0;
    uint64_t count_code = e.count_bytes == 1 ? 1 : e.count_bytes == 2 ? 5 : e.count_bytes == 8 ? 12 : 0;
    return branch_code << 2 | count_code << 4;
}

constexpr int OFF = 2;  // branch offsets of the built-in instructions are 16-bit

#define KZ_NAME(text) KZStringCrcConst(text)
const ENTRY kEntries[KZSCRIPT_CATALOGUE_SIZE] = {
    {0x20C1AFD2, 0, 0, 0, 0, Nop},
    {0x463A6222, 0, 0, 0, 0, Breakpoint},
    {0x793E91E8, 0, 0, 0, 0, Manager<&KZSCRIPT_MANAGER_HANDLERS::Return>},
    {0x793E91E8, 0, 1, 0, 0, Manager<&KZSCRIPT_MANAGER_HANDLERS::Return>},
    {0x159B420A, 0, 0, 1, 0, PushImmediate},
    {0xE8F9BB70, 0, 1, 0, 0, PushCopy},
    {0x769D2ED3, 0, 1, 0, 0, PushGlobal},
    {0x769D2ED3, 0, 2, 0, 0, PushGlobal},
    {0x159B420A, 0, 0, 0, 0, PushZero},
    {0xE8F9BB70, 0, 2, 0, 0, PushCopy},
    {0xE8F9BB70, 0, 0, 0, 0, PushCopy},
    {0x1C2D0E21, 0, 2, 0, 0, Manager<&KZSCRIPT_MANAGER_HANDLERS::PushContainerVariable>},
    {0x1C2D0E21, 0, 1, 0, 0, Manager<&KZSCRIPT_MANAGER_HANDLERS::PushContainerVariable>},
    {0x4E053312, 0, 2, 0, 0, PushLocal},
    {0x4E053312, 0, 1, 0, 0, PushLocal},
    {0x4E053312, 0, 8, 0, 0, PushAddress},
    {0xB5414D6C, 0, 2, 0, 1, PopToSlot},
    {0xB5414D6C, 0, 1, 0, 1, PopToSlot},
    {0x4195F83D, 0, 2, 0, 1, Manager<&KZSCRIPT_MANAGER_HANDLERS::PopContainerVariable>},
    {0x4195F83D, 0, 1, 0, 1, Manager<&KZSCRIPT_MANAGER_HANDLERS::PopContainerVariable>},
    {0x9EE82DE8, 0, 2, 0, 1, PopToLocal},
    {0x9EE82DE8, 0, 1, 0, 1, PopToLocal},
    {0x9EE82DE8, 0, 8, 0, 1, PopToAddress},
    {0x87386915, 0, 1, 0, 0, Manager<&KZSCRIPT_MANAGER_HANDLERS::DropCounted>},
    {0x87386915, 0, 1, 0, 0, Manager<&KZSCRIPT_MANAGER_HANDLERS::DropCounted>},
    {0x87386915, 0, 0, 0, 1, DropTop},
    {0x5519965A, 0, 2, 0, 0, Manager<&KZSCRIPT_MANAGER_HANDLERS::CallFunction>},
    {0x5519965A, 0, 1, 0, 0, Manager<&KZSCRIPT_MANAGER_HANDLERS::CallFunction>},
    {0x6AEA5314, 0, 2, 0, 1, Manager<&KZSCRIPT_MANAGER_HANDLERS::CallObjectFunction>},
    {0x6AEA5314, 0, 1, 0, 1, Manager<&KZSCRIPT_MANAGER_HANDLERS::CallObjectFunction>},
    {0x09EC3FCD, 0, 2, 0, 1, Manager<&KZSCRIPT_MANAGER_HANDLERS::CallReference>},
    {0x09EC3FCD, 0, 1, 0, 1, Manager<&KZSCRIPT_MANAGER_HANDLERS::CallReference>},
    {0x1572C617, OFF, 0, 0, 2, BranchPair<EQUAL_OR_UNORDERED>},
    {0x1572C617, OFF, 0, 1, 1, BranchImmediate<EQUAL_OR_UNORDERED>},
    {0x1572C617, OFF, 0, 0, 1, BranchZero<EQUAL_OR_UNORDERED>},
    {0x71AB9D3F, OFF, 2, 0, 0, BranchSlotsCompare<true>},
    {0x71AB9D3F, OFF, 1, 0, 0, BranchSlotsCompare<true>},
    {0x3D9E70E8, OFF, 0, 0, 2, BranchPair<NOT_GREATER>},
    {0x3D9E70E8, OFF, 0, 1, 1, BranchImmediate<NOT_GREATER>},
    {0x572E501A, OFF, 0, 0, 2, BranchPair<NOT_AT_LEAST>},
    {0x572E501A, OFF, 0, 1, 1, BranchImmediate<NOT_AT_LEAST>},
    {0xDE6AA923, OFF, 0, 0, 2, BranchPair<AT_LEAST>},
    {0xDE6AA923, OFF, 0, 1, 1, BranchImmediate<AT_LEAST>},
    {0xB4DA89D1, OFF, 0, 0, 2, BranchPair<GREATER>},
    {0xB4DA89D1, OFF, 0, 1, 1, BranchImmediate<GREATER>},
    {0xEC5CCBA1, OFF, 0, 0, 2, BranchPair<NOT_EQUAL>},
    {0xEC5CCBA1, OFF, 0, 1, 1, BranchImmediate<NOT_EQUAL>},
    {0xEC5CCBA1, OFF, 0, 0, 1, BranchZero<NOT_EQUAL>},
    {0x5350A58B, OFF, 2, 0, 0, BranchSlotsCompare<false>},
    {0x5350A58B, OFF, 1, 0, 0, BranchSlotsCompare<false>},
    {0x2452ABCD, OFF, 0, 0, 0, Jump},
    {0xCF6D37F4, OFF, 2, 0, 0, DropAndJump},
    {0xCF6D37F4, OFF, 1, 0, 0, DropAndJump},
    {0x63F2ADE4, 0, 0, 0, 2, Binary<ADD>},
    {0x63F2ADE4, 0, 0, 1, 1, WithImmediate<ADD>},
    {0xC6EA5CDF, 0, 0, 0, 2, Binary<SUBTRACT>},
    {0xC6EA5CDF, 0, 0, 1, 1, ImmediateFirst<SUBTRACT>},
    {0x37EAFFA2, 0, 0, 0, 2, Binary<MULTIPLY>},
    {0x37EAFFA2, 0, 0, 1, 1, WithImmediate<MULTIPLY>},
    {0x891C8D4B, 0, 0, 0, 2, Binary<MODULO>},
    {0x891C8D4B, 0, 0, 1, 1, WithImmediate<MODULO>},
    {0x891C8D4B, 0, 0, 1, 1, ImmediateFirst<MODULO>},
    {0x232E600A, 0, 0, 0, 2, Binary<DIVIDE>},
    {0x232E600A, 0, 0, 1, 1, WithImmediate<DIVIDE>},
    {0x232E600A, 0, 0, 1, 1, ImmediateFirst<DIVIDE>},
    {0x671FF60A, 0, 0, 0, 2, Binary<SHL>},
    {0x671FF60A, 0, 0, 1, 1, WithImmediate<SHL>},
    {0x71A77870, 0, 0, 0, 2, Binary<SHR>},
    {0x71A77870, 0, 0, 1, 1, WithImmediate<SHR>},
    {0x991D456E, 0, 0, 0, 2, Binary<AND>},
    {0x991D456E, 0, 0, 1, 1, WithImmediate<AND>},
    {0x91FCD580, 0, 0, 0, 2, Binary<OR>},
    {0x91FCD580, 0, 0, 1, 1, WithImmediate<OR>},
    {0x67255981, 0, 0, 0, 2, Binary<XOR>},
    {0x67255981, 0, 0, 1, 1, WithImmediate<XOR>},
    {0x96ED2376, 0, 0, 0, 1, BitwiseNot},
    {0xE8BC8A22, 0, 0, 0, 1, Negate},
    {KZ_NAME("abs"), 0, 0, 0, 1, Unary<Abs>},
    {KZ_NAME("acos"), 0, 0, 0, 1, Unary<Acos>},
    {KZ_NAME("asin"), 0, 0, 0, 1, Unary<Asin>},
    {KZ_NAME("atan"), 0, 0, 0, 1, Unary<Atan>},
    {KZ_NAME("atan2"), 0, 0, 0, 2, Binary2<Atan2>},
    {KZ_NAME("ceil"), 0, 0, 0, 1, Unary<Ceil>},
    {KZ_NAME("clamp"), 0, 0, 0, 3, Ternary<Clamp>},
    {KZ_NAME("cos"), 0, 0, 0, 1, Unary<Cos>},
    {KZ_NAME("degamma"), 0, 0, 0, 1, Unary<Degamma>},
    {KZ_NAME("degrees"), 0, 0, 0, 1, Unary<Degrees>},
    {KZ_NAME("engamma"), 0, 0, 0, 1, Unary<Engamma>},
    {KZ_NAME("floor"), 0, 0, 0, 1, Unary<Floor>},
    {KZ_NAME("frac"), 0, 0, 0, 1, Unary<Frac>},
    {KZ_NAME("int"), 0, 0, 0, 1, Unary<Int>},
    {KZ_NAME("lerp"), 0, 0, 0, 3, Ternary<Lerp>},
    {KZ_NAME("log10"), 0, 0, 0, 1, Unary<Log10>},
    {KZ_NAME("log2"), 0, 0, 0, 1, Unary<Log2>},
    {KZ_NAME("loge"), 0, 0, 0, 1, Unary<Loge>},
    {KZ_NAME("max"), 0, 1, 0, 0, Manager<&KZSCRIPT_MANAGER_HANDLERS::Max>},
    {KZ_NAME("min"), 0, 1, 0, 0, Manager<&KZSCRIPT_MANAGER_HANDLERS::Min>},
    {KZ_NAME("pow"), 0, 0, 0, 2, Binary2<Pow>},
    {KZ_NAME("pow10"), 0, 0, 0, 1, Unary<Pow10>},
    {KZ_NAME("pow2"), 0, 0, 0, 1, Unary<Pow2>},
    {KZ_NAME("powe"), 0, 0, 0, 1, Unary<Powe>},
    {KZ_NAME("radians"), 0, 0, 0, 1, Unary<Radians>},
    {KZ_NAME("round"), 0, 0, 0, 1, Unary<RoundAway>},
    {KZ_NAME("saturate"), 0, 0, 0, 1, Unary<Saturate>},
    {KZ_NAME("sin"), 0, 0, 0, 1, Unary<Sin>},
    {KZ_NAME("smoothstep"), 0, 0, 0, 3, Ternary<Smoothstep>},
    {KZ_NAME("sqr"), 0, 0, 0, 1, Unary<Sqr>},
    {KZ_NAME("sqrt"), 0, 0, 0, 1, Unary<Sqrt>},
    {KZ_NAME("tan"), 0, 0, 0, 1, Unary<Tan>},
};
#undef KZ_NAME

struct CATALOGUE {
    KZSCRIPT_OPCODE records[KZSCRIPT_CATALOGUE_SIZE];
    CATALOGUE() {
        for (int i = 0; i < KZSCRIPT_CATALOGUE_SIZE; ++i) {
            const ENTRY& e = kEntries[i];
            KZSCRIPT_OPCODE& r = records[i];
            int operand_bytes = e.branch_bytes + e.count_bytes + e.immediate_bytes;
            r.NameHash = e.hash;
            r.OperandInfo = static_cast<uint32_t>(operand_bytes) << kOperandBytesShift;
            r.Descriptor = Descriptor(e);
            r.Handler = e.handler;
            r.MinusOne = -1;
            bool pure = e.branch_bytes == 0 && i < KZSCRIPT_CORE_INSTRUCTIONS;
            r.StackInfo = static_cast<uint32_t>(e.slots_consumed * 8) | (pure ? kPureStack : 0u);
        }
    }
};

const CATALOGUE& Catalogue() {
    static const CATALOGUE catalogue;
    return catalogue;
}

bool SameCoreRecord(const KZSCRIPT_OPCODE& a, const KZSCRIPT_OPCODE& b) {
    return a.NameHash == b.NameHash && a.OperandInfo == b.OperandInfo && a.Descriptor == b.Descriptor &&
           a.MinusOne == b.MinusOne && a.StackInfo == b.StackInfo;
}

}  // namespace

void KZScript_SetManagerHandlers(const KZSCRIPT_MANAGER_HANDLERS* handlers) {
    g_Manager = handlers ? *handlers : KZSCRIPT_MANAGER_HANDLERS{};
}

const KZSCRIPT_OPCODE* KZScript_GetCatalogue() { return Catalogue().records; }

uint32_t KZScript_DecodeOpcode(const uint8_t* code, int* opcode_bytes) {
    if (code[0] < 0x80) {
        *opcode_bytes = 1;
        return code[0];
    }
    *opcode_bytes = 2;
    return (code[0] & 0x7Fu) | static_cast<uint32_t>(code[1]) << 7;
}

int KZScript_InstructionLength(const KZSCRIPT_CONTAINER* container, const uint8_t* instruction) {
    int opcode_bytes = 0;
    uint32_t opcode = KZScript_DecodeOpcode(instruction, &opcode_bytes);
    if (opcode >= container->InstructionCount) return opcode_bytes;
    const KZSCRIPT_OPCODE& record = container->Instructions[opcode];
    int length = opcode_bytes + OperandBytes(record);
    if (record.NameHash == kCallByIndexHash) {
        int width = CountWidth(CountCode(record));
        if (width == 1 || width == 2) {
            uint64_t callee = ReadUnsigned(instruction + opcode_bytes, width);
            if (callee < container->InstructionCount) length += OperandBytes(container->Instructions[callee]);
        }
    }
    return length;
}

bool KZScript_LinkInstructions(KZSCRIPT_CONTAINER* container) {
    const KZSCRIPT_OPCODE* catalogue = KZScript_GetCatalogue();
    bool all = true;
    for (uint32_t i = 0; i < container->InstructionCount; ++i) {
        KZSCRIPT_OPCODE& record = container->Instructions[i];
        if (record.Handler) continue;
        for (int entry = 0; entry < KZSCRIPT_CATALOGUE_SIZE && !record.Handler; ++entry) {
            const KZSCRIPT_OPCODE& known = catalogue[entry];
            bool match = entry < KZSCRIPT_CORE_INSTRUCTIONS
                             ? SameCoreRecord(record, known)
                             : record.NameHash == known.NameHash && record.OperandInfo == known.OperandInfo;
            if (match) record.Handler = known.Handler;
        }
        all &= record.Handler != nullptr;
    }
    container->Linked = all;
    return all;
}

namespace {

constexpr uint32_t kPushGlobalHash = 0x769D2ED3;
constexpr uint32_t kPushLocalHash = 0x4E053312;
constexpr uint32_t kPopLocalHash = 0x9EE82DE8;
constexpr uint32_t kPushContainerHash = 0x1C2D0E21;
constexpr uint32_t kPopContainerHash = 0x4195F83D;

// The table an instruction's index operand reaches, or 0 when it reaches
// none (counts, slots, addresses and the index register are not indices).
const uint32_t* IndexedTable(const KZSCRIPT_OPCODE& record, const KZSCRIPT_PROGRAM_LIMITS& limits) {
    const int width = CountWidth(CountCode(record));
    if (width != 1 && width != 2) return nullptr;
    switch (record.NameHash) {
        case kPushGlobalHash: return &limits.GlobalCount;
        case kPushLocalHash:
        case kPopLocalHash: return &limits.LocalCount;
        case kPushContainerHash:
        case kPopContainerHash: return &limits.ContainerVariableCount;
        default: return nullptr;
    }
}

// Branch records carry their offset first among the operands.
bool IsBranch(const KZSCRIPT_OPCODE& record) {
    static constexpr uint32_t kBranchHashes[] = {0x1572C617, 0x71AB9D3F, 0x3D9E70E8, 0x572E501A, 0xDE6AA923,
                                                 0xB4DA89D1, 0xEC5CCBA1, 0x5350A58B, 0x2452ABCD, 0xCF6D37F4};
    for (uint32_t hash : kBranchHashes)
        if (record.NameHash == hash) return true;
    return false;
}

struct PROGRAM_WALK {
    std::vector<bool> starts;             // offsets where an instruction begins
    std::vector<uint64_t> branch_targets;  // absolute offsets, checked once all starts are known
    std::vector<uint32_t> branch_sources;
};

bool CheckInstruction(const KZSCRIPT_CONTAINER* container, const uint8_t* code, uint32_t size, uint32_t at,
                      const KZSCRIPT_PROGRAM_LIMITS& limits, PROGRAM_WALK* walk, uint32_t* length) {
    if (code[at] >= 0x80 && at + 1 >= size) return false;  // a two-byte opcode cut by the end
    int opcode_bytes = 0;
    const uint32_t opcode = KZScript_DecodeOpcode(code + at, &opcode_bytes);
    if (opcode >= container->InstructionCount) return false;
    const KZSCRIPT_OPCODE& record = container->Instructions[opcode];
    // The operand bytes must be inside the code before the length (which may
    // read a callee index among them) is taken.
    if (uint64_t(at) + opcode_bytes + OperandBytes(record) > size) return false;
    const int instruction = KZScript_InstructionLength(container, code + at);
    if (uint64_t(at) + instruction > size) return false;
    const uint8_t* operands = code + at + opcode_bytes;
    const uint8_t* end = code + at + opcode_bytes + OperandBytes(record);
    const int branch = IsBranch(record) ? BranchWidth(record) : 0;
    if (branch) {
        if (OperandBytes(record) < branch) return false;
        const int64_t offset = ReadSigned(operands, branch);
        walk->branch_targets.push_back(uint64_t(int64_t(end - code) + offset));
        walk->branch_sources.push_back(at);
        operands += branch;
    }
    if (const uint32_t* table = IndexedTable(record, limits)) {
        const uint64_t index = ReadUnsigned(operands, CountWidth(CountCode(record)));
        if (index >= *table) return false;
    }
    *length = uint32_t(instruction);
    return true;
}

}  // namespace

bool KZScript_CheckProgram(const KZSCRIPT_CONTAINER* container, const uint8_t* code, uint32_t size,
                           const KZSCRIPT_PROGRAM_LIMITS& limits, uint32_t* failed_at) {
    auto fail = [failed_at](uint32_t at) {
        if (failed_at) *failed_at = at;
        return false;
    };
    if (!container || !container->Instructions || (!code && size)) return fail(0);
    PROGRAM_WALK walk;
    walk.starts.assign(size_t(size) + 1, false);
    for (uint32_t at = 0; at < size;) {
        walk.starts[at] = true;
        uint32_t length = 0;
        if (!CheckInstruction(container, code, size, at, limits, &walk, &length)) return fail(at);
        at += length;
    }
    walk.starts[size] = true;
    for (size_t i = 0; i < walk.branch_targets.size(); ++i) {
        const uint64_t target = walk.branch_targets[i];
        if (target > size || !walk.starts[size_t(target)]) return fail(walk.branch_sources[i]);
    }
    return true;
}
