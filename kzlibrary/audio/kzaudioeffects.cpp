#include "kzlibrary/audio/kzaudioeffects.h"

#include <cstring>

namespace {

constexpr char16_t kRights[] = u"Copyright (C) KZ engine developers";
constexpr uint32_t kMatchAndInPlace = 0x1F;
constexpr uint32_t kInPlaceRequired = 0x3F;

KZAUDIO_EFFECT_REGISTRATION MakeRegistration(KZAUDIO_CLASS_ID id, const char16_t* name, uint32_t flags) {
    KZAUDIO_EFFECT_REGISTRATION r{};
    r.class_id = id;
    std::char_traits<char16_t>::copy(r.friendly_name, name, std::char_traits<char16_t>::length(name));
    std::char_traits<char16_t>::copy(r.rights, kRights, std::char_traits<char16_t>::length(kRights));
    r.major_version = 1;
    r.minor_version = 0;
    r.flags = flags;
    r.min_input_buffers = r.max_input_buffers = r.min_output_buffers = r.max_output_buffers = 1;
    return r;
}

const KZAUDIO_EFFECT_REGISTRATION g_track_plug =
    MakeRegistration({0x575835C4, 0x8FDE, 0x46E5, {0x92, 0x9D, 0x93, 0x86, 0x8B, 0xDC, 0x06, 0xCE}},
                     u"KZ TrackPlug Wrapper APO", kMatchAndInPlace);
const KZAUDIO_EFFECT_REGISTRATION g_side_input =
    MakeRegistration({0x7A6F15F7, 0x1208, 0x47FD, {0xB2, 0xE7, 0xEC, 0x03, 0x78, 0xD2, 0xD8, 0xE4}},
                     u"KZ SideInput Filter APO", kInPlaceRequired);
const KZAUDIO_EFFECT_REGISTRATION g_time_delay =
    MakeRegistration({0xC13D0ED9, 0xDD80, 0x4092, {0xAB, 0x09, 0x32, 0xDD, 0x49, 0xD1, 0x7B, 0x16}},
                     u"KZ Time Delay APO", kInPlaceRequired);

KZAUDIO_TRACKPLUG_HOOKS g_hooks{};

void ProcessThroughPlug(XAPO_TRACKPLUG* plug, float*, uint32_t, uint32_t frames) { plug->processed_frames += frames; }

void ResetPlug(XAPO_TRACKPLUG* plug) {
    std::memset(plug->parameter_blocks, 0, sizeof plug->parameter_blocks);
    plug->processed_frames = 0;
}

KZAUDIO_VOICE_CALLBACK g_voice_callback;

}  // namespace

const KZAUDIO_EFFECT_REGISTRATION& KZAudio_TrackPlugRegistration() { return g_track_plug; }
const KZAUDIO_EFFECT_REGISTRATION& KZAudio_SideInputFilterRegistration() { return g_side_input; }
const KZAUDIO_EFFECT_REGISTRATION& KZAudio_TimeDelayRegistration() { return g_time_delay; }

void Audio_Deinterleave(void* destination, const void* source, uint32_t channels, uint32_t frames) {
    auto* out = static_cast<uint32_t*>(destination);
    const auto* in = static_cast<const uint32_t*>(source);
    for (uint32_t c = 0; c < channels; ++c) {
        for (uint32_t j = 0; j < frames; ++j) out[uint64_t{c} * frames + j] = in[uint64_t{j} * channels + c];
    }
}

void Audio_Interleave(void* destination, const void* source, uint32_t channels, uint32_t frames) {
    auto* out = static_cast<uint32_t*>(destination);
    const auto* in = static_cast<const uint32_t*>(source);
    for (uint32_t c = 0; c < channels; ++c) {
        for (uint32_t j = 0; j < frames; ++j) out[uint64_t{j} * channels + c] = in[uint64_t{c} * frames + j];
    }
}

KZAUDIO_TRACKPLUG_HOOKS* KZAudio_GetTrackPlugHooks() { return &g_hooks; }

XAPO_TRACKPLUG::XAPO_TRACKPLUG() : registration(&g_track_plug) {
    std::memset(parameter_blocks, 0, sizeof parameter_blocks);
    g_hooks.process = ProcessThroughPlug;
    g_hooks.reset = ResetPlug;
    g_hooks.plug = this;
}

XAPO_TRACKPLUG::~XAPO_TRACKPLUG() {
    // The hooks must never reach a plug that is gone.
    if (g_hooks.plug == this) g_hooks = KZAUDIO_TRACKPLUG_HOOKS{};
}

void KZAUDIO_VOICE_CALLBACK::OnVoiceProcessingPassStart(uint32_t) {}
void KZAUDIO_VOICE_CALLBACK::OnVoiceProcessingPassEnd() {}
void KZAUDIO_VOICE_CALLBACK::OnStreamEnd() {}
void KZAUDIO_VOICE_CALLBACK::OnBufferStart(void*) {}

void KZAUDIO_VOICE_CALLBACK::OnBufferEnd(void* buffer_context) {
    if (!buffer_context) return;
    static_cast<KZAUDIO_BUFFER_CONTEXT*>(buffer_context)->busy.store(0, std::memory_order_release);
}

void KZAUDIO_VOICE_CALLBACK::OnLoopEnd(void*) {}
void KZAUDIO_VOICE_CALLBACK::OnVoiceError(void*, int32_t) {}

KZAUDIO_VOICE_CALLBACK* KZAudio_GetWaveformVoiceCallback() { return &g_voice_callback; }
