#include "common/frontend/frontend.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/main/language.h"
#include "common/main/loadingthread.h"
#include "common/media/screenbackground.h"
#include "common/menus/teamlogos.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/resource/kzasynccontext.h"
#include "kzlibrary/resource/kzcontextset.h"
#include "kzlibrary/resource/kzcontextsetwriter.h"
#include "kzlibrary/resource/kzpackagewriter.h"
#include "kzlibrary/resource/kzresource_testing.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/resource/kzstaticcontext.h"
#include "kzlibrary/system/kzsystem.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/team.h"

namespace {

constexpr string_crc kDram = KZRESOURCE_SECTION::DRAM;
constexpr string_crc kText = KZStringCrcConst("TEXT");

string_crc Name(const char* text) { return KZStringCrcConst(text); }

// A package with one DRAM record per (name, text).
std::string Package(std::vector<std::pair<const char*, std::string>> records = {}) {
    KZPACKAGEWRITER_PACKAGE package{{{kDram, kDram, 8, false}}, {}};
    for (auto& [name, text] : records) package.records.push_back({Name(name), kText, {text}});
    std::string bytes;
    EXPECT_TRUE(KZPackageWriter_Write(package, &bytes));
    return bytes;
}

// Records of the test packages are kept only with a handler for their type.
class TEXT_HANDLER {
public:
    TEXT_HANDLER() : handler_(kText) {
        KZResource_GetGlobal()->boot_time_init.Init();
        KZResource_GetGlobal()->RegisterHandler(&handler_);
    }

private:
    kzresource_testing::COUNTING_HANDLER handler_;
};

std::string TextOf(KZRESOURCECONTEXT* context, const char* name) {
    auto* data = static_cast<const char*>(context->QueryResource(Name(name), kText, kDram, nullptr, nullptr));
    return data ? std::string(data, 5) : std::string();
}

struct SERVICE_LOG {
    std::vector<std::string> calls;
    int32_t user_language = -1;
    std::string legal_field;
    string_crc told_language = 0;
};
SERVICE_LOG* g_log = nullptr;

FRONTEND_SERVICES RecordingServices() {
    FRONTEND_SERVICES services{};
    services.start_modules = [] { g_log->calls.push_back("start_modules"); };
    services.stop_modules = [] { g_log->calls.push_back("stop_modules"); };
    services.reset_culture = [] { g_log->calls.push_back("reset_culture"); };
    services.user_language_setting = [] { return g_log->user_language; };
    services.tell_session_language = [](string_crc language) { g_log->told_language = language; };
    services.legal_terms_field = [](char out[16]) {
        if (g_log->legal_field.empty()) return false;
        std::string field = g_log->legal_field;
        field.resize(16, '\0');
        std::memcpy(out, field.data(), 16);
        return true;
    };
    return services;
}

class FrontEnd : public ::testing::Test {
protected:
    FrontEnd() : device_("PKG:") {
        // The loads below are read when the test pumps: a reading thread left
        // running by an earlier case would read them on its own, and could
        // outlive this case's file device.
        LoadingThread_Get()->Stop();
        KZRESULT result;
        KZFile_Get()->RegisterDevice(&result, &device_);
        previous_device_ = KZFile_Get()->GetCurrentDevice();
        KZFile_Get()->SelectDevice(&result, Name("PKG:"));
        previous_language_ = KZSystem_Get()->GetLanguage();
        g_log = &log_;
        services_ = RecordingServices();
        FrontEnd_SetServices(&services_);
        Language_ResetTable();
        ScreenBackground_ResetRecord();
    }
    ~FrontEnd() override {
        FrontEnd_Reset();
        FrontEnd_SetServices(nullptr);
        g_log = nullptr;
        KZRESULT result;
        KZSystem_Get()->SetLanguage(&result, previous_language_);
        KZFile_Get()->UnregisterDevice(&result, Name("PKG:"));
        KZFile_Get()->current_device = previous_device_;
    }

    void SetSystemLanguage(const char* name) {
        KZRESULT result;
        KZSystem_Get()->SetLanguage(&result, KZString_CrcNarrowOf(name));
    }
    static string_crc KZString_CrcNarrowOf(const char* text) { return KZStringCrcConst(text); }
    void AddLanguages(std::initializer_list<const char*> languages) {
        for (const char* language : languages)
            device_.files[std::string(language) + ".iff"] = Package({{"hello", std::string(language).substr(0, 5)}});
    }
    int32_t IndexOf(const char* language) { return Language_FindByHash(Name(language)); }
    const char* Current() {
        int32_t current = Language_GetTable()->current;
        return current >= 0 ? Language_GetTable()->entries[current].file_name : "";
    }

    TEXT_HANDLER text_handler_;
    kzfile_testing::LOGGING_DEVICE device_;
    KZFILEDEVICE* previous_device_ = nullptr;
    string_crc previous_language_ = 0;
    SERVICE_LOG log_;
    FRONTEND_SERVICES services_{};
};

TEST_F(FrontEnd, SystemLanguageMapFallsBackToEnglish) {
    EXPECT_EQ(Language_MapSystemLanguage(Name("German")), Name("german"));
    EXPECT_EQ(Language_MapSystemLanguage(0xD32E0296u), Name("spanish"));
    EXPECT_EQ(Language_MapSystemLanguage(0xE47181F5u), Name("tchinese"));
    EXPECT_EQ(Language_MapSystemLanguage(Name("Korean")), Name("korean"));
    EXPECT_EQ(Language_MapSystemLanguage(Name("Klingon")), Name("english"));
    EXPECT_EQ(Language_MapSystemLanguage(0), Name("english"));
}

TEST_F(FrontEnd, KoreanSystemWithoutPackSelectsEnglish) {
    AddLanguages({"english", "french"});
    SetSystemLanguage("Korean");
    Language_SelectFromSystem();
    EXPECT_STREQ(Current(), "english");
    EXPECT_TRUE(Language_HasSelected());
    EXPECT_EQ(TextOf(FrontEnd_GetLanguageContext(), "hello"), "engli");
    // Once per run: a second call changes nothing.
    SetSystemLanguage("French");
    Language_SelectFromSystem();
    EXPECT_STREQ(Current(), "english");
}

TEST_F(FrontEnd, SystemLanguageWithPackIsSelectedAndSetsTheTagWidth) {
    AddLanguages({"english", "japanese"});
    SetSystemLanguage("Japanese");
    Language_SelectFromSystem();
    EXPECT_STREQ(Current(), "japanese");
    EXPECT_EQ(Language_GetInlineTagWidth(), 1.0f);
    ASSERT_TRUE(Language_Select(IndexOf("english"), true));
    EXPECT_EQ(Language_GetInlineTagWidth(), 16.0f);
    EXPECT_EQ(TextOf(FrontEnd_GetLanguageContext(), "hello"), "engli");
}

TEST_F(FrontEnd, NoAvailablePackLoadsNothing) {
    SetSystemLanguage("English");
    Language_SelectFromSystem();
    EXPECT_FALSE(Language_HasSelected());
    EXPECT_STREQ(Current(), "");
    EXPECT_TRUE(FrontEnd_GetLanguageContext()->IsEmpty());
}

TEST_F(FrontEnd, SelectWithoutWaitAfterTheFirstKeepsTheOldLanguageCurrent) {
    AddLanguages({"english", "german"});
    ASSERT_TRUE(Language_Select(IndexOf("english"), true));
    EXPECT_TRUE(Language_Select(IndexOf("german"), false));
    EXPECT_STREQ(Current(), "english");
    EXPECT_EQ(log_.calls, std::vector<std::string>{"reset_culture"});
    // The queued pack arrives with the loading thread's next pass.
    LoadingThread_Get()->Pump();
    EXPECT_EQ(TextOf(FrontEnd_GetLanguageContext(), "hello"), "germa");
}

TEST_F(FrontEnd, ALaterSelectionReplacesOneStillQueued) {
    AddLanguages({"english", "german", "french"});
    ASSERT_TRUE(Language_Select(IndexOf("english"), true));
    EXPECT_TRUE(Language_Select(IndexOf("german"), false));
    EXPECT_TRUE(Language_Select(IndexOf("french"), true));
    EXPECT_STREQ(Current(), "french");
    EXPECT_EQ(TextOf(FrontEnd_GetLanguageContext(), "hello"), "frenc");
    EXPECT_EQ(LoadingThread_Get()->manager.CountRequests(), 0);
}

TEST_F(FrontEnd, SelectingTheCurrentLanguageOrAnInvalidIndexLoadsNothing) {
    AddLanguages({"english"});
    ASSERT_TRUE(Language_Select(0, true));
    EXPECT_TRUE(Language_Select(0, true));
    EXPECT_TRUE(log_.calls.empty());
    EXPECT_FALSE(Language_Select(-1, true));
    EXPECT_FALSE(Language_Select(LANGUAGE_COUNT, true));
}

TEST_F(FrontEnd, AFirstSelectionWhosePackIsMissingFails) {
    EXPECT_FALSE(Language_Select(IndexOf("finnish"), true));
    EXPECT_FALSE(Language_HasSelected());
    EXPECT_STREQ(Current(), "");
}

TEST_F(FrontEnd, UserChoice) {
    AddLanguages({"english", "french"});
    Language_RefreshAvailable();
    ASSERT_TRUE(Language_Select(IndexOf("french"), true));
    // No user profile.
    log_.user_language = -1;
    EXPECT_FALSE(Language_ApplyUserChoice());
    // The user's choice is already current: nothing is loaded.
    log_.user_language = IndexOf("french") + 1;
    EXPECT_FALSE(Language_ApplyUserChoice());
    EXPECT_TRUE(log_.calls.empty());
    // Following a system language without a pack ends in english.
    SetSystemLanguage("Korean");
    log_.user_language = 0;
    EXPECT_TRUE(Language_ApplyUserChoice());
    EXPECT_STREQ(Current(), "english");
    EXPECT_EQ(log_.told_language, Name("English"));
    EXPECT_EQ(TextOf(FrontEnd_GetLanguageContext(), "hello"), "engli");
}

TEST_F(FrontEnd, LegalTermsFallBackToEnglish) {
    AddLanguages({"english", "finnish"});
    device_.files["legalterms_english.iff"] = Package({{"terms", "EN..."}});
    ASSERT_TRUE(Language_Select(IndexOf("finnish"), true));
    LegalTerms_Load();
    EXPECT_STREQ(LegalTerms_GetPackageName(), "legalterms_english.iff");
    EXPECT_TRUE(LegalTerms_IsLoading());
    LoadingThread_Get()->Pump();
    EXPECT_EQ(TextOf(FrontEnd_GetLegalTermsContext(), "terms"), "EN...");
    LegalTerms_Unload();
    EXPECT_FALSE(LegalTerms_IsLoading());
    EXPECT_STREQ(LegalTerms_GetPackageName(), "");
    EXPECT_TRUE(FrontEnd_GetLegalTermsContext()->IsEmpty());
}

TEST_F(FrontEnd, LegalTermsOfTheCurrentLanguageWhenPresent) {
    AddLanguages({"french"});
    device_.files["legalterms_french.iff"] = Package({{"terms", "FR..."}});
    ASSERT_TRUE(Language_Select(IndexOf("french"), true));
    LegalTerms_Load();
    EXPECT_STREQ(LegalTerms_GetPackageName(), "legalterms_french.iff");
}

TEST_F(FrontEnd, ServerNamedLegalTermsAreOnlyBareFileNames) {
    AddLanguages({"english"});
    ASSERT_TRUE(Language_Select(IndexOf("english"), true));
    const struct {
        std::string field;
        const char* expected;
    } cases[] = {
        {"legalterms_k.iff", "legalterms_k.iff"},
        {std::string(16, '\0'), "legalterms_english.iff"},
        {"PKG:../x.iff", "legalterms_english.iff"},
        {"legalterms_/.iff", "legalterms_english.iff"},
        {"legalterms_A.iff", "legalterms_english.iff"},
        {"legalterms_.iff", "legalterms_english.iff"},
    };
    for (const auto& c : cases) {
        log_.legal_field = c.field;
        LegalTerms_Load();
        EXPECT_STREQ(LegalTerms_GetPackageName(), c.expected) << c.field;
        LegalTerms_Unload();
    }
}

// A text set with "englishfe" and "frenchfe" members.
void AddTextSet(kzfile_testing::LOGGING_DEVICE* device) {
    KZCONTEXTSETWRITER_SET set;
    set.sections = {{kDram, kDram, 8, 256, 0}};
    set.members = {{Name("englishfe"), u"PKG:fe_english.iff"}, {Name("frenchfe"), u"PKG:fe_french.iff"}};
    set.member_header_size = 1024;
    std::string bytes;
    ASSERT_TRUE(KZContextSetWriter_Write(set, &bytes));
    device->files["feloc.iff"] = bytes;
    device->files["fe_english.iff"] = Package({{"title", "Title"}});
    device->files["fe_french.iff"] = Package({{"title", "Titre"}});
}

TEST_F(FrontEnd, EnterLoadsTheTextMemberOfTheSystemLanguageAndTheLogos) {
    AddTextSet(&device_);
    device_.files["logos_large.iff"] = Package();
    SetSystemLanguage("French");
    FrontEnd_Enter();
    EXPECT_TRUE(FrontEnd_IsEntered());
    EXPECT_TRUE(FrontEnd_IsTextLoaded());
    ASSERT_NE(FrontEnd_GetTextHeap(), nullptr);
    EXPECT_EQ(log_.calls, (std::vector<std::string>{"start_modules"}));
    EXPECT_EQ(ScreenBackground_GetRecord()->select_calls, 1);
    EXPECT_EQ(ScreenBackground_GetRecord()->selected_settings, 0xCC111E9Cu);
    // The set loads, its completion queues the member, the member loads.
    LoadingThread_Get()->Pump();
    LoadingThread_Get()->Pump();
    EXPECT_EQ(TextOf(FrontEnd_GetTextMember(), "title"), "Titre");
    EXPECT_FALSE(FrontEnd_GetTextSet()->IsEmpty());

    // Entering twice loads nothing twice.
    log_.calls.clear();
    FrontEnd_Enter();
    EXPECT_TRUE(log_.calls.empty());
    EXPECT_EQ(ScreenBackground_GetRecord()->select_calls, 2);
    EXPECT_EQ(LoadingThread_Get()->manager.CountRequests(), 0);

    FrontEnd_Leave();
    EXPECT_FALSE(FrontEnd_IsEntered());
    EXPECT_FALSE(FrontEnd_IsTextLoaded());
    EXPECT_EQ(FrontEnd_GetTextHeap(), nullptr);
    EXPECT_TRUE(FrontEnd_GetTextSet()->IsEmpty());
    EXPECT_TRUE(FrontEnd_GetTextMember()->IsEmpty());
    // Leaving without having entered unloads nothing.
    log_.calls.clear();
    FrontEnd_Leave();
    EXPECT_TRUE(log_.calls.empty());
}

TEST_F(FrontEnd, UnknownSystemLanguageTakesTheEnglishMember) {
    AddTextSet(&device_);
    SetSystemLanguage("Polish");
    FrontEnd_LoadLocalizedText();
    LoadingThread_Get()->manager.WaitForAll();
    EXPECT_EQ(TextOf(FrontEnd_GetTextMember(), "title"), "Title");
}

TEST_F(FrontEnd, MissingTextFileLeavesTheFrontEndWithoutText) {
    FrontEnd_LoadLocalizedText();
    EXPECT_EQ(LoadingThread_Get()->manager.CountRequests(), 0);
    // The heap is taken in any case and given back when the text unloads.
    EXPECT_NE(FrontEnd_GetTextHeap(), nullptr);
    FrontEnd_UnloadLocalizedText();
    EXPECT_EQ(FrontEnd_GetTextHeap(), nullptr);
}

TEST_F(FrontEnd, ContextsLoadAndUnloadAsAGroup) {
    device_.files["frontend_sync.iff"] = Package({{"sync", "sync."}});
    device_.files["MenuKitFrontend.iff"] = Package({{"menu", "menu."}});
    device_.files["MenuKitQBLToday.iff"] = Package({{"today", "today"}});
    device_.files["menukit_qbl_dlc.iff"] = Package({{"dlc", "dlc.."}});
    FrontEnd_LoadContexts();
    LoadingThread_Get()->manager.WaitForAll();
    EXPECT_EQ(TextOf(FrontEnd_GetSyncContext(), "sync"), "sync.");
    EXPECT_EQ(FrontEnd_GetScreensContext()->name_hash, 0x484B453Cu);
    EXPECT_EQ(TextOf(FrontEnd_GetTodayContext(), "today"), "today");
    EXPECT_EQ(FrontEnd_GetDlcContext()->name_hash, 0xDDCCC37Bu);
    FrontEnd_UnloadContexts();
    for (KZSTATICCONTEXT* context : {FrontEnd_GetSyncContext(), FrontEnd_GetScreensContext(),
                                     FrontEnd_GetTodayContext(), FrontEnd_GetDlcContext()})
        EXPECT_TRUE(context->IsEmpty());
}

TEST_F(FrontEnd, UnloadWhileQueuedCancelsTheLoad) {
    device_.files["frontend_sync.iff"] = Package({{"sync", "sync."}});
    FrontEnd_LoadContexts();
    FrontEnd_UnloadContexts();
    EXPECT_EQ(LoadingThread_Get()->manager.CountRequests(), 0);
    EXPECT_TRUE(FrontEnd_GetSyncContext()->IsEmpty());
}

void CountDefaultTeams() { g_log->calls.push_back("default_teams"); }

TEST_F(FrontEnd, RosterLoadsFromMemoryAndIsUnloadedAgain) {
    std::string bytes = Package({{"roster", "teams"}});
    services_.set_default_teams = CountDefaultTeams;
    EXPECT_TRUE(Roster_LoadFromMemory(bytes.data(), bytes.size()));
    EXPECT_EQ(log_.calls, std::vector<std::string>{"default_teams"});
    EXPECT_FALSE(KZFile_Get()->IsDeviceRegistered(Name("rostermem:")));
    EXPECT_EQ(LoadingThread_Get()->manager.CountRequests(), 0);
}

TEST_F(FrontEnd, RosterBytesThatAreNoPackageFail) {
    std::string bytes = "definitely not a package";
    EXPECT_FALSE(Roster_LoadFromMemory(bytes.data(), bytes.size()));
    EXPECT_FALSE(Roster_LoadFromMemory(nullptr, 10));
    EXPECT_FALSE(KZFile_Get()->IsDeviceRegistered(Name("rostermem:")));
}

TEST_F(FrontEnd, BackgroundPairIsHandedOnlyWhileEntered) {
    constexpr string_crc kTxtr = 0x5C369069u;
    kzresource_testing::COUNTING_HANDLER texture_handler(kTxtr);
    KZResource_GetGlobal()->RegisterHandler(&texture_handler);
    KZPACKAGEWRITER_PACKAGE package{{{kDram, kDram, 8, false}}, {}};
    package.records.push_back({0x0F0E84B0u, kTxtr, {std::string("texture1")}});
    package.records.push_back({0x773E0FBEu, kTxtr, {std::string("texture2")}});
    std::string bytes;
    ASSERT_TRUE(KZPackageWriter_Write(package, &bytes));
    device_.files["backgrounds.iff"] = bytes;
    KZSTATICCONTEXT backgrounds;
    ASSERT_TRUE(LoadingThread_Get()->LoadContext(&backgrounds, Name("BACKGROUNDS"), "backgrounds.iff", nullptr,
                                                 nullptr, nullptr, 0, nullptr, 0, __LINE__));
    LoadingThread_Get()->manager.WaitForAll();
    KZResource_LinkContextFront(&KZResource_GetGlobal()->contexts, &backgrounds);
    const void* a = backgrounds.QueryResource(0x0F0E84B0u, kTxtr, kDram, nullptr, nullptr);
    const void* b = backgrounds.QueryResource(0x773E0FBEu, kTxtr, kDram, nullptr, nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);

    FrontEnd_SetBackgroundTextures(1);  // not entered: nothing
    EXPECT_EQ(ScreenBackground_GetRecord()->texture_calls, 0);
    EXPECT_EQ(ScreenBackground_GetRecord()->select_calls, 0);

    FrontEnd_Enter();  // entering shows the first picture alone
    EXPECT_EQ(ScreenBackground_GetRecord()->first_texture, a);
    EXPECT_EQ(ScreenBackground_GetRecord()->second_texture, nullptr);
    FrontEnd_SetBackgroundTextures(1);
    EXPECT_EQ(ScreenBackground_GetRecord()->first_texture, b);
    EXPECT_EQ(ScreenBackground_GetRecord()->second_texture, a);
    FrontEnd_SetBackgroundTextures(0);
    EXPECT_EQ(ScreenBackground_GetRecord()->first_texture, a);
    EXPECT_EQ(ScreenBackground_GetRecord()->second_texture, nullptr);
    EXPECT_EQ(ScreenBackground_GetRecord()->texture_calls, 3);
    EXPECT_EQ(ScreenBackground_GetRecord()->select_calls, 3);
    EXPECT_EQ(ScreenBackground_GetRecord()->selected_settings, 0xCC111E9Cu);

    FrontEnd_Leave();
    LoadingThread_Get()->UnloadAndWait(&backgrounds);
    texture_handler.Unlink();
}

TEST_F(FrontEnd, TextHeapBlockGoesBackOnceAndNeverUnderALoadedTextSet) {
    KZHEAPINTERFACE* global = KZHeap_GetGlobalHeap();
    const uint64_t before = global->GetUsedBytes();
    FrontEnd_InitTextResourceHeap();
    ASSERT_NE(FrontEnd_GetTextHeap(), nullptr);
    EXPECT_GE(global->GetUsedBytes(), before + 0x400000);
    FrontEnd_ReleaseTextResourceHeap();
    EXPECT_EQ(FrontEnd_GetTextHeap(), nullptr);
    EXPECT_EQ(global->GetUsedBytes(), before);
    FrontEnd_ReleaseTextResourceHeap();  // a second call does nothing
    EXPECT_EQ(global->GetUsedBytes(), before);

    // While the text set holds its package the block stays.
    AddTextSet(&device_);
    FrontEnd_LoadLocalizedText();
    LoadingThread_Get()->manager.WaitForAll();
    ASSERT_FALSE(FrontEnd_GetTextSet()->IsEmpty());
    FrontEnd_ReleaseTextResourceHeap();
    EXPECT_NE(FrontEnd_GetTextHeap(), nullptr);
    EXPECT_EQ(TextOf(FrontEnd_GetTextMember(), "title"), "Title");
    FrontEnd_UnloadLocalizedText();
    EXPECT_EQ(FrontEnd_GetTextHeap(), nullptr);
}

TEST(LoadingThread, AStartedThreadReadsWithoutBeingPumped) {
    TEXT_HANDLER text_handler;
    kzfile_testing::LOGGING_DEVICE device("LT:");
    KZRESULT result;
    KZFile_Get()->RegisterDevice(&result, &device);
    device.files["a.iff"] = Package({{"a", "alpha"}});
    LOADING_THREAD* loader = LoadingThread_Get();
    ASSERT_TRUE(loader->Start());
    KZSTATICCONTEXT context;
    static int32_t delivered = -1;
    delivered = -1;
    ASSERT_TRUE(loader->LoadContext(&context, Name("A"), "LT:a.iff", nullptr,
                                    [](int32_t r, void*) { delivered = r; }, nullptr, 0, nullptr, 0, 0));
    // The completion waits for the main thread's update.
    loader->manager.WaitForAll();
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(TextOf(&context, "a"), "alpha");
    loader->UnloadAndWait(&context);
    loader->Stop();
    EXPECT_FALSE(loader->IsRunning());
    EXPECT_TRUE(context.IsEmpty());
    KZFile_Get()->UnregisterDevice(&result, Name("LT:"));
}

TEST(FrontEndLogos, EachDisplayTeamIsRegisteredOnceInDisplayOrder) {
    RosterImageBuilder builder;
    Roster_Bind(RosterGen_BuildLeague(&builder, 3));
    GAMEMODE_DATA record{};
    GameMode_BindData(&record);
    GameMode_Reset();
    TeamLogos_Reset();
    FrontEnd_LoadLogos();
    std::vector<const TEAMDATA*> expected;
    for (int i = 0; i < Roster_GetLeagueTeamCount(); ++i) expected.push_back(Roster_GetLeagueTeam(i));
    EXPECT_EQ(TeamLogos_GetRegistered(), expected);

    // A mode with its own teams registers those.
    TeamLogos_Reset();
    record.Mode = GAMEMODE_FRANCHISE;
    GameMode_SetTeamAt(0, Roster_GetTeamByIndex(7));
    GameMode_SetTeamAt(1, Roster_GetTeamByIndex(2));
    FrontEnd_RegisterTeamLogos();
    EXPECT_EQ(TeamLogos_GetRegistered(), (std::vector<const TEAMDATA*>{Roster_GetTeamByIndex(7), Roster_GetTeamByIndex(2)}));

    FrontEnd_UnloadLogos();
    TeamLogos_Reset();
    GameMode_BindData(nullptr);
    Roster_Bind(nullptr);
}

}  // namespace
