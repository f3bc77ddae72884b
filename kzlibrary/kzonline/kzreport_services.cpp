#include "kzlibrary/kzonline/kzreport_services.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

KZREPORT_SETTINGS* KZReport_GetSettings() {
    static KZREPORT_SETTINGS settings;
    return &settings;
}

// ---------------------------------------------------------------------------
// The prompt.

namespace {

void AppendNarrowed(std::string* out, const kzwchar* text) {
    if (text == nullptr) return;
    for (; *text != 0; ++text) out->push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
}

// Without an answer source nobody can answer: print the report and let the
// caller fall back to its default decision.
void ShowOnStandardError(const kzwchar* message, const kzwchar* function, const kzwchar* file, int32_t line) {
    std::string text = "report: ";
    AppendNarrowed(&text, file);
    text += '(';
    text += std::to_string(line);
    text += ") ";
    AppendNarrowed(&text, function);
    text += ": ";
    AppendNarrowed(&text, message);
    text += "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
}

std::atomic<KZREPORT_INPUT_PROCESSOR*> g_processor_override{nullptr};
std::atomic<bool> g_processor_removed{false};

}  // namespace

KZRESULT* KZREPORT_INPUT_PROCESSOR::Ask(KZRESULT* result, const kzwchar* message, const kzwchar* function,
                                        const kzwchar* file, int32_t line) {
    if (source_ == nullptr) {
        ShowOnStandardError(message, function, file, line);
        return KZResult_Set(result, KZREPORT_WORD_DEFAULT);
    }
    string_crc answer = source_->Ask(message, function, file, line);
    bool known = answer == KZREPORT_WORD_CONTINUE || answer == KZREPORT_WORD_BREAK ||
                 answer == KZREPORT_WORD_ALWAYS_CONTINUE || answer == KZREPORT_WORD_DEFAULT;
    return KZResult_Set(result, known ? answer : KZREPORT_WORD_DEFAULT);
}

void KZREPORT_INPUT_PROCESSOR::Show(const kzwchar* message, const kzwchar* function, const kzwchar* file,
                                    int32_t line, int32_t is_low) {
    if (source_ == nullptr) {
        ShowOnStandardError(message, function, file, line);
        return;
    }
    source_->Show(message, function, file, line, is_low);
}

float KZREPORT_INPUT_PROCESSOR::GetWaitTime() const { return KZReport_GetSettings()->max_wait_time; }

int32_t KZREPORT_INPUT_PROCESSOR::CanAsk() { return source_ == nullptr ? 1 : source_->CanAsk(); }

KZREPORT_INPUT_PROCESSOR* KZReport_GetInputProcessor() {
    static KZREPORT_INPUT_PROCESSOR processor;
    if (g_processor_removed.load()) return nullptr;
    KZREPORT_INPUT_PROCESSOR* chosen = g_processor_override.load();
    return chosen != nullptr ? chosen : &processor;
}

void KZReport_SetInputProcessor(KZREPORT_INPUT_PROCESSOR* processor) {
    g_processor_override.store(processor);
    g_processor_removed.store(false);
}

void KZReport_RemoveInputProcessor() { g_processor_removed.store(true); }

// ---------------------------------------------------------------------------
// Batch records.

KZREPORT_BATCH_RECORD* KZReportBatch_MakeRecord(KZREPORT_BATCH_RECORD* record, uint32_t build_id, string_crc channel,
                                                string_crc subchannel, string_crc level, string_crc function,
                                                int32_t line) {
    std::memset(record, 0, sizeof(*record));
    record->build_id = build_id;
    record->channel = channel;
    record->subchannel = subchannel;
    record->level = level;
    record->function = function;
    record->line = line;
    return record;
}

void KZReportBatch_AppendInt(KZREPORT_BATCH_RECORD* record, string_crc type, uint64_t value) {
    if (record == nullptr || record->value_count >= KZREPORT_BATCH_MAX_VALUES) return;
    record->values[record->value_count++] = {type, value};
}

void KZReportBatch_AppendBool(KZREPORT_BATCH_RECORD* record, int32_t value) {
    KZReportBatch_AppendInt(record, KZStringCrcConst("BOOL"), value != 0 ? 1 : 0);
}

void KZReportBatch_AppendFloat(KZREPORT_BATCH_RECORD* record, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    KZReportBatch_AppendInt(record, KZStringCrcConst("F32"), bits);
}

void KZReportBatch_AppendCrc(KZREPORT_BATCH_RECORD* record, string_crc value) {
    KZReportBatch_AppendInt(record, KZStringCrcConst("CRC"), value);
}

// ---------------------------------------------------------------------------
// The batch.

KZREPORT_BATCH_REQUEST::KZREPORT_BATCH_REQUEST() {
    for (HALF& half : halves_) {
        KZCriticalSection_Init(&half.lock);
        half.state = FILLING;
        half.count = 0;
    }
}

KZREPORT_BATCH_REQUEST::~KZREPORT_BATCH_REQUEST() {
    for (HALF& half : halves_) KZCriticalSection_Delete(&half.lock);
}

void KZREPORT_BATCH_REQUEST::SetUploader(KZREPORT_BATCH_UPLOADER uploader, void* context) {
    uploader_ = uploader;
    uploader_context_ = context;
}

void KZREPORT_BATCH_REQUEST::SealLocked(int32_t half) {
    if (halves_[half].count == 0 || halves_[half].state != FILLING) return;
    halves_[half].state = READY;
    filling_ = 1 - half;
}

KZRESULT* KZREPORT_BATCH_REQUEST::Add(KZRESULT* result, const KZREPORT_BATCH_RECORD* record) {
    if (record == nullptr) return KZResult_Set(result, KZRESULT_INVALID_PARAMETER);
    int32_t index = filling_;
    HALF& half = halves_[index];
    KZSCOPEDLOCK lock(&half.lock);
    // The other half may not have been sent yet when this one was sealed.
    if (half.state != FILLING || half.count >= HALF_CAPACITY) return KZResult_Set(result, KZRESULT_BATCH_FULL);
    half.records[half.count++] = *record;
    if (half.count == HALF_CAPACITY) SealLocked(index);
    return KZResult_Set(result, KZRESULT_SUCCESS);
}

void KZREPORT_BATCH_REQUEST::Seal() {
    int32_t index = filling_;
    KZSCOPEDLOCK lock(&halves_[index].lock);
    SealLocked(index);
}

int32_t KZREPORT_BATCH_REQUEST::HasPending(int32_t include_retrying) {
    for (HALF& half : halves_) {
        KZSCOPEDLOCK lock(&half.lock);
        if (half.state == READY || (include_retrying != 0 && half.state == RETRYING)) return 1;
    }
    return 0;
}

void KZREPORT_BATCH_REQUEST::Update() {
    for (HALF& half : halves_) {
        KZSCOPEDLOCK lock(&half.lock);
        if (half.state == FILLING) continue;
        KZRESULT sent = uploader_ != nullptr ? uploader_(half.records, half.count, uploader_context_)
                                             : KZRESULT_NO_UPLOADER;
        if (sent == KZRESULT_SUCCESS) {
            half.count = 0;
            half.state = FILLING;
        } else {
            half.state = RETRYING;
        }
    }
}

int32_t KZREPORT_BATCH_REQUEST::IsHalfFull(int32_t half) {
    if (half < 0 || half > 1) return 0;
    KZSCOPEDLOCK lock(&halves_[half].lock);
    return halves_[half].count == HALF_CAPACITY ? 1 : 0;
}

int32_t KZREPORT_BATCH_REQUEST::GetRecordCount(int32_t half) {
    if (half < 0 || half > 1) return 0;
    KZSCOPEDLOCK lock(&halves_[half].lock);
    return halves_[half].count;
}

const KZREPORT_BATCH_RECORD* KZREPORT_BATCH_REQUEST::GetRecord(int32_t half, int32_t index) {
    if (half < 0 || half > 1) return nullptr;
    KZSCOPEDLOCK lock(&halves_[half].lock);
    return index >= 0 && index < halves_[half].count ? &halves_[half].records[index] : nullptr;
}

void KZREPORT_BATCH_REQUEST::Clear() {
    for (HALF& half : halves_) {
        KZSCOPEDLOCK lock(&half.lock);
        half.count = 0;
        half.state = FILLING;
    }
    filling_ = 0;
}

int32_t KZReportBatch_IsHalfFull(KZREPORT_BATCH_REQUEST* batch, int32_t half) {
    return batch != nullptr ? batch->IsHalfFull(half) : 0;
}

// ---------------------------------------------------------------------------
// The full report.

namespace {
KZREPORT_FULL_REPORT_SENDER g_full_report_sender = nullptr;
void* g_full_report_context = nullptr;
}  // namespace

void KZReport_SetFullReportSender(KZREPORT_FULL_REPORT_SENDER sender, void* context) {
    g_full_report_sender = sender;
    g_full_report_context = context;
}

KZREPORT_FULL_REPORT_COMMON::KZREPORT_FULL_REPORT_COMMON(const KZREPORT_FULL_REPORT_RECORD* source)
    : record(*source) {
    if (KZReport_GetSettings()->generate_coredumps == 0) record.dump_type = KZREPORT_WORD_NONE;
}

KZRESULT* KZREPORT_FULL_REPORT_COMMON::Run(KZRESULT* result) {
    if (g_full_report_sender == nullptr) return KZResult_Set(result, KZRESULT_NO_UPLOADER);
    return KZResult_Set(result, g_full_report_sender(&record, GetPlatform(), g_full_report_context));
}

// ---------------------------------------------------------------------------
// The light assertion hook.

namespace {
thread_local int32_t t_light_hook_depth = 0;
}

int32_t KZAssert_DefaultLightHook(const kzwchar* message, const kzwchar* function, const kzwchar* file,
                                  int32_t line) {
    // A failure inside the handler would recurse without end: print once and break.
    ++t_light_hook_depth;
    if (t_light_hook_depth == 1) ShowOnStandardError(message, function, file, line);
    --t_light_hook_depth;
    return 1;
}

KZASSERT_LIGHT_HOOK KZAssert_LightHook = KZAssert_DefaultLightHook;
