// Descriptors of the audio engine's own effects, the sample-layout routines of
// the track plug, and the voice callback that hands played buffers back to
// the waveform effect. The mixing graph itself lives with the audio engine.
#pragma once

#include <atomic>
#include <cstdint>

struct KZAUDIO_CLASS_ID {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
};

// Flags of an effect's registration: what must match between input and
// output, and whether processing happens in place.
constexpr uint32_t KZAUDIO_EFFECT_CHANNELS_MUST_MATCH = 0x01;
constexpr uint32_t KZAUDIO_EFFECT_FRAMERATE_MUST_MATCH = 0x02;
constexpr uint32_t KZAUDIO_EFFECT_BITSPERSAMPLE_MUST_MATCH = 0x04;
constexpr uint32_t KZAUDIO_EFFECT_BUFFERCOUNT_MUST_MATCH = 0x08;
constexpr uint32_t KZAUDIO_EFFECT_INPLACE_SUPPORTED = 0x10;
constexpr uint32_t KZAUDIO_EFFECT_INPLACE_REQUIRED = 0x20;

struct KZAUDIO_EFFECT_REGISTRATION {
    KZAUDIO_CLASS_ID class_id;
    char16_t friendly_name[256];
    char16_t rights[256];
    uint32_t major_version;
    uint32_t minor_version;
    uint32_t flags;
    uint32_t min_input_buffers;
    uint32_t max_input_buffers;
    uint32_t min_output_buffers;
    uint32_t max_output_buffers;
};

const KZAUDIO_EFFECT_REGISTRATION& KZAudio_TrackPlugRegistration();
const KZAUDIO_EFFECT_REGISTRATION& KZAudio_SideInputFilterRegistration();
const KZAUDIO_EFFECT_REGISTRATION& KZAudio_TimeDelayRegistration();

// 32-bit samples. Deinterleave: destination[c N + j] = source[j C + c];
// Interleave is the inverse.
void Audio_Deinterleave(void* destination, const void* source, uint32_t channels, uint32_t frames);
void Audio_Interleave(void* destination, const void* source, uint32_t channels, uint32_t frames);

class XAPO_TRACKPLUG;
// The audio engine's hooks into the active track plug.
struct KZAUDIO_TRACKPLUG_HOOKS {
    void (*process)(XAPO_TRACKPLUG* plug, float* samples, uint32_t channels, uint32_t frames);
    void (*reset)(XAPO_TRACKPLUG* plug);
    XAPO_TRACKPLUG* plug;
};
KZAUDIO_TRACKPLUG_HOOKS* KZAudio_GetTrackPlugHooks();

class XAPO_TRACKPLUG {
public:
    static constexpr uint32_t ParameterBlockCount = 3;
    static constexpr uint32_t ParameterBlockSize = 416;

    XAPO_TRACKPLUG();
    ~XAPO_TRACKPLUG();
    XAPO_TRACKPLUG(const XAPO_TRACKPLUG&) = delete;
    XAPO_TRACKPLUG& operator=(const XAPO_TRACKPLUG&) = delete;

    const KZAUDIO_EFFECT_REGISTRATION* registration;
    alignas(16) uint8_t parameter_blocks[ParameterBlockCount][ParameterBlockSize];
    uint32_t processed_frames = 0;
};

// Context record of a buffer submitted by the waveform effect.
struct KZAUDIO_BUFFER_CONTEXT {
    // Set by the effect when it submits the buffer; cleared from the mixer's
    // thread when the buffer has played.
    std::atomic<uint32_t> busy{0};
    uint32_t index = 0;
};

// One shared, stateless callback for every source voice of the waveform
// effect, its operations in the mixer's order.
class KZAUDIO_VOICE_CALLBACK {
public:
    void OnVoiceProcessingPassStart(uint32_t bytes_required);
    void OnVoiceProcessingPassEnd();
    void OnStreamEnd();
    void OnBufferStart(void* buffer_context);
    void OnBufferEnd(void* buffer_context);
    void OnLoopEnd(void* buffer_context);
    void OnVoiceError(void* buffer_context, int32_t error);
};
KZAUDIO_VOICE_CALLBACK* KZAudio_GetWaveformVoiceCallback();
