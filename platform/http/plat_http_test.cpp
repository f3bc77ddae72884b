#include "platform/http/plat_http.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <cstring>
#include <string>
#include <thread>

#include "platform/http/plat_http_testing.h"
#include "platform/sysinfo/plat_test_environment.h"

namespace plat::http {
namespace {

using testing::HTTPS_TEST_SERVER;
using testing::Pattern;

bool Collect(void* context, const Reply&, const void* data, size_t size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
    return true;
}

class PlatHttpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = new HTTPS_TEST_SERVER();
        server_->Put("a.bin", Pattern(1000));
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(server_->Ready());
        environment_.Set(kCaFileVariable, server_->ca_file.c_str());
        server_->ForgetLines();
    }

    Outcome Fetch(const std::string& url, uint64_t first, uint64_t count, std::string* body,
                  const std::atomic<bool>* abort = nullptr, uint32_t total_ms = 20000) {
        Request request;
        request.url = url.c_str();
        request.range_first = first;
        request.range_count = count;
        request.receiver = Collect;
        request.receiver_context = body;
        request.abort = abort;
        request.total_timeout_ms = total_ms;
        return Get(request);
    }

    static HTTPS_TEST_SERVER* server_;
    plat::ScopedEnvironment environment_;
};

HTTPS_TEST_SERVER* PlatHttpTest::server_ = nullptr;

TEST_F(PlatHttpTest, PostCarriesTheBodyAndReceivesTheWholeReply) {
    server_->Put("answer.json", "{\"A\": 1}");
    std::string sent("line one\nline \"two\"\0tail", 24);
    std::string url = server_->base_url + "post/answer.json";
    Request request;
    request.url = url.c_str();
    std::string reply;
    request.receiver = Collect;
    request.receiver_context = &reply;
    Outcome outcome = Post(request, Body{sent.data(), sent.size(), "application/json"});
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.reply.status_code, 200);
    EXPECT_EQ(reply, "{\"A\": 1}");
    std::string line;
    ASSERT_TRUE(server_->WaitForLine("POST /post/answer.json", &line));
    EXPECT_EQ(line, "POST /post/answer.json 24");
    EXPECT_EQ(server_->Read("posted/answer.json"), sent);
}

TEST_F(PlatHttpTest, PostRefusesAContentTypeThatWouldAddAHeader) {
    std::string url = server_->base_url + "post/answer.json";
    Request request;
    request.url = url.c_str();
    Outcome outcome = Post(request, Body{"x", 1, "text/plain\r\nX-Evil: 1"});
    EXPECT_EQ(outcome.status, Status::BadAddress);
}

TEST_F(PlatHttpTest, RangedGetDeliversExactlyTheAskedBytesAndTheirPlace) {
    std::string body;
    Outcome outcome = Fetch(server_->base_url + "files/a.bin", 100, 50, &body);
    ASSERT_EQ(outcome.status, Status::Ok) << outcome.native_error;
    EXPECT_EQ(outcome.reply.status_code, 206);
    EXPECT_EQ(body, Pattern(1000).substr(100, 50));
    EXPECT_EQ(outcome.reply.body_bytes, 50u);
    EXPECT_TRUE(outcome.reply.has_content_range);
    EXPECT_EQ(outcome.reply.range_first, 100u);
    EXPECT_EQ(outcome.reply.range_last, 149u);
    EXPECT_TRUE(outcome.reply.has_total);
    EXPECT_EQ(outcome.reply.total, 1000u);
    EXPECT_TRUE(outcome.reply.has_content_length);
    EXPECT_EQ(outcome.reply.content_length, 50u);
    EXPECT_TRUE(server_->WaitForLine("GET /files/a.bin bytes=100-149", nullptr));
}

TEST_F(PlatHttpTest, RepliesOfEveryShapeArriveWithTheirStatus) {
    struct CASE {
        const char* path;
        int32_t status;
        bool has_range;
        bool has_total;
    };
    const CASE cases[] = {
        {"files/a.bin", 206, true, true},
        {"nototal/a.bin", 206, true, false},
        {"error500/a.bin", 500, false, false},
        {"files/missing.bin", 404, false, false},
        {"full/a.bin", 200, false, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.path);
        std::string body;
        Outcome outcome = Fetch(server_->base_url + c.path, 0, 10, &body);
        ASSERT_EQ(outcome.status, Status::Ok) << outcome.native_error;
        EXPECT_EQ(outcome.reply.status_code, c.status);
        EXPECT_EQ(outcome.reply.has_content_range, c.has_range);
        EXPECT_EQ(outcome.reply.has_total, c.has_total);
    }
}

TEST_F(PlatHttpTest, ServerCertificatesThatCannotBeVerifiedAreRefused) {
    std::string body;
    // Signed by a CA other than the configured one.
    environment_.Set(kCaFileVariable, server_->other_ca_file.c_str());
    Outcome foreign = Fetch(server_->base_url + "files/a.bin", 0, 10, &body);
    EXPECT_EQ(foreign.status, Status::ConnectFailed);
    EXPECT_EQ(foreign.native_error, CURLE_PEER_FAILED_VERIFICATION);
    // Signed by the configured CA, but for another host name.
    environment_.Set(kCaFileVariable, server_->ca_file.c_str());
    Outcome wrong_name =
        Fetch("https://127.0.0.1:" + std::to_string(server_->wrong_name_port) + "/files/a.bin", 0, 10, &body);
    EXPECT_EQ(wrong_name.status, Status::ConnectFailed);
    // The system's trusted certificates do not know the test CA.
    environment_.Set(kCaFileVariable, nullptr);
    Outcome system = Fetch(server_->base_url + "files/a.bin", 0, 10, &body);
    EXPECT_EQ(system.status, Status::ConnectFailed);
    EXPECT_TRUE(body.empty());
}

TEST_F(PlatHttpTest, OnlyHttpsAddressesAreTried) {
    std::string plain = "http://127.0.0.1:" + std::to_string(server_->port) + "/files/a.bin";
    const char* addresses[] = {plain.c_str(), "ftp://127.0.0.1/a.bin", "file:///etc/hostname", "https://", "",
                               "127.0.0.1/a.bin", nullptr};
    for (const char* address : addresses) {
        SCOPED_TRACE(address ? address : "(null)");
        Request request;
        request.url = address;
        EXPECT_EQ(Get(request).status, Status::BadAddress);
    }
}

TEST_F(PlatHttpTest, AbortEndsAStalledExchangePromptly) {
    std::atomic<bool> abort{false};
    Outcome outcome;
    std::string body;
    std::thread worker([&] { outcome = Fetch(server_->base_url + "slow/a.bin", 10, 20, &body, &abort); });
    ASSERT_TRUE(server_->WaitForLine("SLOW /slow/a.bin", nullptr));
    abort = true;
    worker.join();
    EXPECT_EQ(outcome.status, Status::Aborted);
    EXPECT_TRUE(body.empty());
}

TEST_F(PlatHttpTest, AnAbortRaisedBeforehandSendsNothing) {
    std::atomic<bool> abort{true};
    std::string body;
    EXPECT_EQ(Fetch(server_->base_url + "files/never.bin", 0, 10, &body, &abort).status, Status::Aborted);
    EXPECT_FALSE(server_->WaitForLine("GET /files/never.bin", nullptr, std::chrono::milliseconds(200)));
}

TEST_F(PlatHttpTest, AServerThatNeverAnswersTimesOut) {
    std::string body;
    Outcome outcome = Fetch(server_->base_url + "stall/a.bin", 0, 10, &body, nullptr, 300);
    EXPECT_EQ(outcome.status, Status::TimedOut);
}

TEST_F(PlatHttpTest, BrokenTransfersAndRefusedPiecesAreFailures) {
    std::string body;
    Outcome cut = Fetch(server_->base_url + "cut/a.bin", 0, 100, &body);
    EXPECT_EQ(cut.status, Status::ReceiveFailed);

    Request request;
    std::string url = server_->base_url + "files/a.bin";
    request.url = url.c_str();
    request.range_count = 10;
    request.receiver = [](void*, const Reply&, const void*, size_t) { return false; };
    EXPECT_EQ(Get(request).status, Status::StoppedByReceiver);
}

TEST(PlatHttpContentRange, OnlyWellFormedRangesAreTaken) {
    struct CASE {
        const char* text;
        bool ok;
        uint64_t first, last;
        bool has_total;
        uint64_t total;
    };
    const CASE cases[] = {
        {"bytes 0-0/1", true, 0, 0, true, 1},
        {"bytes 100-149/1000", true, 100, 149, true, 1000},
        {"bytes 5-9/*", true, 5, 9, false, 0},
        {"BYTES 5-9/10", true, 5, 9, true, 10},
        {"bytes 9-5/10", false, 0, 0, false, 0},
        {"bytes 5-10/10", false, 0, 0, false, 0},
        {"bytes */10", false, 0, 0, false, 0},
        {"bytes 5-9/", false, 0, 0, false, 0},
        {"bytes 5-9/10x", false, 0, 0, false, 0},
        {"bytes -5-9/10", false, 0, 0, false, 0},
        {"items 5-9/10", false, 0, 0, false, 0},
        {"bytes 5-99999999999999999999/*", false, 0, 0, false, 0},
        {"", false, 0, 0, false, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        Reply reply;
        ASSERT_EQ(ParseContentRange(c.text, std::strlen(c.text), &reply), c.ok);
        EXPECT_EQ(reply.has_content_range, c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(reply.range_first, c.first);
        EXPECT_EQ(reply.range_last, c.last);
        EXPECT_EQ(reply.has_total, c.has_total);
        EXPECT_EQ(reply.total, c.total);
    }
}

}  // namespace
}  // namespace plat::http
