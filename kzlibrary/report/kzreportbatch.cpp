#include "kzlibrary/report/kzreportbatch.h"

#include <cstring>

#include "kzlibrary/core/kzresult.h"

void KZReportBatch_Construct(KZREPORT_BATCH* batch) {
    std::memset(batch->slots, 0, sizeof batch->slots);
    batch->count = 0;
    batch->total_size = 0;
    KZCriticalSection_Init(&batch->lock);
}

void KZReportBatch_Destruct(KZREPORT_BATCH* batch) { KZCriticalSection_Delete(&batch->lock); }

KZRESULT* KZReportBatch_Add(KZREPORT_BATCH* batch, KZRESULT* result, const KZREPORT_WORD_RECORD* record) {
    // A longer record would make serialisation read past its slot.
    if (!record || record->length > KZREPORT_RECORD_MAX_WORDS) {
        return KZResult_Set(result, KZRESULT_INVALID_PARAMETER);
    }
    if (batch->count >= KZREPORT_BATCH_SLOTS) return KZResult_Set(result, KZRESULT_REPORT_BATCH_FULL);
    batch->slots[batch->count++] = *record;
    batch->total_size += 8 * record->length;
    return KZResult_Set(result, KZRESULT_SUCCESS);
}

void KZReportBatch_Clear(KZREPORT_BATCH* batch) {
    batch->count = 0;
    batch->total_size = 0;
}

uint64_t KZReportBatch_Serialize(KZREPORT_BATCH* batch, void* buffer, uint64_t capacity) {
    KZSCOPEDLOCK hold(&batch->lock);
    if (!buffer) return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    uint64_t written = 0;
    for (int32_t i = 0; i < batch->count; ++i) {
        uint64_t bytes = 8 * batch->slots[i].length;
        if (written + bytes > capacity) break;
        std::memcpy(out + written, batch->slots[i].words, bytes);
        written += bytes;
    }
    return written;
}
