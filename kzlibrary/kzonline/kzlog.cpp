#include "kzlibrary/kzonline/kzlog.h"

#include "kzlibrary/featurecode/kzfeaturecode.h"
#include "kzlibrary/kzonline/kzlogchannel.h"
#include "kzlibrary/text/kzformat.h"

KZLOG::KZLOG() : events{} { KZCriticalSection_Init(&lock); }

KZLOG::~KZLOG() { KZCriticalSection_Delete(&lock); }

KZLOG* KZLog_GetGeneral() {
    static KZLOG log;
    return &log;
}

int32_t KZLog_WriteEvent(KZLOG* log, string_crc event, int32_t line, const KZFORMAT_ARGUMENT_PACK* arguments) {
    if (log == nullptr) return 0;
    KZSCOPEDLOCK lock(&log->lock);
    if (log->enabled == 0) return 0;
    KZLOG_EVENT& record = log->events[log->total % KZLOG::CAPACITY];
    record = KZLOG_EVENT{event, line, 0, {}};
    int32_t count = arguments != nullptr ? arguments->count : 0;
    for (int32_t i = 0; i < count && record.word_count < 4; ++i) {
        const KZFORMAT_ARGUMENT& argument = arguments->entries[i];
        if (argument.value == nullptr || argument.size != 4) continue;
        record.words[record.word_count++] = *static_cast<const uint32_t*>(argument.value);
    }
    ++log->total;
    return 1;
}

const KZLOG_EVENT* KZLog_GetRecent(KZLOG* log, int32_t n) {
    if (log == nullptr || n < 0) return nullptr;
    KZSCOPEDLOCK lock(&log->lock);
    if (n >= log->total || n >= KZLOG::CAPACITY) return nullptr;
    return &log->events[(log->total - 1 - n) % KZLOG::CAPACITY];
}

namespace {

constexpr string_crc kLogEnabled = KZStringCrcConst("KZLOG_ENABLED");

// The general log's switch.
class KZFEATURECODE_KZLOG_ENABLED : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_KZLOG_ENABLED", KZFEATURECODE_INSTANCE)
    KZFEATURECODE_KZLOG_ENABLED() { ConstructBool(kLogEnabled, 0); }
    void OnValueChanged() override {
        KZLOG* log = KZLog_GetGeneral();
        {
            KZSCOPEDLOCK lock(&log->lock);
            log->enabled = KZFeatureCode_GetList()->GetBool(kLogEnabled);
        }
        // The same switch turns the structured debug channel on and off.
        KZLogChannel_RefreshDebug();
    }
};
KZFEATURECODE_KZLOG_ENABLED g_log_enabled;

}  // namespace
