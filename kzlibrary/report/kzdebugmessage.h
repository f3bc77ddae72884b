// Debug messages: text tagged with a channel word (the name hash of the
// writing module: "DEBUG", "KZFEATURECODES", ...) that a global filter shows
// or hides. Shown text leaves line by line for the debug output (or the
// console in console programs).
//
// The filter starts closed: nothing is written until the feature codes
// KZDEBUGMESSAGE_INCLUDE_ONLY and KZDEBUGMESSAGE_EXCLUDE_ONLY are applied or
// code enables a channel.
#pragma once

#include "kzlibrary/text/kzformat.h"

// The wildcard channel word: enabling it shows every channel not disabled.
constexpr string_crc KZREPORT_CHANNEL_ALL = KZStringCrcConst("*");
constexpr string_crc KZREPORT_CHANNEL_DEBUG = KZStringCrcConst("DEBUG");

// A string buffer over its own window of narrow characters that hands
// complete lines to the output whenever an append does not fit, and the rest
// when flushed. A pipe on a hidden channel keeps its text.
class KZDEBUGMESSAGE_PIPE : public KZSTRINGBUFFER {
    KZ_CLASS("KZDEBUGMESSAGE_PIPE", KZSTRINGBUFFER)

    static constexpr int32_t WindowCapacity = 1024;

    explicit KZDEBUGMESSAGE_PIPE(string_crc channel);
    ~KZDEBUGMESSAGE_PIPE() override;

    // Called by the appends when the window is full: makes room by writing.
    void Reserve(int32_t needed_capacity, int32_t old_length, int32_t added_count) override;
    // Writes the first line of the window (all of it when it holds no line end).
    void Write();
    // Writes until the window is empty or the channel is hidden.
    void Flush();

    string_crc GetChannel() const { return channel_; }

private:
    char window_[WindowCapacity];
    string_crc channel_;
};

// Formats the placeholder text into a pipe and flushes it, when the channel is
// shown; a hidden channel costs no formatting.
void KZReport_WriteToChannel(string_crc channel, const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
void KZReport_Printf(string_crc channel, const kzwchar* format);
template <class... T>
void KZReport_Printf(string_crc channel, const kzwchar* format, const T&... arguments) {
    KZReport_WriteToChannel(channel, format, KZFormatArgs(arguments...));
}

// Shown: not disabled, and enabled or everything switched on.
bool KZReport_IsChannelShown(string_crc channel);
// Not enabled, and either everything is off or the channel is disabled.
int KZReport_IsChannelBlocked(string_crc channel);
// The wildcard switches everything on or off; another word moves between the
// lists (each holds at most 32 words; a word added to a full list is dropped).
void KZReport_SetChannelEnabled(string_crc channel, int enable);
// Closes everything, then applies the two feature-code lists.
void KZReport_ApplyChannelFeatureCodes();
// Back to the start-up state: both lists empty, everything off.
void KZReport_ResetChannelFilter();

// Where written lines go instead of the debug output (tests, tools); null
// restores the debug output.
using KZREPORT_OUTPUT_HOOK = void (*)(const char* text, int32_t length, void* context);
void KZReport_SetOutputHook(KZREPORT_OUTPUT_HOOK hook, void* context);
