// The instruction set of the engine's script virtual machine: the encoding of
// opcodes, the 32-byte instruction records that map an opcode to its
// handler, the built-in catalogue of those records and the handlers of the
// stack, branch, arithmetic and math groups. Calls, returns, container
// variables and the fetch loop belong to the script manager, which installs
// them through KZScript_SetManagerHandlers.
#pragma once

#include <cstdint>

struct KZSCRIPT_CONTEXT;
struct KZSCRIPT_OPCODE;

// Returns where execution continues; null stops the machine.
typedef uint8_t* (*KZSCRIPT_HANDLER)(KZSCRIPT_CONTEXT* context);

struct KZSCRIPT_OPCODE {
    uint32_t NameHash;
    uint32_t OperandInfo;   // top byte: operand bytes after the opcode
    uint64_t Descriptor;    // bits 2-3 branch width, 4-7 count width, 28-31 index mask width
    KZSCRIPT_HANDLER Handler;
    int32_t MinusOne;
    uint32_t StackInfo;     // low byte: stack bytes consumed; 0x80000 a pure stack operation
};
static_assert(sizeof(KZSCRIPT_OPCODE) == 32);

// Every stack slot, local and global: a 64-bit float or a pointer.
union KZSCRIPT_VALUE {
    double Number;
    void* Pointer;
    uint64_t Bits;
};
static_assert(sizeof(KZSCRIPT_VALUE) == 8);

struct KZSCRIPT_CONTAINER {
    KZSCRIPT_OPCODE* Instructions;
    uint32_t InstructionCount;
    bool Linked;
};

enum : uint32_t {
    KZSCRIPT_FLAG_DEBUGGER_ATTACHED = 0x1,
};

struct KZSCRIPT_CONTEXT {
    uint32_t Flags;
    uint8_t* InstructionPointer;  // first byte after the opcode
    uint8_t* InstructionStart;
    KZSCRIPT_VALUE* StackPointer;  // grows down: a push stores at [-1]
    void* CallFrame;
    void* CurrentFunction;
    KZSCRIPT_CONTAINER* CurrentContainer;
    KZSCRIPT_OPCODE* InstructionTable;
    KZSCRIPT_VALUE* LocalsBase;
    KZSCRIPT_VALUE* GlobalsBase;
    const KZSCRIPT_OPCODE* CurrentRecord;
    uint32_t IndexRegister;
};

// The script manager's part of the instruction set. A missing handler stops
// the machine at that instruction.
struct KZSCRIPT_MANAGER_HANDLERS {
    KZSCRIPT_HANDLER Return;
    KZSCRIPT_HANDLER PushContainerVariable;
    KZSCRIPT_HANDLER PopContainerVariable;
    KZSCRIPT_HANDLER DropCounted;
    KZSCRIPT_HANDLER CallFunction;
    KZSCRIPT_HANDLER CallObjectFunction;
    KZSCRIPT_HANDLER CallReference;
    KZSCRIPT_HANDLER Max;
    KZSCRIPT_HANDLER Min;
    void (*DebuggerBreak)(KZSCRIPT_CONTEXT* context);
};
void KZScript_SetManagerHandlers(const KZSCRIPT_MANAGER_HANDLERS* handlers);

constexpr int KZSCRIPT_CATALOGUE_SIZE = 109;
constexpr int KZSCRIPT_CORE_INSTRUCTIONS = 77;
const KZSCRIPT_OPCODE* KZScript_GetCatalogue();

// Decodes the opcode at code; *opcode_bytes gets 1 or 2.
uint32_t KZScript_DecodeOpcode(const uint8_t* code, int* opcode_bytes);
// Opcode bytes plus the record's operand bytes; a call by index adds the
// callee record's operand bytes, which follow the call.
int KZScript_InstructionLength(const KZSCRIPT_CONTAINER* container, const uint8_t* instruction);
// Gives every record without a handler the handler of the catalogue record
// equal to it; the container is linked when every record found one.
bool KZScript_LinkInstructions(KZSCRIPT_CONTAINER* container);

// What a program may reach: the sizes of the tables its operands index.
struct KZSCRIPT_PROGRAM_LIMITS {
    uint32_t LocalCount;
    uint32_t GlobalCount;
    uint32_t ContainerVariableCount;
};

// Checks a program read from outside before it may run: every opcode names a
// record of the container, every instruction lies wholly inside the code,
// local, global and container-variable indices are inside their tables and
// every branch lands on the start of an instruction of the program (or just
// past its end). Answers false, with the failing instruction's offset in
// *failed_at when given, for a program that must be refused.
bool KZScript_CheckProgram(const KZSCRIPT_CONTAINER* container, const uint8_t* code, uint32_t size,
                           const KZSCRIPT_PROGRAM_LIMITS& limits, uint32_t* failed_at);
