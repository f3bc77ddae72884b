// Assertion reports: every broken assumption ends in KZReport_Assert, which
// answers CONTINUE or BREAK (the caller then breaks into the debugger). The
// report mode decides what happens in between: nothing (NONE), a compact
// record in the batch uploaded later (BATCH), or a prompt that also asks the
// report service what to do and may send a full report (INTERACTIVE).
#pragma once

#include <atomic>

#include "kzlibrary/kzonline/kzreport_services.h"
#include "kzlibrary/thread/kzevent.h"

class KZFIELDLIST;
class KZFIELDLIST_READ_ONLY;
class KZHEAPINTERFACE;

constexpr string_crc KZREPORT_WORD_LOW = KZStringCrcConst("LOW");
constexpr string_crc KZREPORT_WORD_MEDIUM = KZStringCrcConst("MEDIUM");
constexpr string_crc KZREPORT_WORD_HIGH = KZStringCrcConst("HIGH");
constexpr string_crc KZREPORT_WORD_SEVERE = KZStringCrcConst("SEVERE");
constexpr string_crc KZREPORT_WORD_INTERCEPTED_ASSERT = KZStringCrcConst("INTERCEPTED_ASSERT");
constexpr string_crc KZREPORT_WORD_FULL_REPORT = KZStringCrcConst("FULL_REPORT");
constexpr string_crc KZREPORT_WORD_HALT = KZStringCrcConst("HALT");
constexpr string_crc KZREPORT_WORD_SERVER_ERROR = KZStringCrcConst("SERVER_ERROR");
constexpr string_crc KZREPORT_WORD_MISSING_RESPONSE = KZStringCrcConst("MISSING_RESPONSE");

constexpr KZRESULT KZRESULT_INVALID_REPORT_MODE = KZStringCrcConst("INVALID_REPORT_MODE");
constexpr KZRESULT KZRESULT_NO_INPUT_PROCESSOR = KZStringCrcConst("NO_INPUT_PROCESSOR");
constexpr KZRESULT KZRESULT_RESPONSE_ALLOC_FAILED = KZStringCrcConst("RESPONSE_ALLOC_FAILED");
constexpr KZRESULT KZRESULT_REPORT_ALLOC_FAILED = KZStringCrcConst("REPORT_ALLOC_FAILED");
constexpr KZRESULT KZRESULT_RESPONSE_CREATE_FAILED = KZStringCrcConst("RESPONSE_CREATE_FAILED");
constexpr KZRESULT KZRESULT_REPORT_CREATE_FAILED = KZStringCrcConst("REPORT_CREATE_FAILED");
constexpr KZRESULT KZRESULT_NO_REQUEST = KZStringCrcConst("NO_REQUEST");
constexpr KZRESULT KZRESULT_RESPONSE_START_FAILED = KZStringCrcConst("RESPONSE_START_FAILED");
constexpr KZRESULT KZRESULT_REPORT_START_FAILED = KZStringCrcConst("REPORT_START_FAILED");
constexpr KZRESULT KZRESULT_NO_REPORT_ID = KZStringCrcConst("NO_REPORT_ID");
constexpr KZRESULT KZRESULT_NO_FULL_REPORT_SERVICE = KZStringCrcConst("NO_FULL_REPORT_SERVICE");
constexpr KZRESULT KZRESULT_TOO_MANY_FRAMES = KZStringCrcConst("TOO_MANY_FRAMES");

// Feature-code names of the reporter.
constexpr string_crc KZREPORT_CLEAN_MODE = KZStringCrcConst("KZREPORT_CLEAN_MODE");
constexpr string_crc KZREPORT_DEFAULT_OFFLINE_ACTION = KZStringCrcConst("KZREPORT_DEFAULT_OFFLINE_ACTION");
constexpr string_crc KZREPORT_DEFAULT_COREDUMP_TYPE = KZStringCrcConst("KZREPORT_DEFAULT_COREDUMP_TYPE");
constexpr string_crc KZREPORT_DEBUG_MODE = KZStringCrcConst("KZREPORT_DEBUG_MODE");

// Report values: each names the writer that records it in a batch record or
// fills a field list with "Type" and "Value".
using KZREPORT_WRITER = void (*)(KZREPORT_BATCH_RECORD* record, KZFIELDLIST* list, const void* value);
void KZReport_WriteBool(KZREPORT_BATCH_RECORD* record, KZFIELDLIST* list, const void* value);  // int32_t
void KZReport_WriteFloat(KZREPORT_BATCH_RECORD* record, KZFIELDLIST* list, const void* value);
void KZReport_WriteS32(KZREPORT_BATCH_RECORD* record, KZFIELDLIST* list, const void* value);
void KZReport_WriteU32(KZREPORT_BATCH_RECORD* record, KZFIELDLIST* list, const void* value);
void KZReport_WriteU64(KZREPORT_BATCH_RECORD* record, KZFIELDLIST* list, const void* value);
void KZReport_WriteCrc(KZREPORT_BATCH_RECORD* record, KZFIELDLIST* list, const void* value);

struct KZREPORT_VALUE {
    const void* value;
    KZREPORT_WRITER writer;
};
struct KZREPORT_VALUES {
    int32_t cursor = 0;
    int32_t count = 0;
    const KZREPORT_VALUE* entries = nullptr;
};

// A request callback: receives the service's reply on the request's thread
// and deletes itself.
class KZREPORT_REQUEST_CALLBACK : public KZBASECLASS {
    KZ_CLASS("KZREPORT_REQUEST_CALLBACK", KZBASECLASS)

    explicit KZREPORT_REQUEST_CALLBACK(uint64_t sequence_number) : sequence(sequence_number) {}
    virtual void OnRequestComplete(const KZFIELDLIST_READ_ONLY* reply, KZRESULT result) = 0;
    // Destroys a callback made by the reporter on the service heap.
    static void Delete(KZREPORT_REQUEST_CALLBACK* callback);

    uint64_t sequence;
};

class KZREPORT_RESPONSE_REQUEST_CALLBACK : public KZREPORT_REQUEST_CALLBACK {
    KZ_CLASS("KZREPORT_RESPONSE_REQUEST_CALLBACK", KZREPORT_REQUEST_CALLBACK)
    using KZREPORT_REQUEST_CALLBACK::KZREPORT_REQUEST_CALLBACK;
    void OnRequestComplete(const KZFIELDLIST_READ_ONLY* reply, KZRESULT result) override;
};

class KZREPORT_REPORT_REQUEST_CALLBACK : public KZREPORT_REQUEST_CALLBACK {
    KZ_CLASS("KZREPORT_REPORT_REQUEST_CALLBACK", KZREPORT_REQUEST_CALLBACK)
    using KZREPORT_REQUEST_CALLBACK::KZREPORT_REQUEST_CALLBACK;
    void OnRequestComplete(const KZFIELDLIST_READ_ONLY* reply, KZRESULT result) override;
};

// What the reporter needs of the online service manager.
class KZREPORT_SERVICE_LINK {
public:
    virtual ~KZREPORT_SERVICE_LINK() = default;
    virtual KZHEAPINTERFACE* GetHeap() = 0;
    // Creates a request for the service; its body is the field list the
    // caller fills before Start. The body may be null even on SUCCESS.
    virtual KZRESULT* CreateRequest(KZRESULT* result, KZFIELDLIST** body, string_crc service) = 0;
    // On SUCCESS the request owns the callback until its completion has run.
    virtual KZRESULT* Start(KZRESULT* result, KZFIELDLIST* body, KZREPORT_REQUEST_CALLBACK* callback,
                            float timeout_seconds) = 0;
    // The "URI" of the service's description, or null.
    virtual const char* FindServiceUri(string_crc service) = 0;
};
// Null leaves the reporter without network; start-up installs the link over
// the process's request manager unless one was set before.
void KZReport_SetServiceLink(KZREPORT_SERVICE_LINK* link);
KZREPORT_SERVICE_LINK* KZReport_GetServiceLink();

constexpr int32_t KZREPORT_SITE_COUNT = 256;
struct KZREPORT_SITE {
    string_crc answer;
    uint64_t key;
};

struct KZREPORT_STATE {
    KZREPORT_STATE();
    ~KZREPORT_STATE();
    KZREPORT_STATE(const KZREPORT_STATE&) = delete;
    KZREPORT_STATE& operator=(const KZREPORT_STATE&) = delete;

    std::atomic<string_crc> mode{KZREPORT_WORD_NONE};
    // Written by request callbacks on their threads.
    std::atomic<string_crc> response{KZREPORT_WORD_NONE};
    std::atomic<string_crc> dump_type{KZREPORT_WORD_NONE};
    std::atomic<int32_t> dump_requested{0};
    std::atomic<int32_t> full_report_wanted{0};
    std::atomic<uint64_t> report_id{0};
    KZREPORT_BATCH_REQUEST batch;
    uint32_t build_id;
    int32_t in_report = 0;
    KZEVENT response_event;
    std::atomic<uint64_t> sequence{0};
    KZCRITICALSECTION lock;
    KZREPORT_SITE sites[KZREPORT_SITE_COUNT];
    int32_t ring_index = 0;
    // Whether a networked game runs (asked of the game loop; none by default).
    int32_t (*is_networked_game_running)() = nullptr;
};
KZREPORT_STATE* KZReport_GetState();
// Start-up of the reporter (the init list runs it).
void KZReport_InitModule();
// What the feature code KZREPORT_CLEAN_MODE does when it changes.
void KZReport_SetMode(string_crc mode);
// Forgets every site, the batch and the service's last answers (start-up and tests).
void KZReport_ResetState();

// The key of a report site: the CRC-64 register, all ones at the start and
// not complemented, over the wide path with its terminating zero unit and then
// the four bytes of the line in memory order.
uint64_t KZReport_ComputeSiteKey(const kzwchar* file, int32_t line);

KZRESULT KZReport_Assert(int32_t condition, int32_t skip, string_crc channel, string_crc subchannel,
                         string_crc level, void* object, const kzwchar* message, const kzwchar* function,
                         const kzwchar* file, int32_t line, KZREPORT_VALUES* values);
KZRESULT KZReport_AddToBatch(string_crc channel, string_crc subchannel, string_crc level, const kzwchar* function,
                             const kzwchar* file, int32_t line, KZREPORT_VALUES* values);
KZRESULT KZReport_AskInteractive(string_crc channel, string_crc subchannel, string_crc level, void* object,
                                 const kzwchar* message, const kzwchar* function, const kzwchar* file, int32_t line,
                                 KZREPORT_VALUES* values);
int32_t KZReport_InterceptedAssert(const kzwchar* message, const kzwchar* function, const kzwchar* file,
                                   int32_t line);
// Makes KZReport_InterceptedAssert the light assertion hook when the settings
// ask for interception; answers whether it did. Run at start-up and again
// once the game's devices are up.
bool KZReport_InterceptAsserts();

void KZReport_SealBatch();
int32_t KZReport_HasPendingBatch(int32_t include_retrying);
void KZReport_UpdateBatch();
// The hand-over at the process's end: Flush readies every report held for
// sending (nothing unless reports are batched); the pending count is
// non-zero while some still wait, retries included; ProcessPending performs
// one step of the sending.
void KZReport_Flush();
int32_t KZReport_GetPendingCount(int32_t reserved);
void KZReport_ProcessPending();

// Requests to the report service.
KZRESULT KZReport_SendResponseRequest(string_crc channel, string_crc subchannel, string_crc level,
                                      const kzwchar* function, const kzwchar* file, int32_t line,
                                      KZREPORT_VALUES* values);
KZRESULT KZReport_SendReportRequest(string_crc channel, string_crc subchannel, string_crc level,
                                    const kzwchar* function, const kzwchar* file, int32_t line,
                                    KZREPORT_VALUES* values);
KZRESULT KZReport_FillRequest(KZFIELDLIST* request, string_crc channel, string_crc subchannel, string_crc level,
                              const kzwchar* function, const kzwchar* file, int32_t line,
                              const KZREPORT_VALUES* values);
KZRESULT KZReport_SendFullReport(void* object);

// The full report of this platform.
class KZREPORT_FULL_REPORT : public KZREPORT_FULL_REPORT_COMMON {
    KZ_CLASS("KZREPORT_FULL_REPORT", KZREPORT_FULL_REPORT_COMMON)
    using KZREPORT_FULL_REPORT_COMMON::KZREPORT_FULL_REPORT_COMMON;
    string_crc GetPlatform() const override;
};
constexpr string_crc KZREPORT_WORD_LINUX64 = KZStringCrcConst("LINUX64");

// Call stacks.
constexpr int32_t KZREPORT_MAX_FRAMES = 64;
constexpr int32_t KZREPORT_MAX_MODULES = 256;
struct KZREPORT_MODULE {
    string_crc name;
    uint64_t base;
    uint64_t size;
    int32_t main;
};
// Module-relative frames: the offset in the image that holds the address,
// with the image's name word in the upper 32 bits unless it is the program.
KZRESULT KZReport_CaptureCallStack(uint64_t* frames, int32_t* count, int32_t maximum, int32_t module_relative,
                                   int32_t first_index);
// The module table (built by the first successful capture); null before that.
const KZREPORT_MODULE* KZReport_GetModuleTable(int32_t* count);
// The name word of a module path: its file name in lower case.
string_crc KZReport_ModuleNameWord(const char* path);
