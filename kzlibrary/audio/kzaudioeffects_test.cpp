#include "kzlibrary/audio/kzaudioeffects.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(KZAudioEffectsTest, RegistrationRecordsCarryIdsNamesAndFlags) {
    struct Case {
        const KZAUDIO_EFFECT_REGISTRATION& record;
        uint32_t data1;
        uint8_t last;
        std::u16string name;
        uint32_t flags;
    };
    const Case cases[] = {
        {KZAudio_TrackPlugRegistration(), 0x575835C4, 0xCE, u"KZ TrackPlug Wrapper APO", 0x1F},
        {KZAudio_SideInputFilterRegistration(), 0x7A6F15F7, 0xE4, u"KZ SideInput Filter APO", 0x3F},
        {KZAudio_TimeDelayRegistration(), 0xC13D0ED9, 0x16, u"KZ Time Delay APO", 0x3F},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.record.class_id.data1, c.data1);
        EXPECT_EQ(c.record.class_id.data4[7], c.last);
        EXPECT_EQ(std::u16string(c.record.friendly_name), c.name);
        EXPECT_EQ(c.record.friendly_name[255], 0);
        EXPECT_NE(c.record.rights[0], 0);
        EXPECT_EQ(c.record.major_version, 1u);
        EXPECT_EQ(c.record.minor_version, 0u);
        EXPECT_EQ(c.record.flags, c.flags);
        EXPECT_EQ(c.record.min_input_buffers + c.record.max_input_buffers + c.record.min_output_buffers +
                      c.record.max_output_buffers,
                  4u);
    }
    EXPECT_EQ(KZAudio_TrackPlugRegistration().class_id.data2, 0x8FDE);
    EXPECT_EQ(KZAudio_TimeDelayRegistration().class_id.data3, 0x4092);
}

TEST(KZAudioEffectsTest, InterleavingRoundTrips) {
    const uint32_t channels = 3, frames = 4;
    std::vector<uint32_t> interleaved(channels * frames);
    for (uint32_t j = 0; j < frames; ++j) {
        for (uint32_t c = 0; c < channels; ++c) interleaved[j * channels + c] = 100 * c + j;
    }
    std::vector<uint32_t> planar(channels * frames);
    Audio_Deinterleave(planar.data(), interleaved.data(), channels, frames);
    EXPECT_EQ(planar, (std::vector<uint32_t>{0, 1, 2, 3, 100, 101, 102, 103, 200, 201, 202, 203}));
    std::vector<uint32_t> back(channels * frames);
    Audio_Interleave(back.data(), planar.data(), channels, frames);
    EXPECT_EQ(back, interleaved);
}

TEST(KZAudioEffectsTest, TrackPlugClearsItsBlocksAndOwnsTheHooksWhileAlive) {
    {
        XAPO_TRACKPLUG plug;
        EXPECT_EQ(plug.registration, &KZAudio_TrackPlugRegistration());
        for (const auto& block : plug.parameter_blocks) {
            for (uint8_t byte : block) ASSERT_EQ(byte, 0);
        }
        KZAUDIO_TRACKPLUG_HOOKS* hooks = KZAudio_GetTrackPlugHooks();
        ASSERT_EQ(hooks->plug, &plug);
        hooks->process(hooks->plug, nullptr, 2, 256);
        EXPECT_EQ(plug.processed_frames, 256u);
    }
    EXPECT_EQ(KZAudio_GetTrackPlugHooks()->plug, nullptr);
}

TEST(KZAudioEffectsTest, BufferEndFreesTheBufferEvenWhenReportedTwice) {
    KZAUDIO_BUFFER_CONTEXT context;
    context.busy = 1;
    KZAUDIO_VOICE_CALLBACK* callback = KZAudio_GetWaveformVoiceCallback();
    callback->OnBufferStart(&context);
    EXPECT_EQ(context.busy.load(), 1u);
    std::thread mixer([&] { callback->OnBufferEnd(&context); });
    mixer.join();
    EXPECT_EQ(context.busy.load(), 0u);
    callback->OnBufferEnd(&context);
    EXPECT_EQ(context.busy.load(), 0u);
    callback->OnBufferEnd(nullptr);
    callback->OnLoopEnd(&context);
    callback->OnVoiceError(&context, -1);
    EXPECT_EQ(context.busy.load(), 0u);
}

}  // namespace
