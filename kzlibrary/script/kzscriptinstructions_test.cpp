#include "kzlibrary/script/kzscriptinstructions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

// Runs one catalogue entry on a small stack; values are listed top first.
class Machine {
public:
    explicit Machine(std::initializer_list<double> top_first) {
        context_.StackPointer = stack_ + kSlots;
        for (auto it = std::rbegin(top_first); it != std::rend(top_first); ++it) {
            KZSCRIPT_VALUE v;
            v.Number = *it;
            *--context_.StackPointer = v;
        }
        context_.LocalsBase = locals_;
        context_.GlobalsBase = globals_;
    }
    // Executes entry with the operand bytes; returns the continuation offset
    // from the end of the instruction.
    long Run(int entry, std::vector<uint8_t> operands = {}) {
        code_ = {static_cast<uint8_t>(entry)};
        code_.insert(code_.end(), operands.begin(), operands.end());
        context_.InstructionStart = code_.data();
        context_.InstructionPointer = code_.data() + 1;
        context_.CurrentRecord = &KZScript_GetCatalogue()[entry];
        uint8_t* next = context_.CurrentRecord->Handler(&context_);
        return next ? next - (code_.data() + code_.size()) : -1000;
    }
    double Top(int n = 0) const { return context_.StackPointer[n].Number; }
    int Depth() const { return static_cast<int>(stack_ + kSlots - context_.StackPointer); }
    KZSCRIPT_CONTEXT context_ = {};
    KZSCRIPT_VALUE locals_[4] = {};
    KZSCRIPT_VALUE globals_[4] = {};

private:
    static constexpr int kSlots = 16;
    KZSCRIPT_VALUE stack_[kSlots] = {};
    std::vector<uint8_t> code_;
};

int EntryOf(const char* intrinsic) {
    for (int i = 0; i < KZSCRIPT_CATALOGUE_SIZE; ++i)
        if (KZScript_GetCatalogue()[i].NameHash == KZStringCrcConst(intrinsic)) return i;
    return -1;
}

}  // namespace

TEST(ScriptInstructions, OpcodesTakeOneOrTwoBytes) {
    const uint8_t two[] = {0x85, 0x01};
    int bytes = 0;
    EXPECT_EQ(KZScript_DecodeOpcode(two, &bytes), 133u);
    EXPECT_EQ(bytes, 2);
    const uint8_t one[] = {0x7F};
    EXPECT_EQ(KZScript_DecodeOpcode(one, &bytes), 127u);
    EXPECT_EQ(bytes, 1);
}

TEST(ScriptInstructions, CatalogueRecordsAreWellFormed) {
    const KZSCRIPT_OPCODE* catalogue = KZScript_GetCatalogue();
    for (int i = 0; i < KZSCRIPT_CATALOGUE_SIZE; ++i) {
        EXPECT_NE(catalogue[i].Handler, nullptr) << i;
        EXPECT_EQ(catalogue[i].MinusOne, -1) << i;
    }
    // Intrinsics stand in alphabetical order from entry 77.
    EXPECT_EQ(EntryOf("abs"), 77);
    EXPECT_EQ(EntryOf("tan"), 108);
    EXPECT_EQ(EntryOf("smoothstep"), 105);
}

TEST(ScriptInstructions, StackGroup) {
    Machine push({});
    push.Run(4, {0xFF});
    EXPECT_EQ(push.Top(), -1.0);
    push.Run(8);
    EXPECT_EQ(push.Top(), 0.0);
    EXPECT_EQ(push.Depth(), 2);

    Machine copy({1, 2, 3});
    copy.Run(5, {2});  // copy of the slot two below the top
    EXPECT_EQ(copy.Top(), 3.0);
    copy.Run(10);
    EXPECT_EQ(copy.Top(), 3.0);
    EXPECT_EQ(copy.Depth(), 5);

    Machine locals({7, 8});
    locals.Run(21, {1});  // pop into local 1
    EXPECT_EQ(locals.locals_[1].Number, 7.0);
    locals.globals_[3].Number = 4.5;
    locals.Run(6, {3});
    EXPECT_EQ(locals.Top(), 4.5);
    locals.Run(17, {1});  // pop the top into the slot one below it
    EXPECT_EQ(locals.Top(), 4.5);
    EXPECT_EQ(locals.Depth(), 1);

    double stored = 6.25;
    uint64_t address = reinterpret_cast<uintptr_t>(&stored);
    std::vector<uint8_t> bytes(8);
    std::memcpy(bytes.data(), &address, 8);
    Machine through({});
    through.Run(15, bytes);
    EXPECT_EQ(through.Top(), 6.25);
    through.Run(15, std::vector<uint8_t>(8, 0));  // null address pushes 0
    EXPECT_EQ(through.Top(), 0.0);
}

TEST(ScriptInstructions, BranchesAndNaN) {
    struct CASE {
        int entry;
        std::initializer_list<double> stack;
        bool taken;
    } cases[] = {
        {32, {NAN, 1.0}, true},   // equal or unordered
        {32, {1.0, 2.0}, false},
        {45, {NAN, 1.0}, false},  // not equal, ordered only
        {45, {1.0, 2.0}, true},
        {34, {NAN}, true},        // zero or not a number
        {47, {0.0}, false},
        {37, {1.0, 2.0}, false},  // unless B > A
        {37, {NAN, 2.0}, true},
        {41, {2.0, 2.0}, true},   // B >= A
        {43, {2.0, 2.0}, false},  // B > A
    };
    for (const CASE& c : cases) {
        Machine m(c.stack);
        long offset = m.Run(c.entry, {0x10, 0x00});
        EXPECT_EQ(offset, c.taken ? 16 : 0) << "entry " << c.entry;
        EXPECT_EQ(m.Depth(), 0) << "entry " << c.entry;
    }
    Machine greater({5.0});
    EXPECT_EQ(greater.Run(38, {0xFC, 0xFF, 6}), 0);  // branch unless Imm (6) > A (5)
    Machine not_greater({7.0});
    EXPECT_EQ(not_greater.Run(38, {0xFC, 0xFF, 6}), -4);
}

TEST(ScriptInstructions, SlotPairsCompareBitwise) {
    Machine equal({1, 2, 1, 2});
    EXPECT_EQ(equal.Run(35, {4, 0, 4, 0}), 4);
    EXPECT_EQ(equal.Depth(), 0);
    Machine differ({1, 2, 1, 3});
    EXPECT_EQ(differ.Run(35, {4, 0, 4, 0}), 0);
    Machine zero({-0.0, 0.0});
    EXPECT_EQ(zero.Run(48, {4, 0, 2, 0}), 4);  // -0 and 0 differ bitwise
    Machine none({9});
    EXPECT_EQ(none.Run(36, {4, 0, 0}), 4);  // no pair: taken
    EXPECT_EQ(none.Depth(), 1);
    Machine jump({1, 2, 3});
    EXPECT_EQ(jump.Run(52, {0xFE, 0xFF, 2}), -2);
    EXPECT_EQ(jump.Depth(), 1);
}

TEST(ScriptInstructions, Arithmetic) {
    struct CASE {
        int entry;
        std::initializer_list<double> stack;
        std::vector<uint8_t> operands;
        double expected;
    } cases[] = {
        {55, {5, 3}, {}, 2},       // A - B, A on top
        {56, {4}, {10}, 6},        // Imm - A
        {67, {-8, 1}, {}, -4},     // arithmetic shift
        {67, {-8, 100}, {}, -1},   // count clamped to 63
        {65, {1, 100}, {}, -9223372036854775808.0},
        {66, {3}, {65}, 6},        // immediate count's low six bits
        {59, {-7, 2}, {}, -1},     // sign of A
        {59, {7, 0}, {}, 0},       // divisor rounding to 0 gives 0
        {61, {2.4}, {7}, 1},       // Imm modulo round(A)
        {64, {4}, {2}, 0.5},       // Imm / A
        {69, {6.5, 3}, {}, 3},     // round(6.5) = 7 and 3
        {75, {-0.5}, {}, 0},       // not of round(-0.5) = -1
        {76, {2}, {}, -2},
    };
    for (const CASE& c : cases) {
        Machine m(c.stack);
        m.Run(c.entry, c.operands);
        EXPECT_EQ(m.Top(), c.expected) << "entry " << c.entry;
        EXPECT_EQ(m.Depth(), 1) << "entry " << c.entry;
    }
}

TEST(ScriptInstructions, Intrinsics) {
    struct CASE {
        const char* name;
        std::initializer_list<double> stack;
        double expected;
    } cases[] = {
        {"smoothstep", {0, 10, 2.5}, 0.25}, {"round", {-2.5}, -3},  {"int", {-2.5}, -2},
        {"floor", {-2.5}, -3},              {"frac", {-2.25}, 0.75}, {"saturate", {NAN}, 0},
        {"clamp", {5, 0, 3}, 3},            {"lerp", {1, 3, 0.5}, 2}, {"abs", {-0.0}, 0},
        {"atan2", {0, -1}, M_PI},           {"pow", {2, 10}, 1024},  {"sqr", {-3}, 9},
    };
    for (const CASE& c : cases) {
        Machine m(c.stack);
        m.Run(EntryOf(c.name));
        EXPECT_DOUBLE_EQ(m.Top(), c.expected) << c.name;
        EXPECT_EQ(m.Depth(), 1) << c.name;
    }
    Machine sign({-0.0});
    sign.Run(EntryOf("abs"));
    EXPECT_FALSE(std::signbit(sign.Top()));
}

TEST(ScriptInstructions, ManagerInstructionsStopWithoutAManager) {
    KZScript_SetManagerHandlers(nullptr);
    Machine m({1});
    EXPECT_EQ(m.Run(2), -1000);
    KZSCRIPT_MANAGER_HANDLERS handlers = {};
    handlers.Return = [](KZSCRIPT_CONTEXT* c) { return c->InstructionStart; };
    KZScript_SetManagerHandlers(&handlers);
    EXPECT_EQ(m.Run(2), -1);  // back at the instruction start
    KZScript_SetManagerHandlers(nullptr);
}

TEST(ScriptInstructions, LengthAndLinking) {
    KZSCRIPT_OPCODE table[140] = {};
    const KZSCRIPT_OPCODE* catalogue = KZScript_GetCatalogue();
    for (int i = 0; i < KZSCRIPT_CATALOGUE_SIZE; ++i) {
        table[i] = catalogue[i];
        table[i].Handler = nullptr;
    }
    for (int i = KZSCRIPT_CATALOGUE_SIZE; i < 133; ++i) table[i] = catalogue[0];  // already bound
    table[133] = catalogue[54];  // add immediate, reached by a two-byte opcode
    table[133].Handler = nullptr;
    KZSCRIPT_CONTAINER container = {table, 134, false};
    EXPECT_TRUE(KZScript_LinkInstructions(&container));
    EXPECT_TRUE(container.Linked);
    EXPECT_EQ(table[133].Handler, catalogue[54].Handler);
    EXPECT_EQ(table[105].Handler, catalogue[105].Handler);

    const uint8_t add_immediate[] = {0x85, 0x01, 0x05};
    EXPECT_EQ(KZScript_InstructionLength(&container, add_immediate), 3);
    // Call by index (entry 27, one-byte operand) of record 33 (branch with
    // immediate, 3 operand bytes): the callee's operands follow the call.
    const uint8_t call[] = {27, 33};
    EXPECT_EQ(KZScript_InstructionLength(&container, call), 2 + 3);

    table[120].NameHash = 0x12345678;  // matches nothing
    table[120].Handler = nullptr;
    container.InstructionCount = 121;
    EXPECT_FALSE(KZScript_LinkInstructions(&container));
    EXPECT_FALSE(container.Linked);
}

namespace {

// A program over the built-in catalogue, written instruction by instruction.
class ProgramCheck {
public:
    ProgramCheck() {
        records_.assign(KZScript_GetCatalogue(), KZScript_GetCatalogue() + KZSCRIPT_CATALOGUE_SIZE);
        container_.Instructions = records_.data();
        container_.InstructionCount = static_cast<uint32_t>(records_.size());
        container_.Linked = true;
    }
    // The first catalogue entry with this name hash, count width and branch.
    static int Entry(uint32_t hash, int count_bytes, bool branch = false) {
        for (int i = 0; i < KZSCRIPT_CATALOGUE_SIZE; ++i) {
            const KZSCRIPT_OPCODE& r = KZScript_GetCatalogue()[i];
            const int operands = static_cast<int>(r.OperandInfo >> 24);
            if (r.NameHash == hash && operands == count_bytes + (branch ? 2 : 0)) return i;
        }
        return -1;
    }
    ProgramCheck& Emit(std::initializer_list<int> bytes) {
        for (int b : bytes) code_.push_back(static_cast<uint8_t>(b));
        return *this;
    }
    uint32_t Size() const { return static_cast<uint32_t>(code_.size()); }
    bool Check(uint32_t* failed_at = nullptr, KZSCRIPT_PROGRAM_LIMITS limits = {2, 1, 0}) const {
        return KZScript_CheckProgram(&container_, code_.data(), Size(), limits, failed_at);
    }
    std::vector<uint8_t> code_;

private:
    std::vector<KZSCRIPT_OPCODE> records_;
    KZSCRIPT_CONTAINER container_ = {};
};

const int kPushLocal = ProgramCheck::Entry(0x4E053312, 1);
const int kPopLocal = ProgramCheck::Entry(0x9EE82DE8, 1);
const int kPushGlobal = ProgramCheck::Entry(0x769D2ED3, 1);
const int kJump = ProgramCheck::Entry(0x2452ABCD, 0, true);
constexpr int kNop = 0;

}  // namespace

TEST(ScriptProgramCheck, AWellFormedProgramPasses) {
    ASSERT_GE(kPushLocal, 0);
    ASSERT_GE(kJump, 0);
    ProgramCheck p;
    p.Emit({kPushGlobal, 0}).Emit({kPopLocal, 1}).Emit({kPushLocal, 1});
    // Back to the start: the offset counts from the end of the jump.
    const int back = -static_cast<int>(p.Size() + 3);
    p.Emit({kJump, back & 0xFF, (back >> 8) & 0xFF});
    EXPECT_TRUE(p.Check());
    EXPECT_TRUE(ProgramCheck().Check()) << "an empty program does nothing";
}

TEST(ScriptProgramCheck, ProgramsThatWouldReachOutsideAreRefusedAtTheFaultyInstruction) {
    struct CASE {
        const char* what;
        std::vector<int> tail;  // after one Nop
    };
    const CASE cases[] = {
        {"local index at the table size", {kPushLocal, 2}},
        {"local written past the table", {kPopLocal, 200}},
        {"global index past the table", {kPushGlobal, 1}},
        {"opcode past the container", {0x85, 0x7F}},
        {"two-byte opcode cut by the end", {0x85}},
        {"operand cut by the end", {kPushLocal}},
        {"jump into the middle of an instruction", {kJump, 0xFE, 0xFF}},
        {"jump before the program", {kJump, 0xF0, 0xFF}},
        {"jump past the end", {kJump, 0x01, 0x00}},
    };
    for (const CASE& c : cases) {
        ProgramCheck p;
        p.Emit({kNop});
        for (int b : c.tail) p.code_.push_back(static_cast<uint8_t>(b));
        uint32_t failed_at = 99;
        EXPECT_FALSE(p.Check(&failed_at)) << c.what;
        EXPECT_EQ(failed_at, 1u) << c.what;
    }
}

TEST(ScriptProgramCheck, AJumpToTheEndOfTheProgramIsAllowed) {
    ProgramCheck p;
    p.Emit({kJump, 0x01, 0x00}).Emit({kNop});
    EXPECT_TRUE(p.Check());
}

TEST(ScriptInstructions, GammaAndDegreesFollowTheStandardFormulas) {
    struct CASE {
        const char* intrinsic;
        double in, out;
    };
    const CASE cases[] = {
        {"degamma", 0.5, 0.21404114048223255}, {"degamma", 0.04, 0.04 / 12.92},
        {"engamma", 0.21404114048223255, 0.5}, {"engamma", 0.0031, 0.0031 * 12.92},
        {"degrees", M_PI, 180.0},               {"degrees", 1.0, 57.29577951308232},
    };
    for (const CASE& c : cases) {
        const int entry = EntryOf(c.intrinsic);
        ASSERT_GE(entry, 0) << c.intrinsic;
        Machine m({c.in});
        m.Run(entry);
        EXPECT_NEAR(m.Top(), c.out, 1e-12) << c.intrinsic << "(" << c.in << ")";
    }
    // The two segments meet: no jump at the joins.
    for (const char* name : {"degamma", "engamma"}) {
        const double join = std::string(name) == "degamma" ? 0.04045 : 0.0031308;
        Machine below({join}), above({std::nextafter(join, 1.0)});
        below.Run(EntryOf(name));
        above.Run(EntryOf(name));
        EXPECT_NEAR(below.Top(), above.Top(), 1e-7) << name;
    }
}
