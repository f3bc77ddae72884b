#include "kzlibrary/file/kzdoublebuffer.h"

#include <gtest/gtest.h>

#include <memory>

#include "kzlibrary/file/kzsection_testing.h"

namespace {

using kzsection_testing::Bytes;
using kzsection_testing::PackageFolder;
using kzsection_testing::SectionData;

class DoubleBuffer : public PackageFolder {
protected:
    // Takes halves until the input ends; each half must lie in the work
    // memory and alternate with the one before.
    Bytes TakeAll(KZDOUBLEBUFFER* buffer, const unsigned char* work, uint64_t work_size) {
        Bytes taken;
        int32_t expected_half = buffer->current_half ^ 1;
        for (int rounds = 0; rounds < 10000; ++rounds) {
            unsigned char* data = nullptr;
            unsigned length = buffer->TakeHalf(&data);
            if (length == 0) break;
            EXPECT_EQ(buffer->current_half, expected_half);
            EXPECT_EQ(data, expected_half == 0 ? work : work + work_size / 2);
            EXPECT_LE(length, buffer->half_size[expected_half]);
            taken.insert(taken.end(), data, data + length);
            expected_half ^= 1;
        }
        return taken;
    }

    std::unique_ptr<KZDOUBLEBUFFER> buffer_ = std::make_unique<KZDOUBLEBUFFER>();
};

TEST_F(DoubleBuffer, StartsIdleWithHalfOneCurrent) {
    EXPECT_EQ(buffer_->current_half, 1);
    EXPECT_EQ(buffer_->handle, nullptr);
    EXPECT_FALSE(buffer_->IsHalfOutstanding());
    EXPECT_TRUE(buffer_->IsKindOf(KZTHREAD::ClassId));
    // An unnamed reader below normal priority on the process's processors.
    EXPECT_EQ(buffer_->name, nullptr);
    EXPECT_EQ(buffer_->priority, KZTHREAD_PRIORITY_BELOW_NORMAL);
    EXPECT_EQ(buffer_->affinity_mask, KZSystem_GetProcessAffinity());
    EXPECT_EQ(KZDoubleBuffer_Get(), KZDoubleBuffer_Get());
}

TEST_F(DoubleBuffer, CutsTheWorkMemoryAndHandsOutTheFileInOrder) {
    Bytes data = SectionData(5003, 1);
    KZFILEHANDLE handle;
    OpenPackage(&handle, data);
    Bytes work(1001);
    handle.SetPosition(kSectionAt);
    buffer_->Start(&handle, data.size(), work.data(), work.size());
    EXPECT_EQ(buffer_->half_size[0], 500u);
    EXPECT_EQ(buffer_->half_size[1], 501u);
    EXPECT_EQ(TakeAll(buffer_.get(), work.data(), work.size()), data);
    // The input stays ended: nothing more was requested, so nothing is waited for.
    unsigned char* more = nullptr;
    EXPECT_EQ(buffer_->TakeHalf(&more), 0u);
    EXPECT_EQ(buffer_->GetReadFailure(), KZRESULT_SUCCESS);
    buffer_->Release();
    EXPECT_EQ(buffer_->handle, nullptr);
}

TEST_F(DoubleBuffer, ReleaseCountsTheOutstandingHalfAsTaken) {
    Bytes data = SectionData(4000, 2);
    KZFILEHANDLE handle;
    OpenPackage(&handle, data);
    Bytes work(1000);
    for (int read = 0; read < 3; ++read) {
        handle.SetPosition(kSectionAt);
        buffer_->Start(&handle, data.size(), work.data(), work.size());
        unsigned char* first = nullptr;
        ASSERT_EQ(buffer_->TakeHalf(&first), 500u);
        int32_t taken = buffer_->current_half;
        ASSERT_TRUE(buffer_->IsHalfOutstanding());
        buffer_->Release();
        EXPECT_FALSE(buffer_->IsHalfOutstanding());
        EXPECT_EQ(buffer_->current_half, taken ^ 1);
        EXPECT_EQ(handle.GetPosition(), kSectionAt + 1000);
    }
    // The next read starts with the half the thread waits for.
    handle.SetPosition(kSectionAt);
    buffer_->Start(&handle, data.size(), work.data(), work.size());
    EXPECT_EQ(TakeAll(buffer_.get(), work.data(), work.size()), data);
    buffer_->Release();
}

TEST_F(DoubleBuffer, AFailedReadEndsTheInputWithItsWord) {
    Bytes data = SectionData(3000, 3);
    KZFILEHANDLE handle;
    OpenPackage(&handle, data);
    Bytes work(1000);
    struct CASE {
        const char* name;
        int32_t read_access;
        uint64_t count;  // beyond the file's end
        KZRESULT word;
        size_t bytes_before;
    };
    const CASE cases[] = {
        {"past the end", KZFILE_READ, 100000, KZRESULT_HOST_READ_FAILED, 3000 + 29},
        {"no read access", KZFILE_NO_READ, 3000, KZRESULT_INVALID_MODE, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        handle.read_access = c.read_access;
        handle.SetPosition(kSectionAt);
        buffer_->Start(&handle, c.count, work.data(), work.size());
        Bytes taken = TakeAll(buffer_.get(), work.data(), work.size());
        EXPECT_LE(taken.size(), c.bytes_before);
        EXPECT_EQ(buffer_->GetReadFailure(), c.word);
        EXPECT_EQ(handle.last_result, c.word);
        unsigned char* more = nullptr;
        EXPECT_EQ(buffer_->TakeHalf(&more), 0u);
        buffer_->Release();
    }
}

TEST_F(DoubleBuffer, TheThreadEndsWithItsObject) {
    int32_t threads = KZThread_GetLiveCount();
    int32_t events = KZEvent_GetLiveCount();
    KZFILEHANDLE handle;
    Bytes data = SectionData(2000, 4);
    OpenPackage(&handle, data);
    Bytes work(600);
    handle.SetPosition(kSectionAt);
    // Destroyed with a half requested and the input unfinished.
    buffer_->Start(&handle, data.size(), work.data(), work.size());
    buffer_.reset();
    EXPECT_EQ(KZThread_GetLiveCount(), threads - 1);
    EXPECT_EQ(KZEvent_GetLiveCount(), events - 4);
    // The one of the process stays.
    EXPECT_NE(KZDoubleBuffer_Get(), nullptr);
}

}  // namespace
