#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/fieldlist/kzfieldlist.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/report/kzreport.h"
#include "kzlibrary/system/kzsystem.h"

namespace {

std::atomic<KZREPORT_SERVICE_LINK*> g_link{nullptr};

constexpr uint64_t kFullReportWaitMicroseconds = 5'000'000;
constexpr int32_t kMaxRequestValues = 32;

template <class CALLBACK>
CALLBACK* NewCallback(KZHEAPINTERFACE* heap, uint64_t sequence) {
    void* block = KZHeap_AllocateFrom(sizeof(CALLBACK), heap, 0, KZ_FILE_HASH, __LINE__, alignof(CALLBACK), 1);
    return block != nullptr ? new (block) CALLBACK(sequence) : nullptr;
}

struct REQUEST_KIND {
    string_crc service;
    KZRESULT alloc_failed;
    KZRESULT create_failed;
    KZRESULT start_failed;
};

constexpr REQUEST_KIND kResponseRequest = {KZStringCrcConst("KZREPORT:RESPONSE"), KZRESULT_RESPONSE_ALLOC_FAILED,
                                           KZRESULT_RESPONSE_CREATE_FAILED, KZRESULT_RESPONSE_START_FAILED};
constexpr REQUEST_KIND kReportRequest = {KZStringCrcConst("KZREPORT:REPORT"), KZRESULT_REPORT_ALLOC_FAILED,
                                         KZRESULT_REPORT_CREATE_FAILED, KZRESULT_REPORT_START_FAILED};

template <class CALLBACK>
KZRESULT SendRequest(const REQUEST_KIND& kind, string_crc channel, string_crc subchannel, string_crc level,
                     const kzwchar* function, const kzwchar* file, int32_t line, KZREPORT_VALUES* values) {
    KZREPORT_SERVICE_LINK* link = g_link.load();
    if (link == nullptr) return kind.create_failed;
    KZREPORT_STATE* state = KZReport_GetState();
    CALLBACK* callback = NewCallback<CALLBACK>(link->GetHeap(), state->sequence.load());
    if (callback == nullptr) return kind.alloc_failed;
    KZRESULT result;
    KZFIELDLIST* body = nullptr;
    link->CreateRequest(&result, &body, kind.service);
    if (result != KZRESULT_SUCCESS || body == nullptr) {
        KZREPORT_REQUEST_CALLBACK::Delete(callback);
        return result != KZRESULT_SUCCESS ? kind.create_failed : KZRESULT_NO_REQUEST;
    }
    KZReport_FillRequest(body, channel, subchannel, level, function, file, line, values);
    float timeout = 0.0f;
    if (kind.service == kResponseRequest.service) {
        state->response.store(KZREPORT_WORD_NONE);
        KZREPORT_INPUT_PROCESSOR* prompt = KZReport_GetInputProcessor();
        timeout = prompt != nullptr ? prompt->GetWaitTime() : 0.0f;
    } else {
        state->report_id.store(0);
    }
    link->Start(&result, body, callback, timeout);
    if (result != KZRESULT_SUCCESS) {
        KZREPORT_REQUEST_CALLBACK::Delete(callback);
        return kind.start_failed;
    }
    return KZRESULT_SUCCESS;
}

// Steps shared by both completions: a stale callback changes nothing, a
// failed or empty reply leaves its failure word. True when the reply can be read.
bool BeginCompletion(uint64_t sequence, const KZFIELDLIST_READ_ONLY* reply, KZRESULT result) {
    KZREPORT_STATE* state = KZReport_GetState();
    if (sequence != state->sequence.load()) return false;
    if (result != KZRESULT_SUCCESS || reply == nullptr) {
        state->response.store(KZREPORT_WORD_SERVER_ERROR);
        return false;
    }
    if (reply->HasItem(KZStringCrcConst("RESPONSE")) == 0) {
        state->response.store(KZREPORT_WORD_MISSING_RESPONSE);
        return false;
    }
    return true;
}

void EndCompletion(uint64_t sequence) {
    KZREPORT_STATE* state = KZReport_GetState();
    if (sequence == state->sequence.load()) KZEvent_Signal(&state->response_event, 0);
}

}  // namespace

void KZReport_SetServiceLink(KZREPORT_SERVICE_LINK* link) { g_link.store(link); }

KZREPORT_SERVICE_LINK* KZReport_GetServiceLink() { return g_link.load(); }

void KZREPORT_REQUEST_CALLBACK::Delete(KZREPORT_REQUEST_CALLBACK* callback) {
    if (callback == nullptr) return;
    callback->~KZREPORT_REQUEST_CALLBACK();
    KZHeap_Free(callback);
}

void KZREPORT_RESPONSE_REQUEST_CALLBACK::OnRequestComplete(const KZFIELDLIST_READ_ONLY* reply, KZRESULT result) {
    uint64_t created_under = sequence;
    if (BeginCompletion(created_under, reply, result)) {
        KZREPORT_STATE* state = KZReport_GetState();
        string_crc response = reply->GetHash(KZStringCrcConst("RESPONSE"));
        state->response.store(response);
        state->dump_type.store(KZReport_GetSettings()->default_coredump_type);
        state->dump_requested.store(0);
        state->full_report_wanted.store(response == KZREPORT_WORD_FULL_REPORT ? 1 : 0);
        if (reply->HasItem(KZStringCrcConst("REQUEST_COREDUMP")) != 0) {
            state->dump_requested.store(reply->GetBool(KZStringCrcConst("REQUEST_COREDUMP")) != 0 ? 1 : 0);
        }
        // The service may only lower the dump to none: a reply asking for a
        // fuller dump than configured could collect what the process holds.
        if (reply->HasItem(KZStringCrcConst("DUMP_TYPE")) != 0 &&
            reply->GetHash(KZStringCrcConst("DUMP_TYPE")) == KZREPORT_WORD_NONE) {
            state->dump_type.store(KZREPORT_WORD_NONE);
        }
    }
    EndCompletion(created_under);
    Delete(this);
}

void KZREPORT_REPORT_REQUEST_CALLBACK::OnRequestComplete(const KZFIELDLIST_READ_ONLY* reply, KZRESULT result) {
    uint64_t created_under = sequence;
    KZREPORT_STATE* state = KZReport_GetState();
    // The decision rests on the response request alone: this reply may arrive
    // while the reporter reads the response word, so it only names the report.
    if (created_under == state->sequence.load() && result == KZRESULT_SUCCESS && reply != nullptr) {
        state->report_id.store(reply->GetInt64(KZStringCrcConst("REPORTID")));
    }
    EndCompletion(created_under);
    Delete(this);
}

KZRESULT KZReport_SendResponseRequest(string_crc channel, string_crc subchannel, string_crc level,
                                      const kzwchar* function, const kzwchar* file, int32_t line,
                                      KZREPORT_VALUES* values) {
    if (KZReport_GetInputProcessor() == nullptr) return KZRESULT_NO_INPUT_PROCESSOR;
    return SendRequest<KZREPORT_RESPONSE_REQUEST_CALLBACK>(kResponseRequest, channel, subchannel, level, function,
                                                           file, line, values);
}

KZRESULT KZReport_SendReportRequest(string_crc channel, string_crc subchannel, string_crc level,
                                    const kzwchar* function, const kzwchar* file, int32_t line,
                                    KZREPORT_VALUES* values) {
    return SendRequest<KZREPORT_REPORT_REQUEST_CALLBACK>(kReportRequest, channel, subchannel, level, function, file,
                                                         line, values);
}

KZRESULT KZReport_FillRequest(KZFIELDLIST* request, string_crc channel, string_crc subchannel, string_crc level,
                              const kzwchar* function, const kzwchar* file, int32_t line,
                              const KZREPORT_VALUES* values) {
    if (request == nullptr) return KZRESULT_INVALID_PARAMETER;
    KZRESULT result;
    uint64_t frames[KZREPORT_MAX_FRAMES];
    int32_t frame_count = 0;
    if (KZReport_CaptureCallStack(frames, &frame_count, KZREPORT_MAX_FRAMES, 1, 0) == KZRESULT_SUCCESS) {
        KZFIELDLIST* stack = request->AddList(KZStringCrcConst("CALLSTACK"));
        if (stack != nullptr) {
            stack->SetU32(&result, KZStringCrcConst("FRAME_COUNT"), static_cast<uint32_t>(frame_count));
            for (int32_t i = 0; i < frame_count; ++i) stack->SetInt64(&result, KZStringCrcConst("FRAMES"), frames[i], i);
        }
    }
    int64_t now = 0;
    KZSystem_Get()->GetCurrentTime(&now);
    request->SetS64(&result, KZStringCrcConst("TIMESTAMP"), now);
    request->SetU32(&result, KZStringCrcConst("BUILD_ID"), KZReport_GetState()->build_id);
    request->SetInt32(&result, KZStringCrcConst("CHANNEL"), channel);
    request->SetInt32(&result, KZStringCrcConst("SUBCHANNEL"), subchannel);
    request->SetInt32(&result, KZStringCrcConst("LEVEL"), level);
    KZFIELDLIST* source = request->AddList(KZStringCrcConst("SOURCE"));
    if (source != nullptr) {
        source->SetString16(&result, KZStringCrcConst("FUNCTION"), function != nullptr ? function : u"");
        source->SetString16(&result, KZStringCrcConst("FILE"), file != nullptr ? file : u"");
        source->SetS32(&result, KZStringCrcConst("LINE"), line);
    }
    KZFIELDLIST* user_data = request->AddList(KZStringCrcConst("USERDATA"));
    if (user_data == nullptr) return KZRESULT_SUCCESS;
    int32_t count = values != nullptr ? values->count : 0;
    if (count < 0) count = 0;
    if (count > kMaxRequestValues) count = kMaxRequestValues;
    user_data->SetS32(&result, KZStringCrcConst("COUNT"), count);
    for (int32_t i = 0; i < count; ++i) {
        char name[24];
        std::snprintf(name, sizeof(name), "FIELD_%02d", static_cast<int>(i));
        KZFIELDLIST* field = user_data->AddList(KZString_CrcNarrow(name, KZSTRING_WHOLE_TEXT));
        if (field == nullptr) break;
        const KZREPORT_VALUE& value = values->entries[i];
        if (value.writer != nullptr && value.value != nullptr) value.writer(nullptr, field, value.value);
    }
    return KZRESULT_SUCCESS;
}

string_crc KZREPORT_FULL_REPORT::GetPlatform() const { return KZREPORT_WORD_LINUX64; }

KZRESULT KZReport_SendFullReport(void* object) {
    KZREPORT_STATE* state = KZReport_GetState();
    KZEvent_Wait(&state->response_event, kFullReportWaitMicroseconds);
    if (state->report_id.load() == 0 && state->full_report_wanted.load() != 0) return KZRESULT_NO_REPORT_ID;
    KZREPORT_SERVICE_LINK* link = g_link.load();
    const char* full_uri = link != nullptr ? link->FindServiceUri(KZStringCrcConst("KZREPORT:FULL_REPORT")) : nullptr;
    const char* dump_uri = link != nullptr ? link->FindServiceUri(KZStringCrcConst("KZREPORT:COREDUMP")) : nullptr;
    if (full_uri == nullptr || dump_uri == nullptr) return KZRESULT_NO_FULL_REPORT_SERVICE;
    // Copies: the service descriptions may change while the report is sent.
    KZHEAPINTERFACE* heap = link->GetHeap();
    char* full_copy = KZString_DuplicateNarrow(full_uri, std::strlen(full_uri) + 1, heap);
    char* dump_copy = KZString_DuplicateNarrow(dump_uri, std::strlen(dump_uri) + 1, heap);
    KZRESULT result = KZRESULT_OUT_OF_MEMORY;
    if (full_copy != nullptr && dump_copy != nullptr) {
        KZREPORT_FULL_REPORT_RECORD record{state->report_id.load(), state->build_id,
                                           state->full_report_wanted.load(), state->dump_requested.load(),
                                           state->dump_type.load(), object, dump_copy, full_copy};
        KZREPORT_FULL_REPORT report(&record);
        report.Run(&result);
    }
    KZHeap_Free(full_copy);
    KZHeap_Free(dump_copy);
    return result;
}
