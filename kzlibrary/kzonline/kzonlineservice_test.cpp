#include "kzlibrary/kzonline/kzonlineservice.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <string>

#include "kzlibrary/kzonline/kzonline_testing.h"
#include "kzlibrary/thread/kzevent.h"

namespace {

using kzonline_testing::CONTENT_SITE;

// Records how the request ended and on which thread.
class RECORDING_CALLBACK : public KZONLINE_SERVICE_REQUEST::CALLBACK {
public:
    RECORDING_CALLBACK() { KZEvent_Create(&done, 0); }
    ~RECORDING_CALLBACK() override { KZEvent_Close(&done); }

    void OnRequestComplete(KZONLINE_SERVICE_REQUEST* request, KZRESULT result) override {
        outcome = result;
        status = request->http_status;
        thread_id = KZThread_GetCurrentId();
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        thread_name = name;
        ++calls;
        KZEvent_Signal(&done, 0);
    }
    KZRESULT WriteReplyData(KZONLINE_SERVICE_REQUEST*, const void* data, uint64_t size) override {
        body.append(static_cast<const char*>(data), size);
        return KZRESULT_SUCCESS;
    }

    KZEVENT done;
    KZRESULT outcome = 0;
    int32_t status = 0;
    uint32_t thread_id = 0;
    std::string thread_name;
    std::string body;
    int calls = 0;
};

KZFIELDLIST* Describe(KZFIELDLIST* list, string_crc name, const char* uri) {
    KZRESULT ignored;
    if (name) list->SetInt32(&ignored, KZONLINE_SERVICE_NAME, name);
    list->SetInt32(&ignored, KZONLINE_PROTOCOL, KZONLINE_PROTOCOL_HTTPS);
    list->SetString(&ignored, KZONLINE_URI, uri);
    return list;
}

TEST(KzOnlineServices, TheTableHoldsOneDescriptionPerServiceName) {
    KZONLINE_SERVICE_MANAGER manager;
    KZFIELDLIST nameless;
    EXPECT_EQ(manager.AddService(Describe(&nameless, 0, "https://a/")), KZRESULT_INVALID_NAME);
    EXPECT_EQ(manager.AddService(nullptr), KZRESULT_INVALID_NAME);
    EXPECT_EQ(manager.FindService(KZStringCrcConst("LOGIN")), nullptr);

    KZFIELDLIST first, second, other;
    ASSERT_EQ(manager.AddService(Describe(&first, KZStringCrcConst("LOGIN"), "https://a/")), KZRESULT_SUCCESS);
    ASSERT_EQ(manager.AddService(Describe(&other, KZStringCrcConst("STATS"), "https://s/")), KZRESULT_SUCCESS);
    const KZFIELDLIST* found = manager.FindService(KZStringCrcConst("LOGIN"));
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->GetString(KZONLINE_URI), "https://a/");
    // The same name again replaces the description where it stands.
    ASSERT_EQ(manager.AddService(Describe(&second, KZStringCrcConst("LOGIN"), "https://b/")), KZRESULT_SUCCESS);
    EXPECT_EQ(manager.FindService(KZStringCrcConst("LOGIN")), found);
    EXPECT_STREQ(found->GetString(KZONLINE_URI), "https://b/");
    EXPECT_STREQ(manager.FindService(KZStringCrcConst("STATS"))->GetString(KZONLINE_URI), "https://s/");

    EXPECT_EQ(manager.ClearServices(), KZRESULT_SUCCESS);
    EXPECT_EQ(manager.FindService(KZStringCrcConst("LOGIN")), nullptr);
}

TEST(KzOnlineServices, TheContentServiceComesFromTheEnvironmentOnlyAsAnHttpsAddress) {
    struct CASE {
        const char* value;
        KZRESULT answer;
    };
    const CASE cases[] = {
        {nullptr, KZRESULT_NOT_FOUND},
        {"", KZRESULT_NOT_FOUND},
        {"http://127.0.0.1:1/", KZRESULT_INVALID_PARAMETER},
        {"ftp://cdn/", KZRESULT_INVALID_PARAMETER},
        {"https://", KZRESULT_INVALID_PARAMETER},
        {"https://127.0.0.1:1/content/", KZRESULT_SUCCESS},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        plat::ScopedEnvironment environment;
        environment.Set(KZONLINE_CDN_URI_VARIABLE, c.value);
        KZONLINE_SERVICE_MANAGER manager;
        EXPECT_EQ(manager.ConfigureFromEnvironment(), c.answer);
        const KZFIELDLIST* service = manager.FindService(KZONLINE_SERVICE_CDN_DOWNLOAD);
        ASSERT_EQ(service != nullptr, c.answer == KZRESULT_SUCCESS);
        if (service) {
            EXPECT_STREQ(service->GetString(KZONLINE_URI), c.value);
        }
    }
}

TEST(KzOnlineServices, RequestsAreNumberedFromOneAndUnknownOnesCannotBeCancelled) {
    KZONLINE_SERVICE_MANAGER manager;
    KZONLINE_SERVICE_REQUEST* request = reinterpret_cast<KZONLINE_SERVICE_REQUEST*>(1);
    KZRESULT result;
    EXPECT_EQ(*manager.CreateRequest(&result, &request, KZStringCrcConst("LOGIN")), KZRESULT_SERVICE_NOT_FOUND);
    EXPECT_EQ(request, nullptr);

    KZFIELDLIST description;
    manager.AddService(Describe(&description, KZStringCrcConst("LOGIN"), "https://127.0.0.1:1/login"));
    KZONLINE_SERVICE_REQUEST* first;
    KZONLINE_SERVICE_REQUEST* second;
    ASSERT_EQ(*manager.CreateRequest(&result, &first, KZStringCrcConst("LOGIN")), KZRESULT_SUCCESS);
    ASSERT_EQ(*manager.CreateRequestForUri(&result, &second, KZStringCrcConst("X"), "https://127.0.0.1:1/x",
                                           KZONLINE_PROTOCOL_HTTPS, "GET", KZONLINE_PACKET_FORMAT_RAW),
              KZRESULT_SUCCESS);
    EXPECT_EQ(first->GetId(), 1u);
    EXPECT_EQ(second->GetId(), 2u);
    EXPECT_STREQ(first->settings.GetString(KZONLINE_URI), "https://127.0.0.1:1/login");
    EXPECT_EQ(manager.GetRequestCount(), 2);

    EXPECT_EQ(*manager.CancelRequest(&result, 77, KZRESULT_QUIT_REQUESTED), KZRESULT_REQUEST_ID_NOT_FOUND);
    manager.DeleteRequest(first);
    EXPECT_EQ(*manager.CancelRequest(&result, 1, KZRESULT_QUIT_REQUESTED), KZRESULT_REQUEST_ID_NOT_FOUND);
    manager.DeleteRequest(second);
    EXPECT_EQ(manager.GetRequestCount(), 0);
}

TEST(KzOnlineServices, RequestsThatCannotStartCompleteOnTheCallersThread) {
    struct CASE {
        const char* what;
        string_crc protocol;
        const char* verb;
        std::string uri;
        KZRESULT answer;
    };
    const CASE cases[] = {
        {"plain http", KZStringCrcConst("HTTP"), "GET", "http://127.0.0.1:1/a", KZRESULT_ONLINE_UNSUPPORTED_PROTOCOL},
        {"a verb it does not send", KZONLINE_PROTOCOL_HTTPS, "PUT", "https://127.0.0.1:1/a", KZRESULT_NOT_SUPPORTED},
        {"a raw upload: no form to send fields in", KZONLINE_PROTOCOL_HTTPS, "POST", "https://127.0.0.1:1/a",
         KZRESULT_UNSUPPORTED_FORMAT},
        {"an address too long", KZONLINE_PROTOCOL_HTTPS, "GET", "https://127.0.0.1:1/" + std::string(240, 'a'),
         KZRESULT_URI_TOO_LONG},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        KZONLINE_SERVICE_MANAGER manager;
        KZONLINE_SERVICE_REQUEST* request;
        KZRESULT result;
        ASSERT_EQ(*manager.CreateRequestForUri(&result, &request, KZStringCrcConst("X"), c.uri.c_str(), c.protocol,
                                               c.verb, KZONLINE_PACKET_FORMAT_RAW),
                  KZRESULT_SUCCESS);
        RECORDING_CALLBACK callback;
        EXPECT_EQ(*request->Start(&result, &callback, 5.0f), c.answer);
        EXPECT_EQ(callback.calls, 1);
        EXPECT_EQ(callback.outcome, c.answer);
        EXPECT_EQ(callback.thread_id, KZThread_GetCurrentId());
        EXPECT_EQ(callback.in_flight.load(), 0);
        manager.DeleteRequest(request);
    }
}

TEST(KzOnlineServices, NoUriIsRefused) {
    KZONLINE_SERVICE_MANAGER manager;
    KZFIELDLIST description;
    KZRESULT result;
    description.SetInt32(&result, KZONLINE_SERVICE_NAME, KZStringCrcConst("BARE"));
    description.SetInt32(&result, KZONLINE_PROTOCOL, KZONLINE_PROTOCOL_HTTPS);
    description.SetString(&result, KZONLINE_REQUEST_TYPE, "GET");
    manager.AddService(&description);
    KZONLINE_SERVICE_REQUEST* request;
    ASSERT_EQ(*manager.CreateRequest(&result, &request, KZStringCrcConst("BARE")), KZRESULT_SUCCESS);
    EXPECT_EQ(*request->Start(&result, nullptr, 5.0f), KZRESULT_ONLINE_NO_URI);
    manager.DeleteRequest(request);
}

class KzOnlineRequestTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { CONTENT_SITE::StartServer(); }
    static void TearDownTestSuite() { CONTENT_SITE::StopServer(); }
    void SetUp() override { ASSERT_TRUE(CONTENT_SITE::server->Ready()); }

    KZONLINE_SERVICE_REQUEST* Download(const char* path, uint64_t offset, int64_t size) {
        KZONLINE_SERVICE_REQUEST* request = nullptr;
        KZRESULT result;
        std::string uri = CONTENT_SITE::server->base_url + path;
        site.manager.CreateRequestForUri(&result, &request, KZStringCrcConst("X"), uri.c_str(),
                                         KZONLINE_PROTOCOL_HTTPS, "GET", KZONLINE_PACKET_FORMAT_RAW);
        if (request) {
            request->settings.SetInt64(&result, KZONLINE_HTTP_GET_OFFSET, offset);
            request->settings.SetS64(&result, KZONLINE_HTTP_GET_SIZE, size);
        }
        return request;
    }

    CONTENT_SITE site;
};

TEST_F(KzOnlineRequestTest, ARequestRunsOnItsOwnThreadAndHandsTheReplyToItsCallback) {
    KZONLINE_SERVICE_REQUEST* request = Download("files/a.bin", 20, 30);
    ASSERT_NE(request, nullptr);
    RECORDING_CALLBACK callback;
    KZRESULT result;
    ASSERT_EQ(*request->Start(&result, &callback, 20.0f), KZRESULT_SUCCESS);
    ASSERT_EQ(KZEvent_Wait(&callback.done, 30000000), 1);
    EXPECT_EQ(callback.outcome, KZRESULT_SUCCESS);
    EXPECT_EQ(callback.status, 206);
    EXPECT_NE(callback.thread_id, KZThread_GetCurrentId());
    EXPECT_EQ(callback.thread_name, "ServiceRequestT");  // the system keeps 15 characters
    EXPECT_EQ(callback.body, kzonline_testing::Pattern(1000).substr(20, 30));
    EXPECT_EQ(request->total_length, 1000u);
    EXPECT_EQ(request->fields.GetInt64(KZONLINE_HTTP_RESULT), 206u);
    site.manager.DeleteRequest(request);
    EXPECT_EQ(callback.in_flight.load(), 0);
}

TEST_F(KzOnlineRequestTest, ACallbackAttachedToARunningRequestIsRefused) {
    KZONLINE_SERVICE_REQUEST* slow = Download("slow/a.bin", 10, 10);
    KZONLINE_SERVICE_REQUEST* other = Download("files/a.bin", 0, 10);
    RECORDING_CALLBACK callback;
    KZRESULT result;
    ASSERT_EQ(*slow->Start(&result, &callback, 20.0f), KZRESULT_SUCCESS);
    EXPECT_EQ(*other->Start(&result, &callback, 20.0f), KZRESULT_IN_PROGRESS);
    EXPECT_EQ(callback.calls, 0);
    EXPECT_FALSE(other->IsStopped());
    ASSERT_TRUE(CONTENT_SITE::server->WaitForLine("SLOW /slow/a.bin", nullptr));
    EXPECT_EQ(*site.manager.CancelRequest(&result, slow->GetId(), 0x12345678u), KZRESULT_SUCCESS);
    ASSERT_EQ(KZEvent_Wait(&callback.done, 30000000), 1);
    // The request reports why it was broken off.
    EXPECT_EQ(callback.outcome, 0x12345678u);
    EXPECT_EQ(*site.manager.CancelRequest(&result, slow->GetId(), KZRESULT_QUIT_REQUESTED),
              KZRESULT_REQUEST_ID_NOT_FOUND);
    site.manager.DeleteRequest(slow);
    site.manager.DeleteRequest(other);
}

TEST_F(KzOnlineRequestTest, ServerErrorsAndRefusedCertificatesAreFailures) {
    struct CASE {
        const char* path;
        bool trusted;
        KZRESULT answer;
        int32_t status;
    };
    const CASE cases[] = {
        {"error500/a.bin", true, KZRESULT_HTTP_STATUS_FAILED, 500},
        {"files/missing.bin", true, KZRESULT_HTTP_STATUS_FAILED, 404},
        {"cut/a.bin", true, KZRESULT_HTTP_RECEIVE_FAILED, 206},
        {"files/a.bin", false, KZRESULT_HTTP_CONNECT_FAILED, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.path);
        site.environment.Set(plat::http::kCaFileVariable, c.trusted ? CONTENT_SITE::server->ca_file.c_str()
                                                                   : CONTENT_SITE::server->other_ca_file.c_str());
        KZONLINE_SERVICE_REQUEST* request = Download(c.path, 0, 100);
        RECORDING_CALLBACK callback;
        KZRESULT result;
        ASSERT_EQ(*request->Start(&result, &callback, 20.0f), KZRESULT_SUCCESS);
        ASSERT_EQ(KZEvent_Wait(&callback.done, 30000000), 1);
        EXPECT_EQ(callback.outcome, c.answer);
        EXPECT_EQ(callback.status, c.status);
        // An error page is not the asked data.
        if (c.status >= 400) {
            EXPECT_TRUE(callback.body.empty());
        }
        site.manager.DeleteRequest(request);
    }
}

}  // namespace
