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

// A node whose Update runs once per pass of the main loop. Nodes may be
// registered and unregistered at any time, also from inside an Update.
class UPDATE_FUNCTION : public KZBASECLASS {
    KZ_CLASS("KZLIBRARY::UPDATE_FUNCTION", KZBASECLASS)

    UPDATE_FUNCTION();
    ~UPDATE_FUNCTION() override;
    UPDATE_FUNCTION(const UPDATE_FUNCTION&) = delete;
    UPDATE_FUNCTION& operator=(const UPDATE_FUNCTION&) = delete;

    virtual void Update() = 0;

    // Ticks spent in Update, summed until a profiler resets it.
    int64_t accumulated_ticks;
    int32_t priority;
    UPDATE_FUNCTION* previous;
    UPDATE_FUNCTION* next;
    int64_t reserved;
};

// Priority of nodes that are not (yet) registered and of the pass's own markers.
constexpr int32_t UPDATE_MARKER_PRIORITY = -65281;

}  // namespace KZLIBRARY

// An update node that does nothing; the update pass keeps its place with two.
class KZLIBRARY_UPDATE_MARKER final : public KZLIBRARY::UPDATE_FUNCTION {
    KZ_CLASS("KZLIBRARY_UPDATE_MARKER", KZLIBRARY::UPDATE_FUNCTION)
    void Update() override {}
};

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

// Unlinks the node from any ring, then inserts it before the first node of the
// update ring whose priority is lower (so equal priorities keep registration
// order). Registering a node again moves it. Returns 1.
int KZLibrary_RegisterUpdateFunction(KZLIBRARY::RECORD* record, KZLIBRARY::UPDATE_FUNCTION* node, int32_t priority);
void KZLibrary_RemoveUpdateFunction(KZLIBRARY::RECORD* record, KZLIBRARY::UPDATE_FUNCTION* node);
void KZLibrary_UnlinkUpdateFunction(KZLIBRARY::UPDATE_FUNCTION* node);
// One pass: every node present at the start and not removed before its turn
// runs once, without the lists' lock held.
void KZLibrary_RunUpdateFunctions(KZLIBRARY::RECORD* record);

// Walks the update ring holding the lists' lock: Begin returns the first node
// (or null, without the lock, for an empty ring); Next returns the following
// node, or releases the lock and returns null at the end. Walks that stop early
// must finish with KZLibrary_EndUpdateIteration.
KZLIBRARY::UPDATE_FUNCTION* KZLibrary_BeginUpdateIteration(KZLIBRARY::RECORD* record);
KZLIBRARY::UPDATE_FUNCTION* KZLibrary_NextUpdateIteration(KZLIBRARY::RECORD* record, KZLIBRARY::UPDATE_FUNCTION* node);
void KZLibrary_EndUpdateIteration(KZLIBRARY::RECORD* record);

// Static clean-up: when the record is initialised, unlinks every init and update
// node and clears the flag.
void KZLibrary_UnlinkAll(KZLIBRARY::RECORD* record);
