// The script machine's handlers driven by a plain fetch loop over a
// 10,000-instruction arithmetic program, against the same sums in C++.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "kzlibrary/script/kzscriptinstructions.h"

namespace {

constexpr int kGroups = 2500;  // four instructions each

int Entry(uint32_t hash, int operand_bytes) {
    for (int i = 0; i < KZSCRIPT_CATALOGUE_SIZE; ++i) {
        const KZSCRIPT_OPCODE& r = KZScript_GetCatalogue()[i];
        if (r.NameHash == hash && int(r.OperandInfo >> 24) == operand_bytes) return i;
    }
    return -1;
}

std::vector<uint8_t> Program() {
    const int push_local = Entry(0x4E053312, 1), pop_local = Entry(0x9EE82DE8, 1), add = Entry(0x63F2ADE4, 1);
    std::vector<uint8_t> code;
    for (int i = 0; i < kGroups; ++i) {
        const uint8_t group[] = {uint8_t(push_local), 0, uint8_t(add), 3, uint8_t(add), 0xFF, uint8_t(pop_local), 0};
        code.insert(code.end(), std::begin(group), std::end(group));
    }
    return code;
}

void BM_ScriptArithmetic10000(benchmark::State& state) {
    const std::vector<uint8_t> code = Program();
    const KZSCRIPT_OPCODE* table = KZScript_GetCatalogue();
    KZSCRIPT_VALUE stack[8] = {}, locals[1] = {};
    for (auto _ : state) {
        locals[0].Number = 0.0;
        KZSCRIPT_CONTEXT c = {};
        c.StackPointer = stack + 8;
        c.LocalsBase = locals;
        c.InstructionTable = const_cast<KZSCRIPT_OPCODE*>(table);
        uint8_t* ip = const_cast<uint8_t*>(code.data());
        uint8_t* const end = ip + code.size();
        while (ip && ip < end) {
            int opcode_bytes = 0;
            const uint32_t opcode = KZScript_DecodeOpcode(ip, &opcode_bytes);
            c.InstructionStart = ip;
            c.InstructionPointer = ip + opcode_bytes;
            c.CurrentRecord = &table[opcode];
            ip = table[opcode].Handler(&c);
        }
        benchmark::DoNotOptimize(locals[0].Number);
    }
    state.SetItemsProcessed(state.iterations() * kGroups * 4);
}
BENCHMARK(BM_ScriptArithmetic10000);

void BM_NativeArithmetic10000(benchmark::State& state) {
    for (auto _ : state) {
        double x = 0.0;
        for (int i = 0; i < kGroups; ++i) {
            benchmark::DoNotOptimize(x = x + 3.0);
            benchmark::DoNotOptimize(x = x + -1.0);
        }
        benchmark::DoNotOptimize(x);
    }
    state.SetItemsProcessed(state.iterations() * kGroups * 4);
}
BENCHMARK(BM_NativeArithmetic10000);

}  // namespace
