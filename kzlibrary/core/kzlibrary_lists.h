// The process-wide init list: modules announce themselves with prioritised
// nodes whose Init runs once at start-up, in descending priority and, for equal
// priorities, in registration order.
#pragma once

#include "kzlibrary/core/kzbaseclass.h"

namespace KZLIBRARY {

// The process's library record, passed to the list operations.
struct RECORD {
    int32_t initialised;
    int64_t total_update_ticks;
};

class INIT_FUNCTION : public KZBASECLASS {
    KZ_CLASS("KZLIBRARY::INIT_FUNCTION", KZBASECLASS)

    INIT_FUNCTION();
    ~INIT_FUNCTION() override;
    INIT_FUNCTION(const INIT_FUNCTION&) = delete;
    INIT_FUNCTION& operator=(const INIT_FUNCTION&) = delete;

    virtual void Init() = 0;

    INIT_FUNCTION* previous;
    INIT_FUNCTION* next;
    int32_t priority;

    // Unlinks the node from its ring (no lock: the init ring is single-threaded).
    void Unlink();
};

// An init node that calls a module's init function; it answers the name hash
// of the function's name so that listings can name it. Made by
// KZ_REGISTER_INIT_FUNCTION during static initialisation.
class INIT_FUNCTION_CALL : public INIT_FUNCTION {
    KZ_CLASS("KZLIBRARY::INIT_FUNCTION_CALL", INIT_FUNCTION)

    INIT_FUNCTION_CALL(void (*function)(), string_crc name_hash, int32_t priority_value);
    void Init() override;
    string_crc* GetNameHash(string_crc* out) const override;

    void (*function)();
    string_crc name_hash;
};

}  // namespace KZLIBRARY

// Registers FUNCTION (a void function of the including module) to run once at
// start-up with the given priority.
#define KZ_REGISTER_INIT_FUNCTION(FUNCTION, PRIORITY)                                        \
    static KZLIBRARY::INIT_FUNCTION_CALL FUNCTION##_init_node(&FUNCTION, KZStringCrcConst(#FUNCTION), \
                                                              (PRIORITY))

// The single library record of the process.
KZLIBRARY::RECORD* KZLibrary_GetRecord();

void KZLibrary_RegisterInitFunction(KZLIBRARY::RECORD* record, KZLIBRARY::INIT_FUNCTION* node, int32_t priority);
void KZLibrary_RunInitFunctions(KZLIBRARY::RECORD* record);

// Walks the init ring in order (for diagnostics and tests): the first node, or null.
KZLIBRARY::INIT_FUNCTION* KZLibrary_FirstInitFunction();
KZLIBRARY::INIT_FUNCTION* KZLibrary_NextInitFunction(KZLIBRARY::INIT_FUNCTION* node);
