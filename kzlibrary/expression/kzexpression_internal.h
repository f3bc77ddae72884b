// The built-in operators and functions, for the linker.
#pragma once

#include "kzlibrary/expression/kzexpression.h"

struct KZEXPRESSION_BUILTIN {
    KZEXPRESSION_FUNCTION function;
    // The arguments the function reads: a record with fewer is refused.
    int32_t least_arguments;
    // Branches take two jump offsets in their second argument slot and rewrite
    // their own record's next offset.
    bool branch;
};

// Operators first, then functions; null when the hash names neither.
const KZEXPRESSION_BUILTIN* KZExpression_FindBuiltin(string_crc name);
