// The fixed buffer in which structured report records wait for upload, the
// minidump writer, and pad polling for the report screen.
#pragma once

#include "kzlibrary/core/kztypes.h"
#include "kzlibrary/thread/kzcriticalsection.h"

// A record: its length in 64-bit words, then its words.
constexpr uint32_t KZREPORT_RECORD_MAX_WORDS = 128;
struct KZREPORT_WORD_RECORD {
    uint64_t length;
    uint64_t words[KZREPORT_RECORD_MAX_WORDS];
};

constexpr int32_t KZREPORT_BATCH_SLOTS = 32;
// The largest serialised batch: every slot full.
constexpr uint64_t KZREPORT_BATCH_MAX_BYTES = KZREPORT_BATCH_SLOTS * KZREPORT_RECORD_MAX_WORDS * 8;
constexpr KZRESULT KZRESULT_REPORT_BATCH_FULL = 0x29257625u;

struct KZREPORT_BATCH {
    KZREPORT_WORD_RECORD slots[KZREPORT_BATCH_SLOTS];
    int32_t count;
    uint64_t total_size;
    KZCRITICALSECTION lock;
};

void KZReportBatch_Construct(KZREPORT_BATCH* batch);
void KZReportBatch_Destruct(KZREPORT_BATCH* batch);
// SUCCESS; the batch-full word when 32 records are stored; INVALID_PARAMETER
// for a record longer than 128 words (the slot could not hold it).
KZRESULT* KZReportBatch_Add(KZREPORT_BATCH* batch, KZRESULT* result, const KZREPORT_WORD_RECORD* record);
void KZReportBatch_Clear(KZREPORT_BATCH* batch);
// Whole records in slot order while they fit; the bytes written.
uint64_t KZReportBatch_Serialize(KZREPORT_BATCH* batch, void* buffer, uint64_t capacity);

// What a fault handler knows of the fault; the writer records it in the dump.
struct KZMINIDUMP_EXCEPTION {
    int32_t code;        // signal number or exception code
    uint64_t address;    // faulting address, 0 when none
    const void* context; // the handler's machine context, not read here
};
// Writer status of the last request.
constexpr uint32_t KZMINIDUMP_STATUS_WRITTEN = 0;
constexpr uint32_t KZMINIDUMP_STATUS_NO_FILE = 1;
constexpr uint32_t KZMINIDUMP_STATUS_FAILED = 2;
struct KZMINIDUMP_STATUS {
    uint32_t status;
    uint32_t system_error;
};

// Writes a text dump of the calling thread (its return addresses and the
// loaded images) to a new private file at path (%NAME% expanded). The low byte
// of the answer is 1 when it was written. Full-memory dumps are never made:
// the flag is recorded only.
uint32_t KZMinidump_Write(const KZMINIDUMP_EXCEPTION* exception, const char* path, int32_t full_memory);
KZMINIDUMP_STATUS KZMinidump_GetLastStatus();

// Button word of the report screen.
constexpr uint32_t KZREPORT_PAD_BACK = 1u << 0;
constexpr uint32_t KZREPORT_PAD_START = 1u << 1;
constexpr uint32_t KZREPORT_PAD_A = 1u << 2;
constexpr uint32_t KZREPORT_PAD_B = 1u << 3;
constexpr uint32_t KZREPORT_PAD_X = 1u << 4;
constexpr uint32_t KZREPORT_PAD_Y = 1u << 5;
constexpr uint32_t KZREPORT_PAD_LEFT_SHOULDER = 1u << 6;
constexpr uint32_t KZREPORT_PAD_RIGHT_SHOULDER = 1u << 7;
constexpr uint32_t KZREPORT_PAD_UP = 1u << 10;
constexpr uint32_t KZREPORT_PAD_DOWN = 1u << 11;
constexpr uint32_t KZREPORT_PAD_RIGHT = 1u << 12;
constexpr uint32_t KZREPORT_PAD_LEFT = 1u << 13;
constexpr uint32_t KZREPORT_PAD_LEFT_THUMB = 1u << 14;
constexpr uint32_t KZREPORT_PAD_RIGHT_THUMB = 1u << 15;

// The pads the report screen reads, in the common pad button layout (up
// 0x0001, down 0x0002, left 0x0004, right 0x0008, start 0x0010, back 0x0020,
// thumbs 0x0040/0x0080, shoulders 0x0100/0x0200, A 0x1000, B 0x2000, X
// 0x4000, Y 0x8000). False: no pad at that index. The input layer installs
// the real source; without one no pad is connected.
using KZREPORT_PAD_SOURCE = bool (*)(uint32_t pad, uint16_t* buttons, void* context);
void KZReportPad_SetSource(KZREPORT_PAD_SOURCE source, void* context);

struct KZREPORT_PAD_POLL {
    uint32_t previous;
};
// Buttons down on any of pads 0-3, and those pressed and released since the
// last poll.
void KZReportPad_Poll(KZREPORT_PAD_POLL* state, uint32_t* buttons, uint32_t* pressed, uint32_t* released);
