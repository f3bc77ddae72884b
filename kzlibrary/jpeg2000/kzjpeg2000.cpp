#include "kzlibrary/jpeg2000/kzjpeg2000.h"

#include <openjpeg.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/heap/kzheap.h"

namespace {

constexpr uint64_t kSkipPiece = 1024;
constexpr uint8_t kCodestreamMark[2] = {0xFF, 0x4F};
constexpr uint8_t kJp2Signature[8] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20};
constexpr uint8_t kJp2Brand[3] = {0x6A, 0x70, 0x32};
constexpr uint8_t kMj2Brand[4] = {0x6D, 0x6A, 0x70, 0x32};
constexpr uint64_t kBrandAt = 20;

void IgnoreMessage(const char*, void*) {}

KZJPEG2000_DECODER* DecoderOf(void* user) { return static_cast<KZJPEG2000_DECODER*>(user); }

OPJ_SIZE_T ReadFromEngine(void* buffer, OPJ_SIZE_T count, void* user) {
    uint64_t got = DecoderOf(user)->engine_stream->Read(buffer, count);
    // The end of the data is reported as such: answering zeros instead would
    // let a truncated file decode as garbage, or keep the decoder reading.
    return got ? static_cast<OPJ_SIZE_T>(got) : static_cast<OPJ_SIZE_T>(-1);
}

OPJ_SIZE_T WriteToEngine(void* buffer, OPJ_SIZE_T count, void* user) {
    return static_cast<OPJ_SIZE_T>(DecoderOf(user)->engine_stream->Write(buffer, count));
}

OPJ_OFF_T SkipInEngine(OPJ_OFF_T count, void* user) {
    if (count < 0) return 0;
    KZJPEG2000_DECODER* decoder = DecoderOf(user);
    uint8_t piece[kSkipPiece];
    if (!decoder->is_input) std::memset(piece, 0, sizeof piece);
    uint64_t passed = 0;
    while (passed < static_cast<uint64_t>(count)) {
        uint64_t step = std::min<uint64_t>(kSkipPiece, static_cast<uint64_t>(count) - passed);
        uint64_t done = decoder->is_input ? decoder->engine_stream->Read(piece, step)
                                          : decoder->engine_stream->Write(piece, step);
        passed += done;
        if (done < step) break;
    }
    return static_cast<OPJ_OFF_T>(passed);
}

// OpenJPEG seeks to positions counted from the start of the image.
OPJ_BOOL SeekInEngine(OPJ_OFF_T position, void* user) {
    KZJPEG2000_DECODER* decoder = DecoderOf(user);
    if (position < 0) return OPJ_FALSE;
    uint64_t target = decoder->stream_origin + static_cast<uint64_t>(position);
    if (target > decoder->engine_stream->GetSize()) return OPJ_FALSE;
    return decoder->engine_stream->SetPosition(target) ? OPJ_TRUE : OPJ_FALSE;
}

const opj_image_t* ImageOf(const void* image) { return static_cast<const opj_image_t*>(image); }

bool IsGrey(const opj_image_t* image) { return image->numcomps == 1 || image->color_space == OPJ_CLRSPC_GRAY; }

bool IsYcc(const opj_image_t* image) { return image->color_space == OPJ_CLRSPC_SYCC && image->numcomps > 2; }

// How one component's samples become channel values.
struct COMPONENT_READER {
    const opj_image_comp_t* component = nullptr;
    int64_t offset_x = 0;
    int64_t offset_y = 0;
    int64_t divisor = 1;
    bool sign_extend = false;

    COMPONENT_READER(const opj_image_t* image, uint32_t index, bool for_float) {
        if (index >= image->numcomps) return;
        const opj_image_comp_t& c = image->comps[index];
        if (!c.data || c.dx == 0 || c.dy == 0 || c.prec == 0 || c.prec > 31) return;
        component = &c;
        offset_x = int64_t{c.x0} - image->x0;
        offset_y = int64_t{c.y0} - image->y0;
        uint32_t bits = c.prec;
        if (c.sgnd && (for_float || bits > 1)) bits -= 1;
        // A signed 1-bit component has no positive range; it scales by 1.
        divisor = std::max<int64_t>(1, (int64_t{1} << bits) - 1);
        sign_extend = c.sgnd && c.prec <= 8;
    }

    // The sample for texel (x, y), or false outside the component.
    bool Sample(uint32_t x, uint32_t y, int64_t* value) const {
        if (!component) return false;
        int64_t row = (int64_t{y} + offset_y) / component->dy;
        int64_t column = (int64_t{x} + offset_x) / component->dx;
        if (row < 0 || column < 0 || row >= component->h || column >= component->w) return false;
        int32_t v = component->data[static_cast<uint64_t>(row) * component->w + static_cast<uint64_t>(column)];
        if (sign_extend) {
            uint32_t shift = 32 - component->prec;
            v = static_cast<int32_t>(static_cast<uint32_t>(v) << shift) >> shift;
        }
        *value = v;
        return true;
    }
};

uint8_t ClampByte(double value) { return static_cast<uint8_t>(std::clamp(value, 0.0, 255.0)); }

// Whether a component is stored as the image's own bytes, at full size or
// halved along either axis: then samples are copied (doubled) as they are.
bool IsPlainByteComponent(const COMPONENT_READER& reader, uint32_t width, uint32_t height) {
    const opj_image_comp_t* c = reader.component;
    if (!c || c->sgnd || c->prec != 8 || reader.offset_x || reader.offset_y) return false;
    if (c->dx > 2 || c->dy > 2) return false;
    return c->w == (width + c->dx - 1) / c->dx && c->h == (height + c->dy - 1) / c->dy;
}

void CopyPlainBytes(const opj_image_comp_t* c, uint32_t channel, uint32_t width, uint32_t height,
                    uint8_t* destination, uint64_t pitch) {
    uint32_t shift_x = c->dx - 1;
    uint32_t shift_y = c->dy - 1;
    for (uint32_t y = 0; y < height; ++y) {
        const OPJ_INT32* row = c->data + uint64_t{y >> shift_y} * c->w;
        uint8_t* texel = destination + y * pitch + channel;
        for (uint32_t x = 0; x < width; ++x, texel += 4) {
            *texel = static_cast<uint8_t>(std::clamp<OPJ_INT32>(row[x >> shift_x], 0, 255));
        }
    }
}

void FillChannel8(const opj_image_t* image, uint32_t channel, uint8_t fill, uint8_t* destination, uint64_t pitch) {
    COMPONENT_READER reader(image, channel, false);
    uint32_t width = image->x1 - image->x0;
    uint32_t height = image->y1 - image->y0;
    if (IsPlainByteComponent(reader, width, height)) {
        CopyPlainBytes(reader.component, channel, width, height, destination, pitch);
        return;
    }
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* texel = destination + y * pitch + channel;
        for (uint32_t x = 0; x < width; ++x, texel += 4) {
            int64_t v = 0;
            if (!reader.Sample(x, y, &v)) {
                *texel = fill;
            } else {
                *texel = static_cast<uint8_t>(std::clamp<int64_t>(v * 255 / reader.divisor, 0, 255));
            }
        }
    }
}

float SrgbToLinear(float v) { return v > 0.040449936f ? std::pow((v + 0.055f) * 0.9478673f, 2.4f) : v * 0.07739938f; }

void FillChannel32F(const opj_image_t* image, uint32_t channel, float fill, bool srgb, uint8_t* destination,
                    uint64_t pitch) {
    COMPONENT_READER reader(image, channel, true);
    uint32_t width = image->x1 - image->x0;
    uint32_t height = image->y1 - image->y0;
    if (srgb) fill = SrgbToLinear(fill);
    for (uint32_t y = 0; y < height; ++y) {
        float* texel = reinterpret_cast<float*>(destination + y * pitch) + channel;
        for (uint32_t x = 0; x < width; ++x, texel += 4) {
            int64_t v = 0;
            if (!reader.Sample(x, y, &v)) {
                *texel = fill;
                continue;
            }
            float value = static_cast<float>(v) / static_cast<float>(reader.divisor);
            *texel = srgb ? SrgbToLinear(value) : value;
        }
    }
}

// Grey images carry alpha in their second component (read into green).
template <typename T>
void SpreadGrey(T* texels, uint32_t width, uint32_t height, uint64_t pitch) {
    for (uint32_t y = 0; y < height; ++y) {
        T* texel = reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(texels) + y * pitch);
        for (uint32_t x = 0; x < width; ++x, texel += 4) {
            texel[3] = texel[1];
            texel[1] = texel[0];
            texel[2] = texel[0];
        }
    }
}

// Y, Cb, Cr in the first three channels become R, G, B; centre is 128 or 0.5.
template <typename T, typename STORE>
void YccToRgb(T* texels, uint32_t width, uint32_t height, uint64_t pitch, double centre, STORE store) {
    for (uint32_t y = 0; y < height; ++y) {
        T* texel = reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(texels) + y * pitch);
        for (uint32_t x = 0; x < width; ++x, texel += 4) {
            double luma = texel[0];
            double cb = texel[1] - centre;
            double cr = texel[2] - centre;
            texel[0] = store(luma + 1.40199 * cr);
            texel[1] = store(luma - 0.344125 * cb - 0.714128 * cr);
            texel[2] = store(luma + 1.77204 * cb);
        }
    }
}

}  // namespace

int32_t KZJpeg2000_Recognise(const void* bytes, uint64_t size) {
    const auto* b = static_cast<const uint8_t*>(bytes);
    if (!b || size < 2) return KZJPEG2000_FORMAT_NONE;
    if (std::memcmp(b, kCodestreamMark, 2) == 0) return KZJPEG2000_FORMAT_CODESTREAM;
    if (size < kBrandAt + sizeof kJp2Brand || std::memcmp(b, kJp2Signature, sizeof kJp2Signature) != 0) {
        return KZJPEG2000_FORMAT_NONE;
    }
    if (std::memcmp(b + kBrandAt, kJp2Brand, sizeof kJp2Brand) == 0) return KZJPEG2000_FORMAT_JP2;
    if (size >= kBrandAt + sizeof kMj2Brand && std::memcmp(b + kBrandAt, kMj2Brand, sizeof kMj2Brand) == 0) {
        return KZJPEG2000_FORMAT_MJ2;
    }
    return KZJPEG2000_FORMAT_NONE;
}

int32_t KZJpeg2000_DetectFormat(const void* bytes, uint64_t size) { return KZJpeg2000_Recognise(bytes, size); }

KZJPEG2000_DECODER::~KZJPEG2000_DECODER() {
    Close();
    ReleaseImage();
    FreeTail();
}

void KZJPEG2000_DECODER::FreeTail() {
    KZHeap_Free(tail_text);
    tail_text = nullptr;
    tail_size = 0;
}

int32_t KZJPEG2000_DECODER::Open(KZSTREAM* stream, uint32_t resolution_reduction) {
    Close();
    if (!stream || codec_format < 0) return 0;
    engine_stream = stream;
    stream_origin = stream->GetPosition();
    auto* codec = opj_create_decompress(static_cast<OPJ_CODEC_FORMAT>(codec_format));
    auto* opj = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, is_input ? OPJ_TRUE : OPJ_FALSE);
    opj_codec = codec;
    opj_stream = opj;
    if (!codec || !opj) return 0;
    opj_stream_set_user_data(opj, this, nullptr);
    uint64_t size = stream->GetSize();
    opj_stream_set_user_data_length(opj, size > stream_origin ? size - stream_origin : 0);
    opj_stream_set_read_function(opj, ReadFromEngine);
    opj_stream_set_write_function(opj, WriteToEngine);
    opj_stream_set_skip_function(opj, SkipInEngine);
    opj_stream_set_seek_function(opj, SeekInEngine);
    opj_set_info_handler(codec, info_handler ? info_handler : IgnoreMessage, handler_client);
    opj_set_warning_handler(codec, warning_handler ? warning_handler : IgnoreMessage, handler_client);
    opj_set_error_handler(codec, error_handler ? error_handler : IgnoreMessage, handler_client);
    opj_dparameters_t chosen;
    if (parameters) {
        chosen = *static_cast<const opj_dparameters_t*>(parameters);
    } else {
        opj_set_default_decoder_parameters(&chosen);
    }
    // The reduction goes in with the parameters: the library checks it
    // against the codestream only once the header is read.
    if (resolution_reduction) chosen.cp_reduce = resolution_reduction;
    if (!opj_setup_decoder(codec, &chosen)) return 0;
    // A cut-off file is an error, not an image with missing tiles.
    opj_decoder_set_strict_mode(codec, OPJ_TRUE);
    return 1;
}

int32_t KZJPEG2000_DECODER::ReadHeader() {
    ReleaseImage();
    if (!opj_codec || !opj_stream) return 0;
    opj_image_t* header = nullptr;
    if (!opj_read_header(static_cast<opj_stream_t*>(opj_stream), static_cast<opj_codec_t*>(opj_codec), &header)) {
        opj_image_destroy(header);
        return 0;
    }
    image = header;
    return image ? 1 : 0;
}

int32_t KZJPEG2000_DECODER::Decode() {
    if (!opj_codec || !opj_stream || !image) return 0;
    auto* codec = static_cast<opj_codec_t*>(opj_codec);
    auto* stream = static_cast<opj_stream_t*>(opj_stream);
    auto* decoded = static_cast<opj_image_t*>(image);
    if (!opj_decode(codec, stream, decoded) || !opj_end_decompress(codec, stream)) return 0;
    for (uint32_t c = 0; c < decoded->numcomps; ++c) {
        if (!decoded->comps[c].data) return 0;
    }
    return decoded->x1 > decoded->x0 && decoded->y1 > decoded->y0 ? 1 : 0;
}

int32_t KZJPEG2000_DECODER::ReadTail() {
    FreeTail();
    if (!engine_stream) return 0;
    uint64_t size = engine_stream->GetSize();
    uint64_t position = engine_stream->GetPosition();
    uint64_t remaining = size > position ? size - position : 0;
    tail_text = static_cast<char*>(KZHeap_AllocateFrom(remaining + 1, heap ? heap : KZHeap_GetGlobalHeap(), 0,
                                                       KZ_FILE_HASH, __LINE__, 0, 0));
    if (!tail_text) return 0;
    tail_size = engine_stream->Read(tail_text, remaining);
    tail_text[tail_size] = 0;
    return tail_size == remaining ? 1 : 0;
}

void KZJPEG2000_DECODER::Close() {
    opj_destroy_codec(static_cast<opj_codec_t*>(opj_codec));
    opj_stream_destroy(static_cast<opj_stream_t*>(opj_stream));
    opj_codec = nullptr;
    opj_stream = nullptr;
}

void KZJPEG2000_DECODER::ReleaseImage() {
    opj_image_destroy(static_cast<opj_image_t*>(image));
    image = nullptr;
}

uint32_t KZJPEG2000_DECODER::GetWidth() const { return image ? ImageOf(image)->x1 - ImageOf(image)->x0 : 0; }

uint32_t KZJPEG2000_DECODER::GetHeight() const { return image ? ImageOf(image)->y1 - ImageOf(image)->y0 : 0; }

bool KZJPEG2000_DECODER::FitsRGBA8() const {
    if (!image) return false;
    const opj_image_t* decoded = ImageOf(image);
    for (uint32_t c = 0; c < decoded->numcomps; ++c) {
        if (decoded->comps[c].sgnd || decoded->comps[c].prec > 8) return false;
    }
    return true;
}

void KZJPEG2000_DECODER::ToRGBA8(void* destination, uint64_t row_pitch) const {
    if (!image || !destination) return;
    const opj_image_t* decoded = ImageOf(image);
    auto* texels = static_cast<uint8_t*>(destination);
    bool grey = IsGrey(decoded);
    const uint8_t fills[4] = {0, static_cast<uint8_t>(grey ? 255 : 0), 0, 255};
    for (uint32_t channel = 0; channel < 4; ++channel) {
        FillChannel8(decoded, channel, fills[channel], texels, row_pitch);
    }
    if (grey) {
        SpreadGrey(texels, GetWidth(), GetHeight(), row_pitch);
    } else if (IsYcc(decoded)) {
        YccToRgb(texels, GetWidth(), GetHeight(), row_pitch, 128.0, ClampByte);
    }
}

void KZJPEG2000_DECODER::ToRGBA32F(void* destination, uint64_t row_pitch, bool srgb) const {
    if (!image || !destination) return;
    const opj_image_t* decoded = ImageOf(image);
    auto* texels = static_cast<uint8_t*>(destination);
    bool grey = IsGrey(decoded);
    FillChannel32F(decoded, 0, 0.0f, srgb, texels, row_pitch);
    FillChannel32F(decoded, 1, grey ? 1.0f : 0.0f, srgb && !grey, texels, row_pitch);
    FillChannel32F(decoded, 2, 0.0f, srgb, texels, row_pitch);
    FillChannel32F(decoded, 3, 1.0f, false, texels, row_pitch);
    auto* floats = reinterpret_cast<float*>(texels);
    if (grey) {
        SpreadGrey(floats, GetWidth(), GetHeight(), row_pitch);
    } else if (IsYcc(decoded)) {
        YccToRgb(floats, GetWidth(), GetHeight(), row_pitch, 0.5, [](double v) { return static_cast<float>(v); });
    }
}

int32_t KZJpeg2000_DecodeImage(const void* bytes, uint64_t size, uint32_t resolution_reduction, KZRGBA_IMAGE* out,
                               KZHEAPINTERFACE* heap) {
    return KZJpeg2000_DecodeImageWithin(bytes, size, resolution_reduction, out, heap, UINT64_MAX);
}

namespace {

uint64_t CeilDivide(uint64_t value, uint64_t divisor) { return divisor ? (value + divisor - 1) / divisor : value; }

// Samples the decoder will hold once it decodes the header's image at the
// reduction, and the pixels of the largest component. Reckoned from the
// image area and each component's subsampling, which a header always gives.
void CountSamples(const opj_image_t* header, uint32_t reduction, uint64_t* pixels, uint64_t* samples) {
    *pixels = *samples = 0;
    const uint64_t scale = uint64_t{1} << (reduction < 31 ? reduction : 31);
    const uint64_t area_width = header->x1 > header->x0 ? header->x1 - header->x0 : 0;
    const uint64_t area_height = header->y1 > header->y0 ? header->y1 - header->y0 : 0;
    for (uint32_t c = 0; c < header->numcomps; ++c) {
        const opj_image_comp_t& component = header->comps[c];
        const uint64_t width = CeilDivide(CeilDivide(area_width, component.dx), scale);
        const uint64_t height = CeilDivide(CeilDivide(area_height, component.dy), scale);
        *pixels = std::max(*pixels, width * height);
        *samples += width * height;
    }
}

}  // namespace

int32_t KZJpeg2000_DecodeImageWithin(const void* bytes, uint64_t size, uint32_t resolution_reduction,
                                     KZRGBA_IMAGE* out, KZHEAPINTERFACE* heap, uint64_t max_pixels) {
    if (!out) return 0;
    *out = KZRGBA_IMAGE{};
    int32_t format = KZJpeg2000_Recognise(bytes, size);
    if (format == KZJPEG2000_FORMAT_NONE) return 0;
    KZMEMORYSTREAM stream;
    stream.Attach(const_cast<void*>(bytes), size, 0, false, true, 1, false);
    KZJPEG2000_DECODER decoder;
    decoder.codec_format = format;
    if (!decoder.Open(&stream, resolution_reduction) || !decoder.ReadHeader()) return 0;
    uint64_t pixels = 0, samples = 0;
    CountSamples(ImageOf(decoder.image), resolution_reduction, &pixels, &samples);
    const uint64_t sample_limit = max_pixels > UINT64_MAX / 4 ? UINT64_MAX : max_pixels * 4;
    if (pixels > max_pixels || samples > sample_limit || !decoder.Decode()) return 0;
    bool bytes_per_channel = decoder.FitsRGBA8();
    uint64_t texel_size = bytes_per_channel ? 4 : 16;
    uint64_t row_pitch = texel_size * decoder.GetWidth();
    uint64_t total = row_pitch * decoder.GetHeight();
    void* texels = KZHeap_AllocateFrom(total, heap ? heap : KZHeap_GetGlobalHeap(), 0, KZ_FILE_HASH, __LINE__, 16, 0);
    if (!texels) return 0;
    if (bytes_per_channel) {
        decoder.ToRGBA8(texels, row_pitch);
    } else {
        decoder.ToRGBA32F(texels, row_pitch, true);
    }
    out->format = bytes_per_channel ? KZRGBA_IMAGE_FORMAT_RGBA8 : KZRGBA_IMAGE_FORMAT_RGBA32F;
    out->width = decoder.GetWidth();
    out->height = decoder.GetHeight();
    out->row_pitch = row_pitch;
    out->texels = texels;
    return 1;
}
