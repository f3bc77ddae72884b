#include "kzlibrary/report/kzreport_online.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <new>
#include <functional>
#include <string>
#include <thread>

#include "kzlibrary/kzonline/kzonline_testing.h"
#include "kzlibrary/kzonline/kzonlineservice.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/thread/kzthread.h"

namespace {

using kzonline_testing::CONTENT_SITE;

constexpr string_crc kReportService = KZStringCrcConst("KZREPORT:REPORT");
// Nothing listens on port 1 of the loopback address: the connection is refused at once.
constexpr const char* kRefusingUri = "https://127.0.0.1:1/report";

void DescribeReportService(KZONLINE_SERVICE_MANAGER* manager, string_crc protocol, const char* verb, const char* uri,
                           string_crc packet_format = 0, string_crc service = kReportService) {
    KZFIELDLIST description;
    KZRESULT ignored;
    description.SetInt32(&ignored, KZONLINE_SERVICE_NAME, service);
    description.SetInt32(&ignored, KZONLINE_PROTOCOL, protocol);
    description.SetString(&ignored, KZONLINE_REQUEST_TYPE, verb);
    if (packet_format != 0) description.SetInt32(&ignored, KZONLINE_PACKET_FORMAT, packet_format);
    if (uri != nullptr) description.SetString(&ignored, KZONLINE_URI, uri);
    ASSERT_EQ(manager->AddService(&description), KZRESULT_SUCCESS);
}

// Owned by the test (the reporter's own callbacks delete themselves).
class RECORDING_CALLBACK : public KZREPORT_REQUEST_CALLBACK {
    KZ_CLASS("RECORDING_CALLBACK", KZREPORT_REQUEST_CALLBACK)
    RECORDING_CALLBACK() : KZREPORT_REQUEST_CALLBACK(0) { KZEvent_Create(&done, 0); }
    ~RECORDING_CALLBACK() override { KZEvent_Close(&done); }
    void OnRequestComplete(const KZFIELDLIST_READ_ONLY* reply, KZRESULT result) override {
        got_reply = reply != nullptr;
        outcome = result;
        thread_id = KZThread_GetCurrentId();
        requests_at_completion = manager != nullptr ? manager->GetRequestCount() : -1;
        ++calls;
        KZEvent_Signal(&done, 0);
    }
    bool Wait() { return KZEvent_Wait(&done, 10'000'000) != 0; }

    KZONLINE_SERVICE_MANAGER* manager = nullptr;
    KZEVENT done;
    bool got_reply = false;
    KZRESULT outcome = 0;
    uint32_t thread_id = 0;
    int32_t requests_at_completion = -2;
    int calls = 0;
};

// Finished requests are handed over by their own threads just after the
// completion: wait (bounded) for the hand-over to be seen.
bool Eventually(const std::function<bool()>& done) {
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::yield();
    }
    return true;
}

KZRESULT StartReport(KZREPORT_ONLINE_LINK* link, RECORDING_CALLBACK* callback) {
    KZRESULT result;
    KZFIELDLIST* body = nullptr;
    if (*link->CreateRequest(&result, &body, kReportService) != KZRESULT_SUCCESS) return result;
    if (body == nullptr) return KZRESULT_NO_REQUEST;
    body->SetS32(&result, KZStringCrcConst("LINE"), 12);
    return *link->Start(&result, body, callback, 5.0f);
}

class KzReportOnlineLink : public ::testing::Test {
protected:
    static void SetUpTestSuite() { CONTENT_SITE::StartServer(); }
    static void TearDownTestSuite() { CONTENT_SITE::StopServer(); }
    void SetUp() override {
        ASSERT_TRUE(CONTENT_SITE::server->Ready());
        callback.manager = &site.manager;
    }

    CONTENT_SITE site;
    RECORDING_CALLBACK callback;
};

TEST_F(KzReportOnlineLink, RequestsTheManagerCannotMakeCreateNothing) {
    KZREPORT_ONLINE_LINK link(&site.manager);
    KZRESULT result;
    KZFIELDLIST* body = reinterpret_cast<KZFIELDLIST*>(&result);
    EXPECT_EQ(*link.CreateRequest(&result, &body, kReportService), KZRESULT_SERVICE_NOT_FOUND);
    EXPECT_EQ(body, nullptr);
    // A body the link did not hand out, or none, starts nothing.
    KZFIELDLIST foreign;
    EXPECT_EQ(*link.Start(&result, &foreign, &callback, 1.0f), KZRESULT_INVALID_PARAMETER);
    EXPECT_EQ(*link.Start(&result, nullptr, &callback, 1.0f), KZRESULT_INVALID_PARAMETER);
    EXPECT_EQ(callback.calls, 0);
    EXPECT_EQ(site.manager.GetRequestCount(), 0);
    EXPECT_EQ(link.FindServiceUri(kReportService), nullptr);
}

TEST_F(KzReportOnlineLink, RefusedSendsFailWithTheManagersWordAndLeaveNoRequest) {
    struct CASE {
        const char* label;
        string_crc protocol;
        const char* verb;
        const char* uri;
        KZRESULT expected;
    };
    const CASE cases[] = {
        {"a POST without a packet format to send its fields in", KZONLINE_PROTOCOL_HTTPS, "POST", kRefusingUri,
         KZRESULT_UNSUPPORTED_FORMAT},
        {"a verb the manager does not send", KZONLINE_PROTOCOL_HTTPS, "PUT", kRefusingUri, KZRESULT_NOT_SUPPORTED},
        {"plain http", KZStringCrcConst("HTTP"), "GET", kRefusingUri, KZRESULT_ONLINE_UNSUPPORTED_PROTOCOL},
        {"no address", KZONLINE_PROTOCOL_HTTPS, "GET", nullptr, KZRESULT_ONLINE_NO_URI},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.label);
        KZONLINE_SERVICE_MANAGER manager;
        DescribeReportService(&manager, c.protocol, c.verb, c.uri);
        KZREPORT_ONLINE_LINK link(&manager);
        RECORDING_CALLBACK refused;
        EXPECT_EQ(StartReport(&link, &refused), c.expected);
        // The caller keeps its callback: the link must not have told (and so freed) it.
        EXPECT_EQ(refused.calls, 0);
        EXPECT_EQ(manager.GetRequestCount(), 0);
        EXPECT_EQ(link.GetLiveCount(), 0);
    }
}

TEST_F(KzReportOnlineLink, TheReporterSeesARefusedSendAsAStartFailure) {
    KZONLINE_SERVICE_MANAGER manager;
    DescribeReportService(&manager, KZONLINE_PROTOCOL_HTTPS, "POST", kRefusingUri);
    KZREPORT_ONLINE_LINK link(&manager);
    KZReport_SetServiceLink(&link);
    KZRESULT sent = KZReport_SendReportRequest(KZStringCrcConst("AI"), KZStringCrcConst("CAMERAS"),
                                               KZREPORT_WORD_HIGH, u"Update", u"game.cpp", 10, nullptr);
    KZReport_SetServiceLink(nullptr);
    EXPECT_EQ(sent, KZRESULT_REPORT_START_FAILED);
    EXPECT_EQ(manager.GetRequestCount(), 0);
}

TEST_F(KzReportOnlineLink, ACompletedRequestIsDeletedByTheUpdatePassNotByItsOwnThread) {
    DescribeReportService(&site.manager, KZONLINE_PROTOCOL_HTTPS, "GET", kRefusingUri);
    KZREPORT_ONLINE_LINK link(&site.manager);
    ASSERT_EQ(StartReport(&link, &callback), KZRESULT_SUCCESS);
    ASSERT_TRUE(callback.Wait());
    EXPECT_EQ(callback.outcome, KZRESULT_HTTP_CONNECT_FAILED);
    EXPECT_FALSE(callback.got_reply);
    EXPECT_NE(callback.thread_id, KZThread_GetCurrentId());
    EXPECT_EQ(callback.requests_at_completion, 1);
    // Nothing is deleted until someone reaps on a thread of its own.
    EXPECT_EQ(site.manager.GetRequestCount(), 1);
    EXPECT_TRUE(Eventually([&] {
        KZLibrary_RunUpdateFunctions(KZLibrary_GetRecord());
        return site.manager.GetRequestCount() == 0;
    }));
    EXPECT_EQ(link.GetLiveCount(), 0);
    EXPECT_EQ(callback.calls, 1);
}

TEST_F(KzReportOnlineLink, TheNextRequestReapsTheFinishedOnes) {
    DescribeReportService(&site.manager, KZONLINE_PROTOCOL_HTTPS, "GET", kRefusingUri);
    KZREPORT_ONLINE_LINK link(&site.manager);
    RECORDING_CALLBACK first;
    ASSERT_EQ(StartReport(&link, &first), KZRESULT_SUCCESS);
    ASSERT_TRUE(first.Wait());
    // Requests made here are never started and stay; the finished one goes.
    int32_t created = 0;
    EXPECT_TRUE(Eventually([&] {
        KZRESULT result;
        KZFIELDLIST* body = nullptr;
        if (*link.CreateRequest(&result, &body, kReportService) == KZRESULT_SUCCESS) ++created;
        return site.manager.GetRequestCount() == created;
    }));
    EXPECT_EQ(link.GetLiveCount(), created);
}

TEST_F(KzReportOnlineLink, AReplyItCannotReadFailsTheReportAfterReachingTheServer) {
    std::string uri = CONTENT_SITE::server->base_url + "full/a.bin";
    DescribeReportService(&site.manager, KZONLINE_PROTOCOL_HTTPS, "GET", uri.c_str());
    KZREPORT_ONLINE_LINK link(&site.manager);
    ASSERT_EQ(StartReport(&link, &callback), KZRESULT_SUCCESS);
    ASSERT_TRUE(callback.Wait());
    std::string line;
    EXPECT_TRUE(CONTENT_SITE::server->WaitForLine("GET /full/a.bin", &line));
    EXPECT_EQ(callback.outcome, KZRESULT_NOT_SUPPORTED);
    EXPECT_FALSE(callback.got_reply);
}

TEST_F(KzReportOnlineLink, TheReporterHearsBackThroughTheRealManager) {
    std::string uri = CONTENT_SITE::server->base_url + "full/a.bin";
    DescribeReportService(&site.manager, KZONLINE_PROTOCOL_HTTPS, "GET", uri.c_str());
    KZREPORT_ONLINE_LINK link(&site.manager);
    KZREPORT_STATE* state = KZReport_GetState();
    KZEvent_Reset(&state->response_event);
    KZReport_SetServiceLink(&link);
    KZRESULT sent = KZReport_SendReportRequest(KZStringCrcConst("AI"), KZStringCrcConst("CAMERAS"),
                                               KZREPORT_WORD_HIGH, u"Update", u"game.cpp", 10, nullptr);
    EXPECT_EQ(sent, KZRESULT_SUCCESS);
    EXPECT_NE(KZEvent_Wait(&state->response_event, 10'000'000), 0);
    KZReport_SetServiceLink(nullptr);
    EXPECT_EQ(state->report_id.load(), 0u);
    std::string line;
    EXPECT_TRUE(CONTENT_SITE::server->WaitForLine("GET /full/a.bin", &line));
}

TEST_F(KzReportOnlineLink, EndingTheLinkBreaksOffRunningRequestsAndWaitsForThem) {
    std::string uri = CONTENT_SITE::server->base_url + "stall/a.bin";
    DescribeReportService(&site.manager, KZONLINE_PROTOCOL_HTTPS, "GET", uri.c_str());
    {
        KZREPORT_ONLINE_LINK link(&site.manager);
        ASSERT_EQ(StartReport(&link, &callback), KZRESULT_SUCCESS);
        std::string line;
        ASSERT_TRUE(CONTENT_SITE::server->WaitForLine("GET /stall/a.bin", &line));
        EXPECT_EQ(callback.calls, 0);
    }
    EXPECT_EQ(callback.calls, 1);
    EXPECT_EQ(callback.outcome, KZRESULT_QUIT_REQUESTED);
    EXPECT_EQ(site.manager.GetRequestCount(), 0);
}

std::string Text(const char* text) { return text != nullptr ? text : "(none)"; }

std::string HashText(string_crc hash) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(hash));
    return text;
}

// Report services answering over the loopback server: each request POSTs its
// fields as JSON, the server keeps the body and answers a prepared reply.
class KzReportBodies : public KzReportOnlineLink {
protected:
    static constexpr string_crc kResponseService = KZStringCrcConst("KZREPORT:RESPONSE");

    void SetUp() override {
        KzReportOnlineLink::SetUp();
        state = KZReport_GetState();
        KZEvent_Reset(&state->response_event);
        KZReport_SetServiceLink(&link);
    }
    void TearDown() override { KZReport_SetServiceLink(nullptr); }

    // Both services post to "post/<reply>"; the server answers the file <reply>.
    void Describe(const char* reply_name, const char* reply_text) {
        if (reply_text != nullptr) CONTENT_SITE::server->Put(reply_name, reply_text);
        uri = CONTENT_SITE::server->base_url + "post/" + reply_name;
        DescribeReportService(&site.manager, KZONLINE_PROTOCOL_HTTPS, "POST", uri.c_str(), KZONLINE_PACKET_FORMAT_JSON,
                              kReportService);
        DescribeReportService(&site.manager, KZONLINE_PROTOCOL_HTTPS, "POST", uri.c_str(), KZONLINE_PACKET_FORMAT_JSON,
                              kResponseService);
    }

    KZRESULT SendResponse() {
        return KZReport_SendResponseRequest(KZStringCrcConst("AI"), KZStringCrcConst("CAMERAS"), KZREPORT_WORD_HIGH,
                                            u"Update", u"game.cpp", 10, nullptr);
    }
    bool WaitForCompletion() { return KZEvent_Wait(&state->response_event, 10'000'000) != 0; }

    KZREPORT_ONLINE_LINK link{&site.manager};
    KZREPORT_STATE* state = nullptr;
    std::string uri;
};

TEST_F(KzReportBodies, TheBodyHoldsTheReportsWordsSourceAndAtMost32Values) {
    Describe("reply_id.json", "{\"REPORTID\": 77}");
    int32_t numbers[40];
    KZREPORT_VALUE entries[40];
    for (int32_t i = 0; i < 40; ++i) {
        numbers[i] = 100 + i;
        entries[i] = {&numbers[i], KZReport_WriteS32};
    }
    struct CASE {
        int32_t values;
        int32_t expected_count;
    };
    for (CASE c : {CASE{3, 3}, CASE{40, 32}}) {
        SCOPED_TRACE(c.values);
        KZEvent_Reset(&state->response_event);
        KZREPORT_VALUES values{0, c.values, entries};
        ASSERT_EQ(KZReport_SendReportRequest(KZStringCrcConst("AI"), KZStringCrcConst("CAMERAS"), KZREPORT_WORD_HIGH,
                                             u"Update", u"game.cpp", 10, &values),
                  KZRESULT_SUCCESS);
        ASSERT_TRUE(WaitForCompletion());
        std::string line;
        ASSERT_TRUE(CONTENT_SITE::server->WaitForLine("POST /post/reply_id.json", &line));
        std::string sent = CONTENT_SITE::server->Read("posted/reply_id.json");
        KZFIELDLIST body;
        KZRESULT parsed;
        ASSERT_EQ(*body.Deserialize(&parsed, KZFIELDLIST_FORMAT_JSON, sent.data(), sent.size()), KZRESULT_SUCCESS)
            << sent;
        // Words travel as the text form writes name hashes.
        EXPECT_EQ(Text(body.GetString(KZStringCrcConst("CHANNEL"))), HashText(KZStringCrcConst("AI")));
        EXPECT_EQ(Text(body.GetString(KZStringCrcConst("SUBCHANNEL"))), HashText(KZStringCrcConst("CAMERAS")));
        EXPECT_EQ(Text(body.GetString(KZStringCrcConst("LEVEL"))), HashText(KZREPORT_WORD_HIGH));
        KZFIELDLIST* source = body.GetFieldList(KZStringCrcConst("SOURCE"));
        ASSERT_NE(source, nullptr);
        EXPECT_STREQ(source->GetString(KZStringCrcConst("FUNCTION")), "Update");
        EXPECT_STREQ(source->GetString(KZStringCrcConst("FILE")), "game.cpp");
        EXPECT_EQ(source->GetInt64(KZStringCrcConst("LINE")), 10u);
        KZFIELDLIST* user_data = body.GetFieldList(KZStringCrcConst("USERDATA"));
        ASSERT_NE(user_data, nullptr);
        EXPECT_EQ(user_data->GetInt64(KZStringCrcConst("COUNT")), static_cast<uint64_t>(c.expected_count));
        KZFIELDLIST* first = user_data->GetFieldList(KZStringCrcConst("FIELD_00"));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetInt64(KZStringCrcConst("Value")), 100u);
        char last_name[24];
        std::snprintf(last_name, sizeof last_name, "FIELD_%02d", c.expected_count - 1);
        EXPECT_NE(user_data->GetFieldList(KZString_CrcNarrow(last_name, KZSTRING_WHOLE_TEXT)), nullptr);
        EXPECT_EQ(user_data->GetFieldList(KZStringCrcConst("FIELD_32")), nullptr);
    }
}

TEST_F(KzReportBodies, AReportReplyNamesTheReportAndKeepsTheResponseWord) {
    Describe("reply_report.json", "{\"REPORTID\": 77, \"RESPONSE\": \"HALT\"}");
    state->response.store(KZREPORT_WORD_CONTINUE);
    ASSERT_EQ(KZReport_SendReportRequest(KZStringCrcConst("AI"), KZStringCrcConst("CAMERAS"), KZREPORT_WORD_HIGH,
                                         u"Update", u"game.cpp", 10, nullptr),
              KZRESULT_SUCCESS);
    ASSERT_TRUE(WaitForCompletion());
    EXPECT_EQ(state->report_id.load(), 77u);
    EXPECT_EQ(state->response.load(), KZREPORT_WORD_CONTINUE);
}

TEST_F(KzReportBodies, AResponseReplyDecidesTheFullReportButCannotRaiseTheDump) {
    Describe("reply_full.json", "{\"RESPONSE\": \"FULL_REPORT\", \"REQUEST_COREDUMP\": true, \"DUMP_TYPE\": \"FULL\"}");
    ASSERT_EQ(SendResponse(), KZRESULT_SUCCESS);
    ASSERT_TRUE(WaitForCompletion());
    EXPECT_EQ(state->response.load(), KZREPORT_WORD_FULL_REPORT);
    EXPECT_EQ(state->full_report_wanted.load(), 1);
    EXPECT_EQ(state->dump_requested.load(), 1);
    EXPECT_EQ(state->dump_type.load(), KZReport_GetSettings()->default_coredump_type);
}

TEST_F(KzReportBodies, FailedRepliesSetTheResponseWord) {
    struct CASE {
        const char* label;
        const char* reply_name;
        const char* reply_text;
        string_crc expected;
    };
    const CASE cases[] = {
        {"a reply without RESPONSE", "reply_empty.json", "{\"REPORTID\": 5}", KZREPORT_WORD_MISSING_RESPONSE},
        {"a reply that is not JSON", "reply_broken.json", "{\"RESPONSE\": ", KZREPORT_WORD_SERVER_ERROR},
        {"no reply at the address", "reply_missing.json", nullptr, KZREPORT_WORD_SERVER_ERROR},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.label);
        KZEvent_Reset(&state->response_event);
        Describe(c.reply_name, c.reply_text);
        ASSERT_EQ(SendResponse(), KZRESULT_SUCCESS);
        ASSERT_TRUE(WaitForCompletion());
        EXPECT_EQ(state->response.load(), c.expected);
    }
}

TEST_F(KzReportBodies, ATransportFailureIsAServerError) {
    DescribeReportService(&site.manager, KZONLINE_PROTOCOL_HTTPS, "POST", kRefusingUri, KZONLINE_PACKET_FORMAT_JSON,
                          kResponseService);
    ASSERT_EQ(SendResponse(), KZRESULT_SUCCESS);
    ASSERT_TRUE(WaitForCompletion());
    EXPECT_EQ(state->response.load(), KZREPORT_WORD_SERVER_ERROR);
}

TEST_F(KzReportBodies, ALateReplyToAnEarlierReportChangesNothing) {
    Describe("reply_late.json", "{\"RESPONSE\": \"FULL_REPORT\", \"REPORTID\": 9}");
    state->response.store(KZREPORT_WORD_CONTINUE);
    state->report_id.store(3);
    KZRESULT result;
    KZFIELDLIST* body = nullptr;
    ASSERT_EQ(*link.CreateRequest(&result, &body, kResponseService), KZRESULT_SUCCESS);
    uint64_t earlier = state->sequence.load() - 1;
    void* block = KZHeap_AllocateFrom(sizeof(KZREPORT_RESPONSE_REQUEST_CALLBACK), link.GetHeap(), 0, 0, __LINE__,
                                      alignof(KZREPORT_RESPONSE_REQUEST_CALLBACK), 1);
    ASSERT_EQ(*link.Start(&result, body, new (block) KZREPORT_RESPONSE_REQUEST_CALLBACK(earlier), 5.0f),
              KZRESULT_SUCCESS);
    std::string line;
    ASSERT_TRUE(CONTENT_SITE::server->WaitForLine("POST /post/reply_late.json", &line));
    EXPECT_TRUE(Eventually([&] {
        KZLibrary_RunUpdateFunctions(KZLibrary_GetRecord());
        return site.manager.GetRequestCount() == 0;
    }));
    EXPECT_EQ(state->response.load(), KZREPORT_WORD_CONTINUE);
    EXPECT_EQ(state->report_id.load(), 3u);
}

TEST(KzReportOnlineStartUp, StartUpInstallsTheOnlineLinkUnlessOneIsSet) {
    KZREPORT_ONLINE_LINK mine(nullptr);
    KZReport_SetServiceLink(&mine);
    KZReport_InitModule();
    EXPECT_EQ(KZReport_GetServiceLink(), &mine);
    KZReport_SetServiceLink(nullptr);
    KZReport_InitModule();
    EXPECT_EQ(KZReport_GetServiceLink(), KZReport_GetDefaultServiceLink());
    KZReport_SetServiceLink(nullptr);
}

}  // namespace
