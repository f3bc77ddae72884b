#include "kzlibrary/lzma/kzlzma.h"

#include <lzma.h>

#include <algorithm>
#include <cstring>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/heap/kzheap.h"

namespace {

constexpr uint64_t kSmallestDictionary = 4096;
constexpr uint64_t kLargestDictionary = uint64_t{1536} << 20;  // the coder's own limit
constexpr uint32_t kLargestCode = 63;  // the size function reads six bits of the code
constexpr uint8_t kCoderVersion[2] = {9, 22};
constexpr uint8_t kPropertiesSize = 5;
constexpr uint8_t kGzipHeader[10] = {0x1F, 0x8B, 14, 0, 0, 0, 0, 0, 0, 0xFF};
constexpr uint64_t kPlainHeaderSize = 13;
constexpr uint64_t kGzipHeaderSize = sizeof(kGzipHeader);
constexpr uint64_t kGzipTrailerSize = 8;

// The coder's numeric answers.
enum CoderAnswer : int32_t {
    kCoderOk = 0,
    kCoderData = 1,
    kCoderMemory = 2,
    kCoderUnsupported = 4,
    kCoderParameter = 5,
    kCoderInputEnd = 6,
    kCoderOutputEnd = 7,
    kCoderFail = 11,
};

KZHEAPINTERFACE* HeapOrGlobal(KZHEAPINTERFACE* heap) { return heap ? heap : KZHeap_GetGlobalHeap(); }

void* AllocateForCoder(void* opaque, size_t count, size_t size) {
    if (size && count > SIZE_MAX / size) return nullptr;
    return KZHeap_AllocateFrom(count * size, static_cast<KZHEAPINTERFACE*>(opaque), 0, KZ_FILE_HASH, __LINE__, 0, 0);
}

void FreeForCoder(void*, void* block) { KZHeap_Free(block); }

uint8_t* AllocateBlock(uint64_t size, KZHEAPINTERFACE* heap) {
    return static_cast<uint8_t*>(KZHeap_AllocateFrom(size ? size : 1, heap, 0, KZ_FILE_HASH, __LINE__, 0, 0));
}

uint64_t ReadLittle(const uint8_t* bytes, int count) {
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

void WriteLittle(uint8_t* bytes, uint64_t value, int count) {
    for (int i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

// A stalled coder ran out of input or of output space; which one tells the
// caller whether to give more data or a larger buffer.
int32_t AnswerOf(lzma_ret answer, const lzma_stream& stream) {
    switch (answer) {
        case LZMA_OK:
        case LZMA_STREAM_END: return kCoderOk;
        case LZMA_MEM_ERROR:
        case LZMA_MEMLIMIT_ERROR: return kCoderMemory;
        case LZMA_OPTIONS_ERROR:
        case LZMA_FORMAT_ERROR: return kCoderUnsupported;
        case LZMA_DATA_ERROR: return kCoderData;
        case LZMA_BUF_ERROR: return stream.avail_out == 0 ? kCoderOutputEnd : kCoderInputEnd;
        case LZMA_PROG_ERROR: return kCoderParameter;
        default: return kCoderFail;
    }
}

// Runs a raw coder over the input into a fixed output window, until it ends,
// stalls, or (stop_when_full) fills the window.
lzma_ret RunCoder(lzma_stream* stream, const void* input, uint64_t input_size, void* output, uint64_t output_size,
                  bool stop_when_full) {
    stream->next_in = static_cast<const uint8_t*>(input);
    stream->avail_in = input_size;
    stream->next_out = static_cast<uint8_t*>(output);
    stream->avail_out = output_size;
    lzma_ret answer = LZMA_OK;
    while (answer == LZMA_OK) {
        if (stop_when_full && stream->avail_out == 0) return LZMA_STREAM_END;
        uint64_t before = stream->avail_in + stream->avail_out;
        answer = lzma_code(stream, LZMA_FINISH);
        if (answer == LZMA_OK && stream->avail_in + stream->avail_out == before) answer = LZMA_BUF_ERROR;
    }
    return answer;
}

bool EncoderOptions(int32_t level, uint64_t dictionary_size, lzma_options_lzma* options) {
    if (level < 0) level = 5;
    if (level > 9) level = 9;
    if (lzma_lzma_preset(options, static_cast<uint32_t>(level))) return false;
    options->lc = 3;
    options->lp = 0;
    options->pb = 2;
    options->nice_len = level < 7 ? 32 : 64;
    options->mode = level < 5 ? LZMA_MODE_FAST : LZMA_MODE_NORMAL;
    uint64_t size = dictionary_size ? dictionary_size : KZLzma_LevelDictionarySize(level);
    options->dict_size = static_cast<uint32_t>(std::clamp<uint64_t>(size, kSmallestDictionary, kLargestDictionary));
    options->ext_flags = 0;  // no end marker: readers know the size
    return true;
}

// Where the parts of a framed buffer lie.
struct FRAMING_LAYOUT {
    uint64_t properties_at = 0;
    uint64_t stream_at = 0;
    uint64_t stream_end = 0;
    uint64_t known_size = KZLZMA_SIZE_UNKNOWN;
    bool has_crc = false;
    uint32_t crc = 0;
};

// The 9-byte header of the ZIP framing at pos, also inside the gzip-style one.
KZRESULT ReadZipHeader(const uint8_t* bytes, uint64_t pos, uint64_t end, FRAMING_LAYOUT* layout) {
    if (end < pos || end - pos < KZLZMA_ZIP_HEADER_SIZE) return KZRESULT_SZ_ERROR_INPUT_EOF;
    if (bytes[pos + 2] != kPropertiesSize || bytes[pos + 3] != 0) return KZRESULT_LZMA_BAD_PROPERTIES_SIZE;
    layout->properties_at = pos + 4;
    layout->stream_at = pos + KZLZMA_ZIP_HEADER_SIZE;
    layout->stream_end = end;
    return KZRESULT_SUCCESS;
}

// Skips the optional gzip fields the flags byte announces, in gzip's order.
bool SkipGzipFields(const uint8_t* bytes, uint64_t end, uint64_t* pos) {
    uint8_t flags = bytes[3];
    if (flags & 4) {
        if (end - *pos < 2) return false;
        uint64_t length = ReadLittle(bytes + *pos, 2);
        *pos += 2;
        if (end - *pos < length) return false;
        *pos += length;
    }
    for (uint8_t text_flag : {uint8_t{8}, uint8_t{16}}) {
        if (!(flags & text_flag)) continue;
        const void* zero = std::memchr(bytes + *pos, 0, end - *pos);
        if (!zero) return false;
        *pos = static_cast<const uint8_t*>(zero) - bytes + 1;
    }
    if (flags & 2) {
        if (end - *pos < 2) return false;
        *pos += 2;
    }
    return true;
}

KZRESULT ReadFraming(const uint8_t* bytes, uint64_t size, int32_t framing, FRAMING_LAYOUT* layout) {
    switch (framing) {
        case KZLZMA_HEADER_PLAIN:
            if (size < kPlainHeaderSize) return KZRESULT_SZ_ERROR_INPUT_EOF;
            layout->properties_at = 0;
            layout->stream_at = kPlainHeaderSize;
            layout->stream_end = size;
            layout->known_size = ReadLittle(bytes + 5, 8);
            return KZRESULT_SUCCESS;
        case KZLZMA_HEADER_GZIP: {
            if (size < kGzipHeaderSize + kGzipTrailerSize) return KZRESULT_SZ_ERROR_INPUT_EOF;
            if (bytes[0] != 0x1F || bytes[1] != 0x8B) return KZRESULT_LZMA_BAD_GZIP_MAGIC;
            if (bytes[2] != 14) return KZRESULT_LZMA_BAD_GZIP_METHOD;
            uint64_t end = size - kGzipTrailerSize;
            uint64_t pos = kGzipHeaderSize;
            if (!SkipGzipFields(bytes, end, &pos)) return KZRESULT_SZ_ERROR_INPUT_EOF;
            layout->has_crc = true;
            layout->crc = static_cast<uint32_t>(ReadLittle(bytes + end, 4));
            layout->known_size = ReadLittle(bytes + end + 4, 4);
            return ReadZipHeader(bytes, pos, end, layout);
        }
        case KZLZMA_HEADER_ZIP: return ReadZipHeader(bytes, 0, size, layout);
        default: return KZRESULT_SZ_ERROR_UNSUPPORTED;
    }
}

struct FRAMING_SIZES {
    uint64_t header;
    uint64_t trailer;
    uint64_t properties_at;
};

bool SizesOf(int32_t framing, FRAMING_SIZES* sizes) {
    switch (framing) {
        case KZLZMA_HEADER_PLAIN: *sizes = {kPlainHeaderSize, 0, 0}; return true;
        case KZLZMA_HEADER_GZIP:
            *sizes = {kGzipHeaderSize + KZLZMA_ZIP_HEADER_SIZE, kGzipTrailerSize, kGzipHeaderSize + 4};
            return true;
        case KZLZMA_HEADER_ZIP: *sizes = {KZLZMA_ZIP_HEADER_SIZE, 0, 4}; return true;
        default: return false;
    }
}

void WriteZipHeader(uint8_t* at) {
    at[0] = kCoderVersion[0];
    at[1] = kCoderVersion[1];
    at[2] = kPropertiesSize;
    at[3] = 0;
}

void WriteHeader(uint8_t* block, int32_t framing, uint64_t data_size) {
    if (framing == KZLZMA_HEADER_PLAIN) {
        std::memset(block, 0, kPlainHeaderSize);
        WriteLittle(block + 5, data_size, 8);
    } else if (framing == KZLZMA_HEADER_GZIP) {
        std::memcpy(block, kGzipHeader, kGzipHeaderSize);
        WriteZipHeader(block + kGzipHeaderSize);
    } else {
        WriteZipHeader(block);
    }
}

// A copy of exactly size bytes, so a generous output block does not keep its
// slack; the original is kept when the copy cannot be made.
uint8_t* ShrinkBlock(uint8_t* block, uint64_t size, KZHEAPINTERFACE* heap) {
    uint8_t* smaller = AllocateBlock(size, heap);
    if (!smaller) return block;
    std::memcpy(smaller, block, size);
    KZHeap_Free(block);
    return smaller;
}

}  // namespace

KZRESULT KZLzma_Result(int32_t coder_answer) {
    static constexpr KZRESULT kNamed[] = {
        KZRESULT_SZ_ERROR_DATA, 0,
        KZRESULT_SZ_ERROR_CRC, KZRESULT_SZ_ERROR_UNSUPPORTED, KZRESULT_SZ_ERROR_PARAM,
        KZRESULT_SZ_ERROR_INPUT_EOF, KZRESULT_SZ_ERROR_OUTPUT_EOF, KZStringCrcConst("SZ_ERROR_READ"),
        KZStringCrcConst("SZ_ERROR_WRITE"), KZStringCrcConst("SZ_ERROR_PROGRESS"), KZRESULT_SZ_ERROR_FAIL,
        KZStringCrcConst("SZ_ERROR_THREAD"), 0, 0, 0, KZStringCrcConst("SZ_ERROR_ARCHIVE"),
        KZStringCrcConst("SZ_ERROR_NO_ARCHIVE"),
    };
    if (coder_answer == kCoderOk) return KZRESULT_SUCCESS;
    if (coder_answer == kCoderMemory) return KZRESULT_OUT_OF_MEMORY;
    if (coder_answer < 1 || coder_answer > 17 || !kNamed[coder_answer - 1]) return KZRESULT_LZMA_UNKNOWN_ERROR;
    return kNamed[coder_answer - 1];
}

uint32_t KZLzma_DictionaryCode(uint64_t length) {
    length = std::max(length, kSmallestDictionary);
    uint32_t code = 0;
    // Step up while the next grid size is no further than halfway away.
    while (code < kLargestCode) {
        uint64_t here = Zip_LzmaDictionarySize(code);
        uint64_t next = Zip_LzmaDictionarySize(code + 1);
        if (length < here + (next - here) / 2) break;
        ++code;
    }
    return code;
}

uint64_t Zip_LzmaDictionarySize(uint32_t code) {
    return static_cast<uint64_t>(2 + (code & 1)) << (((code >> 1) & 31) + 11);
}

uint32_t KZLzma_DictionaryByte(uint64_t size) { return KZLzma_DictionaryCode(size); }

uint64_t KZLzma_DictionarySize(uint32_t byte) { return Zip_LzmaDictionarySize(byte); }

uint64_t KZLzma_LevelDictionarySize(int32_t level) {
    // Level 9 has the largest dictionary of level 8: beyond it the coder
    // gains little and needs ten times the memory.
    static constexpr uint64_t kByLevel[10] = {16 << 10, 64 << 10, 256 << 10, 1 << 20, 4 << 20,
                                              16 << 20, 32 << 20, 64 << 20,  64 << 20, 64 << 20};
    return level >= 0 && level <= 9 ? kByLevel[level] : kByLevel[5];
}

KZRESULT* KZLzma_Encode(KZRESULT* result, void* destination, uint64_t* destination_size, const void* source,
                        uint64_t source_size, uint8_t properties[5], int32_t level, uint64_t dictionary_size,
                        KZHEAPINTERFACE* heap) {
    if (!destination || !destination_size || !properties) return KZResult_Set(result, KZLzma_Result(kCoderParameter));
    uint64_t capacity = *destination_size;
    *destination_size = 0;
    if (!source && source_size) return KZResult_Set(result, KZLzma_Result(kCoderParameter));
    lzma_options_lzma options{};
    if (!EncoderOptions(level, dictionary_size, &options)) return KZResult_Set(result, KZLzma_Result(kCoderParameter));
    properties[0] = static_cast<uint8_t>((options.pb * 5 + options.lp) * 9 + options.lc);
    WriteLittle(properties + 1, options.dict_size, 4);

    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_allocator allocator{AllocateForCoder, FreeForCoder, HeapOrGlobal(heap)};
    lzma_stream stream = LZMA_STREAM_INIT;
    stream.allocator = &allocator;
    lzma_ret answer = lzma_raw_encoder(&stream, filters);
    if (answer == LZMA_OK) answer = RunCoder(&stream, source, source_size, destination, capacity, false);
    int32_t coder_answer = AnswerOf(answer, stream);
    lzma_end(&stream);
    if (coder_answer == kCoderOk) *destination_size = capacity - stream.avail_out;
    return KZResult_Set(result, KZLzma_Result(coder_answer));
}

KZRESULT* KZLzma_Decode(KZRESULT* result, void* destination, uint64_t* destination_size, const void* source,
                        uint64_t* source_size, const uint8_t properties[5], uint64_t known_size,
                        KZHEAPINTERFACE* heap) {
    if (!destination_size || !source_size) return KZResult_Set(result, KZLzma_Result(kCoderParameter));
    uint64_t capacity = *destination_size;
    uint64_t input_size = *source_size;
    *destination_size = 0;
    *source_size = 0;
    if (!source || !properties) return KZResult_Set(result, KZLzma_Result(kCoderInputEnd));
    if (!destination || (known_size != KZLZMA_SIZE_UNKNOWN && capacity < known_size)) {
        return KZResult_Set(result, KZLzma_Result(kCoderOutputEnd));
    }
    uint32_t shape = properties[0];
    if (shape >= 9 * 5 * 5) return KZResult_Set(result, KZLzma_Result(kCoderUnsupported));
    uint64_t output_limit = known_size == KZLZMA_SIZE_UNKNOWN ? capacity : known_size;
    lzma_options_lzma options{};
    options.lc = shape % 9;
    options.lp = shape / 9 % 5;
    options.pb = shape / 45;
    // A dictionary larger than the output is never used: the stated size
    // would otherwise let a file ask for gigabytes of coder memory.
    options.dict_size = static_cast<uint32_t>(std::clamp<uint64_t>(
        std::min(ReadLittle(properties + 1, 4), output_limit), kSmallestDictionary, kLargestDictionary));
    options.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
    lzma_set_ext_size(options, known_size);
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};

    lzma_allocator allocator{AllocateForCoder, FreeForCoder, HeapOrGlobal(heap)};
    lzma_stream stream = LZMA_STREAM_INIT;
    stream.allocator = &allocator;
    lzma_ret answer = lzma_raw_decoder(&stream, filters);
    if (answer == LZMA_OK) {
        answer = RunCoder(&stream, source, input_size, destination, output_limit, known_size == KZLZMA_SIZE_UNKNOWN);
    }
    uint64_t produced = output_limit - stream.avail_out;
    int32_t coder_answer = AnswerOf(answer, stream);
    if (coder_answer == kCoderOk && known_size != KZLZMA_SIZE_UNKNOWN && produced != known_size) {
        coder_answer = kCoderData;
    }
    lzma_end(&stream);
    *destination_size = produced;
    *source_size = input_size - stream.avail_in;
    return KZResult_Set(result, KZLzma_Result(coder_answer));
}

namespace {

// Compression once the arguments are known to be present (empty data allowed:
// an empty ZIP entry still carries its header).
KZRESULT* CompressFramed(KZRESULT* result, void** buffer, uint64_t* size, const void* data, uint64_t data_size,
                         int32_t framing, int32_t level, uint64_t dictionary_size, KZHEAPINTERFACE* heap) {
    FRAMING_SIZES sizes{};
    if (!SizesOf(framing, &sizes)) return KZResult_Set(result, KZRESULT_SZ_ERROR_UNSUPPORTED);
    heap = HeapOrGlobal(heap);
    auto* block = static_cast<uint8_t*>(*buffer);
    uint64_t capacity = *size;
    bool made_here = !block;
    if (made_here && data_size > UINT64_MAX / 4) return KZResult_Set(result, KZRESULT_OUT_OF_MEMORY);
    if (made_here) {
        // Incompressible data grows: by a few percent when short, by the
        // coder's flush bytes always. The block is shrunk afterwards.
        capacity = data_size + data_size / 16 + 4096 + sizes.header + sizes.trailer;
        block = AllocateBlock(capacity, heap);
        if (!block) return KZResult_Set(result, KZRESULT_OUT_OF_MEMORY);
    } else if (capacity <= sizes.header + sizes.trailer) {
        *size = 0;
        return KZResult_Set(result, KZRESULT_SZ_ERROR_OUTPUT_EOF);
    }
    WriteHeader(block, framing, data_size);
    uint64_t written = capacity - sizes.header - sizes.trailer;
    KZLzma_Encode(result, block + sizes.header, &written, data, data_size, block + sizes.properties_at, level,
                  dictionary_size, heap);
    if (*result != KZRESULT_SUCCESS) {
        if (made_here) {
            KZHeap_Free(block);
            *buffer = nullptr;
        }
        *size = 0;
        return result;
    }
    uint64_t total = written + sizes.header + sizes.trailer;
    if (framing == KZLZMA_HEADER_GZIP) {
        WriteLittle(block + total - 8, KZCrc32_Compute(data, data_size), 4);
        WriteLittle(block + total - 4, data_size, 4);
    }
    *buffer = made_here ? ShrinkBlock(block, total, heap) : block;
    *size = total;
    return result;
}

}  // namespace

KZRESULT* KZLzma_Compress(KZRESULT* result, void** buffer, uint64_t* size, const void* data, uint64_t data_size,
                          int32_t framing, int32_t level, uint64_t dictionary_size, KZHEAPINTERFACE* heap) {
    if (!data || !data_size) return KZResult_Set(result, KZRESULT_SZ_ERROR_INPUT_EOF);
    if (!buffer || !size) return KZResult_Set(result, KZRESULT_SZ_ERROR_OUTPUT_EOF);
    return CompressFramed(result, buffer, size, data, data_size, framing, level, dictionary_size, heap);
}

KZRESULT* KZLzma_Decompress(KZRESULT* result, void** buffer, uint64_t* size, const void* data, uint64_t data_size,
                            int32_t framing, KZHEAPINTERFACE* heap, int32_t verify) {
    if (!data || !data_size) return KZResult_Set(result, KZRESULT_SZ_ERROR_INPUT_EOF);
    if (!buffer || !size) return KZResult_Set(result, KZRESULT_SZ_ERROR_OUTPUT_EOF);
    const auto* bytes = static_cast<const uint8_t*>(data);
    FRAMING_LAYOUT layout;
    uint64_t capacity = *size;
    *size = 0;
    KZResult_Set(result, ReadFraming(bytes, data_size, framing, &layout));
    if (*result != KZRESULT_SUCCESS) return result;
    bool made_here = !*buffer && layout.known_size != KZLZMA_SIZE_UNKNOWN;
    if (made_here) {
        capacity = layout.known_size;
        *buffer = AllocateBlock(capacity, HeapOrGlobal(heap));
        if (!*buffer) return KZResult_Set(result, KZRESULT_OUT_OF_MEMORY);
    }
    if (!*buffer) return KZResult_Set(result, KZRESULT_SZ_ERROR_OUTPUT_EOF);
    uint64_t produced = capacity;
    uint64_t consumed = layout.stream_end - layout.stream_at;
    KZLzma_Decode(result, *buffer, &produced, bytes + layout.stream_at, &consumed, bytes + layout.properties_at,
                  layout.known_size, heap);
    if (*result == KZRESULT_SUCCESS && verify && layout.has_crc &&
        KZCrc32_Compute(*buffer, produced) != layout.crc) {
        KZResult_Set(result, KZRESULT_LZMA_CRC_MISMATCH);
    }
    if (*result != KZRESULT_SUCCESS) {
        if (made_here) {
            KZHeap_Free(*buffer);
            *buffer = nullptr;
        }
        return result;
    }
    *size = produced;
    return result;
}

KZRESULT* KZLzma_DecodeBuffer(KZRESULT* result, void** out_buffer, uint64_t* out_size, const void* source,
                              uint64_t source_size, int32_t mode, KZHEAPINTERFACE* heap, int32_t zero_terminate) {
    *out_buffer = nullptr;
    uint64_t expected = *out_size;
    *out_size = 0;
    if (!source) return KZResult_Set(result, KZRESULT_SZ_ERROR_INPUT_EOF);
    const auto* bytes = static_cast<const uint8_t*>(source);
    FRAMING_LAYOUT layout;
    KZResult_Set(result, ReadFraming(bytes, source_size, mode, &layout));
    if (*result != KZRESULT_SUCCESS) return result;
    if (layout.known_size != KZLZMA_SIZE_UNKNOWN) expected = layout.known_size;
    if (expected == KZLZMA_SIZE_UNKNOWN) return KZResult_Set(result, KZRESULT_SZ_ERROR_PARAM);

    uint64_t block_size = expected + (zero_terminate ? 1 : 0);
    if (block_size < expected) return KZResult_Set(result, KZRESULT_OUT_OF_MEMORY);
    uint8_t* block = AllocateBlock(block_size, HeapOrGlobal(heap));
    if (!block) return KZResult_Set(result, KZRESULT_OUT_OF_MEMORY);
    uint64_t produced = expected;
    uint64_t consumed = layout.stream_end - layout.stream_at;
    KZLzma_Decode(result, block, &produced, bytes + layout.stream_at, &consumed, bytes + layout.properties_at,
                  expected, heap);
    if (*result != KZRESULT_SUCCESS) {
        KZHeap_Free(block);
        return result;
    }
    if (zero_terminate) block[expected] = 0;
    *out_buffer = block;
    *out_size = produced;
    return result;
}

KZRESULT* Zip_LzmaDecode(KZRESULT* result, void** out_block, uint64_t* size, const void* data,
                         uint64_t compressed_size, int32_t header_kind, KZHEAPINTERFACE* heap, int32_t zero_terminate) {
    if (!data || !compressed_size) {
        *out_block = nullptr;
        return KZResult_Set(result, KZRESULT_SZ_ERROR_PARAM);
    }
    return KZLzma_DecodeBuffer(result, out_block, size, data, compressed_size, header_kind, heap, zero_terminate);
}

KZRESULT* Zip_LzmaEncode(KZRESULT* result, void** out_block, uint64_t* out_size, const void* data,
                         uint64_t data_size, int32_t header_kind, int32_t level, uint64_t dictionary_size,
                         KZHEAPINTERFACE* heap) {
    *out_block = nullptr;
    *out_size = 0;
    if (header_kind != KZLZMA_HEADER_ZIP) return KZResult_Set(result, KZRESULT_SZ_ERROR_UNSUPPORTED);
    if (!data && data_size) return KZResult_Set(result, KZRESULT_SZ_ERROR_PARAM);
    return CompressFramed(result, out_block, out_size, data, data_size, header_kind, level, dictionary_size, heap);
}
