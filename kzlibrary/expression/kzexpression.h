// Expression programs: small compiled expressions that effects evaluate each
// frame. A program is a 16-byte header (link flag, variable count, variable
// block reference), a chain of call records and a block of 16-byte local
// variables. Linking replaces name hashes by functions and self-relative
// references by addresses, in place; evaluation walks the records.
//
// Programs arrive in loaded data, so the linker checks the whole program
// before it trusts any of it: every record, argument slot, result slot, jump
// and local variable must lie inside the program, and built-in functions must
// get the arguments they read. A program that fails these checks is refused:
// its first record is turned into an end record whose value is 0 (when the
// bytes the linker may touch hold one), and every later link returns 0.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

// A function receives its result slot, its argument count, its argument slots
// and its variable (null when it has none or it did not resolve).
using KZEXPRESSION_FUNCTION = void (*)(double* result, int32_t argument_count, double* arguments, double* variable);

// What the resolver is asked for: an external variable's address or a
// function (cast to a data pointer). Null means unresolved.
constexpr int32_t KZEXPRESSION_RESOLVE_VARIABLE = 0;
constexpr int32_t KZEXPRESSION_RESOLVE_FUNCTION = 1;
using KZEXPRESSION_RESOLVER = void* (*)(string_crc name, int32_t kind, void* user_data);

// Evaluation stops after this many calls, so a program that loops forever
// still returns (with 0).
constexpr uint32_t KZEXPRESSION_MAX_STEPS = 1u << 20;

// Links once: 1 when every name resolved, 0 when a name did not or the
// program was refused. A second call returns 1 for a linked program and 0
// for a refused one. The program's own size (KZExpression_GetSize) bounds it;
// the second form also bounds it by the bytes the caller holds from program.
int KZExpression_Link(void* program, KZEXPRESSION_RESOLVER resolver, void* user_data);
int KZExpression_Link(void* program, uint32_t available_bytes, KZEXPRESSION_RESOLVER resolver, void* user_data);

// Runs a linked program from its first record (program + 16) and returns the
// first argument of the record where it stopped (0 when that record has none).
double KZExpression_Evaluate(void* first_record);
// The same with a smaller step budget, for callers that run many untrusted
// programs and cannot wait for a full budget on each loop.
double KZExpression_EvaluateWithin(void* first_record, uint32_t max_steps);

// The program's size in bytes from its header (linked or not): the variable
// block's offset plus 16 per variable, in 32-bit arithmetic. 0 when the
// header names no variable block, which no valid program lacks.
uint32_t KZExpression_GetSize(const void* program);

// The integer the operators use: x + 0.5 or x - 0.5 truncated toward zero,
// -2147483648 when that does not fit 32 bits (NaN included).
int32_t KZExpression_RoundToInt(double x);
