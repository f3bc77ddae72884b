#include "kzlibrary/file/kzcdnstreamfiledevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/kzonline/kzhttpstream.h"
#include "kzlibrary/kzonline/kzonline_testing.h"

namespace {

using kzonline_testing::CONTENT_SITE;
using kzonline_testing::Pattern;

class KzCdnStreamTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { CONTENT_SITE::StartServer(); }
    static void TearDownTestSuite() { CONTENT_SITE::StopServer(); }

    void SetUp() override {
        ASSERT_TRUE(CONTENT_SITE::server->Ready());
        KZRESULT result;
        device.Init(&result, KZStringCrcConst("CDNSTREAM:"), &site.manager);
        ASSERT_EQ(*module.RegisterDevice(&result, &device), KZRESULT_SUCCESS);
    }

    KZRESULT Open(KZFILEHANDLE* handle, const std::string& path, int32_t write = KZFILE_NO_WRITE,
                  int32_t disposition = KZFILE_NO_CREATE) {
        KZRESULT result;
        return *module.OpenSimple(&result, handle, ("CDNSTREAM:" + path).c_str(), KZFILE_READ, write, disposition);
    }

    // Declared first: handles still open are closed through the device before it goes.
    CONTENT_SITE site;
    KZFILE module;
    KZCDN_STREAMFILE_DEVICE device;
};

TEST_F(KzCdnStreamTest, ReadsAreRangedRequestsOfTheOpenFile) {
    KZFILEHANDLE handle;
    ASSERT_EQ(Open(&handle, "files/a.bin"), KZRESULT_SUCCESS);
    EXPECT_EQ(handle.GetSize(), 1000u);
    EXPECT_EQ(handle.GetPosition(), 0u);
    EXPECT_EQ(device.GetSlotMask(), 1u);
    CONTENT_SITE::server->ForgetLines();

    std::string bytes(100, '\0');
    ASSERT_TRUE(handle.SetPosition(250));
    EXPECT_EQ(handle.Read(bytes.data(), 100), 100u);
    EXPECT_EQ(bytes, Pattern(1000).substr(250, 100));
    EXPECT_TRUE(CONTENT_SITE::server->WaitForLine("GET /files/a.bin bytes=250-349", nullptr));
    // A read across the end is cut to the file.
    ASSERT_TRUE(handle.SetPosition(950));
    EXPECT_EQ(handle.Read(bytes.data(), 100), 50u);
    EXPECT_EQ(bytes.substr(0, 50), Pattern(1000).substr(950, 50));
    EXPECT_EQ(handle.Read(bytes.data(), 100), 0u);

    KZRESULT result;
    EXPECT_EQ(*handle.Close(&result), KZRESULT_SUCCESS);
    EXPECT_EQ(device.GetSlotMask(), 0u);
}

TEST_F(KzCdnStreamTest, OnlyReadingAnExistingFileIsSupported) {
    struct CASE {
        int32_t write;
        int32_t disposition;
    };
    const CASE cases[] = {
        {KZFILE_WRITE, KZFILE_NO_CREATE},
        {KZFILE_APPEND_WRITE, KZFILE_NO_CREATE},
        {KZFILE_NO_WRITE, KZFILE_CREATE_IF_NOT_EXIST},
        {KZFILE_NO_WRITE, KZFILE_CREATE_NEW_ALWAYS},
        {KZFILE_WRITE, KZFILE_CREATE_NEW_ALWAYS},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.write * 10 + c.disposition);
        KZFILEHANDLE handle;
        CONTENT_SITE::server->ForgetLines();
        EXPECT_EQ(Open(&handle, "files/never.bin", c.write, c.disposition), KZRESULT_NOT_SUPPORTED);
        EXPECT_EQ(handle.device, nullptr);
        EXPECT_EQ(device.GetSlotMask(), 0u);
    }
    EXPECT_FALSE(CONTENT_SITE::server->WaitForLine("GET /files/never.bin", nullptr, std::chrono::milliseconds(100)));
}

TEST_F(KzCdnStreamTest, ThirtyTwoFilesAreOpenAtOnceAndTheThirtyThirdWaitsForAClose) {
    std::vector<std::unique_ptr<KZFILEHANDLE>> handles;
    for (int i = 0; i < KZCDN_STREAMFILE_DEVICE::kSlotCount; ++i) {
        handles.push_back(std::make_unique<KZFILEHANDLE>());
        ASSERT_EQ(Open(handles.back().get(), "files/a.bin"), KZRESULT_SUCCESS) << i;
    }
    EXPECT_EQ(device.GetSlotMask(), 0xFFFFFFFFu);
    KZFILEHANDLE extra;
    EXPECT_EQ(Open(&extra, "files/a.bin"), KZRESULT_CDNSTREAM_NO_FREE_SLOT);
    EXPECT_EQ(extra.device, nullptr);

    KZRESULT result;
    EXPECT_EQ(*handles[5]->Close(&result), KZRESULT_SUCCESS);
    EXPECT_EQ(device.GetSlotMask(), ~(1u << 5));
    ASSERT_EQ(Open(&extra, "files/a.bin"), KZRESULT_SUCCESS);
    // The lowest free slot is taken again.
    EXPECT_EQ(device.GetSlotMask(), 0xFFFFFFFFu);
    std::string bytes(3, '\0');
    EXPECT_EQ(extra.Read(bytes.data(), 3), 3u);
    EXPECT_EQ(bytes, Pattern(3));
}

TEST_F(KzCdnStreamTest, AFileOfUnknownLengthIsNeverCutBySize) {
    KZFILEHANDLE handle;
    ASSERT_EQ(Open(&handle, "nototal/a.bin"), KZRESULT_SUCCESS);
    EXPECT_EQ(handle.GetSize(), 0x7FFFFFFFFFFFFFFFull);
    std::string bytes(200, '\0');
    ASSERT_TRUE(handle.SetPosition(700));
    EXPECT_EQ(handle.Read(bytes.data(), 200), 200u);
    EXPECT_EQ(bytes, Pattern(1000).substr(700, 200));
}

TEST_F(KzCdnStreamTest, AFailedProbeLeavesTheHandleClosed) {
    struct CASE {
        const char* path;
        KZRESULT answer;
    };
    const CASE cases[] = {
        {"files/missing.bin", KZRESULT_HTTP_STATUS_FAILED},
        {"error500/a.bin", KZRESULT_HTTP_STATUS_FAILED},
        {"files/../a.bin", KZRESULT_HTTP_STREAM_INVALID_PATH},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.path);
        KZFILEHANDLE handle;
        EXPECT_EQ(Open(&handle, c.path), c.answer);
        EXPECT_EQ(handle.device, nullptr);
        EXPECT_EQ(handle.device_cookie, 0u);
        EXPECT_EQ(handle.GetSize(), 0u);
        EXPECT_EQ(device.GetSlotMask(), 0u);
    }
    site.environment.Set(plat::http::kCaFileVariable, CONTENT_SITE::server->other_ca_file.c_str());
    KZFILEHANDLE refused;
    EXPECT_EQ(Open(&refused, "files/a.bin"), KZRESULT_HTTP_CONNECT_FAILED);
    EXPECT_EQ(device.GetSlotMask(), 0u);
}

TEST_F(KzCdnStreamTest, AReadFailureReachesTheCaller) {
    KZFILEHANDLE handle;
    ASSERT_EQ(Open(&handle, "files/a.bin"), KZRESULT_SUCCESS);
    site.environment.Set(plat::http::kCaFileVariable, CONTENT_SITE::server->other_ca_file.c_str());
    std::string bytes(10, '\0');
    KZRESULT result;
    EXPECT_EQ(*handle.ReadAt(&result, bytes.data(), 0, 10), KZRESULT_HTTP_CONNECT_FAILED);
    EXPECT_EQ(handle.last_result, KZRESULT_HTTP_CONNECT_FAILED);
    EXPECT_EQ(handle.Read(bytes.data(), 10), 0u);
}

TEST_F(KzCdnStreamTest, AReadWithoutASlotIsRefused) {
    KZFILEHANDLE handle;
    handle.device = &device;
    handle.read_access = KZFILE_READ;
    handle.write_access = KZFILE_NO_WRITE;
    std::string bytes(10, '\0');
    KZRESULT result;
    EXPECT_EQ(*device.ReadAt(&result, &handle, bytes.data(), 0, 10), KZRESULT_CDNSTREAM_NO_SLOT);
    // A made-up cookie is no slot either.
    handle.device_cookie = 0x1234;
    EXPECT_EQ(*device.ReadAt(&result, &handle, bytes.data(), 0, 10), KZRESULT_CDNSTREAM_NO_SLOT);
    EXPECT_EQ(*device.CloseFile(&result, &handle), KZRESULT_SUCCESS);
    EXPECT_EQ(CdnStream_AbortRead(&device, &handle), KZRESULT_SUCCESS);
    handle.device = nullptr;
}

TEST_F(KzCdnStreamTest, AfterAnAbortEveryReadAnswersQuitRequestedUntilClosed) {
    KZFILEHANDLE handle;
    ASSERT_EQ(Open(&handle, "files/a.bin"), KZRESULT_SUCCESS);
    std::string bytes(10, '\0');
    KZRESULT result;
    ASSERT_EQ(*handle.ReadAt(&result, bytes.data(), 0, 10), KZRESULT_SUCCESS);
    EXPECT_EQ(CdnStream_AbortRead(&device, &handle), KZRESULT_SUCCESS);
    CONTENT_SITE::server->ForgetLines();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(*handle.ReadAt(&result, bytes.data(), 10, 10), KZRESULT_QUIT_REQUESTED);
    EXPECT_FALSE(CONTENT_SITE::server->WaitForLine("GET /files/a.bin bytes=10-19", nullptr,
                                                   std::chrono::milliseconds(100)));
    EXPECT_EQ(device.GetSlotMask(), 1u);
    EXPECT_EQ(*handle.Close(&result), KZRESULT_SUCCESS);

    // The slot starts clean for the next file.
    ASSERT_EQ(Open(&handle, "files/a.bin"), KZRESULT_SUCCESS);
    EXPECT_EQ(*handle.ReadAt(&result, bytes.data(), 10, 10), KZRESULT_SUCCESS);
    EXPECT_EQ(bytes, Pattern(1000).substr(10, 10));
}

// Closing (or aborting) from another thread breaks off a read in flight: the
// read fails, and the closer returns once it has ended.
TEST_F(KzCdnStreamTest, ClosingOrAbortingDuringAReadStopsTheRead) {
    for (bool close : {true, false}) {
        SCOPED_TRACE(close ? "close" : "abort");
        KZFILEHANDLE handle;
        ASSERT_EQ(Open(&handle, "slow/a.bin"), KZRESULT_SUCCESS);
        CONTENT_SITE::server->ForgetLines();
        std::string bytes(20, '\0');
        KZRESULT read_result = 0;
        std::thread reader([&] { device.ReadAt(&read_result, &handle, bytes.data(), 10, 20); });
        ASSERT_TRUE(CONTENT_SITE::server->WaitForLine("SLOW /slow/a.bin", nullptr));
        auto start = std::chrono::steady_clock::now();
        KZRESULT result = KZRESULT_SUCCESS;
        if (close) {
            device.CloseFile(&result, &handle);
        } else {
            CdnStream_AbortRead(&device, &handle);
        }
        auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(result, KZRESULT_SUCCESS);
        reader.join();
        EXPECT_EQ(read_result, KZRESULT_CDNSTREAM_CLOSING);
        // The closer is woken when the read ends, not after a one-second poll.
        EXPECT_LT(waited, std::chrono::milliseconds(990));
        EXPECT_EQ(device.GetSlotMask(), close ? 0u : 1u);
        if (!close) {
            EXPECT_EQ(*handle.ReadAt(&result, bytes.data(), 0, 1), KZRESULT_QUIT_REQUESTED);
        }
        handle.Close(&result);
    }
}

// One request per handle at a time: a second one would be invisible to a closer.
TEST_F(KzCdnStreamTest, ASecondReadWhileOneIsInFlightIsRefused) {
    KZFILEHANDLE handle;
    ASSERT_EQ(Open(&handle, "slow/a.bin"), KZRESULT_SUCCESS);
    std::string first(20, '\0'), second(20, '\0');
    KZRESULT first_result = 0;
    std::thread reader([&] { device.ReadAt(&first_result, &handle, first.data(), 10, 20); });
    ASSERT_TRUE(CONTENT_SITE::server->WaitForLine("SLOW /slow/a.bin", nullptr));
    KZRESULT result;
    EXPECT_EQ(*device.ReadAt(&result, &handle, second.data(), 30, 20), KZRESULT_BUSY);
    EXPECT_EQ(*device.CloseFile(&result, &handle), KZRESULT_SUCCESS);
    reader.join();
    EXPECT_EQ(first_result, KZRESULT_CDNSTREAM_CLOSING);
}

TEST_F(KzCdnStreamTest, SlotsAreTakenLowestFirstAndGivenBackEmpty) {
    std::vector<KZCDN_STREAMFILE_DEVICE::SLOT*> taken;
    for (int i = 0; i < KZCDN_STREAMFILE_DEVICE::kSlotCount; ++i) taken.push_back(CdnStream_AllocateSlot(&device));
    EXPECT_EQ(CdnStream_AllocateSlot(&device), nullptr);
    for (int i = 1; i < KZCDN_STREAMFILE_DEVICE::kSlotCount; ++i) EXPECT_EQ(taken[i], taken[0] + i);
    KZCDN_STREAMFILE_DEVICE::SLOT* slot = taken[7];
    slot->path = "x";
    slot->in_flight = 99;
    slot->cancel = 1;
    CdnStream_FreeSlot(&device, slot);
    EXPECT_EQ(slot->path, nullptr);
    EXPECT_EQ(slot->in_flight.load(), 0u);
    EXPECT_EQ(slot->cancel.load(), 0);
    EXPECT_EQ(device.GetSlotMask(), ~(1u << 7));
    EXPECT_EQ(CdnStream_AllocateSlot(&device), slot);
    for (KZCDN_STREAMFILE_DEVICE::SLOT* each : taken) CdnStream_FreeSlot(&device, each);
    EXPECT_EQ(device.GetSlotMask(), 0u);
}

TEST_F(KzCdnStreamTest, TheProcessDeviceRegistersUnderItsPrefix) {
    KZFILE other;
    EXPECT_EQ(CdnStream_RegisterDevice(&other), KZRESULT_SUCCESS);
    EXPECT_EQ(other.FindDevice(0xB0D6D463u), CdnStream_GetDevice());
    EXPECT_EQ(CdnStream_RegisterDevice(&other), KZRESULT_IN_USE);
    KZRESULT result;
    other.UnregisterDevice(&result, 0xB0D6D463u);
}

}  // namespace
