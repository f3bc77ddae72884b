// The report facility's services: the report prompt, the batch of compact
// records uploaded later, the full report, the light assertion hook and the
// settings the reporter reads.
//
// On Linux there is no dialog: the prompt takes its answers from an answer
// source the program installs; without one it answers DEFAULT (and shows the
// report on standard error) so that automated runs never block. Memory dumps
// are not written: a full report keeps its text.
#pragma once

#include "kzlibrary/core/kzbaseclass.h"
#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/thread/kzcriticalsection.h"

// Words of the report facility.
constexpr string_crc KZREPORT_WORD_NONE = KZStringCrcConst("NONE");
constexpr string_crc KZREPORT_WORD_INTERACTIVE = KZStringCrcConst("INTERACTIVE");
constexpr string_crc KZREPORT_WORD_BATCH = KZStringCrcConst("BATCH");
constexpr string_crc KZREPORT_WORD_CONTINUE = KZStringCrcConst("CONTINUE");
constexpr string_crc KZREPORT_WORD_BREAK = KZStringCrcConst("BREAK");
constexpr string_crc KZREPORT_WORD_ALWAYS_CONTINUE = KZStringCrcConst("ALWAYS_CONTINUE");
constexpr string_crc KZREPORT_WORD_DEFAULT = KZStringCrcConst("DEFAULT");
constexpr string_crc KZREPORT_WORD_MINIMAL = KZStringCrcConst("MINIMAL");

// Feature-code names of the report services.
constexpr string_crc KZREPORT_INTERCEPT_ASSERTS = KZStringCrcConst("KZREPORT_INTERCEPT_ASSERTS");
constexpr string_crc KZREPORT_GENERATE_COREDUMPS = KZStringCrcConst("KZREPORT_GENERATE_COREDUMPS");
constexpr string_crc KZREPORT_MAX_WAIT_TIME = KZStringCrcConst("KZREPORT_MAX_WAIT_TIME");

// The report settings: copies of the report feature codes, written when the
// feature codes change so that reports of any thread read them without the
// feature-code list.
struct KZREPORT_SETTINGS {
    int32_t intercept_asserts = 0;
    // No dump writer exists on Linux, so a full report never carries a dump.
    int32_t generate_coredumps = 0;
    float max_wait_time = 5.0f;
    string_crc default_offline_action = KZREPORT_WORD_BREAK;
    string_crc default_coredump_type = KZREPORT_WORD_MINIMAL;
};
KZREPORT_SETTINGS* KZReport_GetSettings();

// Where the prompt's answers come from.
class KZREPORT_ANSWER_SOURCE {
public:
    virtual ~KZREPORT_ANSWER_SOURCE() = default;
    // CONTINUE, BREAK, ALWAYS_CONTINUE or DEFAULT.
    virtual string_crc Ask(const kzwchar* message, const kzwchar* function, const kzwchar* file, int32_t line) = 0;
    virtual void Show(const kzwchar* message, const kzwchar* function, const kzwchar* file, int32_t line,
                      int32_t is_low) = 0;
    // 0 when no input may be taken on the calling thread.
    virtual int32_t CanAsk() = 0;
};

// The report prompt: a static object that always exists.
class KZREPORT_INPUT_PROCESSOR {
public:
    KZRESULT* Ask(KZRESULT* result, const kzwchar* message, const kzwchar* function, const kzwchar* file,
                  int32_t line);
    void Show(const kzwchar* message, const kzwchar* function, const kzwchar* file, int32_t line, int32_t is_low);
    // Seconds to wait for the report service.
    float GetWaitTime() const;
    int32_t CanAsk();

    // Null restores the default source (answers DEFAULT, shows on standard error).
    void SetAnswerSource(KZREPORT_ANSWER_SOURCE* source) { source_ = source; }

private:
    KZREPORT_ANSWER_SOURCE* source_ = nullptr;
};
KZREPORT_INPUT_PROCESSOR* KZReport_GetInputProcessor();
// Lets a program (or a test) run without a prompt; null restores the static one.
void KZReport_SetInputProcessor(KZREPORT_INPUT_PROCESSOR* processor);
// Leaves the program without a prompt (until the next KZReport_SetInputProcessor).
void KZReport_RemoveInputProcessor();

// One compact record of the batch.
constexpr int32_t KZREPORT_BATCH_MAX_VALUES = 8;
struct KZREPORT_BATCH_VALUE {
    string_crc type;  // BOOL, F32, S32, U32, U64 or CRC
    uint64_t bits;
};
struct KZREPORT_BATCH_RECORD {
    uint32_t build_id;
    string_crc channel;
    string_crc subchannel;
    string_crc level;
    string_crc function;
    int32_t line;
    int32_t value_count;
    KZREPORT_BATCH_VALUE values[KZREPORT_BATCH_MAX_VALUES];
};

KZREPORT_BATCH_RECORD* KZReportBatch_MakeRecord(KZREPORT_BATCH_RECORD* record, uint32_t build_id, string_crc channel,
                                                string_crc subchannel, string_crc level, string_crc function,
                                                int32_t line);
// Values beyond the record's room are dropped.
void KZReportBatch_AppendBool(KZREPORT_BATCH_RECORD* record, int32_t value);
void KZReportBatch_AppendFloat(KZREPORT_BATCH_RECORD* record, float value);
void KZReportBatch_AppendInt(KZREPORT_BATCH_RECORD* record, string_crc type, uint64_t value);
void KZReportBatch_AppendCrc(KZREPORT_BATCH_RECORD* record, string_crc value);

// Sends sealed halves of the batch; SUCCESS when the records were taken.
using KZREPORT_BATCH_UPLOADER = KZRESULT (*)(const KZREPORT_BATCH_RECORD* records, int32_t count, void* context);

// The double-buffered batch: one half fills while the other waits to be sent.
class KZREPORT_BATCH_REQUEST {
public:
    static constexpr int32_t HALF_CAPACITY = 32;
    enum HALF_STATE : int32_t { FILLING, READY, RETRYING };

    KZREPORT_BATCH_REQUEST();
    ~KZREPORT_BATCH_REQUEST();
    KZREPORT_BATCH_REQUEST(const KZREPORT_BATCH_REQUEST&) = delete;
    KZREPORT_BATCH_REQUEST& operator=(const KZREPORT_BATCH_REQUEST&) = delete;

    // BATCH_FULL when both halves wait to be sent: the record is dropped rather
    // than overwriting records not yet sent.
    KZRESULT* Add(KZRESULT* result, const KZREPORT_BATCH_RECORD* record);
    // Marks the half being filled as ready when it holds records and switches halves.
    void Seal();
    int32_t HasPending(int32_t include_retrying);
    // Sends ready halves (and retrying ones); a failed send leaves the half retrying.
    void Update();
    void SetUploader(KZREPORT_BATCH_UPLOADER uploader, void* context);

    int32_t IsHalfFull(int32_t half);
    int32_t GetRecordCount(int32_t half);
    const KZREPORT_BATCH_RECORD* GetRecord(int32_t half, int32_t index);
    // Forgets every record (for start-up and tests).
    void Clear();

private:
    struct HALF {
        KZCRITICALSECTION lock;
        HALF_STATE state;
        int32_t count;
        KZREPORT_BATCH_RECORD records[HALF_CAPACITY];
    };
    void SealLocked(int32_t half);

    HALF halves_[2];
    int32_t filling_ = 0;
    KZREPORT_BATCH_UPLOADER uploader_ = nullptr;
    void* uploader_context_ = nullptr;
};
int32_t KZReportBatch_IsHalfFull(KZREPORT_BATCH_REQUEST* batch, int32_t half);

constexpr KZRESULT KZRESULT_BATCH_FULL = KZStringCrcConst("BATCH_FULL");
constexpr KZRESULT KZRESULT_NO_UPLOADER = KZStringCrcConst("NO_UPLOADER");

// What a full report is built from.
struct KZREPORT_FULL_REPORT_RECORD {
    uint64_t report_id;
    uint32_t build_id;
    int32_t full_report_wanted;
    int32_t dump_requested;
    string_crc dump_type;
    void* object;
    const char* coredump_uri;
    const char* full_report_uri;
};

// Sends the report text to the full-report address; the platform word comes
// from the derived class.
using KZREPORT_FULL_REPORT_SENDER = KZRESULT (*)(const KZREPORT_FULL_REPORT_RECORD* record, string_crc platform,
                                                 void* context);
void KZReport_SetFullReportSender(KZREPORT_FULL_REPORT_SENDER sender, void* context);

class KZREPORT_FULL_REPORT_COMMON : public KZBASECLASS {
    KZ_CLASS("KZREPORT_FULL_REPORT_COMMON", KZBASECLASS)

    explicit KZREPORT_FULL_REPORT_COMMON(const KZREPORT_FULL_REPORT_RECORD* record);
    // The platform word sent with the report.
    virtual string_crc GetPlatform() const = 0;
    KZRESULT* Run(KZRESULT* result);

    KZREPORT_FULL_REPORT_RECORD record;
};

// The light assertion hook: (message, function, file, line) → non-zero to break.
using KZASSERT_LIGHT_HOOK = int32_t (*)(const kzwchar* message, const kzwchar* function, const kzwchar* file,
                                        int32_t line);
extern KZASSERT_LIGHT_HOOK KZAssert_LightHook;
// The default handler: counts nesting and asks to break.
int32_t KZAssert_DefaultLightHook(const kzwchar* message, const kzwchar* function, const kzwchar* file, int32_t line);

