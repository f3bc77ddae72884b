#include "kzlibrary/file/kzfilethread.h"

#include <atomic>
#include <cstring>
#include <new>

#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/thread/kzasyncthread.h"
#include "kzlibrary/zlib/kzzlib.h"

namespace {

constexpr uint64_t kStackReservation = 0x20000;

bool NeedsHandle(int32_t kind) {
    return (kind >= FILE_THREAD_OPEN_FOR_WRITING && kind <= FILE_THREAD_COMPRESS_AND_WRITE) ||
           kind >= FILE_THREAD_OPEN_ON_DEVICE;
}

bool NeedsDevice(int32_t kind) { return kind == FILE_THREAD_DELETE_ON_DEVICE || kind == FILE_THREAD_OPEN_ON_DEVICE; }

constexpr int32_t kZlibWindowBits = 15;

// Inflates a zlib stream into the destination; false unless the stream ends
// inside it.
bool InflateInto(void* destination, uint32_t capacity, const void* source, uint32_t length) {
    uint64_t produced = capacity;
    return KZZlib_InflateMemory(destination, &produced, source, length, kZlibWindowBits);
}

// Deflates into the caller's buffer as a zlib stream: the compressed length, 0
// when it does not fit. The buffer is written through a stream that never grows
// it, so the caller's memory is never reallocated or freed.
uint32_t DeflateInto(void* destination, uint32_t capacity, const void* source, uint32_t length, int32_t level) {
    KZMEMORYSTREAM target;
    target.Attach(destination, capacity, 0, false, false, 1, false);
    KZZLIB_ENCODER encoder(nullptr, &target);
    if (!encoder.Begin(nullptr, nullptr, level, KZZLIB_FORMAT_ZLIB, kZlibWindowBits)) return 0;
    encoder.Feed(source, length, true);
    uint64_t produced = encoder.Finish();
    return produced > capacity ? 0 : static_cast<uint32_t>(produced);
}

KZRESULT SuccessOrFailure(KZRESULT result) { return result == KZRESULT_SUCCESS ? KZRESULT_SUCCESS : KZRESULT_FAILURE; }

}  // namespace

bool FILE_THREAD_REQUEST::SetPath(const char* text) {
    if (!text) return false;
    size_t length = std::strlen(text);
    if (length >= PATH_CAPACITY) return false;
    std::memcpy(path, text, length + 1);
    return true;
}

// --- The queue ----------------------------------------------------------------

void FileThread_InitQueue(FILE_THREAD* queue) {
    queue->read_index = 0;
    queue->write_index = 0;
    KZCriticalSection_Init(&queue->queue_lock);
    KZEvent_Create(&queue->queue_not_empty, 0);
    KZEvent_Create(&queue->queue_idle, 0);
}

bool FileThread_Enqueue(FILE_THREAD* queue, const FILE_THREAD_REQUEST* request) {
    if (!queue || !request || request->kind < FILE_THREAD_END || request->kind > FILE_THREAD_DEVICE_CLOSE) {
        return false;
    }
    if (NeedsHandle(request->kind) && !request->handle) return false;
    if (NeedsDevice(request->kind) && !request->device) return false;
    KZSCOPEDLOCK hold(&queue->queue_lock);
    int32_t next = (queue->write_index + 1) % FILE_THREAD::QUEUE_SLOTS;
    if (next == queue->read_index) return false;
    queue->slots[queue->write_index] = *request;
    queue->write_index = next;
    KZEvent_Signal(&queue->queue_not_empty, 0);
    KZEvent_Reset(&queue->queue_idle);
    return true;
}

void FileThread_Dequeue(FILE_THREAD* queue, FILE_THREAD_REQUEST* request) {
    for (;;) {
        {
            KZSCOPEDLOCK hold(&queue->queue_lock);
            if (queue->stopping) {
                *request = FILE_THREAD_REQUEST{};
                return;
            }
            if (queue->read_index != queue->write_index) {
                *request = queue->slots[queue->read_index];
                queue->read_index = (queue->read_index + 1) % FILE_THREAD::QUEUE_SLOTS;
                if (queue->read_index == queue->write_index) KZEvent_Reset(&queue->queue_not_empty);
                return;
            }
            KZEvent_Reset(&queue->queue_not_empty);
            KZEvent_Signal(&queue->queue_idle, 0);
        }
        KZEvent_Wait(&queue->queue_not_empty, KZ_WAIT_FOREVER);
    }
}

bool FileThread_ReadAsync(FILE_THREAD* thread, KZFILEHANDLE* handle, void* buffer, uint64_t position,
                          uint32_t count, FILE_THREAD_CALLBACK callback, void* user_data) {
    if (!handle) return false;
    FILE_THREAD_REQUEST request;
    request.kind = FILE_THREAD_READ;
    request.handle = handle;
    request.buffer = buffer;
    request.position = position;
    request.count = count;
    request.callback = callback;
    request.user_data = user_data;
    return FileThread_Enqueue(thread, &request);
}

bool FileThread_RunCompletion(FILE_THREAD* thread) {
    if (!thread || !KZEvent_IsSignaled(&thread->completion_ready)) return false;
    FILE_THREAD_COMPLETION taken = thread->completion;
    // Reset before the callback: a callback that pumps completions itself must
    // not run this one a second time.
    KZEvent_Reset(&thread->completion_ready);
    if (taken.kind == FILE_THREAD_DELETE || taken.kind == FILE_THREAD_DELETE_ON_DEVICE) {
        taken.request.device_callback(taken.result, static_cast<KZFILEDEVICE*>(taken.first),
                                      taken.request.user_data);
    } else {
        taken.request.callback(taken.result, taken.first, taken.second, taken.request.user_data);
    }
    KZEvent_Signal(&thread->completion_taken, 0);
    return true;
}

// --- The thread ---------------------------------------------------------------

FILE_THREAD::FILE_THREAD(KZFILE* module) : running(0), stopping(0), module_(module) {
    FileThread_InitQueue(this);
    completion = FILE_THREAD_COMPLETION{};
    KZEvent_Create(&completion_ready, 0);
    KZEvent_Create(&completion_taken, 1);
    KZThread_Start(this, nullptr, 0, nullptr, KZTHREAD_PRIORITY_BELOW_NORMAL, kStackReservation,
                   KZSystem_GetProcessAffinity(), 0);
}

FILE_THREAD::~FILE_THREAD() {
    {
        KZSCOPEDLOCK hold(&queue_lock);
        stopping = 1;
    }
    KZEvent_Signal(&queue_not_empty, 0);
    KZEvent_Signal(&completion_taken, 0);
    Close();
    KZEvent_Close(&completion_taken);
    KZEvent_Close(&completion_ready);
    KZEvent_Close(&queue_idle);
    KZEvent_Close(&queue_not_empty);
    KZCriticalSection_Delete(&queue_lock);
}

KZFILE* FILE_THREAD::Module() const { return module_ ? module_ : KZFile_Get(); }

int FILE_THREAD::Run(int32_t, void*) {
    running = 1;
    FILE_THREAD_REQUEST request;
    for (;;) {
        FileThread_Dequeue(this, &request);
        if (request.kind == FILE_THREAD_END) break;
        void* first = nullptr;
        void* second = request.handle;
        KZRESULT result = Perform(request, &first, &second);
        if (request.callback) HandOver(request, result, first, second);
    }
    running = 0;
    return 0;
}

// Runs one request; first and second receive the callback's arguments before
// the user data.
KZRESULT FILE_THREAD::Perform(const FILE_THREAD_REQUEST& request, void** first, void** second) {
    KZFILE* module = Module();
    KZFILEHANDLE* handle = request.handle;
    KZRESULT result = KZRESULT_FAILED;
    switch (request.kind) {
        case FILE_THREAD_OPEN_FOR_WRITING:
            module->Open(&result, 0, handle, request.path, KZFILE_NO_READ, KZFILE_WRITE, KZFILE_CREATE_NEW_ALWAYS);
            return SuccessOrFailure(result);
        case FILE_THREAD_OPEN_ON_DEVICE:
            *first = request.device;
            return *module->Open(&result, request.device->GetNameHash(), handle, request.path, KZFILE_NO_READ,
                                 KZFILE_WRITE, KZFILE_CREATE_NEW_ALWAYS);
        case FILE_THREAD_DEVICE_CLOSE:
            *first = handle->device;
            [[fallthrough]];
        case FILE_THREAD_CLOSE:
            return *handle->Close(&result);
        case FILE_THREAD_DEVICE_READ:
            *first = handle->device;
            [[fallthrough]];
        case FILE_THREAD_READ:
            return *handle->ReadAt(&result, request.buffer, request.position, request.count);
        case FILE_THREAD_DEVICE_WRITE:
            *first = handle->device;
            [[fallthrough]];
        case FILE_THREAD_WRITE:
            return *handle->WriteAt(&result, request.buffer, request.position, request.count);
        case FILE_THREAD_READ_AND_INFLATE:
            if (*handle->ReadAt(&result, request.buffer, request.position, request.count) != KZRESULT_SUCCESS) {
                return result;
            }
            return InflateInto(request.second_buffer, request.capacity, request.buffer, request.count)
                       ? KZRESULT_SUCCESS
                       : KZRESULT_FAILURE_TO_DECOMPRESS;
        case FILE_THREAD_COMPRESS_AND_WRITE: {
            uint32_t produced =
                DeflateInto(request.second_buffer, request.capacity, request.buffer, request.count, request.level);
            if (produced == 0) return KZRESULT_FAILURE_TO_COMPRESS;
            return *handle->WriteAt(&result, request.second_buffer, 0, produced);
        }
        case FILE_THREAD_DELETE: {
            KZFILEDEVICE* device = nullptr;
            const char* rest = nullptr;
            KZRESULT found;
            module->FindDeviceForPath(&found, request.path, &device, &rest);
            *first = device;
            *second = nullptr;
            return SuccessOrFailure(*module->DeleteSimple(&result, request.path));
        }
        case FILE_THREAD_DELETE_ON_DEVICE:
            *first = request.device;
            *second = nullptr;
            return *module->Delete(&result, request.device->GetNameHash(), request.path);
        case FILE_THREAD_WRITE_FILE:
        case FILE_THREAD_READ_FILE: {
            *second = request.tag;
            if (request.kind == FILE_THREAD_WRITE_FILE) {
                return *module->WriteFileSimple(&result, request.path, request.buffer, request.position,
                                                request.count);
            }
            KZFILEDEVICE* device = nullptr;
            const char* rest = nullptr;
            KZRESULT found;
            module->FindDeviceForPath(&found, request.path, &device, &rest);
            *first = device;
            return *module->ReadFileSimple(&result, request.path, request.buffer, request.position, request.count);
        }
        default:
            return result;
    }
}

void FILE_THREAD::HandOver(const FILE_THREAD_REQUEST& request, KZRESULT result, void* first, void* second) {
    completion.kind = request.kind;
    completion.result = result;
    completion.request = request;
    completion.first = first;
    completion.second = second;
    KZEvent_Signal(&completion_ready, 0);
    KZEvent_Wait(&completion_taken, KZ_WAIT_FOREVER);
}

FILE_THREAD* FileThread_Get() {
    // Never destroyed: a request may still be running when static objects go.
    alignas(FILE_THREAD) static unsigned char storage[sizeof(FILE_THREAD)];
    static FILE_THREAD* thread = new (storage) FILE_THREAD();
    return thread;
}

// --- Whole-file requests on the global asynchronous thread ----------------------

namespace {

constexpr int32_t kPathCapacity = 2048;

class FILEIO_ASYNC_REQUEST final : public KZASYNCTHREAD_REQUEST {
    KZ_CLASS("FILEIO_ASYNC_REQUEST", KZASYNCTHREAD_REQUEST)

public:
    void Execute() override;
    void OnComplete() override;

    int32_t kind = 0;
    char path[kPathCapacity] = {};
    void* buffer = nullptr;
    int32_t size = 0;
    FILEIO_CALLBACK callback = nullptr;
};

// The kind in flight, 0 when idle.
std::atomic<int32_t> g_busy{0};

FILEIO_ASYNC_REQUEST& TheRequest() {
    alignas(FILEIO_ASYNC_REQUEST) static unsigned char storage[sizeof(FILEIO_ASYNC_REQUEST)];
    static FILEIO_ASYNC_REQUEST* request = new (storage) FILEIO_ASYNC_REQUEST();
    return *request;
}

// UTF-8 of the wide path; false when it does not fit the buffer.
bool NarrowPath(const kzwchar* wide, char* narrow, int32_t capacity) {
    char* out = narrow;
    char* end = narrow + capacity;
    for (const kzwchar* p = wide; *p; ++p) {
        uint32_t code = *p;
        if (code >= 0xD800 && code < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (p[1] - 0xDC00);
            ++p;
        }
        char encoded[KZSTRING_UTF8_MAX_BYTES];
        char* after = KZString_EncodeUtf8Char(encoded, code);
        if (after - encoded >= end - out) return false;
        std::memcpy(out, encoded, static_cast<size_t>(after - encoded));
        out += after - encoded;
    }
    *out = 0;
    return true;
}

void FILEIO_ASYNC_REQUEST::Execute() {
    KZFILE* module = KZFile_Get();
    result = KZRESULT_FAILED;
    switch (kind) {
        case 1:
            module->ReadFileSimple(&result, path, buffer, 0, static_cast<uint64_t>(size));
            break;
        case 2:
            module->WriteFileSimple(&result, path, buffer, 0, static_cast<uint64_t>(size));
            break;
        case 3:
            module->DeleteSimple(&result, path);
            break;
        default:
            break;
    }
}

void FILEIO_ASYNC_REQUEST::OnComplete() {
    FILEIO_CALLBACK done = callback;
    KZRESULT answer = result;
    void* answer_buffer = buffer;
    int32_t answer_size = size;
    // Idle before the callback, so that the callback may start the next request.
    g_busy.store(0);
    if (done) done(answer, answer_buffer, answer_size);
}

}  // namespace

KZRESULT FileIO_Submit(int32_t kind, const kzwchar* path, void* buffer, int32_t size, FILEIO_CALLBACK callback) {
    int32_t idle = 0;
    if (!g_busy.compare_exchange_strong(idle, kind)) return KZRESULT_OPERATION_IN_PROGRESS;
    FILEIO_ASYNC_REQUEST& request = TheRequest();
    KZASYNCTHREAD* thread = KZAsyncThread_GetGlobal();
    if (!thread || !NarrowPath(path, request.path, kPathCapacity)) {
        g_busy.store(0);
        return KZRESULT_FAILED;
    }
    request.kind = kind;
    request.buffer = buffer;
    request.size = size;
    request.callback = callback;
    if (thread->QueueRequest(&request, 1, KZASYNCTHREAD::QUEUE_LOW) < 0) {
        g_busy.store(0);
        return KZRESULT_FAILED;
    }
    return KZRESULT_SUCCESS;
}

KZRESULT FileIO_ReadFileAsync(const kzwchar* path, void* buffer, int32_t size, FILEIO_CALLBACK callback) {
    if (g_busy.load() != 0) return KZRESULT_OPERATION_IN_PROGRESS;
    if (!path || !buffer || !callback || size < 0) return KZRESULT_FAILED;
    return FileIO_Submit(1, path, buffer, size, callback);
}

KZRESULT FileIO_WriteFileAsync(const kzwchar* path, const void* data, int32_t size, FILEIO_CALLBACK callback) {
    if (g_busy.load() != 0) return KZRESULT_OPERATION_IN_PROGRESS;
    if (!path || !data || !callback || size < 0) return KZRESULT_FAILED;
    // The request carries one buffer for both directions; a write never changes it.
    return FileIO_Submit(2, path, const_cast<void*>(data), size, callback);
}

KZRESULT FileIO_DeleteFileAsync(const kzwchar* path, FILEIO_CALLBACK callback) {
    if (g_busy.load() != 0) return KZRESULT_OPERATION_IN_PROGRESS;
    if (!path) return KZRESULT_FAILED;
    return FileIO_Submit(3, path, nullptr, 0, callback);
}
