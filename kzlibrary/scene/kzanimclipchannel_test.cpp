#include "kzlibrary/scene/kzanimclipchannel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kzlibrary/math/kzmath_types.h"

namespace {

struct CURVE_SPEC {
    std::vector<float> times;
    std::vector<float> segments;  // a, b, c, d per segment
    float inverse_loop_length = 0.0f;  // 0: not looping
};
struct COMPONENT_SPEC {
    int index;
    bool constant;
    float value;
    CURVE_SPEC curve;
};

// Lays a channel out as it arrives from a clip file: record, data block, then
// key times and segments, every reference self-relative.
class ChannelImage {
public:
    ChannelImage(uint32_t output, const std::vector<COMPONENT_SPEC>& components, void* target,
                 KZANIMCLIP_NOTIFY_TARGET* notify = nullptr) {
        bytes_.assign(4096, 0);
        size_t at = sizeof(KZANIMCLIP_CHANNEL);
        KZANIMCLIP_CHANNEL* channel = Channel();
        channel->Packed = output << KZANIMCLIP_OUTPUT_SHIFT | KZANIMCLIP_BIND_DEFAULT << KZANIMCLIP_BIND_SHIFT;
        channel->FlagWord = 1;
        channel->Data = SelfRelative(&channel->Data, at);
        std::vector<std::pair<size_t, const CURVE_SPEC*>> curves;
        for (const COMPONENT_SPEC& c : components) {
            channel->Packed |= 1u << c.index;
            if (c.constant) {
                channel->Packed |= 1u << (c.index + KZANIMCLIP_CONSTANT_SHIFT);
                std::memcpy(&bytes_[at], &c.value, 4);
                at += 4;
            } else {
                curves.push_back({at, &c.curve});
                bool looping = c.curve.inverse_loop_length != 0.0f;
                uint32_t word = uint32_t(c.curve.times.size() - 1) | (looping ? KZANIMCURVE_LOOPING : 0u);
                std::memcpy(&bytes_[at], &word, 4);
                if (looping) std::memcpy(&bytes_[at + 24], &c.curve.inverse_loop_length, 4);
                at += looping ? 32 : 24;
            }
        }
        for (auto& [offset, spec] : curves) {
            at = (at + 7) & ~size_t(7);
            Put(offset + 8, at, spec->times);
            at += spec->times.size() * 4;
            Put(offset + 16, at, spec->segments);
            at += spec->segments.size() * 4;
        }
        channel->Target = target ? reinterpret_cast<uintptr_t>(target) - reinterpret_cast<uintptr_t>(&channel->Target) + 1 : 0;
        channel->NotifyTarget =
            notify ? reinterpret_cast<uintptr_t>(notify) - reinterpret_cast<uintptr_t>(&channel->NotifyTarget) + 1 : 0;
        KZAnimClipChannel_Relocate(channel);
    }
    KZANIMCLIP_CHANNEL* Channel() { return reinterpret_cast<KZANIMCLIP_CHANNEL*>(bytes_.data()); }

private:
    uint64_t SelfRelative(const uint64_t* field, size_t offset) {
        return reinterpret_cast<uintptr_t>(bytes_.data() + offset) - reinterpret_cast<uintptr_t>(field) + 1;
    }
    void Put(size_t field_offset, size_t at, const std::vector<float>& values) {
        std::memcpy(&bytes_[at], values.data(), values.size() * 4);
        uint64_t* field = reinterpret_cast<uint64_t*>(&bytes_[field_offset]);
        *field = SelfRelative(field, at);
    }
    std::vector<uint8_t> bytes_;
};

// Two segments over keys 0, 1, 3: value = 10 + t on the first, 20 + 2t on the second.
const CURVE_SPEC kRamp = {{0.0f, 1.0f, 3.0f}, {0, 0, 1, 10, 0, 0, 2, 20}};

}  // namespace

TEST(AnimClipChannel, CurveClampsOutsideItsKeysAndFindsTheSegment) {
    float out[1] = {-1};
    ChannelImage image(KZANIMCLIP_OUTPUT_FLOAT, {{0, false, 0, kRamp}}, out);
    struct CASE {
        float time, expected;
    } cases[] = {{-5.0f, 10.0f}, {0.5f, 10.5f}, {2.0f, 22.0f}, {0.25f, 10.25f}, {3.0f, 24.0f}, {99.0f, 24.0f}, {1.0f, 20.0f}};
    for (const CASE& c : cases) {
        KZAnimClipChannel_ApplyAtTime(image.Channel(), c.time);
        EXPECT_FLOAT_EQ(out[0], c.expected) << "time " << c.time;
    }
}

TEST(AnimClipChannel, LoopingCurveWrapsBothWays) {
    // Keys 0 and 2, loop factor 0.5: value equals the mapped time.
    CURVE_SPEC loop = {{0.0f, 2.0f}, {0, 0, 1, 0}, 0.5f};
    float out[1] = {};
    ChannelImage image(KZANIMCLIP_OUTPUT_FLOAT, {{0, false, 0, loop}}, out);
    for (float time : {5.0f, -1.0f, 1.0f}) {
        KZAnimClipChannel_ApplyAtTime(image.Channel(), time);
        EXPECT_FLOAT_EQ(out[0], 1.0f) << "time " << time;
    }
}

TEST(AnimClipChannel, ColourBytesClampAndKeepAbsentChannels) {
    uint8_t colour[4] = {10, 20, 30, 40};
    ChannelImage image(KZANIMCLIP_OUTPUT_ARGB, {{0, true, 1.7f, {}}, {2, true, -0.5f, {}}}, colour);
    KZAnimClipChannel_ApplyAtTime(image.Channel(), 0.0f);
    EXPECT_EQ(colour[0], 255);
    EXPECT_EQ(colour[1], 20);  // absent: keeps its current byte
    EXPECT_EQ(colour[2], 0);
    EXPECT_EQ(colour[3], 40);
}

TEST(AnimClipChannel, ModelToggleWritesItsBitOnlyOnChange) {
    uint32_t bits[2] = {0, 0};
    KZANIMCLIP_BIT_TARGET target = {bits, 37};
    KZANIMCLIP_NOTIFY_TARGET notify = {0, 0};
    CURVE_SPEC step = {{0.0f, 1.0f}, {0, 0, 1, 0}};  // value = time
    ChannelImage image(KZANIMCLIP_OUTPUT_MODEL_TOGGLE, {{0, false, 0, step}}, &target, &notify);
    KZAnimClipChannel_ApplyAtTime(image.Channel(), 0.5f);
    EXPECT_EQ(bits[1], 1u << 5);
    KZAnimClipChannel_ApplyAtTime(image.Channel(), 0.49f);
    EXPECT_EQ(bits[1], 0u);
    EXPECT_EQ(notify.Dirty, 0);  // booleans notify nobody
}

TEST(AnimClipChannel, IntegersRoundToEvenAndNotifyCarriesTheFlag) {
    int32_t ints[3] = {7, 7, 7};
    KZANIMCLIP_NOTIFY_TARGET notify = {0, 0};
    ChannelImage image(KZANIMCLIP_OUTPUT_INT, {{0, true, 2.5f, {}}, {2, true, -3.5f, {}}}, ints, &notify);
    KZAnimClipChannel_ApplyAtTime(image.Channel(), 0.0f);
    EXPECT_EQ(ints[0], 2);
    EXPECT_EQ(ints[1], 7);
    EXPECT_EQ(ints[2], -4);
    EXPECT_EQ(notify.Dirty, 1);
    EXPECT_EQ(notify.Flags, 0x10u);
}

TEST(AnimClipChannel, TransformAndCameraFrames) {
    KZMATRIX m;
    ChannelImage transform(KZANIMCLIP_OUTPUT_TRANSLATE_ROTATE_SCALE,
                           {{0, true, 1.0f, {}}, {1, true, 2.0f, {}}, {2, true, 3.0f, {}}, {4, true, 2.0f, {}}}, &m);
    KZAnimClipChannel_ApplyAtTime(transform.Channel(), 0.0f);
    const float expected[4][4] = {{1, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 1}};
    EXPECT_EQ(std::memcmp(m.m, expected, sizeof expected), 0);

    // A quarter turn about z takes x to y.
    ChannelImage turned(KZANIMCLIP_OUTPUT_TRANSLATE_ROTATE_SCALE, {{8, true, 16384.9f, {}}}, &m);
    KZAnimClipChannel_ApplyAtTime(turned.Channel(), 0.0f);
    EXPECT_NEAR(m.m[0][0], 0.0f, 1e-6f);
    EXPECT_NEAR(m.m[0][1], 1.0f, 1e-6f);

    // At the origin looking down -z with the default up point: identity.
    ChannelImage camera(KZANIMCLIP_OUTPUT_POSITION_AIM_UP_SCALE, {{8, true, -1.0f, {}}}, &m);
    KZAnimClipChannel_ApplyAtTime(camera.Channel(), 0.0f);
    const float identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(m.m[r][c] + 0.0f, identity[r][c]) << r << "," << c;
}

TEST(AnimClipChannel, DurationAndOrderedKeys) {
    float out[2];
    ChannelImage constants(KZANIMCLIP_OUTPUT_FLOAT, {{0, true, 1.0f, {}}}, out);
    EXPECT_EQ(KZAnimClipChannel_GetDuration(constants.Channel()), 3.4028235e38f);
    ChannelImage curves(KZANIMCLIP_OUTPUT_FLOAT, {{0, false, 0, kRamp}, {1, true, 4.0f, {}}}, out);
    EXPECT_EQ(KZAnimClipChannel_GetDuration(curves.Channel()), 3.0f);

    EXPECT_EQ(KZAnimTime_OrderedKey(-1.0f), -int32_t(0x3F800000));  // -(0xBF800000) - 0x80000000
    const float ordered[] = {-1e30f, -2.0f, -1.0f, -0.0f, 0.0f, 1e-30f, 1.0f, 2.0f, 1e30f};
    for (size_t i = 1; i < sizeof ordered / sizeof ordered[0]; ++i)
        EXPECT_LE(KZAnimTime_OrderedKey(ordered[i - 1]), KZAnimTime_OrderedKey(ordered[i])) << ordered[i];
}

TEST(AnimClipChannel, NullTargetWritesNothing) {
    ChannelImage image(KZANIMCLIP_OUTPUT_FLOAT, {{0, true, 1.0f, {}}}, nullptr);
    KZAnimClipChannel_ApplyAtTime(image.Channel(), 0.0f);  // must not crash
    EXPECT_EQ(image.Channel()->Target, 0u);
}
