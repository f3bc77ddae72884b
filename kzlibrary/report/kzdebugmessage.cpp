#include "kzlibrary/report/kzdebugmessage.h"

#include <cstring>

#include "kzlibrary/boot/kzboot.h"
#include "kzlibrary/core/kzsort.h"
#include "kzlibrary/featurecode/kzfeaturecode.h"
#include "kzlibrary/thread/kzcriticalsection.h"
#include "platform/sysinfo/plat_sysinfo.h"

namespace {

// The filter is changed on the main thread and read by every writer: a lock
// keeps a reader from seeing a list half-shifted.
struct CHANNEL_FILTER {
    KZCRITICALSECTION lock;
    KZSORTEDSET32 enabled = {};
    KZSORTEDSET32 disabled = {};
    bool all_on = false;
    bool all_off = true;
    KZREPORT_OUTPUT_HOOK hook = nullptr;
    void* hook_context = nullptr;

    // Both under the lock.
    void Enable(string_crc channel) {
        if (channel == KZREPORT_CHANNEL_ALL) {
            all_on = true;
            all_off = false;
            return;
        }
        KZSortedSet32_Remove(&disabled, channel);
        KZSortedSet32_Add(&enabled, channel);
    }
    void Disable(string_crc channel) {
        if (channel == KZREPORT_CHANNEL_ALL) {
            all_off = true;
            return;
        }
        KZSortedSet32_Remove(&enabled, channel);
        KZSortedSet32_Add(&disabled, channel);
    }
};

CHANNEL_FILTER& Filter() {
    static CHANNEL_FILTER filter;
    return filter;
}

// Hands one line to the output. The debug output gets a line end when the
// line has none, in the same write, so that lines never run together.
void OutputLine(const char* line, int32_t length) {
    CHANNEL_FILTER& filter = Filter();
    KZREPORT_OUTPUT_HOOK hook;
    void* context;
    {
        KZSCOPEDLOCK locked(&filter.lock);
        hook = filter.hook;
        context = filter.hook_context;
    }
    const bool console = KZBoot_GetGlobalModuleData()->console_mode != 0;
    char text[KZDEBUGMESSAGE_PIPE::WindowCapacity + 1];
    std::memcpy(text, line, static_cast<size_t>(length));
    const char last = length > 0 ? line[length - 1] : 0;
    if (!console && last != '\n' && last != '\r') text[length++] = '\n';
    if (hook) {
        hook(text, length, context);
    } else if (console) {
        plat::WriteConsoleText(text, static_cast<size_t>(length));
    } else {
        plat::WriteDebugText(text, static_cast<size_t>(length));
    }
}

void ApplyList(string_crc list_name, bool include) {
    const KZFIELDLIST_ITEM* item = KZFeatureCode_GetList()->FindStringCrcItem(list_name);
    if (!item) return;
    CHANNEL_FILTER& filter = Filter();
    for (int32_t i = 0; i < item->Count(); ++i) {
        string_crc channel;
        std::memcpy(&channel, item->Element(i), sizeof channel);
        if (include) {
            filter.Enable(channel);
        } else {
            filter.Disable(channel);
        }
    }
}

constexpr string_crc kIncludeOnly = KZStringCrcConst("KZDEBUGMESSAGE_INCLUDE_ONLY");
constexpr string_crc kExcludeOnly = KZStringCrcConst("KZDEBUGMESSAGE_EXCLUDE_ONLY");

}  // namespace

// The two channel lists: every channel but the word 0 is shown by default.
class KZFEATURECODE_KZDEBUGMESSAGE_INCLUDE_ONLY : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_KZDEBUGMESSAGE_INCLUDE_ONLY", KZFEATURECODE_INSTANCE)
    KZFEATURECODE_KZDEBUGMESSAGE_INCLUDE_ONLY() { ConstructInt32(kIncludeOnly, KZREPORT_CHANNEL_ALL); }
    void OnValueChanged() override { KZReport_ApplyChannelFeatureCodes(); }
};

class KZFEATURECODE_KZDEBUGMESSAGE_EXCLUDE_ONLY : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_KZDEBUGMESSAGE_EXCLUDE_ONLY", KZFEATURECODE_INSTANCE)
    KZFEATURECODE_KZDEBUGMESSAGE_EXCLUDE_ONLY() { ConstructInt32(kExcludeOnly, 0); }
    void OnValueChanged() override { KZReport_ApplyChannelFeatureCodes(); }
};

static KZFEATURECODE_KZDEBUGMESSAGE_INCLUDE_ONLY g_include_only;
static KZFEATURECODE_KZDEBUGMESSAGE_EXCLUDE_ONLY g_exclude_only;

bool KZReport_IsChannelShown(string_crc channel) {
    CHANNEL_FILTER& filter = Filter();
    KZSCOPEDLOCK locked(&filter.lock);
    if (KZSortedSet32_Contains(&filter.disabled, channel)) return false;
    return KZSortedSet32_Contains(&filter.enabled, channel) || (filter.all_on && !filter.all_off);
}

int KZReport_IsChannelBlocked(string_crc channel) {
    CHANNEL_FILTER& filter = Filter();
    KZSCOPEDLOCK locked(&filter.lock);
    if (KZSortedSet32_Contains(&filter.enabled, channel)) return 0;
    return filter.all_off || KZSortedSet32_Contains(&filter.disabled, channel);
}

void KZReport_SetChannelEnabled(string_crc channel, int enable) {
    CHANNEL_FILTER& filter = Filter();
    KZSCOPEDLOCK locked(&filter.lock);
    if (enable) {
        filter.Enable(channel);
    } else {
        filter.Disable(channel);
    }
}

void KZReport_ApplyChannelFeatureCodes() {
    CHANNEL_FILTER& filter = Filter();
    KZSCOPEDLOCK locked(&filter.lock);
    // The lists are kept: channels enabled by code stay enabled.
    filter.all_off = true;
    filter.all_on = false;
    ApplyList(kIncludeOnly, true);
    ApplyList(kExcludeOnly, false);
}

void KZReport_ResetChannelFilter() {
    CHANNEL_FILTER& filter = Filter();
    KZSCOPEDLOCK locked(&filter.lock);
    filter.enabled = {};
    filter.disabled = {};
    filter.all_on = false;
    filter.all_off = true;
}

void KZReport_SetOutputHook(KZREPORT_OUTPUT_HOOK hook, void* context) {
    CHANNEL_FILTER& filter = Filter();
    KZSCOPEDLOCK locked(&filter.lock);
    filter.hook = hook;
    filter.hook_context = context;
}

void KZReport_WriteToChannel(string_crc channel, const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) {
    if (!KZReport_IsChannelShown(channel)) return;
    KZDEBUGMESSAGE_PIPE pipe(channel);
    pipe.FormatV(format, pack);
    pipe.Flush();
}

void KZReport_Printf(string_crc channel, const kzwchar* format) {
    KZFORMAT_ARGUMENT_PACK none;
    KZReport_WriteToChannel(channel, format, &none);
}

// ---------------------------------------------------------------------------
// The pipe

KZDEBUGMESSAGE_PIPE::KZDEBUGMESSAGE_PIPE(string_crc channel) : channel_(channel) {
    AttachNarrow(window_, WindowCapacity, 0);
}

KZDEBUGMESSAGE_PIPE::~KZDEBUGMESSAGE_PIPE() { Flush(); }

void KZDEBUGMESSAGE_PIPE::Reserve(int32_t, int32_t, int32_t) { Write(); }

void KZDEBUGMESSAGE_PIPE::Write() {
    if (length_ == 0 || !KZReport_IsChannelShown(channel_)) return;
    const void* line_end = std::memchr(window_, '\n', static_cast<size_t>(length_));
    const int32_t line_length =
        line_end ? static_cast<int32_t>(static_cast<const char*>(line_end) - window_) + 1 : length_;
    OutputLine(window_, line_length);
    std::memmove(window_, window_ + line_length, static_cast<size_t>(length_ - line_length));
    length_ -= line_length;
    Terminate();
}

void KZDEBUGMESSAGE_PIPE::Flush() {
    while (length_ > 0) {
        const int32_t before = length_;
        Write();
        if (length_ == before) return;  // a hidden channel keeps its text
    }
}
