// Test support: real JPEG 2000 files made with OpenJPEG's own encoder.
#pragma once

#include <gtest/gtest.h>
#include <openjpeg.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace kzjpeg2000_testing {

// Images are made here with OpenJPEG's own encoder (lossless), so every case
// is a real file whose samples are known.
struct COMPONENT_PLAN {
    uint32_t dx = 1;
    uint32_t dy = 1;
    uint32_t precision = 8;
    bool is_signed = false;
    std::function<int32_t(uint32_t, uint32_t)> sample;
};

struct MEMORY_SINK {
    std::vector<uint8_t> bytes;
    uint64_t position = 0;
};

inline OPJ_SIZE_T SinkWrite(void* buffer, OPJ_SIZE_T count, void* user) {
    auto* sink = static_cast<MEMORY_SINK*>(user);
    if (sink->bytes.size() < sink->position + count) sink->bytes.resize(sink->position + count);
    std::memcpy(sink->bytes.data() + sink->position, buffer, count);
    sink->position += count;
    return count;
}

inline OPJ_OFF_T SinkSkip(OPJ_OFF_T count, void* user) {
    auto* sink = static_cast<MEMORY_SINK*>(user);
    sink->position += count;
    if (sink->bytes.size() < sink->position) sink->bytes.resize(sink->position);
    return count;
}

inline OPJ_BOOL SinkSeek(OPJ_OFF_T position, void* user) {
    static_cast<MEMORY_SINK*>(user)->position = position;
    return OPJ_TRUE;
}

inline std::vector<uint8_t> Encode(uint32_t width, uint32_t height, OPJ_COLOR_SPACE space,
                            const std::vector<COMPONENT_PLAN>& plans, OPJ_CODEC_FORMAT codec_format) {
    std::vector<opj_image_cmptparm_t> parameters(plans.size());
    for (size_t i = 0; i < plans.size(); ++i) {
        opj_image_cmptparm_t& p = parameters[i];
        std::memset(&p, 0, sizeof p);
        p.dx = plans[i].dx;
        p.dy = plans[i].dy;
        p.w = (width + p.dx - 1) / p.dx;
        p.h = (height + p.dy - 1) / p.dy;
        p.prec = plans[i].precision;
        p.sgnd = plans[i].is_signed;
    }
    opj_image_t* image = opj_image_create(static_cast<OPJ_UINT32>(plans.size()), parameters.data(), space);
    image->x1 = width;
    image->y1 = height;
    for (size_t i = 0; i < plans.size(); ++i) {
        opj_image_comp_t& c = image->comps[i];
        for (uint32_t y = 0; y < c.h; ++y) {
            for (uint32_t x = 0; x < c.w; ++x) c.data[y * c.w + x] = plans[i].sample(x, y);
        }
    }
    opj_cparameters_t settings;
    opj_set_default_encoder_parameters(&settings);
    settings.tcp_numlayers = 1;
    settings.tcp_rates[0] = 0;
    settings.cp_disto_alloc = 1;
    settings.numresolution = 2;
    settings.tcp_mct = 0;
    opj_codec_t* codec = opj_create_compress(codec_format);
    MEMORY_SINK sink;
    opj_stream_t* stream = opj_stream_create(1 << 16, OPJ_FALSE);
    opj_stream_set_user_data(stream, &sink, nullptr);
    opj_stream_set_write_function(stream, SinkWrite);
    opj_stream_set_skip_function(stream, SinkSkip);
    opj_stream_set_seek_function(stream, SinkSeek);
    bool ok = opj_setup_encoder(codec, &settings, image) && opj_start_compress(codec, image, stream) &&
              opj_encode(codec, stream) && opj_end_compress(codec, stream);
    EXPECT_TRUE(ok);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    return sink.bytes;
}

inline COMPONENT_PLAN Plan(std::function<int32_t(uint32_t, uint32_t)> sample, uint32_t precision = 8, bool is_signed = false,
                    uint32_t dx = 1, uint32_t dy = 1) {
    return COMPONENT_PLAN{dx, dy, precision, is_signed, std::move(sample)};
}

}  // namespace kzjpeg2000_testing
