#include "kzlibrary/report/kzreport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/featurecode/kzfeaturecode.h"
#include "kzlibrary/fieldlist/kzfieldlist.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/kzonline/kzlog.h"

namespace {

constexpr string_crc kAI = KZStringCrcConst("AI");
constexpr string_crc kCameras = KZStringCrcConst("CAMERAS");

// Answers the prompt from a script and counts what it was shown.
class SCRIPTED_ANSWERS : public KZREPORT_ANSWER_SOURCE {
public:
    string_crc Ask(const kzwchar*, const kzwchar*, const kzwchar*, int32_t) override {
        ++asks;
        if (during_ask) during_ask();
        if (answers.empty()) return KZREPORT_WORD_DEFAULT;
        string_crc answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    void Show(const kzwchar*, const kzwchar*, const kzwchar*, int32_t, int32_t is_low) override {
        ++shows;
        last_show_low = is_low;
    }
    int32_t CanAsk() override { return can_ask; }

    std::vector<string_crc> answers;
    std::function<void()> during_ask;
    int asks = 0;
    int shows = 0;
    int32_t last_show_low = -1;
    int32_t can_ask = 1;
};

// A report service that answers at once, on the calling thread.
class FAKE_REPORT_SERVICE : public KZREPORT_SERVICE_LINK {
public:
    KZHEAPINTERFACE* GetHeap() override { return KZHeap_GetGlobalHeap(); }
    KZRESULT* CreateRequest(KZRESULT* result, KZFIELDLIST** body, string_crc service) override {
        *body = nullptr;
        if (create_fails) return KZResult_Set(result, KZStringCrcConst("REFUSED"));
        if (!create_gives_null) {
            bodies.push_back(std::make_unique<KZFIELDLIST>());
            services.push_back(service);
            *body = bodies.back().get();
        }
        return KZResult_Set(result, KZRESULT_SUCCESS);
    }
    KZRESULT* Start(KZRESULT* result, KZFIELDLIST*, KZREPORT_REQUEST_CALLBACK* callback, float timeout) override {
        if (start_fails) return KZResult_Set(result, KZStringCrcConst("NO_CONNECTION"));
        timeouts.push_back(timeout);
        bool response = KZ_Cast<KZREPORT_RESPONSE_REQUEST_CALLBACK>(callback) != nullptr;
        callback->OnRequestComplete(response ? &response_reply : &report_reply, reply_result);
        return KZResult_Set(result, KZRESULT_SUCCESS);
    }
    const char* FindServiceUri(string_crc service) override {
        auto found = uris.find(service);
        return found != uris.end() ? found->second.c_str() : nullptr;
    }

    bool create_fails = false;
    bool create_gives_null = false;
    bool start_fails = false;
    KZRESULT reply_result = KZRESULT_SUCCESS;
    KZFIELDLIST response_reply;
    KZFIELDLIST report_reply;
    std::map<string_crc, std::string> uris;
    std::vector<std::unique_ptr<KZFIELDLIST>> bodies;
    std::vector<string_crc> services;
    std::vector<float> timeouts;
};

struct SENT_FULL_REPORT {
    int count = 0;
    KZREPORT_FULL_REPORT_RECORD record{};
    std::string full_uri;
    string_crc platform = 0;
};

KZRESULT RecordFullReport(const KZREPORT_FULL_REPORT_RECORD* record, string_crc platform, void* context) {
    SENT_FULL_REPORT* sent = static_cast<SENT_FULL_REPORT*>(context);
    ++sent->count;
    sent->record = *record;
    sent->full_uri = record->full_report_uri;
    sent->platform = platform;
    return KZRESULT_SUCCESS;
}

struct UPLOADS {
    std::vector<KZREPORT_BATCH_RECORD> records;
    bool accept = true;
};

KZRESULT Upload(const KZREPORT_BATCH_RECORD* records, int32_t count, void* context) {
    UPLOADS* uploads = static_cast<UPLOADS*>(context);
    if (!uploads->accept) return KZStringCrcConst("UPLOAD_FAILED");
    uploads->records.insert(uploads->records.end(), records, records + count);
    return KZRESULT_SUCCESS;
}

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        KZReport_ResetState();
        KZReport_SetMode(KZREPORT_WORD_NONE);
        saved_settings_ = *KZReport_GetSettings();
        prompt_.SetAnswerSource(&answers_);
        KZReport_SetInputProcessor(&prompt_);
        KZReport_GetState()->batch.SetUploader(Upload, &uploads_);
        KZReport_SetFullReportSender(RecordFullReport, &full_reports_);
    }
    void TearDown() override {
        KZReport_SetServiceLink(nullptr);
        KZReport_SetInputProcessor(nullptr);
        KZReport_SetFullReportSender(nullptr, nullptr);
        KZReport_GetState()->batch.SetUploader(nullptr, nullptr);
        KZReport_SetMode(KZREPORT_WORD_NONE);
        *KZReport_GetSettings() = saved_settings_;
        KZLog_GetGeneral()->enabled = 0;
        KZReport_ResetState();
    }

    KZRESULT Report(string_crc level, const kzwchar* file, int32_t line, string_crc channel = kAI,
                    KZREPORT_VALUES* values = nullptr) {
        return KZReport_Assert(0, 0, channel, kCameras, level, nullptr, u"x > 0", u"Update", file, line, values);
    }

    void UseService() {
        service_.uris[KZStringCrcConst("KZREPORT:FULL_REPORT")] = "https://reports.example/full";
        service_.uris[KZStringCrcConst("KZREPORT:COREDUMP")] = "https://reports.example/dump";
        KZReport_SetServiceLink(&service_);
    }

    // Every record the batch took, uploaded or still held.
    size_t BatchedRecords() {
        KZREPORT_BATCH_REQUEST& batch = KZReport_GetState()->batch;
        return uploads_.records.size() + batch.GetRecordCount(0) + batch.GetRecordCount(1);
    }

    KZREPORT_SETTINGS saved_settings_;
    SCRIPTED_ANSWERS answers_;
    KZREPORT_INPUT_PROCESSOR prompt_;
    FAKE_REPORT_SERVICE service_;
    SENT_FULL_REPORT full_reports_;
    UPLOADS uploads_;
};

// ---------------------------------------------------------------------------
// Site key.

TEST(ReportSiteKey, IsTheUncomplementedRegisterOverWidePathTerminatorAndLineBytes) {
    const kzwchar path[] = u"src/ai/brain.cpp";
    int32_t line = 0x01020304;
    std::vector<unsigned char> bytes(reinterpret_cast<const unsigned char*>(path),
                                     reinterpret_cast<const unsigned char*>(path) + sizeof(path));
    ASSERT_EQ(34u, bytes.size());  // the zero unit included
    bytes.insert(bytes.end(), {0x04, 0x03, 0x02, 0x01});
    // CRC-64/XZ complements the register at both ends; the key keeps the raw register.
    EXPECT_EQ(~KZCrc64_Compute(bytes.data(), bytes.size()), KZReport_ComputeSiteKey(path, line));
    EXPECT_NE(KZReport_ComputeSiteKey(path, 1), KZReport_ComputeSiteKey(path, 2));
    EXPECT_NE(KZReport_ComputeSiteKey(u"a.cpp", 1), KZReport_ComputeSiteKey(u"b.cpp", 1));
}

// ---------------------------------------------------------------------------
// Modes.

TEST_F(ReportTest, ModeNoneContinuesExceptInterceptedAsserts) {
    struct CASE {
        string_crc channel;
        string_crc level;
        KZRESULT expected;
    } cases[] = {
        {kAI, KZREPORT_WORD_SEVERE, KZREPORT_WORD_CONTINUE},
        {kAI, KZREPORT_WORD_LOW, KZREPORT_WORD_CONTINUE},
        {KZREPORT_WORD_INTERCEPTED_ASSERT, KZREPORT_WORD_LOW, KZREPORT_WORD_BREAK},
    };
    for (const CASE& c : cases) EXPECT_EQ(c.expected, Report(c.level, u"a.cpp", 1, c.channel));
    EXPECT_EQ(0, answers_.asks + answers_.shows);
    EXPECT_EQ(0u, BatchedRecords());
    // The light hook's entry breaks in mode NONE too.
    EXPECT_EQ(1, KZReport_InterceptedAssert(u"m", u"f", u"a.cpp", 2));
}

TEST_F(ReportTest, HeldConditionWithSkipContinuesInEveryMode) {
    for (string_crc mode : {KZREPORT_WORD_NONE, KZREPORT_WORD_BATCH, KZREPORT_WORD_INTERACTIVE, 0x1234u}) {
        KZReport_SetMode(mode);
        EXPECT_EQ(KZREPORT_WORD_CONTINUE,
                  KZReport_Assert(1, 1, KZREPORT_WORD_INTERCEPTED_ASSERT, kCameras, KZREPORT_WORD_SEVERE, nullptr,
                                  u"m", u"f", u"a.cpp", 1, nullptr));
    }
    EXPECT_EQ(0, answers_.asks);
    EXPECT_EQ(0u, BatchedRecords());
}

TEST_F(ReportTest, UnknownModeAnswersInvalidReportMode) {
    KZReport_SetMode(KZStringCrcConst("VERBOSE"));
    EXPECT_EQ(KZRESULT_INVALID_REPORT_MODE, Report(KZREPORT_WORD_SEVERE, u"a.cpp", 1));
    // The in-report flag was cleared: the next report is handled, not answered plainly.
    KZReport_SetMode(KZREPORT_WORD_BATCH);
    Report(KZREPORT_WORD_LOW, u"a.cpp", 1);
    EXPECT_EQ(1u, BatchedRecords());
}

// ---------------------------------------------------------------------------
// BATCH.

TEST_F(ReportTest, BatchRecordsASiteOnceUntil256OtherSitesPushedItOut) {
    KZReport_SetMode(KZREPORT_WORD_BATCH);
    auto report_and_send = [&](const kzwchar* file, int32_t line) {
        EXPECT_EQ(KZREPORT_WORD_CONTINUE, Report(KZREPORT_WORD_HIGH, file, line));
        KZReport_UpdateBatch();
    };
    report_and_send(u"game/ai.cpp", 10);
    EXPECT_EQ(1u, BatchedRecords());
    report_and_send(u"game/ai.cpp", 10);
    EXPECT_EQ(1u, BatchedRecords());
    for (int32_t line = 1000; line < 1255; ++line) report_and_send(u"game/ai.cpp", line);
    report_and_send(u"game/ai.cpp", 10);  // 255 others: still remembered
    EXPECT_EQ(256u, BatchedRecords());
    report_and_send(u"game/other.cpp", 10);  // the 256th other site
    report_and_send(u"game/ai.cpp", 10);
    EXPECT_EQ(258u, BatchedRecords());
}

TEST_F(ReportTest, BatchRecordHoldsTheSiteWordsAndAtMostEightValues) {
    KZReport_SetMode(KZREPORT_WORD_BATCH);
    uint32_t numbers[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    KZREPORT_VALUE entries[10];
    for (int i = 0; i < 10; ++i) entries[i] = {&numbers[i], KZReport_WriteU32};
    KZREPORT_VALUES values;
    values.cursor = 77;
    values.count = 10;
    values.entries = entries;
    Report(KZREPORT_WORD_MEDIUM, u"a.cpp", 42, kAI, &values);
    EXPECT_EQ(0, values.cursor);
    const KZREPORT_BATCH_RECORD* record = KZReport_GetState()->batch.GetRecord(0, 0);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(KZReport_GetState()->build_id, record->build_id);
    EXPECT_EQ(kAI, record->channel);
    EXPECT_EQ(kCameras, record->subchannel);
    EXPECT_EQ(KZREPORT_WORD_MEDIUM, record->level);
    EXPECT_EQ(KZStringCrcConst("Update"), record->function);
    EXPECT_EQ(42, record->line);
    ASSERT_EQ(8, record->value_count);
    EXPECT_EQ(KZStringCrcConst("U32"), record->values[7].type);
    EXPECT_EQ(7u, record->values[7].bits);
}

TEST_F(ReportTest, BatchQueriesOnlyWorkInBatchMode) {
    KZReport_SetMode(KZREPORT_WORD_BATCH);
    Report(KZREPORT_WORD_HIGH, u"a.cpp", 1);
    EXPECT_EQ(0, KZReport_HasPendingBatch(0));
    KZReport_SealBatch();
    EXPECT_EQ(1, KZReport_HasPendingBatch(0));
    KZReport_SetMode(KZREPORT_WORD_NONE);
    EXPECT_EQ(0, KZReport_HasPendingBatch(1));
    KZReport_UpdateBatch();
    EXPECT_TRUE(uploads_.records.empty());
    KZReport_SetMode(KZREPORT_WORD_BATCH);
    KZReport_UpdateBatch();
    EXPECT_EQ(1u, uploads_.records.size());
    EXPECT_EQ(0, KZReport_HasPendingBatch(1));
}

TEST(ReportBatch, HalvesSealWhenFullRetryAfterFailureAndNeverOverwriteUnsentRecords) {
    KZREPORT_BATCH_REQUEST batch;
    UPLOADS uploads;
    uploads.accept = false;
    batch.SetUploader(Upload, &uploads);
    KZREPORT_BATCH_RECORD record;
    KZRESULT result;
    for (int32_t i = 0; i < 32; ++i) {
        KZReportBatch_MakeRecord(&record, 1, 2, 3, 4, 5, i);
        batch.Add(&result, &record);
        ASSERT_EQ(KZRESULT_SUCCESS, result);
    }
    EXPECT_EQ(1, KZReportBatch_IsHalfFull(&batch, 0));
    EXPECT_EQ(1, batch.HasPending(0));
    batch.Update();  // the upload fails: the half waits to retry
    EXPECT_EQ(0, batch.HasPending(0));
    EXPECT_EQ(1, batch.HasPending(1));
    for (int32_t i = 0; i < 32; ++i) batch.Add(&result, &record);
    EXPECT_EQ(1, KZReportBatch_IsHalfFull(&batch, 1));
    batch.Add(&result, &record);
    EXPECT_EQ(KZRESULT_BATCH_FULL, result);
    EXPECT_EQ(31, batch.GetRecord(0, 31)->line);
    uploads.accept = true;
    batch.Update();
    EXPECT_EQ(64u, uploads.records.size());
    EXPECT_EQ(0, batch.HasPending(1));
    batch.Add(&result, &record);
    EXPECT_EQ(KZRESULT_SUCCESS, result);
    // Sealing an empty half changes nothing.
    KZREPORT_BATCH_REQUEST empty;
    empty.Seal();
    EXPECT_EQ(0, empty.HasPending(1));
}

TEST_F(ReportTest, ReportOfAnotherThreadHoldingTheLockGetsThePlainAnswer) {
    // Kept as designed: a report that meets a report in progress is not queued.
    KZREPORT_STATE* state = KZReport_GetState();
    KZEVENT locked;
    KZEVENT release;
    KZEvent_Create(&locked, 0);
    KZEvent_Create(&release, 0);
    std::thread holder([&] {
        KZCriticalSection_Enter(&state->lock);
        KZEvent_Signal(&locked, 0);
        KZEvent_Wait(&release, 10'000'000);
        KZCriticalSection_Leave(&state->lock);
    });
    ASSERT_EQ(1, KZEvent_Wait(&locked, 10'000'000));
    struct CASE {
        string_crc mode;
        string_crc channel;
        KZRESULT expected;
    } cases[] = {
        {KZREPORT_WORD_BATCH, kAI, KZREPORT_WORD_CONTINUE},
        {KZREPORT_WORD_INTERACTIVE, kAI, KZREPORT_WORD_BREAK},
        {KZREPORT_WORD_NONE, KZREPORT_WORD_INTERCEPTED_ASSERT, KZREPORT_WORD_BREAK},
        {KZStringCrcConst("ODD"), kAI, KZREPORT_WORD_CONTINUE},
    };
    for (const CASE& c : cases) {
        KZReport_SetMode(c.mode);
        EXPECT_EQ(c.expected, Report(KZREPORT_WORD_LOW, u"a.cpp", 7, c.channel));
    }
    KZEvent_Signal(&release, 0);
    holder.join();
    EXPECT_EQ(0u, BatchedRecords());
    EXPECT_EQ(0, answers_.asks + answers_.shows);
    KZEvent_Close(&locked);
    KZEvent_Close(&release);
}

// ---------------------------------------------------------------------------
// INTERACTIVE without network.

TEST_F(ReportTest, LowReportIsAskedOncePerSite) {
    KZReport_SetMode(KZREPORT_WORD_INTERACTIVE);
    answers_.answers = {KZREPORT_WORD_CONTINUE};
    EXPECT_EQ(KZREPORT_WORD_CONTINUE, Report(KZREPORT_WORD_LOW, u"a.cpp", 5));
    EXPECT_EQ(KZREPORT_WORD_CONTINUE, Report(KZREPORT_WORD_LOW, u"a.cpp", 5));
    EXPECT_EQ(1, answers_.asks);
    // Another site is asked again.
    EXPECT_EQ(KZREPORT_WORD_BREAK, Report(KZREPORT_WORD_LOW, u"a.cpp", 6));
    EXPECT_EQ(2, answers_.asks);
}

TEST_F(ReportTest, InteractiveAnswersWithoutNetwork) {
    KZReport_SetMode(KZREPORT_WORD_INTERACTIVE);
    struct CASE {
        string_crc level;
        string_crc user;
        KZRESULT expected;
    } cases[] = {
        {KZREPORT_WORD_MEDIUM, KZREPORT_WORD_CONTINUE, KZREPORT_WORD_CONTINUE},
        {KZREPORT_WORD_MEDIUM, KZREPORT_WORD_BREAK, KZREPORT_WORD_BREAK},
        {KZREPORT_WORD_MEDIUM, KZREPORT_WORD_DEFAULT, KZREPORT_WORD_BREAK},  // no network, no decision
        {KZREPORT_WORD_HIGH, KZREPORT_WORD_DEFAULT, KZREPORT_WORD_BREAK},
        {KZREPORT_WORD_SEVERE, KZREPORT_WORD_CONTINUE, KZREPORT_WORD_BREAK},
        {KZREPORT_WORD_SEVERE, KZREPORT_WORD_ALWAYS_CONTINUE, KZREPORT_WORD_BREAK},
        {KZREPORT_WORD_HIGH, KZREPORT_WORD_ALWAYS_CONTINUE, KZREPORT_WORD_CONTINUE},
    };
    int32_t line = 100;
    for (const CASE& c : cases) {
        answers_.answers = {c.user};
        EXPECT_EQ(c.expected, Report(c.level, u"a.cpp", ++line)) << line;
    }
    EXPECT_EQ(7, answers_.asks);
    EXPECT_EQ(0, answers_.shows);
}

TEST_F(ReportTest, AlwaysContinueSilencesTheSite) {
    KZReport_SetMode(KZREPORT_WORD_INTERACTIVE);
    answers_.answers = {KZREPORT_WORD_ALWAYS_CONTINUE};
    EXPECT_EQ(KZREPORT_WORD_CONTINUE, Report(KZREPORT_WORD_MEDIUM, u"a.cpp", 9));
    for (string_crc level : {KZREPORT_WORD_MEDIUM, KZREPORT_WORD_HIGH, KZREPORT_WORD_SEVERE}) {
        EXPECT_EQ(KZREPORT_WORD_CONTINUE, Report(level, u"a.cpp", 9));
    }
    EXPECT_EQ(1, answers_.asks);
}

TEST_F(ReportTest, SiteThatCannotTakeInputIsSilencedAfterItsFirstAnswer) {
    KZReport_SetMode(KZREPORT_WORD_INTERACTIVE);
    answers_.can_ask = 0;
    answers_.answers = {KZREPORT_WORD_BREAK};
    EXPECT_EQ(KZREPORT_WORD_BREAK, Report(KZREPORT_WORD_MEDIUM, u"a.cpp", 3));
    EXPECT_EQ(KZREPORT_WORD_CONTINUE, Report(KZREPORT_WORD_MEDIUM, u"a.cpp", 3));
    EXPECT_EQ(1, answers_.asks);
}

TEST_F(ReportTest, NestedReportGetsThePlainAnswerWithoutAPrompt) {
    KZReport_SetMode(KZREPORT_WORD_INTERACTIVE);
    KZRESULT nested = 0;
    answers_.during_ask = [&] { nested = Report(KZREPORT_WORD_MEDIUM, u"nested.cpp", 1); };
    answers_.answers = {KZREPORT_WORD_CONTINUE};
    EXPECT_EQ(KZREPORT_WORD_CONTINUE, Report(KZREPORT_WORD_MEDIUM, u"outer.cpp", 1));
    EXPECT_EQ(KZREPORT_WORD_BREAK, nested);
    EXPECT_EQ(1, answers_.asks);
}

TEST_F(ReportTest, UnreachableServiceIsLoggedWhenTheLogIsEnabled) {
    KZReport_SetMode(KZREPORT_WORD_INTERACTIVE);
    KZLOG* log = KZLog_GetGeneral();
    log->enabled = 1;
    int32_t before = log->total;
    service_.start_fails = true;
    KZReport_SetServiceLink(&service_);
    Report(KZREPORT_WORD_MEDIUM, u"a.cpp", 1);
    ASSERT_EQ(before + 1, log->total);
    const KZLOG_EVENT* event = KZLog_GetRecent(log, 0);
    ASSERT_EQ(3, event->word_count);
    EXPECT_EQ(KZStringCrcConst("KZREPORT"), event->words[0]);
    EXPECT_EQ(KZStringCrcConst("ERROR"), event->words[1]);
    EXPECT_EQ(KZRESULT_RESPONSE_START_FAILED, event->words[2]);
    log->enabled = 0;
    Report(KZREPORT_WORD_MEDIUM, u"a.cpp", 2);
    EXPECT_EQ(before + 1, log->total);
}

TEST_F(ReportTest, WithoutAPromptTheReportAnswersNoInputProcessor) {
    KZReport_SetMode(KZREPORT_WORD_INTERACTIVE);
    KZReport_RemoveInputProcessor();
    EXPECT_EQ(KZRESULT_NO_INPUT_PROCESSOR, Report(KZREPORT_WORD_MEDIUM, u"a.cpp", 1));
    EXPECT_EQ(KZRESULT_NO_INPUT_PROCESSOR, KZReport_SendResponseRequest(kAI, kCameras, KZREPORT_WORD_LOW, u"f",
                                                                        u"a.cpp", 1, nullptr));
}

TEST_F(ReportTest, DefaultPromptAnswersDefaultWithoutBlocking) {
    KZREPORT_INPUT_PROCESSOR plain;
    KZRESULT answer = 0;
    testing::internal::CaptureStderr();
    plain.Ask(&answer, u"message", u"f", u"a.cpp", 12);
    std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(KZREPORT_WORD_DEFAULT, answer);
    EXPECT_NE(std::string::npos, shown.find("a.cpp(12)"));
    EXPECT_EQ(1, plain.CanAsk());
}

// ---------------------------------------------------------------------------
// INTERACTIVE with the report service.

TEST_F(ReportTest, ServiceResponseDecidesWhenTheUserGaveNoAnswer) {
    UseService();
    KZReport_SetMode(KZREPORT_WORD_INTERACTIVE);
    KZReport_GetSettings()->default_offline_action = KZREPORT_WORD_CONTINUE;
    struct CASE {
        const char* response;  // null: the reply has no RESPONSE
        KZRESULT expected;
    } cases[] = {
        {"CONTINUE", KZREPORT_WORD_CONTINUE},
        // The report request's reply carries no RESPONSE: it must not undo the decision.
        {"HALT", KZREPORT_WORD_BREAK},
        {"SOMETHING_NEW", KZREPORT_WORD_CONTINUE},  // the offline action
        {nullptr, KZREPORT_WORD_CONTINUE},
    };
    int32_t line = 0;
    for (const CASE& c : cases) {
        KZRESULT result;
        service_.response_reply.Remove(&result, KZStringCrcConst("RESPONSE"));
        if (c.response != nullptr) service_.response_reply.SetString(&result, KZStringCrcConst("RESPONSE"), c.response);
        EXPECT_EQ(c.expected, Report(KZREPORT_WORD_HIGH, u"a.cpp", ++line)) << line;
    }
    EXPECT_EQ(KZREPORT_WORD_MISSING_RESPONSE, KZReport_GetState()->response.load());
    // HIGH reports are shown without waiting once the service is reached.
    EXPECT_EQ(4, answers_.shows);
    EXPECT_EQ(0, answers_.asks);
    // One response and one report request per report, the response one with the prompt's wait.
    ASSERT_EQ(8u, service_.services.size());
    EXPECT_EQ(KZStringCrcConst("KZREPORT:RESPONSE"), service_.services[0]);
    EXPECT_EQ(KZStringCrcConst("KZREPORT:REPORT"), service_.services[1]);
    EXPECT_EQ(5.0f, service_.timeouts[0]);
    EXPECT_EQ(0.0f, service_.timeouts[1]);
}

TEST_F(ReportTest, FullReportGoesOutWithTheServicesReportIdAndWithoutADump) {
    UseService();
    KZReport_SetMode(KZREPORT_WORD_INTERACTIVE);
    KZRESULT result;
    service_.response_reply.SetInt32(&result, KZStringCrcConst("RESPONSE"), KZREPORT_WORD_FULL_REPORT);
    service_.response_reply.SetBool(&result, KZStringCrcConst("REQUEST_COREDUMP"), 1);
    service_.response_reply.SetInt32(&result, KZStringCrcConst("DUMP_TYPE"), KZStringCrcConst("FULL"));
    service_.report_reply.SetInt64(&result, KZStringCrcConst("REPORTID"), 0x123456789ull);
    int object = 0;
    EXPECT_EQ(KZREPORT_WORD_CONTINUE, KZReport_Assert(0, 0, kAI, kCameras, KZREPORT_WORD_HIGH, &object, u"m", u"f",
                                                      u"a.cpp", 1, nullptr));
    ASSERT_EQ(1, full_reports_.count);
    EXPECT_EQ(0x123456789ull, full_reports_.record.report_id);
    EXPECT_EQ(&object, full_reports_.record.object);
    EXPECT_EQ(1, full_reports_.record.full_report_wanted);
    EXPECT_EQ(1, full_reports_.record.dump_requested);
    // The server cannot obtain a memory dump: none is written on this platform.
    EXPECT_EQ(KZREPORT_WORD_NONE, full_reports_.record.dump_type);
    EXPECT_EQ("https://reports.example/full", full_reports_.full_uri);
    EXPECT_EQ(KZREPORT_WORD_LINUX64, full_reports_.platform);
}

TEST_F(ReportTest, UserAnswerOverridesTheServiceAndCancelsTheFullReport) {
    UseService();
    KZReport_SetMode(KZREPORT_WORD_INTERACTIVE);
    KZRESULT result;
    service_.response_reply.SetInt32(&result, KZStringCrcConst("RESPONSE"), KZREPORT_WORD_FULL_REPORT);
    answers_.answers = {KZREPORT_WORD_CONTINUE};
    EXPECT_EQ(KZREPORT_WORD_CONTINUE, Report(KZREPORT_WORD_MEDIUM, u"a.cpp", 1));
    EXPECT_EQ(1, answers_.asks);
    EXPECT_EQ(0, full_reports_.count);
    // A BREAK from the user sends no report request.
    answers_.answers = {KZREPORT_WORD_BREAK};
    size_t requests = service_.services.size();
    EXPECT_EQ(KZREPORT_WORD_BREAK, Report(KZREPORT_WORD_MEDIUM, u"a.cpp", 2));
    EXPECT_EQ(requests + 1, service_.services.size());
}

TEST_F(ReportTest, LowReportIsShownWhenOfflineAndAskedDuringANetworkedGame) {
    UseService();
    KZReport_SetMode(KZREPORT_WORD_INTERACTIVE);
    KZRESULT result;
    service_.response_reply.SetInt32(&result, KZStringCrcConst("RESPONSE"), KZREPORT_WORD_CONTINUE);
    Report(KZREPORT_WORD_LOW, u"a.cpp", 1);
    EXPECT_EQ(1, answers_.shows);
    EXPECT_EQ(1, answers_.last_show_low);
    KZReport_GetState()->is_networked_game_running = [] { return 1; };
    answers_.answers = {KZREPORT_WORD_CONTINUE};
    Report(KZREPORT_WORD_LOW, u"a.cpp", 2);
    KZReport_GetState()->is_networked_game_running = nullptr;
    EXPECT_EQ(1, answers_.asks);
}

// ---------------------------------------------------------------------------
// Requests.

TEST_F(ReportTest, SendingFailuresAnswerTheirOwnWords) {
    struct CASE {
        bool link;
        bool create_fails;
        bool null_body;
        bool start_fails;
        KZRESULT response;
        KZRESULT report;
    } cases[] = {
        {false, false, false, false, KZRESULT_RESPONSE_CREATE_FAILED, KZRESULT_REPORT_CREATE_FAILED},
        {true, true, false, false, KZRESULT_RESPONSE_CREATE_FAILED, KZRESULT_REPORT_CREATE_FAILED},
        {true, false, true, false, KZRESULT_NO_REQUEST, KZRESULT_NO_REQUEST},
        {true, false, false, true, KZRESULT_RESPONSE_START_FAILED, KZRESULT_REPORT_START_FAILED},
        {true, false, false, false, KZRESULT_SUCCESS, KZRESULT_SUCCESS},
    };
    for (const CASE& c : cases) {
        FAKE_REPORT_SERVICE service;
        service.create_fails = c.create_fails;
        service.create_gives_null = c.null_body;
        service.start_fails = c.start_fails;
        KZReport_SetServiceLink(c.link ? &service : nullptr);
        EXPECT_EQ(c.response, KZReport_SendResponseRequest(kAI, kCameras, KZREPORT_WORD_LOW, u"f", u"a.cpp", 1,
                                                           nullptr));
        EXPECT_EQ(c.report, KZReport_SendReportRequest(kAI, kCameras, KZREPORT_WORD_LOW, u"f", u"a.cpp", 1,
                                                       nullptr));
        KZReport_SetServiceLink(nullptr);
    }
}

TEST_F(ReportTest, RequestBodyHoldsTheSiteAndAtMost32Values) {
    struct CASE {
        int32_t values;
        int32_t lists;
    } cases[] = {{0, 0}, {3, 3}, {32, 32}, {40, 32}};
    std::vector<int32_t> numbers(40);
    std::vector<KZREPORT_VALUE> entries(40);
    for (int32_t i = 0; i < 40; ++i) {
        numbers[i] = -i;
        entries[i] = {&numbers[i], KZReport_WriteS32};
    }
    for (const CASE& c : cases) {
        KZREPORT_VALUES values;
        values.count = c.values;
        values.entries = entries.data();
        KZFIELDLIST body;
        ASSERT_EQ(KZRESULT_SUCCESS, KZReport_FillRequest(&body, kAI, kCameras, KZREPORT_WORD_HIGH, u"Think",
                                                         u"game/ai.cpp", 77, &values));
        KZFIELDLIST* user_data = body.GetFieldList(KZStringCrcConst("USERDATA"));
        ASSERT_NE(nullptr, user_data);
        EXPECT_EQ(c.lists, user_data->GetS32(KZStringCrcConst("COUNT")));
        EXPECT_EQ(c.lists + 1, user_data->GetCount());
        for (int32_t i = 0; i < c.lists; ++i) {
            char name[24];
            std::snprintf(name, sizeof(name), "FIELD_%02d", static_cast<int>(i));
            KZFIELDLIST* field = user_data->GetFieldList(KZString_CrcNarrow(name, KZSTRING_WHOLE_TEXT));
            ASSERT_NE(nullptr, field) << name;
            EXPECT_EQ(-i, field->GetS32(KZStringCrcConst("Value")));
        }
        EXPECT_EQ(kAI, body.GetHash(KZStringCrcConst("CHANNEL")));
        EXPECT_EQ(kCameras, body.GetHash(KZStringCrcConst("SUBCHANNEL")));
        EXPECT_EQ(KZREPORT_WORD_HIGH, body.GetHash(KZStringCrcConst("LEVEL")));
        EXPECT_EQ(KZReport_GetState()->build_id, body.GetUInt32(KZStringCrcConst("BUILD_ID")));
        EXPECT_NE(0, body.HasItem(KZStringCrcConst("TIMESTAMP")));
        KZFIELDLIST* source = body.GetFieldList(KZStringCrcConst("SOURCE"));
        ASSERT_NE(nullptr, source);
        EXPECT_EQ(77, source->GetS32(KZStringCrcConst("LINE")));
        EXPECT_EQ(KZStringCrcConst("game/ai.cpp"), source->GetHash(KZStringCrcConst("FILE")));
        KZFIELDLIST* stack = body.GetFieldList(KZStringCrcConst("CALLSTACK"));
        ASSERT_NE(nullptr, stack);
        uint32_t frames = stack->GetUInt32(KZStringCrcConst("FRAME_COUNT"));
        EXPECT_GT(frames, 0u);
        EXPECT_EQ(static_cast<int32_t>(frames), stack->HasItem(KZStringCrcConst("FRAMES")));
    }
}

TEST_F(ReportTest, ValueWithoutWriterLeavesItsListEmpty) {
    int32_t number = 5;
    KZREPORT_VALUE entries[] = {{&number, nullptr}, {nullptr, KZReport_WriteS32}, {&number, KZReport_WriteS32}};
    KZREPORT_VALUES values;
    values.count = 3;
    values.entries = entries;
    KZFIELDLIST body;
    KZReport_FillRequest(&body, kAI, kCameras, KZREPORT_WORD_HIGH, nullptr, nullptr, 1, &values);
    KZFIELDLIST* user_data = body.GetFieldList(KZStringCrcConst("USERDATA"));
    ASSERT_NE(nullptr, user_data);
    EXPECT_EQ(0, user_data->GetFieldList(KZStringCrcConst("FIELD_00"))->GetCount());
    EXPECT_EQ(0, user_data->GetFieldList(KZStringCrcConst("FIELD_01"))->GetCount());
    EXPECT_EQ(5, user_data->GetFieldList(KZStringCrcConst("FIELD_02"))->GetS32(KZStringCrcConst("Value")));
}

TEST(ReportWriters, FillTypeAndValueOrAppendToARecord) {
    int32_t flag = 7;
    float number = 1.5f;
    int32_t negative = -3;
    uint32_t positive = 0xFFFFFFF0u;
    uint64_t wide = 0x1122334455667788ull;
    string_crc word = KZStringCrcConst("WORD");
    struct CASE {
        KZREPORT_WRITER writer;
        const void* value;
        const char* type;
        double expected;  // the value as a number (BOOL: 0 or 1)
        uint64_t record_bits;
    } cases[] = {
        {KZReport_WriteBool, &flag, "BOOL", 1, 1},
        {KZReport_WriteFloat, &number, "F32", 1.5, 0x3FC00000u},
        {KZReport_WriteS32, &negative, "S32", -3, static_cast<uint64_t>(-3)},
        {KZReport_WriteU32, &positive, "U32", 4294967280.0, 0xFFFFFFF0u},
        {KZReport_WriteU64, &wide, "U64", static_cast<double>(wide), wide},
        {KZReport_WriteCrc, &word, "CRC", -1, word},
    };
    for (const CASE& c : cases) {
        KZFIELDLIST list;
        c.writer(nullptr, &list, c.value);
        EXPECT_EQ(KZString_CrcNarrow(c.type, KZSTRING_WHOLE_TEXT), list.GetHash(KZStringCrcConst("Type"))) << c.type;
        EXPECT_NE(nullptr, list.FindString16Item(KZStringCrcConst("Type"))) << c.type;
        if (c.expected >= 0 || c.writer == KZReport_WriteS32) {
            EXPECT_EQ(c.expected, list.GetNumber(KZStringCrcConst("Value"))) << c.type;
        } else {
            EXPECT_EQ(word, list.GetHash(KZStringCrcConst("Value")));
        }
        KZREPORT_BATCH_RECORD record;
        KZReportBatch_MakeRecord(&record, 0, 0, 0, 0, 0, 0);
        c.writer(&record, nullptr, c.value);
        ASSERT_EQ(1, record.value_count) << c.type;
        EXPECT_EQ(KZString_CrcNarrow(c.type, KZSTRING_WHOLE_TEXT), record.values[0].type);
        EXPECT_EQ(c.record_bits, record.values[0].bits) << c.type;
    }
}

TEST_F(ReportTest, ResponseCallbackReadsTheReplyOnlyForTheCurrentReport) {
    KZREPORT_STATE* state = KZReport_GetState();
    KZReport_GetSettings()->default_coredump_type = KZStringCrcConst("TINY");
    auto complete = [&](uint64_t sequence, const KZFIELDLIST* reply, KZRESULT result) {
        void* block = KZ_ALLOCATE_ALIGNED(sizeof(KZREPORT_RESPONSE_REQUEST_CALLBACK),
                                          alignof(KZREPORT_RESPONSE_REQUEST_CALLBACK));
        (new (block) KZREPORT_RESPONSE_REQUEST_CALLBACK(sequence))->OnRequestComplete(reply, result);
    };
    KZFIELDLIST reply;
    KZRESULT result;
    reply.SetInt32(&result, KZStringCrcConst("RESPONSE"), KZREPORT_WORD_FULL_REPORT);
    uint64_t now = state->sequence.load();
    complete(now, &reply, KZRESULT_SUCCESS);
    EXPECT_EQ(KZREPORT_WORD_FULL_REPORT, state->response.load());
    EXPECT_EQ(KZStringCrcConst("TINY"), state->dump_type.load());
    EXPECT_EQ(1, state->full_report_wanted.load());
    EXPECT_EQ(0, state->dump_requested.load());
    EXPECT_EQ(1, KZEvent_IsSignaled(&state->response_event));

    reply.SetInt32(&result, KZStringCrcConst("RESPONSE"), KZREPORT_WORD_HALT);
    complete(now - 1, &reply, KZRESULT_SUCCESS);  // late answer of an earlier report
    EXPECT_EQ(KZREPORT_WORD_FULL_REPORT, state->response.load());
    EXPECT_EQ(0, KZEvent_IsSignaled(&state->response_event));

    complete(now, &reply, KZStringCrcConst("TIMED_OUT"));
    EXPECT_EQ(KZREPORT_WORD_SERVER_ERROR, state->response.load());
    KZFIELDLIST empty;
    complete(now, &empty, KZRESULT_SUCCESS);
    EXPECT_EQ(KZREPORT_WORD_MISSING_RESPONSE, state->response.load());
}

TEST_F(ReportTest, FullReportNeedsAReportIdAndBothServices) {
    KZREPORT_STATE* state = KZReport_GetState();
    state->full_report_wanted.store(1);
    KZEvent_Signal(&state->response_event, 0);
    EXPECT_EQ(KZRESULT_NO_REPORT_ID, KZReport_SendFullReport(nullptr));
    state->report_id.store(9);
    KZEvent_Signal(&state->response_event, 0);
    EXPECT_EQ(KZRESULT_NO_FULL_REPORT_SERVICE, KZReport_SendFullReport(nullptr));
    service_.uris[KZStringCrcConst("KZREPORT:FULL_REPORT")] = "https://reports.example/full";
    KZReport_SetServiceLink(&service_);
    KZEvent_Signal(&state->response_event, 0);
    EXPECT_EQ(KZRESULT_NO_FULL_REPORT_SERVICE, KZReport_SendFullReport(nullptr));
    service_.uris[KZStringCrcConst("KZREPORT:COREDUMP")] = "https://reports.example/dump";
    KZEvent_Signal(&state->response_event, 0);
    EXPECT_EQ(KZRESULT_SUCCESS, KZReport_SendFullReport(nullptr));
    EXPECT_EQ(1, full_reports_.count);
}

// ---------------------------------------------------------------------------
// Call stacks.

TEST(ReportCallStack, MoreThan64FramesIsRefusedWithAnEmptyResult) {
    uint64_t frames[70];
    int32_t count = 99;
    EXPECT_EQ(KZRESULT_TOO_MANY_FRAMES, KZReport_CaptureCallStack(frames, &count, 65, 1, 0));
    EXPECT_EQ(0, count);
    EXPECT_EQ(KZRESULT_SUCCESS, KZReport_CaptureCallStack(frames, &count, 64, 1, 0));
    EXPECT_GT(count, 0);
    EXPECT_LE(count, 64);
    EXPECT_EQ(KZRESULT_SUCCESS, KZReport_CaptureCallStack(frames, &count, 3, 1, 1));
    EXPECT_LE(count, 2);
    EXPECT_EQ(KZRESULT_INVALID_PARAMETER, KZReport_CaptureCallStack(nullptr, &count, 4, 1, 0));
}

TEST(ReportCallStack, ProgramFramesAreBareOffsetsAndLibraryFramesCarryTheLibraryName) {
    uint64_t frames[KZREPORT_MAX_FRAMES];
    int32_t count = 0;
    ASSERT_EQ(KZRESULT_SUCCESS, KZReport_CaptureCallStack(frames, &count, KZREPORT_MAX_FRAMES, 1, 0));
    int32_t modules = 0;
    const KZREPORT_MODULE* table = KZReport_GetModuleTable(&modules);
    ASSERT_NE(nullptr, table);
    ASSERT_GT(modules, 1);
    const KZREPORT_MODULE* program = nullptr;
    for (int32_t i = 0; i < modules; ++i) {
        if (table[i].main != 0) program = &table[i];
    }
    ASSERT_NE(nullptr, program);
    // The first frame is this test's body, in the program.
    EXPECT_EQ(0u, frames[0] >> 32);
    EXPECT_LT(frames[0], program->size);
    // The C library called the program's entry: its frame names it.
    string_crc libc = KZStringCrcConst("libc.so.6");
    bool found = false;
    for (int32_t i = 0; i < count; ++i) found = found || (frames[i] >> 32) == libc;
    EXPECT_TRUE(found);

    uint64_t absolute[2];
    ASSERT_EQ(KZRESULT_SUCCESS, KZReport_CaptureCallStack(absolute, &count, 1, 0, 0));
    EXPECT_EQ(frames[0] & 0xFFFF0000u, (absolute[0] - program->base) & 0xFFFF0000u);
}

TEST(ReportCallStack, ModuleNameWordIsTheLowerCaseFileName) {
    struct CASE {
        const char* path;
        const char* name;
    } cases[] = {{"/usr/lib/x86_64-linux-gnu/libC.so.6", "libc.so.6"},
                 {"C:\\Windows\\System32\\NTDLL.DLL", "ntdll.dll"},
                 {"plain", "plain"},
                 {"dir/", ""}};
    for (const CASE& c : cases) {
        EXPECT_EQ(KZString_CrcNarrow(c.name, KZSTRING_WHOLE_TEXT), KZReport_ModuleNameWord(c.path)) << c.path;
    }
    EXPECT_EQ(0u, KZReport_ModuleNameWord(nullptr));
}

// ---------------------------------------------------------------------------
// The light hook.

TEST_F(ReportTest, InterceptedAssertBreaksUnlessTheReportContinues) {
    KZReport_SetMode(KZREPORT_WORD_BATCH);
    EXPECT_EQ(0, KZReport_InterceptedAssert(u"m", u"f", u"hook.cpp", 1));
    ASSERT_EQ(1u, BatchedRecords());
    const KZREPORT_BATCH_RECORD* record = KZReport_GetState()->batch.GetRecord(0, 0);
    EXPECT_EQ(KZREPORT_WORD_INTERCEPTED_ASSERT, record->channel);
    EXPECT_EQ(KZREPORT_WORD_INTERCEPTED_ASSERT, record->subchannel);
    EXPECT_EQ(KZREPORT_WORD_SEVERE, record->level);
    KZReport_SetMode(KZREPORT_WORD_INTERACTIVE);
    answers_.answers = {KZREPORT_WORD_CONTINUE};
    EXPECT_EQ(1, KZReport_InterceptedAssert(u"m", u"f", u"hook.cpp", 2));  // SEVERE always breaks
}

}  // namespace

namespace {

// Feature codes reach the reporter's settings whenever they are applied.
class ReportFeatureCodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        KZRESULT result;
        saved_.Assign(&result, KZFeatureCode_GetList());
    }
    void TearDown() override { Restore(); }
    // Puts the values back and tells every feature code.
    void Restore() {
        KZRESULT result;
        KZFeatureCode_GetList()->Assign(&result, &saved_);
        KZFeatureCode_GetList()->NotifyAll();
    }
    void Apply(const char* text) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        KZFeatureCode_GetList()->ApplyDebugText(text, static_cast<int32_t>(std::strlen(text)));
        KZFeatureCode_GetList()->NotifyAll();
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
    }
    KZFIELDLIST saved_;
};

TEST_F(ReportFeatureCodeTest, OverridesSetTheModeAndTheReportSettings) {
    Apply("KZREPORT_CLEAN_MODE 0xF5F9064\nKZREPORT_DEFAULT_OFFLINE_ACTION 0x0\n"
          "KZREPORT_MAX_WAIT_TIME 2.5\nKZREPORT_INTERCEPT_ASSERTS TRUE\nKZLOG_ENABLED TRUE\n");
    EXPECT_EQ(KZREPORT_WORD_BATCH, KZReport_GetState()->mode.load());
    EXPECT_EQ(0u, KZReport_GetSettings()->default_offline_action);
    EXPECT_EQ(2.5f, KZReport_GetInputProcessor()->GetWaitTime());
    EXPECT_EQ(1, KZReport_GetSettings()->intercept_asserts);
    EXPECT_EQ(1, KZLog_GetGeneral()->enabled);
    Restore();
    EXPECT_EQ(KZREPORT_WORD_NONE, KZReport_GetState()->mode.load());
    EXPECT_EQ(KZREPORT_WORD_BREAK, KZReport_GetSettings()->default_offline_action);
    EXPECT_EQ(5.0f, KZReport_GetSettings()->max_wait_time);
    EXPECT_EQ(0, KZLog_GetGeneral()->enabled);
}

}  // namespace

namespace {

KZLIBRARY::INIT_FUNCTION* FindAssertHandlerInit() {
    constexpr KZCLASSID id = KZStringCrcConst("KZREPORT_ASSERT_HANDLER_INIT_FUNCTION");
    for (KZLIBRARY::INIT_FUNCTION* node = KZLibrary_FirstInitFunction(); node != nullptr;
         node = KZLibrary_NextInitFunction(node)) {
        if (node->ClassIdOf() == id) return node;
    }
    return nullptr;
}

TEST(ReportAssertHook, StartUpInstallsTheReporterOnlyWhenAssertsAreIntercepted) {
    KZLIBRARY::INIT_FUNCTION* init = FindAssertHandlerInit();
    ASSERT_NE(nullptr, init);
    EXPECT_LT(init->priority, -2);  // after the feature codes are applied
    KZREPORT_SETTINGS saved = *KZReport_GetSettings();
    KZASSERT_LIGHT_HOOK saved_hook = KZAssert_LightHook;
    KZAssert_LightHook = KZAssert_DefaultLightHook;
    KZReport_GetSettings()->intercept_asserts = 0;
    init->Init();
    EXPECT_EQ(KZAssert_DefaultLightHook, KZAssert_LightHook);
    KZReport_GetSettings()->intercept_asserts = 1;
    init->Init();
    EXPECT_EQ(KZReport_InterceptedAssert, KZAssert_LightHook);
    // The same installation on demand answers whether it installed.
    KZAssert_LightHook = KZAssert_DefaultLightHook;
    EXPECT_TRUE(KZReport_InterceptAsserts());
    EXPECT_EQ(KZReport_InterceptedAssert, KZAssert_LightHook);
    KZAssert_LightHook = KZAssert_DefaultLightHook;
    KZReport_GetSettings()->intercept_asserts = 0;
    EXPECT_FALSE(KZReport_InterceptAsserts());
    EXPECT_EQ(KZAssert_DefaultLightHook, KZAssert_LightHook);
    KZAssert_LightHook = saved_hook;
    *KZReport_GetSettings() = saved;
}

TEST(ReportAssertHook, DefaultHandlerPrintsTheSiteAndBreaks) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(1, KZAssert_DefaultLightHook(u"size < 4", u"Pack", u"jobs/pack.cpp", 31));
    std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, shown.find("jobs/pack.cpp(31) Pack: size < 4"));
}

TEST(ReportCallStack, ThreadsCapturingAtOnceShareOneModuleTable) {
    std::vector<std::thread> threads;
    int32_t counts[4] = {};
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&counts, i] {
            uint64_t frames[8];
            KZReport_CaptureCallStack(frames, &counts[i], 8, 1, 0);
        });
    }
    for (std::thread& thread : threads) thread.join();
    int32_t modules = 0;
    KZReport_GetModuleTable(&modules);
    EXPECT_GT(modules, 1);
    for (int32_t count : counts) EXPECT_GT(count, 0);
}

}  // namespace
