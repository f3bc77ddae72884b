#include "kzlibrary/lzma/kzlzma.h"

#include <lzma.h>

#include <algorithm>
#include <cstring>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/heap/kzheap.h"

namespace {

constexpr uint64_t kSmallestDictionary = 4096;
constexpr uint64_t kLargestDictionary = uint64_t{1536} << 20;  // the coder's own limit
constexpr uint32_t kLargestCode = 63;  // the size function reads six bits of the code
constexpr uint8_t kCoderVersion[2] = {9, 22};
constexpr uint8_t kPropertiesSize = 5;

KZHEAPINTERFACE* HeapOrGlobal(KZHEAPINTERFACE* heap) { return heap ? heap : KZHeap_GetGlobalHeap(); }

void* AllocateForCoder(void* opaque, size_t count, size_t size) {
    if (size && count > SIZE_MAX / size) return nullptr;
    return KZHeap_AllocateFrom(count * size, static_cast<KZHEAPINTERFACE*>(opaque), 0, KZ_FILE_HASH, __LINE__, 0, 0);
}

void FreeForCoder(void*, void* block) { KZHeap_Free(block); }

KZRESULT WordOfCoderAnswer(lzma_ret answer) {
    switch (answer) {
        case LZMA_OK:
        case LZMA_STREAM_END: return KZRESULT_SUCCESS;
        case LZMA_MEM_ERROR:
        case LZMA_MEMLIMIT_ERROR: return KZRESULT_OUT_OF_MEMORY;
        case LZMA_OPTIONS_ERROR:
        case LZMA_FORMAT_ERROR: return KZRESULT_SZ_ERROR_UNSUPPORTED;
        case LZMA_DATA_ERROR: return KZRESULT_SZ_ERROR_DATA;
        case LZMA_BUF_ERROR: return KZRESULT_SZ_ERROR_INPUT_EOF;
        case LZMA_PROG_ERROR: return KZRESULT_SZ_ERROR_PARAM;
        default: return KZRESULT_SZ_ERROR_FAIL;
    }
}

// Runs a raw coder over the whole input into a fixed output window.
lzma_ret RunCoder(lzma_stream* stream, const void* input, uint64_t input_size, void* output, uint64_t output_size,
                  uint64_t* produced) {
    stream->next_in = static_cast<const uint8_t*>(input);
    stream->avail_in = input_size;
    stream->next_out = static_cast<uint8_t*>(output);
    stream->avail_out = output_size;
    lzma_ret answer = LZMA_OK;
    while (answer == LZMA_OK) {
        uint64_t before = stream->avail_in + stream->avail_out;
        answer = lzma_code(stream, LZMA_FINISH);
        if (answer == LZMA_OK && stream->avail_in + stream->avail_out == before) answer = LZMA_BUF_ERROR;
    }
    *produced = output_size - stream->avail_out;
    lzma_end(stream);
    return answer;
}

}  // namespace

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

KZRESULT* KZLzma_DecodeBuffer(KZRESULT* result, void** out_buffer, uint64_t* out_size, const void* source,
                              uint64_t source_size, int32_t mode, KZHEAPINTERFACE* heap, int32_t zero_terminate) {
    *out_buffer = nullptr;
    uint64_t expected = *out_size;
    *out_size = 0;
    if (mode != KZLZMA_HEADER_ZIP) return KZResult_Set(result, KZRESULT_SZ_ERROR_UNSUPPORTED);
    if (!source || source_size < KZLZMA_ZIP_HEADER_SIZE) return KZResult_Set(result, KZRESULT_SZ_ERROR_INPUT_EOF);
    const auto* bytes = static_cast<const uint8_t*>(source);
    if (bytes[2] != kPropertiesSize || bytes[3] != 0) return KZResult_Set(result, KZRESULT_SZ_ERROR_UNSUPPORTED);
    uint32_t shape = bytes[4];
    if (shape >= 9 * 5 * 5) return KZResult_Set(result, KZRESULT_SZ_ERROR_UNSUPPORTED);
    uint64_t stated_dictionary = bytes[5] | bytes[6] << 8 | bytes[7] << 16 | static_cast<uint64_t>(bytes[8]) << 24;
    if (expected == UINT64_MAX) return KZResult_Set(result, KZRESULT_SZ_ERROR_PARAM);

    heap = HeapOrGlobal(heap);
    lzma_allocator allocator{AllocateForCoder, FreeForCoder, heap};
    lzma_options_lzma options{};
    options.lc = shape % 9;
    options.lp = shape / 9 % 5;
    options.pb = shape / 45;
    // A dictionary larger than the output is never used: the stated size
    // would otherwise let an archive ask for gigabytes of coder memory.
    options.dict_size = static_cast<uint32_t>(
        std::clamp<uint64_t>(std::min(stated_dictionary, expected), kSmallestDictionary, kLargestDictionary));
    options.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
    lzma_set_ext_size(options, expected);
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};

    uint64_t block_size = expected + (zero_terminate ? 1 : 0);
    if (block_size < expected) return KZResult_Set(result, KZRESULT_OUT_OF_MEMORY);
    auto* block = static_cast<uint8_t*>(KZHeap_AllocateFrom(block_size ? block_size : 1, heap, 0, KZ_FILE_HASH,
                                                            __LINE__, 0, 0));
    if (!block) return KZResult_Set(result, KZRESULT_OUT_OF_MEMORY);
    lzma_stream stream = LZMA_STREAM_INIT;
    stream.allocator = &allocator;
    lzma_ret answer = lzma_raw_decoder(&stream, filters);
    uint64_t produced = 0;
    if (answer == LZMA_OK) {
        answer = RunCoder(&stream, bytes + KZLZMA_ZIP_HEADER_SIZE, source_size - KZLZMA_ZIP_HEADER_SIZE, block,
                          expected, &produced);
    }
    if (answer == LZMA_STREAM_END && produced != expected) answer = LZMA_DATA_ERROR;
    if (answer != LZMA_STREAM_END) {
        KZHeap_Free(block);
        return KZResult_Set(result, WordOfCoderAnswer(answer == LZMA_OK ? LZMA_BUF_ERROR : answer));
    }
    if (zero_terminate) block[expected] = 0;
    *out_buffer = block;
    *out_size = produced;
    return KZResult_Set(result, KZRESULT_SUCCESS);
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
    if (level < 0) level = 5;
    if (level > 9) level = 9;

    lzma_options_lzma options{};
    if (lzma_lzma_preset(&options, static_cast<uint32_t>(level))) {
        return KZResult_Set(result, KZRESULT_SZ_ERROR_PARAM);
    }
    options.lc = 3;
    options.lp = 0;
    options.pb = 2;
    options.nice_len = level < 7 ? 32 : 64;
    options.mode = level < 5 ? LZMA_MODE_FAST : LZMA_MODE_NORMAL;
    if (dictionary_size) {
        options.dict_size =
            static_cast<uint32_t>(std::clamp<uint64_t>(dictionary_size, kSmallestDictionary, kLargestDictionary));
    }
    options.ext_flags = 0;  // no end marker: readers take the size from the entry
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};

    heap = HeapOrGlobal(heap);
    // LZMA grows incompressible data by about 1.5 %; the margin covers it.
    uint64_t capacity = KZLZMA_ZIP_HEADER_SIZE + data_size + data_size / 16 + 4096;
    auto* block = static_cast<uint8_t*>(KZHeap_AllocateFrom(capacity, heap, 0, KZ_FILE_HASH, __LINE__, 0, 0));
    if (!block) return KZResult_Set(result, KZRESULT_OUT_OF_MEMORY);
    block[0] = kCoderVersion[0];
    block[1] = kCoderVersion[1];
    block[2] = kPropertiesSize;
    block[3] = 0;
    block[4] = static_cast<uint8_t>((options.pb * 5 + options.lp) * 9 + options.lc);
    for (int i = 0; i < 4; ++i) block[5 + i] = static_cast<uint8_t>(options.dict_size >> (8 * i));

    lzma_allocator allocator{AllocateForCoder, FreeForCoder, heap};
    lzma_stream stream = LZMA_STREAM_INIT;
    stream.allocator = &allocator;
    lzma_ret answer = lzma_raw_encoder(&stream, filters);
    uint64_t produced = 0;
    if (answer == LZMA_OK) {
        answer = RunCoder(&stream, data, data_size, block + KZLZMA_ZIP_HEADER_SIZE,
                          capacity - KZLZMA_ZIP_HEADER_SIZE, &produced);
    }
    if (answer != LZMA_STREAM_END) {
        KZHeap_Free(block);
        return KZResult_Set(result, WordOfCoderAnswer(answer == LZMA_OK ? LZMA_BUF_ERROR : answer));
    }
    *out_block = block;
    *out_size = KZLZMA_ZIP_HEADER_SIZE + produced;
    return KZResult_Set(result, KZRESULT_SUCCESS);
}
