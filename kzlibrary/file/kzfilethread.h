// File work off the main thread.
//
// FILE_THREAD runs file requests one after another, in the order they were
// queued. A request with a callback completes on the main thread: the file
// thread hands the completion over and waits until the main loop's update pass
// (FileThread_RunCompletion, once a frame) has run the callback, so the next
// request starts only after that. Code that waits on the main thread for a file
// request must keep calling FileThread_RunCompletion.
//
// FileIO_ReadFileAsync, FileIO_WriteFileAsync and FileIO_DeleteFileAsync read,
// write or delete one whole file on the global asynchronous thread; one such
// request is in flight at a time.
#pragma once

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/thread/kzcriticalsection.h"
#include "kzlibrary/thread/kzevent.h"
#include "kzlibrary/thread/kzthread.h"

class KZFILE;
class KZFILEDEVICE;
class KZFILEHANDLE;

// Result words of the file requests.
constexpr KZRESULT KZRESULT_FAILED = KZStringCrcConst("FAILED");
constexpr KZRESULT KZRESULT_FAILURE = KZStringCrcConst("FAILURE");
constexpr KZRESULT KZRESULT_FAILURE_TO_DECOMPRESS = KZStringCrcConst("FAILURE_TO_DECOMPRESS");
constexpr KZRESULT KZRESULT_FAILURE_TO_COMPRESS = KZStringCrcConst("FAILURE_TO_COMPRESS");
constexpr KZRESULT KZRESULT_OPERATION_IN_PROGRESS = KZStringCrcConst("OPERATION_IN_PROGRESS");

// Request kinds.
enum FILE_THREAD_KIND : int32_t {
    FILE_THREAD_END = 0,
    FILE_THREAD_OPEN_FOR_WRITING = 1,
    FILE_THREAD_CLOSE = 2,
    FILE_THREAD_READ = 3,
    FILE_THREAD_READ_AND_INFLATE = 4,
    FILE_THREAD_WRITE = 5,
    FILE_THREAD_COMPRESS_AND_WRITE = 6,
    FILE_THREAD_DELETE = 7,
    FILE_THREAD_WRITE_FILE = 8,
    FILE_THREAD_READ_FILE = 9,
    FILE_THREAD_DELETE_ON_DEVICE = 10,
    FILE_THREAD_OPEN_ON_DEVICE = 11,
    FILE_THREAD_DEVICE_WRITE = 12,
    FILE_THREAD_DEVICE_READ = 13,
    FILE_THREAD_DEVICE_CLOSE = 14,
};

// Completion callbacks: the result word first. Kinds 7 and 10 take the device
// and the user data; every other kind takes three arguments (see FileThread_Enqueue).
using FILE_THREAD_CALLBACK = void (*)(KZRESULT result, void* first, void* second, void* user_data);
using FILE_THREAD_DEVICE_CALLBACK = void (*)(KZRESULT result, KZFILEDEVICE* device, void* user_data);

struct FILE_THREAD_REQUEST {
    static constexpr int PATH_CAPACITY = 64;  // terminator included

    int32_t kind = FILE_THREAD_END;
    KZFILEHANDLE* handle = nullptr;
    KZFILEDEVICE* device = nullptr;  // kinds 10 and 11
    char path[PATH_CAPACITY] = {};
    // Read destination, write source, stored (compressed) data, uncompressed source.
    void* buffer = nullptr;
    // Inflate destination (kind 4) or compressed buffer (kind 6).
    void* second_buffer = nullptr;
    uint64_t position = 0;
    uint32_t count = 0;     // bytes to move, stored count, source size
    uint32_t capacity = 0;  // of the second buffer
    int32_t level = 0;      // deflate level of kind 6
    void* tag = nullptr;    // handed back to the callback of kinds 8 and 9
    union {
        FILE_THREAD_CALLBACK callback = nullptr;
        FILE_THREAD_DEVICE_CALLBACK device_callback;  // kinds 7 and 10
    };
    void* user_data = nullptr;

    // Copies the path; false (and nothing copied) when it does not fit: a cut
    // path could name another file.
    bool SetPath(const char* text);
};

// The completion handed to the main thread.
struct FILE_THREAD_COMPLETION {
    int32_t kind;
    KZRESULT result;
    FILE_THREAD_REQUEST request;  // callback and the values its arguments come from
    void* first;
    void* second;
};

class FILE_THREAD : public KZTHREAD {
    KZ_CLASS("FILE_THREAD", KZTHREAD)

    static constexpr int32_t QUEUE_SLOTS = 64;

    // Starts the thread; module: the file module its requests use (null: the
    // process's).
    explicit FILE_THREAD(KZFILE* module = nullptr);
    // Stops the thread. Requests still queued are dropped, and a completion
    // the main thread never took is released without its callback.
    ~FILE_THREAD() override;

    int Run(int32_t argument, void* user_data) override;

    // The queue.
    FILE_THREAD_REQUEST slots[QUEUE_SLOTS];
    int32_t read_index;
    int32_t write_index;
    KZCRITICALSECTION queue_lock;
    KZEVENT queue_not_empty;  // manual reset
    KZEVENT queue_idle;       // manual reset: set while the thread waits on an empty queue

    // The completion rendezvous.
    FILE_THREAD_COMPLETION completion;
    KZEVENT completion_ready;  // manual reset
    KZEVENT completion_taken;  // auto reset
    int32_t running;
    int32_t stopping;

private:
    KZRESULT Perform(const FILE_THREAD_REQUEST& request, void** first, void** second);
    void HandOver(const FILE_THREAD_REQUEST& request, KZRESULT result, void* first, void* second);
    KZFILE* Module() const;

    KZFILE* module_;
};

// The process's file thread, started on first use.
FILE_THREAD* FileThread_Get();

void FileThread_InitQueue(FILE_THREAD* queue);
// Queues a copy of the request; false when the queue is full (63 requests
// pending), for kinds out of range and for kinds 1-6 and 11-14 without a
// handle. A producer that waited for room instead could block the main thread
// while the file thread waits for the main thread to take a completion.
bool FileThread_Enqueue(FILE_THREAD* queue, const FILE_THREAD_REQUEST* request);
// Takes the oldest request, waiting while there is none.
void FileThread_Dequeue(FILE_THREAD* queue, FILE_THREAD_REQUEST* request);
// Queues a read (kind 3); false without a handle.
bool FileThread_ReadAsync(FILE_THREAD* thread, KZFILEHANDLE* handle, void* buffer, uint64_t position,
                          uint32_t count, FILE_THREAD_CALLBACK callback, void* user_data);
// Main thread: runs the completion that waits, if any; true when one ran.
bool FileThread_RunCompletion(FILE_THREAD* thread);

// Whole-file requests on the global asynchronous thread. The callback runs on
// the main thread with the result, the buffer and the size.
using FILEIO_CALLBACK = void (*)(KZRESULT result, void* buffer, int32_t size);
KZRESULT FileIO_ReadFileAsync(const kzwchar* path, void* buffer, int32_t size, FILEIO_CALLBACK callback);
KZRESULT FileIO_WriteFileAsync(const kzwchar* path, const void* data, int32_t size, FILEIO_CALLBACK callback);
KZRESULT FileIO_DeleteFileAsync(const kzwchar* path, FILEIO_CALLBACK callback);
// Kind 1 read, 2 write, 3 delete; OPERATION_IN_PROGRESS while one is in flight,
// FAILED when the path does not fit or the request cannot be queued.
KZRESULT FileIO_Submit(int32_t kind, const kzwchar* path, void* buffer, int32_t size, FILEIO_CALLBACK callback);
