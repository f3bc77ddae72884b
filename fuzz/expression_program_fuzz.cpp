// Fuzzes expression programs: the input is a program as loaded data (its link
// flag forced to "not linked"). Linking either accepts it or refuses it, and
// either way evaluating from the first record must stay inside the program
// and return; a refused program evaluates to 0.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kzlibrary/expression/kzexpression.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "expression_program: %s\n", what);
    std::abort();
}

double g_external = 0.5;

// A looping program runs to its budget on every input; a small one keeps the
// same records reachable at a far higher rate than the game's full budget.
constexpr uint32_t kStepBudget = 4096;

void Echo(double* result, int32_t count, double* arguments, double*) { *result = count > 0 ? arguments[0] : 0.0; }

// Every odd name resolves, so both outcomes of a lookup are covered.
void* Resolve(string_crc name, int32_t kind, void*) {
    if ((name & 1) == 0) return nullptr;
    if (kind == KZEXPRESSION_RESOLVE_FUNCTION) return reinterpret_cast<void*>(&Echo);
    return &g_external;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 16 || size > (1u << 16)) return 0;
    // Programs start on an 8-byte boundary; the buffer holds exactly the input.
    std::vector<uint64_t> words((size + 7) / 8);
    uint8_t* program = reinterpret_cast<uint8_t*>(words.data());
    std::memcpy(program, data, size);
    program[0] = 1;
    const int linked = KZExpression_Link(program, static_cast<uint32_t>(size), Resolve, nullptr);
    if (linked == 1 && program[0] != 0) Fail("accepted without being marked linked");
    if (program[0] == 1) Fail("left marked unlinked");
    if (size < 48) return 0;  // no whole first record to evaluate
    const bool refused = program[0] != 0;
    const double value = KZExpression_EvaluateWithin(program + 16, kStepBudget);
    if (refused && value != 0.0) Fail("a refused program gave a value");
    if (KZExpression_Link(program, static_cast<uint32_t>(size), Resolve, nullptr) != (refused ? 0 : 1)) {
        Fail("a second link changed its answer");
    }
    return 0;
}
