// The three log channels of the process and the feature codes that drive
// their filters. Records are collected in memory only: an uploader must be
// installed as a buffer's collector before anything leaves the process, and
// telemetry starts switched off (opt-in) so that nothing is gathered about
// the player unless the feature codes ask for it.
#include "kzlibrary/featurecode/kzfeaturecode.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/kzonline/kzlogchannel.h"

namespace {

constexpr string_crc kFlushSeconds = KZStringCrcConst("KZLOG_FORCE_FLUSH_SECONDS");
constexpr string_crc kSecondUploadHash = KZStringCrcConst("LOG");

struct CHANNEL_CODES {
    string_crc enabled;
    string_crc include;
    string_crc exclude;
};
constexpr CHANNEL_CODES kDebugCodes = {KZStringCrcConst("KZLOG_ENABLED"), KZStringCrcConst("KZLOG_INCLUDE"),
                                       KZStringCrcConst("KZLOG_EXCLUDE")};
constexpr CHANNEL_CODES kEventCodes = {KZStringCrcConst("KZEVENT_ENABLED"), KZStringCrcConst("KZEVENT_INCLUDE"),
                                       KZStringCrcConst("KZEVENT_EXCLUDE")};
constexpr CHANNEL_CODES kTelemetryCodes = {KZStringCrcConst("KZTELEMETRY_ENABLED"),
                                           KZStringCrcConst("KZTELEMETRY_INCLUDE"),
                                           KZStringCrcConst("KZTELEMETRY_EXCLUDE")};

KZLOG_CHANNEL* CreateChannel(string_crc upload_hash, string_crc service_word, float flush_interval) {
    void* memory = KZHeap_Allocate(sizeof(KZLOG_CHANNEL), KZStringCrcConst("kzlogchannel_startup.cpp"), __LINE__,
                                   alignof(KZLOG_CHANNEL), 0);
    return KZLogChannel_Create(memory, KZHeap_GetGlobalHeap(), nullptr, upload_hash, kSecondUploadHash, service_word,
                               flush_interval);
}

void Refresh(KZLOG_CHANNEL* channel, const CHANNEL_CODES& codes) {
    if (channel) KZLogChannel_SetFilters(channel, codes.enabled, codes.include, codes.exclude);
}

// A feature code whose changes reload one channel's filters.
template <KZLOG_CHANNEL* (*CHANNEL)(), const CHANNEL_CODES* CODES>
class CHANNEL_CODE : public KZFEATURECODE_INSTANCE {
public:
    void OnValueChanged() override { Refresh(CHANNEL(), *CODES); }
};

#define KZ_CHANNEL_FEATURECODE(NAME, CHANNEL, CODES, CONSTRUCT, DEFAULT)               \
    class KZFEATURECODE_##NAME : public CHANNEL_CODE<CHANNEL, &CODES> {                \
        KZ_CLASS("KZFEATURECODE_" #NAME, KZFEATURECODE_INSTANCE)                       \
        KZFEATURECODE_##NAME() { CONSTRUCT(KZStringCrcConst(#NAME), DEFAULT); }        \
    };                                                                                 \
    KZFEATURECODE_##NAME g_featurecode_##NAME

class KZFEATURECODE_KZLOG_FORCE_FLUSH_SECONDS : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_KZLOG_FORCE_FLUSH_SECONDS", KZFEATURECODE_INSTANCE)
    KZFEATURECODE_KZLOG_FORCE_FLUSH_SECONDS() { ConstructFloat(kFlushSeconds, 30.0f); }
};
KZFEATURECODE_KZLOG_FORCE_FLUSH_SECONDS g_flush_seconds;

}  // namespace

KZLOG_CHANNEL* KZLogChannel_GetDebug() {
    static KZLOG_CHANNEL* channel =
        CreateChannel(0x28551BDFu, KZStringCrcConst("DEBUGLOG"), KZFeatureCode_GetList()->GetFloat(kFlushSeconds));
    return channel;
}

KZLOG_CHANNEL* KZLogChannel_GetEvents() {
    static KZLOG_CHANNEL* channel = CreateChannel(0x28551BDFu, KZStringCrcConst("EVENTLOG"), 0);
    return channel;
}

KZLOG_CHANNEL* KZLogChannel_GetTelemetry() {
    static KZLOG_CHANNEL* channel = CreateChannel(0x3734909Eu, KZStringCrcConst("TELEMETRYLOG"), 0);
    return channel;
}

void KZLogChannel_RefreshDebug() { Refresh(KZLogChannel_GetDebug(), kDebugCodes); }
void KZLogChannel_RefreshEvents() { Refresh(KZLogChannel_GetEvents(), kEventCodes); }
void KZLogChannel_RefreshTelemetry() { Refresh(KZLogChannel_GetTelemetry(), kTelemetryCodes); }

namespace {

// In start-up order: the debug channel and its codes (its switch,
// KZLOG_ENABLED, lives with the general log), the online request reporting
// switches, then the event and the telemetry channels with theirs.
[[maybe_unused]] KZLOG_CHANNEL* const g_debug_channel = KZLogChannel_GetDebug();
KZ_CHANNEL_FEATURECODE(KZLOG_INCLUDE, KZLogChannel_GetDebug, kDebugCodes, ConstructInt32, 0);
KZ_CHANNEL_FEATURECODE(KZLOG_EXCLUDE, KZLogChannel_GetDebug, kDebugCodes, ConstructInt32, 0);

#define KZ_SWITCH_FEATURECODE(NAME, DEFAULT)                                           \
    class KZFEATURECODE_##NAME : public KZFEATURECODE_INSTANCE {                       \
        KZ_CLASS("KZFEATURECODE_" #NAME, KZFEATURECODE_INSTANCE)                       \
        KZFEATURECODE_##NAME() { ConstructBool(KZStringCrcConst(#NAME), DEFAULT); }    \
    };                                                                                 \
    KZFEATURECODE_##NAME g_featurecode_##NAME

KZ_SWITCH_FEATURECODE(KZONLINE_SERVICE_REQUEST_EMAIL_ERRORS, 0);
KZ_SWITCH_FEATURECODE(KZONLINE_SERVICE_REQUEST_REPORT_ERRORS, 1);
KZ_SWITCH_FEATURECODE(KZONLINE_SERVICE_REQUEST_REPORT_ON_SUCCESS, 1);

[[maybe_unused]] KZLOG_CHANNEL* const g_event_channel = KZLogChannel_GetEvents();
KZ_CHANNEL_FEATURECODE(KZEVENT_ENABLED, KZLogChannel_GetEvents, kEventCodes, ConstructBool, 1);
KZ_CHANNEL_FEATURECODE(KZEVENT_INCLUDE, KZLogChannel_GetEvents, kEventCodes, ConstructInt32, 0);
KZ_CHANNEL_FEATURECODE(KZEVENT_EXCLUDE, KZLogChannel_GetEvents, kEventCodes, ConstructInt32, 0);

[[maybe_unused]] KZLOG_CHANNEL* const g_telemetry_channel = KZLogChannel_GetTelemetry();
KZ_CHANNEL_FEATURECODE(KZTELEMETRY_ENABLED, KZLogChannel_GetTelemetry, kTelemetryCodes, ConstructBool, 0);
KZ_CHANNEL_FEATURECODE(KZTELEMETRY_INCLUDE, KZLogChannel_GetTelemetry, kTelemetryCodes, ConstructInt32, 0);
KZ_CHANNEL_FEATURECODE(KZTELEMETRY_EXCLUDE, KZLogChannel_GetTelemetry, kTelemetryCodes, ConstructInt32, 0);

// The defaults hold from the start, before any override is applied.
[[maybe_unused]] const bool g_filters_loaded =
    (KZLogChannel_RefreshDebug(), KZLogChannel_RefreshEvents(), KZLogChannel_RefreshTelemetry(), true);

}  // namespace
