#include "kzlibrary/file/kzfilethread.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <zlib.h>

#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/file/kzhostfiledevice.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/thread/kzasyncthread.h"

namespace {

using kzfile_testing::TEMP_FOLDER;

// What a callback saw.
struct CALL {
    KZRESULT result;
    void* first;
    void* second;
    std::string note;
};

struct THREAD_RECORDER {
    std::vector<CALL> calls;
    static void Three(KZRESULT result, void* first, void* second, void* user_data) {
        static_cast<THREAD_RECORDER*>(user_data)->calls.push_back(CALL{result, first, second, "three"});
    }
    static void Two(KZRESULT result, KZFILEDEVICE* device, void* user_data) {
        static_cast<THREAD_RECORDER*>(user_data)->calls.push_back(CALL{result, device, nullptr, "two"});
    }
};

class FileThread : public ::testing::Test {
protected:
    void SetUp() override {
        KZRESULT result;
        ASSERT_EQ(*game_.Init(&result, KZStringCrcConst("GAME:"), folder_.path.c_str(), false), KZRESULT_SUCCESS);
        ASSERT_EQ(*module_.RegisterDevice(&result, &game_), KZRESULT_SUCCESS);
        thread_ = std::make_unique<FILE_THREAD>(&module_);
    }

    FILE_THREAD_REQUEST Request(int32_t kind, const char* path = nullptr) {
        FILE_THREAD_REQUEST request;
        request.kind = kind;
        if (path) {
            EXPECT_TRUE(request.SetPath(path));
        }
        request.user_data = &recorder_;
        return request;
    }
    FILE_THREAD_REQUEST WithCallback(FILE_THREAD_REQUEST request) {
        if (request.kind == FILE_THREAD_DELETE || request.kind == FILE_THREAD_DELETE_ON_DEVICE) {
            request.device_callback = THREAD_RECORDER::Two;
        } else {
            request.callback = THREAD_RECORDER::Three;
        }
        return request;
    }
    // Waits for the thread's next completion and runs it as the main loop would.
    void RunNextCompletion() {
        ASSERT_EQ(KZEvent_Wait(&thread_->completion_ready, KZ_WAIT_FOREVER), 1);
        ASSERT_TRUE(FileThread_RunCompletion(thread_.get()));
    }
    void WaitIdle() { ASSERT_EQ(KZEvent_Wait(&thread_->queue_idle, KZ_WAIT_FOREVER), 1); }

    TEMP_FOLDER folder_;
    KZFILE module_;
    KZWIN32FILEDEVICE game_;
    THREAD_RECORDER recorder_;
    std::unique_ptr<FILE_THREAD> thread_;
};

TEST_F(FileThread, ARequestWithoutCallbackCompletesSilently) {
    FILE_THREAD_REQUEST write = Request(FILE_THREAD_WRITE_FILE, "GAME:quiet.bin");
    write.buffer = const_cast<char*>("abc");
    write.count = 3;
    ASSERT_TRUE(FileThread_Enqueue(thread_.get(), &write));
    char back[3] = {};
    FILE_THREAD_REQUEST read = WithCallback(Request(FILE_THREAD_READ_FILE, "GAME:quiet.bin"));
    read.buffer = back;
    read.count = 3;
    read.tag = &back;
    ASSERT_TRUE(FileThread_Enqueue(thread_.get(), &read));
    RunNextCompletion();
    ASSERT_EQ(recorder_.calls.size(), 1u);  // only the read called back
    EXPECT_EQ(recorder_.calls[0].result, KZRESULT_SUCCESS);
    EXPECT_EQ(recorder_.calls[0].first, &game_);  // the path's device
    EXPECT_EQ(recorder_.calls[0].second, &back);  // the request's tag
    EXPECT_EQ(std::string(back, 3), "abc");
    WaitIdle();
    EXPECT_FALSE(FileThread_RunCompletion(thread_.get()));
}

TEST_F(FileThread, DeletesReportTheDeviceAsTheirSecondArgument) {
    FILE_THREAD_REQUEST missing = WithCallback(Request(FILE_THREAD_DELETE, "GAME:missing.bin"));
    ASSERT_TRUE(FileThread_Enqueue(thread_.get(), &missing));
    RunNextCompletion();
    folder_.Put("present.bin", "x");
    FILE_THREAD_REQUEST present = WithCallback(Request(FILE_THREAD_DELETE, "GAME:present.bin"));
    ASSERT_TRUE(FileThread_Enqueue(thread_.get(), &present));
    RunNextCompletion();
    FILE_THREAD_REQUEST on_device = WithCallback(Request(FILE_THREAD_DELETE_ON_DEVICE, "missing.bin"));
    on_device.device = &game_;
    ASSERT_TRUE(FileThread_Enqueue(thread_.get(), &on_device));
    RunNextCompletion();

    ASSERT_EQ(recorder_.calls.size(), 3u);
    EXPECT_EQ(recorder_.calls[0].result, KZRESULT_FAILURE);
    EXPECT_EQ(recorder_.calls[0].first, &game_);
    EXPECT_EQ(recorder_.calls[0].note, "two");
    EXPECT_EQ(recorder_.calls[1].result, KZRESULT_SUCCESS);
    EXPECT_FALSE(folder_.Exists("present.bin"));
    // On a named device the device's own word comes back unchanged.
    EXPECT_EQ(recorder_.calls[2].result, KZRESULT_HOST_DELETE_FAILED);
    EXPECT_EQ(recorder_.calls[2].first, &game_);
}

TEST_F(FileThread, HandleRequestsRunInQueueOrderAndTheFileAppearsAtClose) {
    KZFILEHANDLE handle;
    // The second write overlaps the first: only queue order gives "aXYZ".
    const char* parts[] = {"abc", "XYZ"};
    FILE_THREAD_REQUEST open = WithCallback(Request(FILE_THREAD_OPEN_FOR_WRITING, "GAME:out/file.bin"));
    open.handle = &handle;
    ASSERT_TRUE(FileThread_Enqueue(thread_.get(), &open));
    for (int i = 0; i < 2; ++i) {
        FILE_THREAD_REQUEST write = WithCallback(Request(FILE_THREAD_WRITE));
        write.handle = &handle;
        write.buffer = const_cast<char*>(parts[i]);
        write.position = static_cast<uint64_t>(i);
        write.count = 3;
        ASSERT_TRUE(FileThread_Enqueue(thread_.get(), &write));
    }
    FILE_THREAD_REQUEST close = WithCallback(Request(FILE_THREAD_CLOSE));
    close.handle = &handle;
    ASSERT_TRUE(FileThread_Enqueue(thread_.get(), &close));

    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(KZEvent_Wait(&thread_->completion_ready, KZ_WAIT_FOREVER), 1);
        if (i == 2) {
            // The thread waits with the second write done: the data sits under
            // the temporary name until the close.
            EXPECT_EQ(folder_.Get("out/file.bin.$"), "aXYZ");
            EXPECT_FALSE(folder_.Exists("out/file.bin"));
        }
        ASSERT_TRUE(FileThread_RunCompletion(thread_.get()));
    }
    ASSERT_EQ(recorder_.calls.size(), 4u);
    for (const CALL& call : recorder_.calls) {
        EXPECT_EQ(call.result, KZRESULT_SUCCESS);
        EXPECT_EQ(call.first, nullptr);
        EXPECT_EQ(call.second, &handle);
    }
    EXPECT_EQ(folder_.Get("out/file.bin"), "aXYZ");
    EXPECT_FALSE(folder_.Exists("out/file.bin.$"));
}

TEST_F(FileThread, DeviceRequestsNameTheDevice) {
    KZFILEHANDLE handle;
    FILE_THREAD_REQUEST open = WithCallback(Request(FILE_THREAD_OPEN_ON_DEVICE, "dev.bin"));
    open.device = &game_;
    open.handle = &handle;
    FILE_THREAD_REQUEST write = WithCallback(Request(FILE_THREAD_DEVICE_WRITE));
    write.handle = &handle;
    write.buffer = const_cast<char*>("xyz");
    write.count = 3;
    char back[3] = {};
    FILE_THREAD_REQUEST read = WithCallback(Request(FILE_THREAD_DEVICE_READ));
    read.handle = &handle;
    read.buffer = back;
    read.count = 3;
    FILE_THREAD_REQUEST close = WithCallback(Request(FILE_THREAD_DEVICE_CLOSE));
    close.handle = &handle;
    for (FILE_THREAD_REQUEST* request : {&open, &write, &read, &close}) {
        ASSERT_TRUE(FileThread_Enqueue(thread_.get(), request));
        RunNextCompletion();
    }
    ASSERT_EQ(recorder_.calls.size(), 4u);
    for (const CALL& call : recorder_.calls) {
        EXPECT_EQ(call.first, &game_);
        EXPECT_EQ(call.second, &handle);
    }
    // Opened without reading: the read is refused by the handle.
    EXPECT_EQ(recorder_.calls[0].result, KZRESULT_SUCCESS);
    EXPECT_EQ(recorder_.calls[1].result, KZRESULT_SUCCESS);
    EXPECT_EQ(recorder_.calls[2].result, KZRESULT_INVALID_MODE);
    EXPECT_EQ(recorder_.calls[3].result, KZRESULT_SUCCESS);
    EXPECT_EQ(folder_.Get("dev.bin"), "xyz");
}

TEST_F(FileThread, CompressedWritesInflateBack) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i % 7) + "\n";
    std::vector<unsigned char> packed(compressBound(text.size()));
    KZFILEHANDLE writer;
    FILE_THREAD_REQUEST open = Request(FILE_THREAD_OPEN_FOR_WRITING, "GAME:packed.z");
    open.handle = &writer;
    FILE_THREAD_REQUEST compress = WithCallback(Request(FILE_THREAD_COMPRESS_AND_WRITE));
    compress.handle = &writer;
    compress.buffer = text.data();
    compress.count = static_cast<uint32_t>(text.size());
    compress.second_buffer = packed.data();
    compress.capacity = static_cast<uint32_t>(packed.size());
    compress.level = -1;
    FILE_THREAD_REQUEST tiny = compress;
    tiny.capacity = 4;
    FILE_THREAD_REQUEST close = Request(FILE_THREAD_CLOSE);
    close.handle = &writer;
    for (FILE_THREAD_REQUEST* request : {&open, &tiny, &compress, &close}) {
        ASSERT_TRUE(FileThread_Enqueue(thread_.get(), request));
    }
    RunNextCompletion();
    RunNextCompletion();
    WaitIdle();
    ASSERT_EQ(recorder_.calls.size(), 2u);
    EXPECT_EQ(recorder_.calls[0].result, KZRESULT_FAILURE_TO_COMPRESS);
    EXPECT_EQ(recorder_.calls[1].result, KZRESULT_SUCCESS);
    std::string stored = folder_.Get("packed.z");
    ASSERT_GT(stored.size(), 2u);
    EXPECT_LT(stored.size(), text.size());

    KZFILEHANDLE reader;
    KZRESULT result;
    ASSERT_EQ(*module_.OpenSimple(&result, &reader, "GAME:packed.z", KZFILE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE),
              KZRESULT_SUCCESS);
    std::vector<char> scratch(stored.size());
    std::string inflated(text.size(), '\0');
    FILE_THREAD_REQUEST inflate = WithCallback(Request(FILE_THREAD_READ_AND_INFLATE));
    inflate.handle = &reader;
    inflate.buffer = scratch.data();
    inflate.count = static_cast<uint32_t>(stored.size());
    inflate.second_buffer = inflated.data();
    inflate.capacity = static_cast<uint32_t>(inflated.size());
    FILE_THREAD_REQUEST short_destination = inflate;
    short_destination.capacity = 10;
    FILE_THREAD_REQUEST past_end = inflate;
    past_end.position = 1;
    for (FILE_THREAD_REQUEST* request : {&inflate, &short_destination, &past_end}) {
        ASSERT_TRUE(FileThread_Enqueue(thread_.get(), request));
        RunNextCompletion();
    }
    EXPECT_EQ(recorder_.calls[2].result, KZRESULT_SUCCESS);
    EXPECT_EQ(inflated, text);
    EXPECT_EQ(recorder_.calls[3].result, KZRESULT_FAILURE_TO_DECOMPRESS);
    // A failed read is reported as the read's own word.
    EXPECT_NE(recorder_.calls[4].result, KZRESULT_SUCCESS);
    EXPECT_NE(recorder_.calls[4].result, KZRESULT_FAILURE_TO_DECOMPRESS);
}

TEST_F(FileThread, TheNextRequestWaitsUntilTheMainThreadTookTheCompletion) {
    WaitIdle();  // an empty queue leaves the idle event set
    FILE_THREAD_REQUEST first = WithCallback(Request(FILE_THREAD_WRITE_FILE, "GAME:first.bin"));
    first.buffer = const_cast<char*>("1");
    first.count = 1;
    ASSERT_TRUE(FileThread_Enqueue(thread_.get(), &first));
    ASSERT_EQ(KZEvent_Wait(&thread_->completion_ready, KZ_WAIT_FOREVER), 1);

    FILE_THREAD_REQUEST second = Request(FILE_THREAD_WRITE_FILE, "GAME:second.bin");
    second.buffer = const_cast<char*>("2");
    second.count = 1;
    ASSERT_TRUE(FileThread_Enqueue(thread_.get(), &second));
    EXPECT_EQ(KZEvent_IsSignaled(&thread_->queue_idle), 0);  // queueing reset it
    EXPECT_TRUE(folder_.Exists("first.bin"));
    EXPECT_FALSE(folder_.Exists("second.bin"));

    ASSERT_TRUE(FileThread_RunCompletion(thread_.get()));
    WaitIdle();
    EXPECT_TRUE(folder_.Exists("second.bin"));
}

TEST_F(FileThread, AFullQueueRefusesInsteadOfOverwritingAPendingRequest) {
    FILE_THREAD_REQUEST blocker = WithCallback(Request(FILE_THREAD_DELETE, "GAME:none"));
    ASSERT_TRUE(FileThread_Enqueue(thread_.get(), &blocker));
    // The thread holds the blocker's completion: the queue itself is empty.
    ASSERT_EQ(KZEvent_Wait(&thread_->completion_ready, KZ_WAIT_FOREVER), 1);
    FILE_THREAD_REQUEST filler = Request(FILE_THREAD_WRITE_FILE);
    filler.buffer = const_cast<char*>("x");
    filler.count = 1;
    for (int i = 0; i < FILE_THREAD::QUEUE_SLOTS - 1; ++i) {
        ASSERT_TRUE(filler.SetPath(("GAME:f" + std::to_string(i)).c_str()));
        ASSERT_TRUE(FileThread_Enqueue(thread_.get(), &filler)) << i;
    }
    ASSERT_TRUE(filler.SetPath("GAME:overflow"));
    EXPECT_FALSE(FileThread_Enqueue(thread_.get(), &filler));

    ASSERT_TRUE(FileThread_RunCompletion(thread_.get()));
    WaitIdle();
    // Every accepted request ran; the refused one never did.
    EXPECT_TRUE(folder_.Exists("f0"));
    EXPECT_TRUE(folder_.Exists("f62"));
    EXPECT_FALSE(folder_.Exists("overflow"));
    EXPECT_TRUE(FileThread_Enqueue(thread_.get(), &filler));
    WaitIdle();
    EXPECT_TRUE(folder_.Exists("overflow"));
}

TEST_F(FileThread, MalformedRequestsAreRefusedAtTheQueue) {
    char buffer[4];
    EXPECT_FALSE(FileThread_ReadAsync(thread_.get(), nullptr, buffer, 0, 4, THREAD_RECORDER::Three, &recorder_));
    struct Case {
        int32_t kind;
        bool with_handle;
        bool with_device;
        bool accepted;
    };
    const Case cases[] = {
        {-1, true, true, false},
        {15, true, true, false},
        {FILE_THREAD_CLOSE, false, true, false},
        {FILE_THREAD_COMPRESS_AND_WRITE, false, true, false},
        {FILE_THREAD_DEVICE_CLOSE, false, true, false},
        {FILE_THREAD_DELETE_ON_DEVICE, true, false, false},
        {FILE_THREAD_OPEN_ON_DEVICE, true, false, false},
        {FILE_THREAD_DELETE, false, false, true},
    };
    KZFILEHANDLE handle;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        FILE_THREAD_REQUEST request = Request(c.kind, "GAME:nothing");
        request.handle = c.with_handle ? &handle : nullptr;
        request.device = c.with_device ? &game_ : nullptr;
        EXPECT_EQ(FileThread_Enqueue(thread_.get(), &request), c.accepted);
    }
    // Paths are never cut: a cut path could name another file.
    FILE_THREAD_REQUEST request;
    EXPECT_TRUE(request.SetPath(std::string(63, 'a').c_str()));
    EXPECT_FALSE(request.SetPath(std::string(64, 'b').c_str()));
    EXPECT_EQ(std::string(request.path), std::string(63, 'a'));
    EXPECT_FALSE(request.SetPath(nullptr));
}

TEST_F(FileThread, StoppingWithAnUntakenCompletionDoesNotHang) {
    FILE_THREAD_REQUEST request = WithCallback(Request(FILE_THREAD_DELETE, "GAME:none"));
    ASSERT_TRUE(FileThread_Enqueue(thread_.get(), &request));
    ASSERT_TRUE(FileThread_Enqueue(thread_.get(), &request));
    ASSERT_EQ(KZEvent_Wait(&thread_->completion_ready, KZ_WAIT_FOREVER), 1);
    thread_.reset();
    EXPECT_TRUE(recorder_.calls.empty());
}

TEST_F(FileThread, AnEndRequestStopsTheThread) {
    FILE_THREAD_REQUEST end = Request(FILE_THREAD_END);
    ASSERT_TRUE(FileThread_Enqueue(thread_.get(), &end));
    int exit_code = -1;
    EXPECT_EQ(thread_->Join(&exit_code), 1);
    EXPECT_EQ(exit_code, 0);
    EXPECT_EQ(thread_->running, 0);
}

// --- Whole-file requests ---------------------------------------------------------

struct FILEIO_LOG {
    static std::vector<CALL>& Calls() {
        static std::vector<CALL> calls;
        return calls;
    }
    static void Done(KZRESULT result, void* buffer, int32_t size) {
        Calls().push_back(CALL{result, buffer, nullptr, std::to_string(size)});
    }
    // Starts the next request from inside the callback.
    static void DoneThenDelete(KZRESULT result, void* buffer, int32_t size) {
        Done(result, buffer, size);
        Calls().back().note = FileIO_DeleteFileAsync(u"FIOTEST:chained.bin", Done) == KZRESULT_SUCCESS ? "chained"
                                                                                                      : "refused";
    }
};

class FileIo : public ::testing::Test {
protected:
    void SetUp() override {
        FILEIO_LOG::Calls().clear();
        KZRESULT result;
        ASSERT_EQ(*device_.Init(&result, KZStringCrcConst("FIOTEST:"), folder_.path.c_str(), false),
                  KZRESULT_SUCCESS);
        ASSERT_EQ(*KZFile_Get()->RegisterDevice(&result, &device_), KZRESULT_SUCCESS);
    }
    void TearDown() override {
        Deliver();
        KZRESULT result;
        KZFile_Get()->UnregisterDevice(&result, KZStringCrcConst("FIOTEST:"));
    }
    void Deliver() { KZAsyncThread_GetGlobal()->Flush(); }

    TEMP_FOLDER folder_;
    KZWIN32FILEDEVICE device_;
};

TEST_F(FileIo, OneRequestAtATime) {
    const char data[] = "saved";
    ASSERT_EQ(FileIO_WriteFileAsync(u"FIOTEST:a.bin", data, 5, FILEIO_LOG::Done), KZRESULT_SUCCESS);
    // Whether or not the first has run, its completion has not been delivered.
    EXPECT_EQ(FileIO_WriteFileAsync(u"FIOTEST:b.bin", data, 5, FILEIO_LOG::Done), KZRESULT_OPERATION_IN_PROGRESS);
    EXPECT_EQ(FileIO_ReadFileAsync(u"FIOTEST:a.bin", nullptr, 5, FILEIO_LOG::Done), KZRESULT_OPERATION_IN_PROGRESS);
    Deliver();
    ASSERT_EQ(FILEIO_LOG::Calls().size(), 1u);
    EXPECT_EQ(FILEIO_LOG::Calls()[0].result, KZRESULT_SUCCESS);
    EXPECT_EQ(FILEIO_LOG::Calls()[0].first, data);
    EXPECT_EQ(FILEIO_LOG::Calls()[0].note, "5");
    EXPECT_EQ(folder_.Get("a.bin"), "saved");
    EXPECT_FALSE(folder_.Exists("b.bin"));
    // After the completion ran, the next request is accepted.
    ASSERT_EQ(FileIO_WriteFileAsync(u"FIOTEST:b.bin", data, 5, FILEIO_LOG::Done), KZRESULT_SUCCESS);
    Deliver();
    EXPECT_EQ(folder_.Get("b.bin"), "saved");
}

TEST_F(FileIo, MissingArgumentsFailAndQueueNothing) {
    char buffer[4];
    const kzwchar* path = u"FIOTEST:x.bin";
    EXPECT_EQ(FileIO_ReadFileAsync(path, nullptr, 4, FILEIO_LOG::Done), KZRESULT_FAILED);
    EXPECT_EQ(FileIO_ReadFileAsync(nullptr, buffer, 4, FILEIO_LOG::Done), KZRESULT_FAILED);
    EXPECT_EQ(FileIO_ReadFileAsync(path, buffer, 4, nullptr), KZRESULT_FAILED);
    EXPECT_EQ(FileIO_ReadFileAsync(path, buffer, -1, FILEIO_LOG::Done), KZRESULT_FAILED);
    EXPECT_EQ(FileIO_WriteFileAsync(path, nullptr, 4, FILEIO_LOG::Done), KZRESULT_FAILED);
    EXPECT_EQ(FileIO_WriteFileAsync(path, buffer, 4, nullptr), KZRESULT_FAILED);
    EXPECT_EQ(FileIO_DeleteFileAsync(nullptr, FILEIO_LOG::Done), KZRESULT_FAILED);
    // A path too long for the request's buffer is refused, never cut.
    std::u16string long_path = u"FIOTEST:" + std::u16string(2040, u'a');
    EXPECT_EQ(FileIO_DeleteFileAsync(long_path.c_str(), FILEIO_LOG::Done), KZRESULT_FAILED);
    Deliver();
    EXPECT_TRUE(FILEIO_LOG::Calls().empty());
    // Nothing was left busy.
    EXPECT_EQ(FileIO_DeleteFileAsync(path, FILEIO_LOG::Done), KZRESULT_SUCCESS);
}

TEST_F(FileIo, ReadsDeletesAndWideNames) {
    folder_.Put("caf\xC3\xA9.bin", "data");
    char buffer[4] = {};
    ASSERT_EQ(FileIO_ReadFileAsync(u"FIOTEST:caf\u00E9.bin", buffer, 4, FILEIO_LOG::Done), KZRESULT_SUCCESS);
    Deliver();
    ASSERT_EQ(FileIO_DeleteFileAsync(u"FIOTEST:caf\u00E9.bin", nullptr), KZRESULT_SUCCESS);
    Deliver();
    ASSERT_EQ(FileIO_ReadFileAsync(u"FIOTEST:caf\u00E9.bin", buffer, 4, FILEIO_LOG::Done), KZRESULT_SUCCESS);
    Deliver();
    ASSERT_EQ(FILEIO_LOG::Calls().size(), 2u);
    EXPECT_EQ(FILEIO_LOG::Calls()[0].result, KZRESULT_SUCCESS);
    EXPECT_EQ(std::string(buffer, 4), "data");
    EXPECT_FALSE(folder_.Exists("caf\xC3\xA9.bin"));
    EXPECT_NE(FILEIO_LOG::Calls()[1].result, KZRESULT_SUCCESS);
}

TEST_F(FileIo, ACallbackMayStartTheNextRequest) {
    folder_.Put("chained.bin", "x");
    ASSERT_EQ(FileIO_WriteFileAsync(u"FIOTEST:first.bin", "1", 1, FILEIO_LOG::DoneThenDelete), KZRESULT_SUCCESS);
    Deliver();
    Deliver();
    ASSERT_EQ(FILEIO_LOG::Calls().size(), 2u);
    EXPECT_EQ(FILEIO_LOG::Calls()[0].note, "chained");
    EXPECT_EQ(FILEIO_LOG::Calls()[1].result, KZRESULT_SUCCESS);
    EXPECT_FALSE(folder_.Exists("chained.bin"));
}

}  // namespace
