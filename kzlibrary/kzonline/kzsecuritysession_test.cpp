#include "kzlibrary/kzonline/kzsecuritysession.h"

#include <gtest/gtest.h>

#include "kzlibrary/kzonline/kzusers.h"

namespace {

static_assert(KZRESULT_NO_USER == 0x5757D518u, "NO_USER is the name hash of its name");

struct SCRIPT {
    KZRESULT start = KZRESULT_SUCCESS;
    KZRESULT exchange = KZRESULT_SUCCESS;
    KZRESULT gather = KZRESULT_SUCCESS;
    int starts = 0;
    int logins = 0;
    int drops = 0;
    int deletes = 0;
};

class SCRIPTED_SERVICE : public KZONLINE_SESSION_SERVICE {
public:
    explicit SCRIPTED_SERVICE(SCRIPT* script) : script_(script) {}
    KZRESULT Start() override {
        ++script_->starts;
        return script_->start;
    }
    KZRESULT Exchange(float*) override { return script_->exchange; }
    KZRESULT GatherIdentity(KZFIELDLIST*) override { return script_->gather; }
    KZRESULT SendLogin(int32_t, const char*, const KZFIELDLIST*) override {
        ++script_->logins;
        return KZRESULT_SUCCESS;
    }
    void DeletePendingExchange() override { ++script_->deletes; }
    void DropQueuedMessages() override { ++script_->drops; }

private:
    SCRIPT* script_;
};

uint64_t g_now = 0;
uint64_t FakeTicks() { return g_now; }
constexpr uint64_t kTicksPerSecond = 1000;

class SecuritySessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        KZUsers_Reset();
        KZUsers_SetLocalIdentity("player");
        g_now = 0;
        script = SCRIPT{};
        session = std::make_unique<KZONLINE_SECURITY_SESSION>(std::make_unique<SCRIPTED_SERVICE>(&script));
        session->SetClock(FakeTicks, kTicksPerSecond);
    }
    void TearDown() override {
        session.reset();
        KZUsers_Reset();
    }
    SCRIPT script;
    std::unique_ptr<KZONLINE_SECURITY_SESSION> session;
};

TEST_F(SecuritySessionTest, WithNoWaitArmedTheLoginGoesOutAtOnce) {
    EXPECT_EQ(session->Update(), KZRESULT_SUCCESS);  // the wait starts at 0: the login goes out
    EXPECT_EQ(script.logins, 1);
    EXPECT_TRUE(session->HasIdentity());
}

TEST_F(SecuritySessionTest, AnArmedWaitCountsDownByTheTimeBetweenSteps) {
    // A handled reply re-arms the wait to 30 seconds.
    struct ARMING_SERVICE : SCRIPTED_SERVICE {
        using SCRIPTED_SERVICE::SCRIPTED_SERVICE;
        KZRESULT Exchange(float* wait) override {
            if (!armed) *wait = KZSESSION_UPDATE_INTERVAL;
            armed = true;
            return KZRESULT_SUCCESS;
        }
        bool armed = false;
    };
    session = std::make_unique<KZONLINE_SECURITY_SESSION>(std::make_unique<ARMING_SERVICE>(&script));
    session->SetClock(FakeTicks, kTicksPerSecond);
    g_now = 10 * kTicksPerSecond;
    EXPECT_EQ(session->Update(), KZRESULT_WAITING);
    EXPECT_FLOAT_EQ(session->GetRemainingWait(), 20.0f);
    g_now = 29 * kTicksPerSecond;
    EXPECT_EQ(session->Update(), KZRESULT_WAITING);
    EXPECT_EQ(script.logins, 0);
    g_now = 30 * kTicksPerSecond;
    EXPECT_EQ(session->Update(), KZRESULT_SUCCESS);
    EXPECT_EQ(script.logins, 1);
}

TEST_F(SecuritySessionTest, StopAndCancelEndTheSessionAndClearBothFlags) {
    session->RequestStop();
    session->RequestCancel();
    session->Update();
    EXPECT_EQ(session->GetEndReason(), KZSESSION_END_STOP_REQUESTED);
    EXPECT_GE(script.drops, 1);
    const int drops = script.drops;
    session->Update();  // the flags were cleared: nothing ends again
    EXPECT_EQ(script.drops, drops);
}

TEST_F(SecuritySessionTest, CancelAloneRecordsItsOwnReasonAndTheFirstReasonStays) {
    session->RequestCancel();
    session->Update();
    EXPECT_EQ(session->GetEndReason(), KZSESSION_END_CANCEL_REQUESTED);
    session->RequestStop();
    session->Update();
    EXPECT_EQ(session->GetEndReason(), KZSESSION_END_CANCEL_REQUESTED);
}

TEST_F(SecuritySessionTest, StepResultsFollowTheServiceAndTheUser) {
    struct Case {
        const char* what;
        KZRESULT exchange, gather;
        bool user;
        KZRESULT result;
        KZRESULT reason;
    };
    const Case cases[] = {
        {"reply outstanding", KZRESULT_IN_PROGRESS, KZRESULT_SUCCESS, true, KZRESULT_IN_PROGRESS, 0},
        {"no signed-in user", KZRESULT_SUCCESS, KZRESULT_SUCCESS, false, KZRESULT_NO_USER, KZRESULT_NO_USER},
        {"platform still working", KZRESULT_SUCCESS, KZRESULT_IN_PROGRESS, true, KZSESSION_WAITING_FOR_PLATFORM, 0},
        {"identity refused", KZRESULT_SUCCESS, KZRESULT_NOT_FOUND, true, KZSESSION_END_NO_IDENTITY,
         KZSESSION_END_NO_IDENTITY},
    };
    for (const Case& c : cases) {
        SetUp();
        script.exchange = c.exchange;
        script.gather = c.gather;
        if (!c.user) KZUsers_Reset();
        EXPECT_EQ(session->Update(), c.result) << c.what;
        EXPECT_EQ(session->GetEndReason(), c.reason) << c.what;
        if (c.reason) {
            EXPECT_FALSE(session->HasIdentity()) << c.what;
        }
    }
}

TEST_F(SecuritySessionTest, TeardownWithoutAReasonRecordsTornDown) {
    session->Destroy();
    EXPECT_EQ(session->GetEndReason(), KZSESSION_END_TORN_DOWN);
    EXPECT_EQ(session->Update(), KZRESULT_NOT_INITIALIZED);
}

SCRIPT* g_factory_script = nullptr;
std::unique_ptr<KZONLINE_SESSION_SERVICE> ScriptedFactory() {
    return std::make_unique<SCRIPTED_SERVICE>(g_factory_script);
}

TEST(SecuritySessionProcess, ASessionThatCannotStartIsNullAndTriedAgain) {
    SCRIPT script;
    script.start = KZRESULT_NOT_SUPPORTED;
    g_factory_script = &script;
    KZOnline_SetSessionServiceFactory(ScriptedFactory);
    EXPECT_EQ(KZOnline_GetSecuritySession(), nullptr);
    EXPECT_EQ(KZOnline_GetSecuritySession(), nullptr);
    EXPECT_EQ(script.starts, 2);

    script.start = KZRESULT_SUCCESS;
    KZONLINE_SECURITY_SESSION* session = KZOnline_GetSecuritySession();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(KZOnline_GetSecuritySession(), session);
    EXPECT_EQ(script.starts, 3);
    KZOnline_ReleaseSecuritySession();  // stops its worker
    KZOnline_SetSessionServiceFactory(nullptr);
    EXPECT_EQ(KZOnline_GetSecuritySession(), nullptr);  // this platform has no web services
}

}  // namespace
