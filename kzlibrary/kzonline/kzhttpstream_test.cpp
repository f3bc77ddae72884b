#include "kzlibrary/kzonline/kzhttpstream.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "kzlibrary/kzonline/kzonline_testing.h"

namespace {

using kzonline_testing::CONTENT_SITE;
using kzonline_testing::Pattern;

TEST(KzHttpStreamAddress, PathsBecomeEscapedSegmentsBelowTheBase) {
    struct CASE {
        const char* base;
        const char* path;
        KZRESULT answer;
        const char* address;
    };
    const CASE cases[] = {
        {"https://cdn/content/", "movies/intro.bik", KZRESULT_SUCCESS, "https://cdn/content/movies/intro.bik"},
        {"https://cdn/content", "intro.bik", KZRESULT_SUCCESS, "https://cdn/content/intro.bik"},
        {"https://cdn/", "/intro.bik", KZRESULT_SUCCESS, "https://cdn/intro.bik"},
        {"https://cdn/", "movies\\intro.bik", KZRESULT_SUCCESS, "https://cdn/movies/intro.bik"},
        {"https://cdn/", "clip one%.bin", KZRESULT_SUCCESS, "https://cdn/clip%20one%25.bin"},
        {"https://cdn/", "caf\xC3\xA9~v-1_2.bin", KZRESULT_SUCCESS, "https://cdn/caf%C3%A9~v-1_2.bin"},
        {"https://cdn/", "..", KZRESULT_HTTP_STREAM_INVALID_PATH, ""},
        {"https://cdn/", "a/../../secret", KZRESULT_HTTP_STREAM_INVALID_PATH, ""},
        {"https://cdn/", "a/./b", KZRESULT_HTTP_STREAM_INVALID_PATH, ""},
        {"https://cdn/", "a//b", KZRESULT_HTTP_STREAM_INVALID_PATH, ""},
        {"https://cdn/", "a/", KZRESULT_HTTP_STREAM_INVALID_PATH, ""},
        {"https://cdn/", "", KZRESULT_HTTP_STREAM_INVALID_PATH, ""},
        {"https://cdn/", "a?x=1", KZRESULT_HTTP_STREAM_INVALID_PATH, ""},
        {"https://cdn/", "a#top", KZRESULT_HTTP_STREAM_INVALID_PATH, ""},
        {"https://cdn/", "a\r\nHost: evil", KZRESULT_HTTP_STREAM_INVALID_PATH, ""},
        {"https://cdn/", "a\x7F", KZRESULT_HTTP_STREAM_INVALID_PATH, ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.path);
        char address[256];
        EXPECT_EQ(KZHTTP_STREAM::BuildAddress(address, sizeof address, c.base, c.path), c.answer);
        if (c.answer == KZRESULT_SUCCESS) {
            EXPECT_STREQ(address, c.address);
        }
    }
}

TEST(KzHttpStreamAddress, AnAddressThatDoesNotFitIsRefusedNotCut) {
    char address[256];
    std::string base = "https://cdn/";
    // 12 + 243 characters fill the 255 usable places exactly.
    EXPECT_EQ(KZHTTP_STREAM::BuildAddress(address, sizeof address, base.c_str(), std::string(243, 'a').c_str()),
              KZRESULT_SUCCESS);
    EXPECT_EQ(std::string(address).size(), 255u);
    EXPECT_EQ(KZHTTP_STREAM::BuildAddress(address, sizeof address, base.c_str(), std::string(244, 'a').c_str()),
              KZRESULT_URI_TOO_LONG);
    // An escape that would straddle the end does not fit either.
    EXPECT_EQ(KZHTTP_STREAM::BuildAddress(address, sizeof address, base.c_str(),
                                          (std::string(241, 'a') + " ").c_str()),
              KZRESULT_URI_TOO_LONG);
}

class KzHttpStreamTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { CONTENT_SITE::StartServer(); }
    static void TearDownTestSuite() { CONTENT_SITE::StopServer(); }
    void SetUp() override { ASSERT_TRUE(CONTENT_SITE::server->Ready()); }

    // The stream's answer; the buffer starts filled with 0xEE.
    KZRESULT Fetch(const char* path, uint64_t offset, uint64_t length, std::string* buffer,
                   std::atomic<int32_t>* cancel = nullptr) {
        buffer->assign(length, '\xEE');
        KZHTTP_STREAM stream(&site.manager);
        KZRESULT result;
        stream.Get(&result, path, buffer->data(), offset, length, &in_flight, cancel);
        status = stream.http_status;
        content_length = stream.content_length;
        return result;
    }

    CONTENT_SITE site;
    std::atomic<uint64_t> in_flight{0};
    int32_t status = 0;
    uint64_t content_length = 0;
};

TEST_F(KzHttpStreamTest, EachGetIsOneRequestForExactlyTheAskedBytes) {
    struct CASE {
        const char* path;
        uint64_t offset, length;
        const char* range;
    };
    const CASE cases[] = {
        {"files/a.bin", 0, 1, "bytes=0-0"},
        {"files/a.bin", 100, 50, "bytes=100-149"},
        {"files/a.bin", 999, 1, "bytes=999-999"},
        {"files/a.bin", 0, 1000, "bytes=0-999"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.range);
        CONTENT_SITE::server->ForgetLines();
        std::string buffer;
        ASSERT_EQ(Fetch(c.path, c.offset, c.length, &buffer), KZRESULT_SUCCESS);
        EXPECT_EQ(buffer, Pattern(1000).substr(c.offset, c.length));
        EXPECT_EQ(status, 206);
        EXPECT_EQ(content_length, 1000u);
        EXPECT_EQ(in_flight.load(), 0u);
        EXPECT_TRUE(CONTENT_SITE::server->WaitForLine(std::string("GET /") + c.path + " " + c.range, nullptr));
    }
    EXPECT_EQ(site.manager.GetRequestCount(), 0);
}

TEST_F(KzHttpStreamTest, PathsAreSentEscaped) {
    std::string buffer;
    ASSERT_EQ(Fetch("files/movies/clip one.bin", 0, 300, &buffer), KZRESULT_SUCCESS);
    EXPECT_EQ(buffer, Pattern(300));
}

TEST_F(KzHttpStreamTest, RepliesThatAreNotTheAskedRangeAreFailures) {
    struct CASE {
        const char* path;
        uint64_t offset, length;
        KZRESULT answer;
        bool buffer_untouched;
    };
    const CASE cases[] = {
        // More bytes than asked: the buffer is filled, the rest refused.
        {"long/a.bin", 10, 20, KZRESULT_HTTP_STREAM_BODY_TOO_LONG, false},
        {"short/a.bin", 10, 20, KZRESULT_HTTP_STREAM_RANGE_MISMATCH, true},
        {"shifted/a.bin", 10, 20, KZRESULT_HTTP_STREAM_RANGE_MISMATCH, true},
        // The whole file where a later range was asked: its start is not the range.
        {"full/a.bin", 10, 20, KZRESULT_HTTP_STREAM_RANGE_MISMATCH, true},
        {"full/a.bin", 0, 20, KZRESULT_HTTP_STREAM_BODY_TOO_LONG, false},
        {"error500/a.bin", 0, 20, KZRESULT_HTTP_STATUS_FAILED, true},
        {"files/missing.bin", 0, 20, KZRESULT_HTTP_STATUS_FAILED, true},
        {"cut/a.bin", 0, 400, KZRESULT_HTTP_RECEIVE_FAILED, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.path);
        std::string buffer;
        EXPECT_EQ(Fetch(c.path, c.offset, c.length, &buffer), c.answer);
        if (c.buffer_untouched) {
            EXPECT_EQ(buffer, std::string(c.length, '\xEE'));
        } else if (c.answer == KZRESULT_HTTP_STREAM_BODY_TOO_LONG) {
            EXPECT_EQ(buffer, Pattern(1000).substr(c.offset, c.length));
        }
    }
}

TEST_F(KzHttpStreamTest, ServerErrorsKeepTheirStatus) {
    std::string buffer;
    EXPECT_EQ(Fetch("error500/a.bin", 0, 20, &buffer), KZRESULT_HTTP_STATUS_FAILED);
    EXPECT_EQ(status, 500);
}

TEST_F(KzHttpStreamTest, AWholeFileAnsweredForItsOwnLengthIsTaken) {
    std::string buffer;
    ASSERT_EQ(Fetch("full/a.bin", 0, 1000, &buffer), KZRESULT_SUCCESS);
    EXPECT_EQ(buffer, Pattern(1000));
    EXPECT_EQ(status, 200);
    EXPECT_EQ(content_length, 1000u);
}

TEST_F(KzHttpStreamTest, AServerWithoutTotalLengthReportsZero) {
    std::string buffer;
    ASSERT_EQ(Fetch("nototal/a.bin", 5, 5, &buffer), KZRESULT_SUCCESS);
    EXPECT_EQ(buffer, Pattern(1000).substr(5, 5));
    EXPECT_EQ(content_length, 0u);
}

TEST_F(KzHttpStreamTest, ARefusedServerCertificateFailsTheRead) {
    site.environment.Set(plat::http::kCaFileVariable, CONTENT_SITE::server->other_ca_file.c_str());
    std::string buffer;
    EXPECT_EQ(Fetch("files/a.bin", 0, 10, &buffer), KZRESULT_HTTP_CONNECT_FAILED);
    EXPECT_EQ(buffer, std::string(10, '\xEE'));
}

TEST_F(KzHttpStreamTest, NothingIsAskedWhenCancelledUnconfiguredOrWithoutBuffer) {
    std::string buffer(4, '\0');
    std::atomic<int32_t> cancel{1};
    EXPECT_EQ(Fetch("files/a.bin", 0, 4, &buffer, &cancel), KZRESULT_QUIT_REQUESTED);

    KZHTTP_STREAM stream(&site.manager);
    KZRESULT result;
    EXPECT_EQ(*stream.Get(&result, "files/a.bin", nullptr, 0, 4, nullptr, nullptr),
              KZRESULT_HTTP_STREAM_NO_DESTINATION);
    site.manager.ClearServices();
    EXPECT_EQ(*stream.Get(&result, "files/a.bin", buffer.data(), 0, 4, nullptr, nullptr), KZRESULT_NO_CDN);
    // No request was made: the next one is the manager's first.
    KZONLINE_SERVICE_REQUEST* request;
    site.manager.CreateRequestForUri(&result, &request, 1, "https://127.0.0.1:1/", KZONLINE_PROTOCOL_HTTPS, "GET",
                                     KZONLINE_PACKET_FORMAT_RAW);
    EXPECT_EQ(request->GetId(), 1u);
    site.manager.DeleteRequest(request);
}

TEST_F(KzHttpStreamTest, TheContentServiceDecidesBaseAndProtocol) {
    std::string buffer;
    EXPECT_EQ(Fetch("../a.bin", 0, 4, &buffer), KZRESULT_HTTP_STREAM_INVALID_PATH);
    // A description whose protocol is not HTTPS is not used.
    KZFIELDLIST plain;
    KZRESULT ignored;
    plain.SetInt32(&ignored, KZONLINE_SERVICE_NAME, KZONLINE_SERVICE_CDN_DOWNLOAD);
    plain.SetInt32(&ignored, KZONLINE_PROTOCOL, KZStringCrcConst("HTTP"));
    plain.SetString(&ignored, KZONLINE_URI, CONTENT_SITE::server->base_url.c_str());
    ASSERT_EQ(site.manager.AddService(&plain), KZRESULT_SUCCESS);
    EXPECT_EQ(Fetch("files/a.bin", 0, 4, &buffer), KZRESULT_ONLINE_UNSUPPORTED_PROTOCOL);
    // One without an address is no content service.
    KZFIELDLIST bare;
    bare.SetInt32(&ignored, KZONLINE_SERVICE_NAME, KZONLINE_SERVICE_CDN_DOWNLOAD);
    bare.SetInt32(&ignored, KZONLINE_PROTOCOL, KZONLINE_PROTOCOL_HTTPS);
    ASSERT_EQ(site.manager.AddService(&bare), KZRESULT_SUCCESS);
    EXPECT_EQ(Fetch("files/a.bin", 0, 4, &buffer), KZRESULT_NO_CDN);
    EXPECT_EQ(site.manager.GetRequestCount(), 0);
}

TEST_F(KzHttpStreamTest, ACancelWordRaisedDuringTheReadStopsIt) {
    std::atomic<int32_t> cancel{0};
    std::string buffer(20, '\0');
    KZRESULT result = 0;
    std::thread reader([&] {
        KZHTTP_STREAM stream(&site.manager);
        stream.Get(&result, "slow/a.bin", buffer.data(), 10, 20, &in_flight, &cancel);
    });
    ASSERT_TRUE(CONTENT_SITE::server->WaitForLine("SLOW /slow/a.bin", nullptr));
    uint64_t running = in_flight.load();
    EXPECT_NE(running, 0u);
    cancel = 1;
    KZRESULT cancelled;
    EXPECT_EQ(*site.manager.CancelRequest(&cancelled, running, 0x6B38A00Cu), KZRESULT_SUCCESS);
    reader.join();
    EXPECT_EQ(result, 0x6B38A00Cu);
    EXPECT_EQ(in_flight.load(), 0u);
}

}  // namespace
