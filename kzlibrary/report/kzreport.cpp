#include "kzlibrary/report/kzreport.h"
#include "kzlibrary/report/kzreport_online.h"

#include <cstring>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/fieldlist/kzfieldlist.h"
#include "kzlibrary/kzonline/kzlog.h"
#include "kzlibrary/text/kzformat.h"

namespace {

// Names this build; any constant fixed per build serves.
constexpr uint32_t kBuildId = KZStringCrcConst("{6D1F3A52-9C4B-4E7A-8B21-3F0C5E9A7D14}");
constexpr uint64_t kResponseWaitMicroseconds = 5'000'000;
constexpr int32_t kMaxBatchValues = 8;

}  // namespace

KZREPORT_STATE::KZREPORT_STATE() : build_id(kBuildId) {
    KZCriticalSection_Init(&lock);
    KZEvent_Create(&response_event, 1);
    for (KZREPORT_SITE& site : sites) site = {0, ~uint64_t{0}};
}

KZREPORT_STATE::~KZREPORT_STATE() {
    KZEvent_Close(&response_event);
    KZCriticalSection_Delete(&lock);
}

KZREPORT_STATE* KZReport_GetState() {
    static KZREPORT_STATE state;
    return &state;
}

// Built before the program's entry so that the first report never races its construction.
static KZREPORT_STATE* const g_state_at_start = KZReport_GetState();

void KZReport_SetMode(string_crc mode) { KZReport_GetState()->mode.store(mode); }

void KZReport_ResetState() {
    KZREPORT_STATE* state = KZReport_GetState();
    KZSCOPEDLOCK lock(&state->lock);
    for (KZREPORT_SITE& site : state->sites) site = {0, ~uint64_t{0}};
    state->ring_index = 0;
    state->batch.Clear();
    state->response.store(KZREPORT_WORD_NONE);
    state->dump_type.store(KZREPORT_WORD_NONE);
    state->dump_requested.store(0);
    state->full_report_wanted.store(0);
    state->report_id.store(0);
    KZEvent_Reset(&state->response_event);
}

uint64_t KZReport_ComputeSiteKey(const kzwchar* file, int32_t line) {
    uint64_t key = ~uint64_t{0};
    if (file != nullptr) {
        uint64_t units = 0;
        while (units < static_cast<uint64_t>(KZCRC_MAX_TEXT_LENGTH) && file[units] != 0) ++units;
        KZCrc64_Update(&key, file, (units + 1) * sizeof(kzwchar));
    }
    KZCrc64_Update(&key, &line, sizeof(line));
    return key;
}

// ---------------------------------------------------------------------------
// Report writers.

namespace {

void FillTyped(KZFIELDLIST* list, const char16_t* type_text, void (*set_value)(KZFIELDLIST*, const void*),
               const void* value) {
    KZRESULT result;
    list->SetString16(&result, KZStringCrcConst("Type"), type_text);
    set_value(list, value);
}

constexpr string_crc kValue = KZStringCrcConst("Value");

}  // namespace

void KZReport_WriteBool(KZREPORT_BATCH_RECORD* record, KZFIELDLIST* list, const void* value) {
    int32_t flag = *static_cast<const int32_t*>(value);
    if (record != nullptr) KZReportBatch_AppendBool(record, flag);
    if (list == nullptr) return;
    FillTyped(list, u"BOOL", [](KZFIELDLIST* l, const void* v) {
        KZRESULT r;
        l->SetBool(&r, kValue, *static_cast<const int32_t*>(v) != 0 ? 1 : 0);
    }, value);
}

void KZReport_WriteFloat(KZREPORT_BATCH_RECORD* record, KZFIELDLIST* list, const void* value) {
    if (record != nullptr) KZReportBatch_AppendFloat(record, *static_cast<const float*>(value));
    if (list == nullptr) return;
    FillTyped(list, u"F32", [](KZFIELDLIST* l, const void* v) {
        KZRESULT r;
        l->SetFloat(&r, kValue, *static_cast<const float*>(v));
    }, value);
}

void KZReport_WriteS32(KZREPORT_BATCH_RECORD* record, KZFIELDLIST* list, const void* value) {
    int32_t number = *static_cast<const int32_t*>(value);
    if (record != nullptr) {
        KZReportBatch_AppendInt(record, KZStringCrcConst("S32"), static_cast<uint64_t>(static_cast<int64_t>(number)));
    }
    if (list == nullptr) return;
    FillTyped(list, u"S32", [](KZFIELDLIST* l, const void* v) {
        KZRESULT r;
        l->SetS32(&r, kValue, *static_cast<const int32_t*>(v));
    }, value);
}

void KZReport_WriteU32(KZREPORT_BATCH_RECORD* record, KZFIELDLIST* list, const void* value) {
    if (record != nullptr) KZReportBatch_AppendInt(record, KZStringCrcConst("U32"), *static_cast<const uint32_t*>(value));
    if (list == nullptr) return;
    FillTyped(list, u"U32", [](KZFIELDLIST* l, const void* v) {
        KZRESULT r;
        l->SetU32(&r, kValue, *static_cast<const uint32_t*>(v));
    }, value);
}

void KZReport_WriteU64(KZREPORT_BATCH_RECORD* record, KZFIELDLIST* list, const void* value) {
    if (record != nullptr) KZReportBatch_AppendInt(record, KZStringCrcConst("U64"), *static_cast<const uint64_t*>(value));
    if (list == nullptr) return;
    FillTyped(list, u"U64", [](KZFIELDLIST* l, const void* v) {
        KZRESULT r;
        l->SetInt64(&r, kValue, *static_cast<const uint64_t*>(v));
    }, value);
}

void KZReport_WriteCrc(KZREPORT_BATCH_RECORD* record, KZFIELDLIST* list, const void* value) {
    if (record != nullptr) KZReportBatch_AppendCrc(record, *static_cast<const string_crc*>(value));
    if (list == nullptr) return;
    FillTyped(list, u"CRC", [](KZFIELDLIST* l, const void* v) {
        KZRESULT r;
        l->SetInt32(&r, kValue, *static_cast<const string_crc*>(v));
    }, value);
}

// ---------------------------------------------------------------------------
// The entry.

namespace {

string_crc PlainAnswer(string_crc mode, string_crc channel) {
    if (mode == KZREPORT_WORD_BATCH) return KZREPORT_WORD_CONTINUE;
    if (mode == KZREPORT_WORD_INTERACTIVE) return KZREPORT_WORD_BREAK;
    return channel == KZREPORT_WORD_INTERCEPTED_ASSERT ? KZREPORT_WORD_BREAK : KZREPORT_WORD_CONTINUE;
}

// The site's entry in the table, or null.
KZREPORT_SITE* FindSite(KZREPORT_STATE* state, uint64_t key) {
    for (KZREPORT_SITE& site : state->sites) {
        if (site.key == key) return &site;
    }
    return nullptr;
}

KZREPORT_SITE* RememberSite(KZREPORT_STATE* state, uint64_t key) {
    KZREPORT_SITE* site = &state->sites[state->ring_index];
    *site = {0, key};
    state->ring_index = (state->ring_index + 1) % KZREPORT_SITE_COUNT;
    return site;
}

}  // namespace

KZRESULT KZReport_Assert(int32_t condition, int32_t skip, string_crc channel, string_crc subchannel,
                         string_crc level, void* object, const kzwchar* message, const kzwchar* function,
                         const kzwchar* file, int32_t line, KZREPORT_VALUES* values) {
    if (condition != 0 && skip != 0) return KZREPORT_WORD_CONTINUE;
    KZREPORT_STATE* state = KZReport_GetState();
    string_crc mode = state->mode.load();
    // No graphics device with a render queue exists here, so the state's own
    // lock is the only one: a report of another thread gets the plain answer.
    if (KZCriticalSection_TryEnter(&state->lock) == 0) return PlainAnswer(mode, channel);
    if (state->in_report != 0) {
        KZCriticalSection_Leave(&state->lock);
        return PlainAnswer(mode, channel);
    }
    state->sequence.fetch_add(1);
    state->in_report = 1;
    KZREPORT_VALUES no_values;
    if (values == nullptr) values = &no_values;
    values->cursor = 0;
    KZRESULT answer;
    if (mode == KZREPORT_WORD_BATCH) {
        answer = KZReport_AddToBatch(channel, subchannel, level, function, file, line, values);
    } else if (mode == KZREPORT_WORD_NONE) {
        answer = PlainAnswer(mode, channel);
    } else if (mode == KZREPORT_WORD_INTERACTIVE) {
        answer = KZReport_AskInteractive(channel, subchannel, level, object, message, function, file, line, values);
    } else {
        answer = KZRESULT_INVALID_REPORT_MODE;
    }
    state->in_report = 0;
    KZCriticalSection_Leave(&state->lock);
    return answer;
}

KZRESULT KZReport_AddToBatch(string_crc channel, string_crc subchannel, string_crc level, const kzwchar* function,
                             const kzwchar* file, int32_t line, KZREPORT_VALUES* values) {
    KZREPORT_STATE* state = KZReport_GetState();
    uint64_t key = KZReport_ComputeSiteKey(file, line);
    if (FindSite(state, key) != nullptr) return KZREPORT_WORD_CONTINUE;
    RememberSite(state, key);
    KZREPORT_BATCH_RECORD record;
    KZReportBatch_MakeRecord(&record, state->build_id, channel, subchannel, level,
                             KZString_CrcWide(function, KZSTRING_WHOLE_TEXT), line);
    int32_t count = values != nullptr ? values->count : 0;
    for (int32_t i = 0; i < count && i < kMaxBatchValues; ++i) {
        const KZREPORT_VALUE& value = values->entries[i];
        if (value.writer != nullptr && value.value != nullptr) value.writer(&record, nullptr, value.value);
    }
    KZRESULT added;
    state->batch.Add(&added, &record);
    return KZREPORT_WORD_CONTINUE;
}

namespace {

// The user's answer (or DEFAULT), after showing or asking.
string_crc ShowOrAsk(KZREPORT_STATE* state, KZREPORT_INPUT_PROCESSOR* prompt, bool response_started, string_crc level,
                     const kzwchar* message, const kzwchar* function, const kzwchar* file, int32_t line) {
    bool networked = state->is_networked_game_running != nullptr && state->is_networked_game_running() != 0;
    bool low = level == KZREPORT_WORD_LOW;
    bool show_only = (level != KZREPORT_WORD_MEDIUM && !low) || (low && !networked);
    if (show_only && response_started) {
        prompt->Show(message, function, file, line, low ? 1 : 0);
        return KZREPORT_WORD_DEFAULT;
    }
    KZRESULT answer;
    prompt->Ask(&answer, message, function, file, line);
    return answer;
}

string_crc DecideFromResponse(KZREPORT_STATE* state) {
    string_crc response = state->response.load();
    if (response == KZREPORT_WORD_FULL_REPORT || response == KZREPORT_WORD_CONTINUE) return KZREPORT_WORD_CONTINUE;
    if (response == KZREPORT_WORD_HALT) return KZREPORT_WORD_BREAK;
    return KZReport_GetSettings()->default_offline_action;
}

void LogUnreachableService(KZRESULT failure) {
    KZLOG* log = KZLog_GetGeneral();
    string_crc source = KZStringCrcConst("KZREPORT");
    string_crc severity = KZStringCrcConst("ERROR");
    KZFORMAT_ARGUMENT entries[] = {KZArgCrc(source), KZArgCrc(severity), KZArgCrc(failure)};
    KZFORMAT_ARGUMENT_PACK pack;
    pack.count = 3;
    pack.entries = entries;
    KZLog_WriteEvent(log, KZStringCrcConst("KZREPORT"), __LINE__, &pack);
}

}  // namespace

KZRESULT KZReport_AskInteractive(string_crc channel, string_crc subchannel, string_crc level, void* object,
                                 const kzwchar* message, const kzwchar* function, const kzwchar* file, int32_t line,
                                 KZREPORT_VALUES* values) {
    KZREPORT_STATE* state = KZReport_GetState();
    state->dump_requested.store(0);
    uint64_t key = KZReport_ComputeSiteKey(file, line);
    KZREPORT_SITE* site = FindSite(state, key);
    if (site != nullptr) {
        if (site->answer == KZREPORT_WORD_ALWAYS_CONTINUE || level == KZREPORT_WORD_LOW) return KZREPORT_WORD_CONTINUE;
    } else {
        site = RememberSite(state, key);
    }
    KZREPORT_INPUT_PROCESSOR* prompt = KZReport_GetInputProcessor();
    if (prompt == nullptr) return KZRESULT_NO_INPUT_PROCESSOR;

    KZEvent_Reset(&state->response_event);
    KZRESULT sent = KZReport_SendResponseRequest(channel, subchannel, level, function, file, line, values);
    bool started = sent == KZRESULT_SUCCESS;
    string_crc answer = ShowOrAsk(state, prompt, started, level, message, function, file, line);

    if (started) {
        KZEvent_Wait(&state->response_event, kResponseWaitMicroseconds);
        if (answer == KZREPORT_WORD_BREAK) {
            KZEvent_Signal(&state->response_event, 0);
        } else {
            KZReport_SendReportRequest(channel, subchannel, level, function, file, line, values);
        }
        if (answer == KZREPORT_WORD_DEFAULT) {
            answer = DecideFromResponse(state);
        } else {
            state->full_report_wanted.store(0);
        }
    } else {
        LogUnreachableService(sent);
        state->dump_requested.store(0);
        state->full_report_wanted.store(0);
        if (answer == KZREPORT_WORD_DEFAULT) answer = KZREPORT_WORD_BREAK;
    }
    if (level == KZREPORT_WORD_SEVERE) answer = KZREPORT_WORD_BREAK;
    site->answer = prompt->CanAsk() == 0 ? KZREPORT_WORD_ALWAYS_CONTINUE : answer;

    bool wants_full = answer != KZREPORT_WORD_BREAK && state->full_report_wanted.load() != 0;
    if (wants_full || state->dump_requested.load() != 0) KZReport_SendFullReport(object);
    return answer == KZREPORT_WORD_BREAK ? KZREPORT_WORD_BREAK : KZREPORT_WORD_CONTINUE;
}

int32_t KZReport_InterceptedAssert(const kzwchar* message, const kzwchar* function, const kzwchar* file,
                                   int32_t line) {
    KZRESULT answer = KZReport_Assert(0, 0, KZREPORT_WORD_INTERCEPTED_ASSERT, KZREPORT_WORD_INTERCEPTED_ASSERT,
                                      KZREPORT_WORD_SEVERE, nullptr, message, function, file, line, nullptr);
    return answer != KZREPORT_WORD_CONTINUE ? 1 : 0;
}

// ---------------------------------------------------------------------------
// The batch.

void KZReport_SealBatch() {
    KZREPORT_STATE* state = KZReport_GetState();
    if (state->mode.load() == KZREPORT_WORD_BATCH) state->batch.Seal();
}

int32_t KZReport_HasPendingBatch(int32_t include_retrying) {
    KZREPORT_STATE* state = KZReport_GetState();
    if (state->mode.load() != KZREPORT_WORD_BATCH) return 0;
    return state->batch.HasPending(include_retrying);
}

void KZReport_UpdateBatch() {
    KZREPORT_STATE* state = KZReport_GetState();
    if (state->mode.load() == KZREPORT_WORD_BATCH && state->batch.HasPending(1) != 0) state->batch.Update();
}

void KZReport_Flush() { KZReport_SealBatch(); }

int32_t KZReport_GetPendingCount(int32_t) { return KZReport_HasPendingBatch(1); }

void KZReport_ProcessPending() { KZReport_UpdateBatch(); }

// ---------------------------------------------------------------------------
// Start-up.

void KZReport_InitModule() {
    // Reports raised before start-up found the state built; nothing else is
    // needed on Linux (no on-screen report view) but the way to the report service.
    KZReport_GetState();
    if (KZReport_GetServiceLink() == nullptr) KZReport_SetServiceLink(KZReport_GetDefaultServiceLink());
}

bool KZReport_InterceptAsserts() {
    if (KZReport_GetSettings()->intercept_asserts == 0) return false;
    KZAssert_LightHook = KZReport_InterceptedAssert;
    return true;
}

namespace {
// Installs the reporter as the light assertion hook when asked to.
class KZREPORT_ASSERT_HANDLER_INIT_FUNCTION : public KZLIBRARY::INIT_FUNCTION {
    KZ_CLASS("KZREPORT_ASSERT_HANDLER_INIT_FUNCTION", KZLIBRARY::INIT_FUNCTION)
    // After the feature codes' own start-up (priority -2) has applied the overrides.
    KZREPORT_ASSERT_HANDLER_INIT_FUNCTION() { KZLibrary_RegisterInitFunction(KZLibrary_GetRecord(), this, -3); }
    void Init() override { KZReport_InterceptAsserts(); }
};
KZREPORT_ASSERT_HANDLER_INIT_FUNCTION g_assert_handler_init;
}  // namespace

KZ_REGISTER_INIT_FUNCTION(KZReport_InitModule, 0);
