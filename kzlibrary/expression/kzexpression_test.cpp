#include "kzlibrary/expression/kzexpression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kIntMin = -2147483648.0;

string_crc Name(const char* name) { return KZString_CrcNarrow(name, KZSTRING_WHOLE_TEXT); }

// Assembles a program the way the compiler lays it out: header, records, the
// local variable block. By default a record goes on to the next one and
// writes its result into the next record's first argument.
class ProgramBuilder {
public:
    int Add(string_crc function, std::vector<double> arguments) {
        records_.push_back(Record{function, std::move(arguments)});
        return static_cast<int>(records_.size()) - 1;
    }
    int Add(const char* function, std::vector<double> arguments) { return Add(Name(function), std::move(arguments)); }
    // The end record: its first argument is the value.
    int End(double initial = 0.0) { return Add(string_crc{0}, {initial}); }

    void Next(int from, int to) { records_[from].next_to = to; }
    void Result(int from, int to, int slot) { records_[from].result_to = {to, slot}; }
    void ResultToVariable(int from, int variable) { records_[from].result_variable = variable; }
    void Local(int record, int variable) { records_[record].local = variable; }
    void External(int record, string_crc name) { records_[record].external = name; }
    void Branch(int record, int taken, int not_taken) { records_[record].branch = {taken, not_taken}; }
    void Variables(int count) { variables_ = count; }

    std::vector<uint64_t> Build() const {
        std::vector<uint32_t> at;
        uint32_t offset = 16;
        for (const Record& r : records_) {
            at.push_back(offset);
            offset += 32 + 8 * static_cast<uint32_t>(r.arguments.size());
        }
        const uint32_t block = offset;
        std::vector<uint64_t> words((block + 16 * variables_) / 8, 0);
        uint8_t* base = reinterpret_cast<uint8_t*>(words.data());
        base[0] = 1;
        Put<uint16_t>(base + 4, static_cast<uint16_t>(variables_));
        Put<int64_t>(base + 8, int64_t{block} - 8 + 1);
        for (size_t i = 0; i < records_.size(); ++i) {
            const Record& r = records_[i];
            uint8_t* rec = base + at[i];
            Put<uint64_t>(rec, r.function);
            if (r.external) {
                Put<uint64_t>(rec + 8, r.external);
                rec[16] = 1;
            } else if (r.local >= 0) {
                Put<int64_t>(rec + 8, int64_t{block} + 16 * r.local - (at[i] + 8) + 1);
            }
            const int next = r.next_to >= 0 ? r.next_to : static_cast<int>(i) + 1;
            const uint32_t next_at = next < static_cast<int>(at.size()) ? at[next] : block;
            Put<int16_t>(rec + 20, static_cast<int16_t>(int64_t{next_at} - at[i]));
            uint32_t result_at = block;
            if (r.result_variable >= 0) {
                result_at = block + 16 * r.result_variable;
            } else if (r.result_to.first >= 0) {
                result_at = at[r.result_to.first] + 32 + 8 * r.result_to.second;
            } else if (i + 1 < records_.size() && !records_[i + 1].arguments.empty()) {
                result_at = at[i + 1] + 32;
            }
            Put<uint16_t>(rec + 22, static_cast<uint16_t>(result_at - at[i]));
            Put<uint16_t>(rec + 24, static_cast<uint16_t>(r.arguments.size()));
            for (size_t k = 0; k < r.arguments.size(); ++k) Put<double>(rec + 32 + 8 * k, r.arguments[k]);
            if (r.branch.first >= 0) {
                const uint32_t offsets[2] = {at[r.branch.first] - at[i], at[r.branch.second] - at[i]};
                std::memcpy(rec + 40, offsets, sizeof(offsets));
            }
        }
        return words;
    }

private:
    template <class T>
    static void Put(uint8_t* at, T value) {
        std::memcpy(at, &value, sizeof(value));
    }
    struct Record {
        string_crc function;
        std::vector<double> arguments;
        int next_to = -1;
        std::pair<int, int> result_to{-1, 0};
        int result_variable = -1;
        int local = -1;
        string_crc external = 0;
        std::pair<int, int> branch{-1, -1};
    };
    std::vector<Record> records_;
    int variables_ = 0;
};

uint8_t* Bytes(std::vector<uint64_t>& words) { return reinterpret_cast<uint8_t*>(words.data()); }
double Evaluate(std::vector<uint64_t>& program) { return KZExpression_Evaluate(Bytes(program) + 16); }

// Links and runs `function` over the arguments.
double Call(const char* function, std::vector<double> arguments) {
    ProgramBuilder b;
    b.Add(function, std::move(arguments));
    b.End();
    std::vector<uint64_t> program = b.Build();
    EXPECT_EQ(KZExpression_Link(program.data(), nullptr, nullptr), 1) << function;
    return Evaluate(program);
}

struct CallCase {
    const char* function;
    std::vector<double> arguments;
    double expected;
};

void ExpectCalls(const std::vector<CallCase>& cases) {
    for (const CallCase& c : cases) {
        const double value = Call(c.function, c.arguments);
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(value)) << c.function;
        } else {
            EXPECT_EQ(value, c.expected) << c.function << "(" << (c.arguments.empty() ? 0 : c.arguments[0]) << ")";
        }
    }
}

TEST(KzExpression, EndRecordFirstReturnsItsArgumentWithoutCalls) {
    ProgramBuilder b;
    b.End(42.5);
    std::vector<uint64_t> program = b.Build();
    EXPECT_EQ(KZExpression_Link(program.data(), nullptr, nullptr), 1);
    EXPECT_EQ(Evaluate(program), 42.5);
}

TEST(KzExpression, IntegerOperatorsRoundAndCut) {
    ExpectCalls({
        {"mod", {-7, 2}, -1},
        {"mod", {7.4, -2}, 1},
        {"mod", {5, 0}, 0},
        {"mod", {kIntMin, -1}, 0},
        {"lsh", {1, 40}, 0},
        {"lsh", {1, 31}, kIntMin},
        {"lsh", {3, -5}, 3},
        {"lsh", {1, 100}, 0},
        {"rsh", {-1, 40}, -1},
        {"rsh", {-8, 1}, -4},
        {"rsh", {1 << 30, 99}, 0},
        {"and", {6, 3.4}, 2},
        {"or", {4, 1}, 5},
        {"xor", {7, 2.5}, 4},
        {"complement", {0}, -1},
        {"not", {0.4}, 1},
        {"not", {0.5}, 0},
        {"land", {1, 0.49}, 0},
        {"lor", {0, -0.5}, 1},
        {"question", {0.2, 5, 6}, 6},
        {"question", {-0.6, 5, 6}, 5},
    });
}

TEST(KzExpression, ArithmeticAndComparisons) {
    ExpectCalls({
        {"add", {1.5, 2}, 3.5},
        {"sub", {1, 3}, -2},
        {"mul", {1.5, 4}, 6},
        {"div", {1, 4}, 0.25},
        {"plus", {7}, 7},
        {"comma", {1, 2}, 2},
        {"minus", {3}, -3},
        {"cmpeq", {2, 2}, 1},
        {"cmpne", {2, 2}, 0},
        {"cmplt", {1, 2}, 1},
        {"cmple", {2, 2}, 1},
        {"cmpgt", {1, 2}, 0},
        {"cmpge", {kNaN, 1}, 0},
        {"break", {9}, 9},
        {"continue", {8}, 8},
    });
}

TEST(KzExpression, RoundingFunctions) {
    ExpectCalls({
        {"round", {2.5}, 3},          {"round", {-2.5}, -3},
        {"round", {2.49}, 2},         {"round", {3e9}, kIntMin},
        {"round", {kNaN}, kIntMin},   {"ceil", {1.2}, 2},
        {"floor", {-1.2}, -2},        {"int", {-1.7}, -1},
        {"floor", {-3e9}, kIntMin},   {"saturate", {kNaN}, 0},
        {"saturate", {-1}, 0},        {"saturate", {2}, 1},
        {"saturate", {0.25}, 0.25},   {"abs", {-3}, 3},
        {"frac", {-1.25}, 0.75},      {"sqr", {-3}, 9},
        {"clamp", {5, 0, 2}, 2},      {"clamp", {-1, 0, 2}, 0},
        {"lerp", {2, 4, 0.25}, 2.5},  {"smoothstep", {0, 1, 0.5}, 0.5},
        {"smoothstep", {0, 1, 2}, 1},
    });
}

TEST(KzExpression, MinAndMaxTakeEveryArgument) {
    ExpectCalls({
        {"min", {4}, 4},
        {"min", {4, 3, 2, 1}, 1},
        {"min", {1, 3, 2, 9, -5}, -5},
        {"max", {4, 3, 2, 1, 7}, 7},
        {"max", {-1, -3, -2, -4}, -1},
        {"max", {2}, 2},
    });
}

// The fast single-precision functions give single-precision values close to
// the exact ones.
TEST(KzExpression, SinglePrecisionFunctions) {
    struct Case {
        const char* function;
        std::vector<double> arguments;
        double exact;
        double tolerance;
    };
    const double pi = 3.14159265358979323846;
    const Case cases[] = {
        {"sin", {0.5}, std::sin(0.5), 1e-5},
        {"cos", {0.5}, std::cos(0.5), 1e-5},
        {"tan", {0.5}, std::tan(0.5), 1e-5},
        {"acos", {0.3}, std::acos(0.3), 1e-5},
        {"asin", {0.3}, std::asin(0.3), 1e-5},
        {"atan", {2}, std::atan(2.0), 1e-5},
        {"atan2", {1, -1}, std::atan2(1.0, -1.0), 1e-5},
        {"log2", {8}, 3, 1e-5},
        {"loge", {10}, std::log(10.0), 1e-5},
        {"log10", {1000}, 3, 1e-4},
        {"pow2", {3}, 8, 1e-5},
        {"powe", {1}, std::exp(1.0), 1e-5},
        {"pow10", {2}, 100, 1e-3},
        {"pow", {2, 0.5}, std::sqrt(2.0), 1e-5},
        {"sqrt", {2}, std::sqrt(2.0), 1e-6},
        {"degrees", {pi}, 180, 1e-12},
        {"radians", {180}, pi, 1e-6},
    };
    for (const Case& c : cases) {
        const double value = Call(c.function, c.arguments);
        EXPECT_NEAR(value, c.exact, c.tolerance) << c.function;
        if (std::string(c.function) != "degrees" && std::string(c.function) != "radians") {
            EXPECT_EQ(static_cast<double>(static_cast<float>(value)), value) << c.function;
        }
    }
}

// The gamma curves are the sRGB ones: right values and no jump where the
// linear part meets the power part.
TEST(KzExpression, GammaCurvesAreSrgb) {
    EXPECT_NEAR(Call("engamma", {0.5}), 0.7353569, 1e-5);
    EXPECT_NEAR(Call("degamma", {0.5}), 0.2140411, 1e-5);
    EXPECT_NEAR(Call("engamma", {0.0031308}), Call("engamma", {0.0031309}), 1e-5);
    EXPECT_NEAR(Call("degamma", {0.04045}), Call("degamma", {0.040451}), 1e-5);
    EXPECT_NEAR(Call("degamma", {Call("engamma", {0.2})}), 0.2, 1e-4);
}

struct VariableCase {
    const char* function;
    double variable;
    double argument;
    double result;
    double variable_after;
};

TEST(KzExpression, AssignmentsWriteTheLocalVariable) {
    const VariableCase cases[] = {
        {"assign", 1, 5, 5, 5},       {"addassign", 1, 5, 6, 6},       {"subassign", 1, 5, -4, -4},
        {"mulassign", 2, 5, 10, 10},  {"divassign", 1, 4, 0.25, 0.25}, {"modassign", -7, 2, -1, -1},
        {"andassign", 6, 3, 2, 2},    {"orassign", 4, 1, 5, 5},        {"xorassign", 7, 2, 5, 5},
        {"lshassign", 1, 40, 0, 0},   {"rshassign", -1, 40, -1, -1},   {"postinc", 3, 0, 3, 4},
        {"postdec", 3, 0, 3, 2},      {"preinc", 3, 0, 4, 4},          {"predec", 3, 0, 2, 2},
        {"loadvariable", 3, 0, 3, 3},
    };
    for (const VariableCase& c : cases) {
        ProgramBuilder b;
        b.Variables(1);
        const int assign = b.Add(c.function, {c.argument});
        b.Local(assign, 0);
        b.End();
        std::vector<uint64_t> program = b.Build();
        ASSERT_EQ(KZExpression_Link(program.data(), nullptr, nullptr), 1) << c.function;
        double* variable = reinterpret_cast<double*>(Bytes(program) + KZExpression_GetSize(program.data()) - 16);
        *variable = c.variable;
        EXPECT_EQ(Evaluate(program), c.result) << c.function;
        EXPECT_EQ(*variable, c.variable_after) << c.function;
    }
}

TEST(KzExpression, LinkingTwiceChangesNothing) {
    ProgramBuilder b;
    b.Variables(1);
    const int add = b.Add("addassign", {2});
    b.Local(add, 0);
    b.End();
    std::vector<uint64_t> program = b.Build();
    const uint32_t size = KZExpression_GetSize(program.data());
    EXPECT_EQ(size, program.size() * 8);
    EXPECT_EQ(KZExpression_Link(program.data(), nullptr, nullptr), 1);
    EXPECT_EQ(KZExpression_GetSize(program.data()), size);
    const std::vector<uint64_t> linked = program;
    EXPECT_EQ(KZExpression_Link(program.data(), nullptr, nullptr), 1);
    EXPECT_EQ(program, linked);
    EXPECT_EQ(Evaluate(program), 2);
    EXPECT_EQ(Evaluate(program), 4);  // local variables keep their values
}

// if (a) 10 else 20, with the branch rewriting its own next offset per run.
TEST(KzExpression, BranchesChooseTheirNextRecordOnEveryRun) {
    for (const char* branch : {"bneqz", "beqz"}) {
        ProgramBuilder b;
        const int test = b.Add(branch, {1, 0});
        const int ten = b.Add("plus", {10});
        const int twenty = b.Add("plus", {20});
        const int end = b.End();
        b.Branch(test, ten, twenty);
        b.Result(test, end, 0);
        b.Next(ten, end);
        b.Result(ten, end, 0);
        b.Result(twenty, end, 0);
        std::vector<uint64_t> program = b.Build();
        ASSERT_EQ(KZExpression_Link(program.data(), nullptr, nullptr), 1);
        const bool non_zero = std::string(branch) == "bneqz";
        EXPECT_EQ(Evaluate(program), non_zero ? 10 : 20) << branch;
        double* condition = reinterpret_cast<double*>(Bytes(program) + 16 + 32);
        *condition = 0.4;  // rounds to 0
        EXPECT_EQ(Evaluate(program), non_zero ? 20 : 10) << branch;
        *condition = -0.5;
        EXPECT_EQ(Evaluate(program), non_zero ? 10 : 20) << branch;
    }
}

// do { ++v } while (v < 5); return v
// Counts a local variable up while it stays below the limit and returns it.
std::vector<uint64_t> CountingLoop(double limit) {
    ProgramBuilder b;
    b.Variables(1);
    const int increment = b.Add("preinc", {});
    b.Add("cmplt", {0, limit});
    const int loop = b.Add("bneqz", {0, 0});
    const int load = b.Add("loadvariable", {});
    const int end = b.End();
    b.Result(loop, end, 0);
    b.Local(increment, 0);
    b.Local(load, 0);
    b.Branch(loop, increment, load);
    return b.Build();
}

TEST(KzExpression, LoopsRunUntilTheirConditionFails) {
    std::vector<uint64_t> program = CountingLoop(5);
    ASSERT_EQ(KZExpression_Link(program.data(), nullptr, nullptr), 1);
    EXPECT_EQ(Evaluate(program), 5);
    EXPECT_EQ(Evaluate(program), 6);
}

TEST(KzExpression, EndlessProgramStopsWithZero) {
    ProgramBuilder b;
    const int spin = b.Add("plus", {1});
    b.End(7);
    b.Next(spin, spin);
    std::vector<uint64_t> program = b.Build();
    ASSERT_EQ(KZExpression_Link(program.data(), nullptr, nullptr), 1);
    EXPECT_EQ(Evaluate(program), 0);
}

TEST(KzExpression, ASmallerStepBudgetStopsLoopsSooner) {
    std::vector<uint64_t> program = CountingLoop(1000);
    ASSERT_EQ(KZExpression_Link(program.data(), nullptr, nullptr), 1);
    // A thousand turns of three calls do not fit in 100 steps.
    EXPECT_EQ(KZExpression_EvaluateWithin(Bytes(program) + 16, 100), 0);
    // The counter kept the turns that ran; a full budget finishes the loop.
    EXPECT_EQ(KZExpression_EvaluateWithin(Bytes(program) + 16, 4000), 1000);
}

struct Names {
    double external = 0;
    std::vector<std::pair<string_crc, int>> asked;
};

void Triple(double* result, int32_t, double* arguments, double*) { *result = 3 * arguments[0]; }

void* Resolver(string_crc name, int32_t kind, void* user_data) {
    Names* names = static_cast<Names*>(user_data);
    names->asked.push_back({name, kind});
    if (kind == KZEXPRESSION_RESOLVE_FUNCTION && name == Name("triple")) return reinterpret_cast<void*>(&Triple);
    if (kind == KZEXPRESSION_RESOLVE_VARIABLE && name == Name("Time")) return &names->external;
    return nullptr;
}

TEST(KzExpression, ResolverSuppliesNamesThatAreNotBuiltIn) {
    ProgramBuilder b;
    const int load = b.Add("loadvariable", {});
    b.External(load, Name("Time"));
    b.Add("triple", {0});
    b.End();
    std::vector<uint64_t> program = b.Build();
    Names names;
    names.external = 2;
    ASSERT_EQ(KZExpression_Link(program.data(), Resolver, &names), 1);
    EXPECT_EQ(Evaluate(program), 6);
    const std::vector<std::pair<string_crc, int>> asked = {{Name("Time"), KZEXPRESSION_RESOLVE_VARIABLE},
                                                           {Name("triple"), KZEXPRESSION_RESOLVE_FUNCTION}};
    EXPECT_EQ(names.asked, asked);  // built-in names never reach the resolver
    names.external = 5;
    EXPECT_EQ(Evaluate(program), 15);
}

TEST(KzExpression, UnresolvedFunctionEndsEvaluationAtItsRecord) {
    ProgramBuilder b;
    b.Add("add", {1, 2});
    b.Add("nosuchfunction", {0, 9});
    b.Add("mul", {0, 10});
    b.End();
    std::vector<uint64_t> program = b.Build();
    Names names;
    EXPECT_EQ(KZExpression_Link(program.data(), Resolver, &names), 0);
    EXPECT_EQ(Evaluate(program), 3);
    EXPECT_EQ(KZExpression_Link(program.data(), Resolver, &names), 1);  // not retried
}

TEST(KzExpression, UnresolvedExternalVariableReadsAsZero) {
    ProgramBuilder b;
    const int load = b.Add("loadvariable", {});
    b.External(load, Name("Missing"));
    b.End(7);
    std::vector<uint64_t> program = b.Build();
    Names names;
    EXPECT_EQ(KZExpression_Link(program.data(), Resolver, &names), 0);
    EXPECT_EQ(Evaluate(program), 0);
}

// A well-formed two-record program, broken one way per case.
struct Corruption {
    const char* what;
    uint32_t offset;  // from the program start
    int64_t value;
    int size;
};

TEST(KzExpression, CorruptProgramsAreRefused) {
    // Header 16, "add" record at 16 (48 bytes), end record at 64 (40 bytes),
    // one variable at 104: 120 bytes.
    const Corruption cases[] = {
        {"next into the middle of a record", 16 + 20, 8, 2},
        {"next past the end", 16 + 20, 2000, 2},
        {"next before the program", 16 + 20, -16, 2},
        {"result onto a function field", 16 + 22, 48, 2},
        {"result onto a next field", 16 + 22, 48 + 16, 2},
        {"result past the end", 16 + 22, 200, 2},
        {"result misaligned", 16 + 22, 52, 2},
        {"argument count beyond the records", 16 + 24, 1000, 2},
        {"too few arguments for the operator", 16 + 24, 1, 2},
        {"local variable outside the block", 16 + 8, 1000, 8},
        {"local variable inside the records", 16 + 8, 17, 8},
        {"function hash wider than 32 bits", 16 + 4, 1, 4},
        {"variable block beyond the program", 8, 4000, 8},
        {"variable block over the header", 8, 1, 8},
        {"variable count beyond the program", 4, 100, 2},
    };
    for (const Corruption& c : cases) {
        ProgramBuilder b;
        b.Variables(1);
        b.Add("add", {1, 2});
        b.End(5);
        std::vector<uint64_t> program = b.Build();
        ASSERT_EQ(program.size() * 8, 120u);
        std::vector<uint64_t> buffer = program;
        buffer.resize(64, 0);  // room for corrupt sizes to point into
        std::memcpy(Bytes(buffer) + c.offset, &c.value, c.size);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(KZExpression_Link(buffer.data(), 120, nullptr, nullptr), 0) << c.what;
        EXPECT_EQ(KZExpression_Evaluate(Bytes(buffer) + 16), 0) << c.what;
        EXPECT_EQ(KZExpression_Link(buffer.data(), 120, nullptr, nullptr), 0) << c.what;
    }
}

TEST(KzExpression, ResultMayNotRewriteAJumpTable) {
    ProgramBuilder b;
    const int store = b.Add("plus", {0});
    const int test = b.Add("bneqz", {1, 0});
    const int end = b.End();
    b.Branch(test, end, end);
    b.Result(store, test, 1);
    b.Result(test, end, 0);
    std::vector<uint64_t> program = b.Build();
    EXPECT_EQ(KZExpression_Link(program.data(), nullptr, nullptr), 0);
    EXPECT_EQ(Evaluate(program), 0);
}

TEST(KzExpression, BranchTargetsMustBeRecords) {
    ProgramBuilder b;
    const int test = b.Add("beqz", {1, 0});
    const int end = b.End();
    b.Branch(test, end, end);
    b.Result(test, end, 0);
    std::vector<uint64_t> program = b.Build();
    const uint32_t outside[2] = {48, 4096};
    std::memcpy(Bytes(program) + 16 + 40, outside, sizeof(outside));
    EXPECT_EQ(KZExpression_Link(program.data(), nullptr, nullptr), 0);
    EXPECT_EQ(Evaluate(program), 0);
}

// The variable block right after the header leaves no first record to start
// from, whatever bytes follow the program.
TEST(KzExpression, ProgramWithoutRecordsIsRefused) {
    ProgramBuilder b;
    b.Add("add", {1, 2});
    b.End();
    std::vector<uint64_t> program = b.Build();
    program[1] = 9;  // block at offset 16, no variables: a 16-byte program
    EXPECT_EQ(KZExpression_GetSize(program.data()), 16u);
    EXPECT_EQ(KZExpression_Link(program.data(), static_cast<uint32_t>(program.size() * 8), nullptr, nullptr), 0);
    EXPECT_EQ(Evaluate(program), 0);
}

TEST(KzExpression, ProgramWithoutVariableBlockIsRefused) {
    ProgramBuilder b;
    b.End(3);
    std::vector<uint64_t> program = b.Build();
    program[1] = 0;
    EXPECT_EQ(KZExpression_GetSize(program.data()), 0u);
    EXPECT_EQ(KZExpression_Link(program.data(), nullptr, nullptr), 0);
    EXPECT_EQ(KZExpression_Link(program.data(), 8, nullptr, nullptr), 0);
}

}  // namespace
