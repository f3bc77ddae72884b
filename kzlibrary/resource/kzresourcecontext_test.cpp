#include "kzlibrary/resource/kzresourcecontext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/resource/kzresource_testing.h"
#include "kzlibrary/text/kzstringbuffer.h"

namespace {

using namespace kzresource_testing;

constexpr string_crc kContextTexture = KZStringCrcConst("TXTR");
constexpr string_crc kScene = KZStringCrcConst("SCNE");
constexpr string_crc kGlobal = 0x18FD4C05u;
constexpr string_crc kMenus = KZStringCrcConst("MENUS");
constexpr string_crc kLevel = KZStringCrcConst("LEVEL");

static_assert(kGlobal == KZStringCrcConst("GLOBAL"));

// A directory of its own per test, with the boot-time set-up done.
class ResourceDirectory : public ::testing::Test {
protected:
    ResourceDirectory() { directory.boot_time_init.Init(); }

    int Load(TEST_CONTEXT& context, string_crc hash, string_crc parent = 0,
             KZRESOURCEHANDLER_SENTINEL* local_handlers = nullptr,
             KZRESOURCEALLOCATOR_SENTINEL* local_allocators = nullptr) {
        return directory.LoadIntoContext(&context, hash, u"GAME:test.iff", parent, local_handlers, local_allocators,
                                         nullptr, 0, 0, KZ_FILE_HASH, __LINE__);
    }
    // The DRAM text of the record the directory finds, "" when none.
    std::string Find(string_crc context_hash, string_crc name, string_crc type) {
        void* data = directory.FindResource(KZRESOURCE_SECTION::DRAM, context_hash, name, type, nullptr, nullptr);
        return TextAt(data, 2);
    }
    std::vector<KZRESOURCECONTEXT*> TopLevel() {
        std::vector<KZRESOURCECONTEXT*> list;
        for (auto* link = directory.contexts.next; link != &directory.contexts; link = link->next)
            list.push_back(KZRESOURCECONTEXT::FromLink(link));
        return list;
    }

    KZRESOURCE_GLOBAL directory;
};

TEST_F(ResourceDirectory, TheLaterLoadedOfTwoTopLevelContextsAnswersFirst) {
    PACKAGE older(DramOnly(), DramRecords({{10, kContextTexture, "o1"}, {20, kContextTexture, "o2"}}));
    PACKAGE newer(DramOnly(), DramRecords({{10, kContextTexture, "n1"}}));
    TEST_CONTEXT first(&older), second(&newer);
    ASSERT_EQ(Load(first, kGlobal), 1);
    ASSERT_EQ(Load(second, kMenus), 1);

    EXPECT_EQ(TopLevel(), (std::vector<KZRESOURCECONTEXT*>{&second, &first}));
    EXPECT_EQ(Find(0, 10, kContextTexture), "n1");
    EXPECT_EQ(Find(0, 20, kContextTexture), "o2");
    EXPECT_EQ(Find(kGlobal, 10, kContextTexture), "o1");
    EXPECT_EQ(Find(kMenus, 20, kContextTexture), "");
    KZRESOURCECONTEXT* found_in = nullptr;
    EXPECT_EQ(directory.LocateResource(0, 10, kContextTexture, &found_in), newer.record(0));
    EXPECT_EQ(found_in, &second);
    EXPECT_EQ(directory.LocateResource(0, 99, kContextTexture, &found_in), nullptr);
    EXPECT_EQ(found_in, nullptr);
    EXPECT_EQ(directory.LocateResource(kLevel, 10, kContextTexture, &found_in), nullptr);
    EXPECT_EQ(found_in, nullptr);
}

TEST_F(ResourceDirectory, LoadHandsTheDirectoryListsAndTheCallersArgumentsToTheContext) {
    PACKAGE package(DramOnly(), DramRecords({{1, kContextTexture, "aa"}}));
    TEST_CONTEXT context(&package);
    KZRESOURCEHANDLER_SENTINEL local_handlers;
    KZRESOURCEALLOCATOR_SENTINEL local_allocators;
    char work[32];
    ASSERT_EQ(directory.LoadIntoContext(&context, kGlobal, u"GAME:a.iff", 0, &local_handlers, &local_allocators,
                                        work, sizeof work, 2, 0x1234, 56),
              1);
    EXPECT_EQ(context.name_hash, kGlobal);
    EXPECT_EQ(context.global_handlers, &directory);
    EXPECT_EQ(context.global_allocators, &directory.allocators);
    EXPECT_EQ(context.local_handlers, &local_handlers);
    EXPECT_EQ(context.local_allocators, &local_allocators);
    EXPECT_EQ(context.loaded_path, u"GAME:a.iff");
    EXPECT_EQ(context.loaded_work.buffer, work);
    EXPECT_EQ(context.loaded_work.size, sizeof work);
    EXPECT_EQ(context.loaded_work.mip_drop_count, 2);
    EXPECT_EQ(context.allocation_file_hash, 0x1234u);
    EXPECT_EQ(context.allocation_line, 56u);
    EXPECT_EQ(KZResource_FindContext(&directory.contexts, kGlobal), &context);
}

TEST_F(ResourceDirectory, AFailedLoadLinksTheContextNowhere) {
    PACKAGE package(DramOnly(), DramRecords({{1, kContextTexture, "aa"}}));
    TEST_CONTEXT parent(&package), failing(&package), busy(&package);
    ASSERT_EQ(Load(parent, kGlobal), 1);
    failing.fail_load = true;
    EXPECT_EQ(Load(failing, kLevel, kGlobal), 0);
    // A context that is not empty is refused.
    EXPECT_EQ(Load(parent, kLevel), 0);
    EXPECT_EQ(TopLevel(), (std::vector<KZRESOURCECONTEXT*>{&parent}));
    EXPECT_FALSE(parent.HasChildren());
    EXPECT_EQ(directory.LoadIntoContext(nullptr, kLevel, u"x", 0, nullptr, nullptr, nullptr, 0, 0, 0, 0), 0);
}

TEST_F(ResourceDirectory, DirectoryOperationsThroughAPlainListHeadDoNothing) {
    PACKAGE package(DramOnly(), DramRecords({{1, kContextTexture, "aa"}}));
    TEST_CONTEXT context(&package);
    KZRESOURCEHANDLER_SENTINEL plain;
    EXPECT_EQ(plain.LoadIntoContext(&context, kGlobal, u"x", 0, nullptr, nullptr, nullptr, 0, 0, 0, 0), 0);
    EXPECT_TRUE(context.IsEmpty());
    KZRESOURCECONTEXT* found_in = &context;
    EXPECT_EQ(plain.LocateResource(0, 1, kContextTexture, &found_in), nullptr);
    EXPECT_EQ(found_in, nullptr);
    EXPECT_EQ(plain.FindResource(KZRESOURCE_SECTION::DRAM, 0, 1, kContextTexture, nullptr, nullptr), nullptr);
    plain.UnloadContext(kGlobal);
}

TEST_F(ResourceDirectory, AParentedContextIsReachedOnlyThroughItsParentAndIsAskedBeforeIt) {
    PACKAGE parent_package(DramOnly(), DramRecords({{5, kContextTexture, "p5"}, {6, kContextTexture, "p6"}}));
    PACKAGE child_package(DramOnly(), DramRecords({{5, kContextTexture, "c5"}, {7, kScene, "c7"}}));
    TEST_CONTEXT parent(&parent_package), child(&child_package);
    ASSERT_EQ(Load(parent, kGlobal), 1);
    ASSERT_EQ(Load(child, kLevel, kGlobal), 1);

    EXPECT_EQ(TopLevel(), (std::vector<KZRESOURCECONTEXT*>{&parent}));
    EXPECT_EQ(KZResource_FindContext(&directory.contexts, kLevel), nullptr);
    EXPECT_EQ(Find(kLevel, 7, kScene), "");
    EXPECT_EQ(Find(kGlobal, 7, kScene), "c7");
    EXPECT_EQ(Find(0, 7, kScene), "c7");
    EXPECT_EQ(Find(kGlobal, 5, kContextTexture), "c5");
    EXPECT_EQ(Find(0, 6, kContextTexture), "p6");

    KZRESOURCECONTEXT* found_in = nullptr;
    int32_t index = 0;
    EXPECT_EQ(parent.FindResource(5, kContextTexture, &found_in, &index), child_package.record(0));
    EXPECT_EQ(found_in, &child);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(parent.FindResource(6, kContextTexture, &found_in, &index), parent_package.record(1));
    EXPECT_EQ(found_in, &parent);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(parent.FindResource(6, kScene, &found_in, &index), nullptr);
    EXPECT_EQ(found_in, nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(parent.CountResources(), 4);
}

TEST_F(ResourceDirectory, AParentHashNamingNoTopLevelContextLeavesTheContextTopLevel) {
    PACKAGE parent_package(DramOnly(), DramRecords({{1, kContextTexture, "p1"}}));
    PACKAGE package(DramOnly(), DramRecords({{2, kContextTexture, "c2"}}));
    TEST_CONTEXT parent(&parent_package), child(&package), orphan(&package);
    ASSERT_EQ(Load(parent, kGlobal), 1);
    ASSERT_EQ(Load(child, kLevel, kGlobal), 1);
    // Children are not parents the directory knows of.
    ASSERT_EQ(Load(orphan, kMenus, kLevel), 1);
    EXPECT_EQ(TopLevel(), (std::vector<KZRESOURCECONTEXT*>{&orphan, &parent}));
    EXPECT_EQ(KZResource_FindContext(&directory.contexts, kMenus), &orphan);
}

TEST_F(ResourceDirectory, NewerChildrenAreAskedFirstAndEachRecursively) {
    PACKAGE top_package(DramOnly(), DramRecords({{1, kContextTexture, "t1"}}));
    PACKAGE older_package(DramOnly(), DramRecords({{1, kContextTexture, "o1"}, {2, kContextTexture, "o2"}}));
    PACKAGE newer_package(DramOnly(), DramRecords({{3, kContextTexture, "n3"}}));
    PACKAGE grandchild_package(DramOnly(), DramRecords({{2, kContextTexture, "g2"}}));
    TEST_CONTEXT top(&top_package), older(&older_package), newer(&newer_package), grandchild(&grandchild_package);
    ASSERT_EQ(Load(top, kGlobal), 1);
    ASSERT_EQ(Load(older, kLevel, kGlobal), 1);
    ASSERT_EQ(Load(newer, kMenus, kGlobal), 1);
    newer.AttachChild(&grandchild);
    grandchild.name_hash = 77;
    grandchild.package = grandchild_package.header();

    EXPECT_EQ(Find(0, 1, kContextTexture), "o1");
    EXPECT_EQ(Find(0, 2, kContextTexture), "g2");
    EXPECT_EQ(Find(0, 3, kContextTexture), "n3");
    EXPECT_EQ(top.CountResources(), 5);
    grandchild.package = nullptr;
}

TEST_F(ResourceDirectory, ZeroNameOrTypeMatchesTheFirstFittingRecord) {
    // Records stand in name order; the first of each type is not the first by name.
    PACKAGE newer(DramOnly(), DramRecords({{3, kScene, "s3"}, {4, kContextTexture, "t4"}, {9, kContextTexture, "t9"}}));
    PACKAGE older(DramOnly(), DramRecords({{1, kContextTexture, "t1"}, {2, kScene, "s2"}}));
    TEST_CONTEXT first(&older), second(&newer);
    ASSERT_EQ(Load(first, kGlobal), 1);
    ASSERT_EQ(Load(second, kLevel), 1);
    struct CASE {
        string_crc context, name, type;
        const char* expected;
    } const cases[] = {
        {0, 0, kContextTexture, "t4"},       {0, 0, kScene, "s3"},      {0, 0, 0, "s3"},
        {kGlobal, 0, 0, "t1"},        {kGlobal, 0, kScene, "s2"}, {0, 9, 0, "t9"},
        {0, 0, KZStringCrcConst("FONT2"), ""},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(Find(c.context, c.name, c.type), c.expected) << c.context << " " << c.name << " " << c.type;
}

TEST_F(ResourceDirectory, UnloadContextSeesOnlyTopLevelContexts) {
    PACKAGE package(DramOnly(), DramRecords({{1, kContextTexture, "aa"}}));
    TEST_CONTEXT parent(&package), child(&package), other(&package);
    ASSERT_EQ(Load(parent, kGlobal), 1);
    ASSERT_EQ(Load(child, kLevel, kGlobal), 1);
    ASSERT_EQ(Load(other, kMenus), 1);

    directory.UnloadContext(kLevel);
    directory.UnloadContext(KZStringCrcConst("NOBODY"));
    EXPECT_EQ(child.unload_count, 0);
    EXPECT_EQ(parent.unload_count, 0);
    EXPECT_TRUE(parent.HasChildren());

    directory.UnloadContext(kGlobal);
    EXPECT_EQ(parent.unload_count, 1);
    EXPECT_EQ(child.unload_count, 1);
    EXPECT_FALSE(parent.HasChildren());
    EXPECT_TRUE(parent.IsEmpty());
    EXPECT_EQ(TopLevel(), (std::vector<KZRESOURCECONTEXT*>{&other}));
    EXPECT_EQ(Find(0, 1, kContextTexture), "aa");
}

TEST_F(ResourceDirectory, FindResourceCallsTheCallbackOnlyWithData) {
    PACKAGE package({{KZRESOURCE_SECTION::DRAM, KZRESOURCE_SECTION::DRAM},
                     {KZRESOURCE_SECTION::VRAM, KZRESOURCE_SECTION::VRAM}},
                    {{1, kContextTexture, {std::string("d1"), std::nullopt}}, {2, kContextTexture, {std::nullopt, std::string("v2")}}});
    TEST_CONTEXT context(&package);
    ASSERT_EQ(Load(context, kGlobal), 1);
    struct CALL {
        void* data;
        string_crc section;
        KZRESOURCECONTEXT* context;
        KZSTATICCONTEXT_RESOURCE* record;
        void* user;
    };
    std::vector<CALL> calls;
    auto callback = [](void* data, string_crc section, KZRESOURCECONTEXT* found, KZSTATICCONTEXT_RESOURCE* record,
                       void* user) {
        static_cast<std::vector<CALL>*>(user)->push_back({data, section, found, record, user});
    };
    void* data = directory.FindResource(KZRESOURCE_SECTION::VRAM, 0, 2, kContextTexture, callback, &calls);
    EXPECT_EQ(TextAt(data, 2), "v2");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].data, data);
    EXPECT_EQ(calls[0].section, KZRESOURCE_SECTION::VRAM);
    EXPECT_EQ(calls[0].context, &context);
    EXPECT_EQ(calls[0].record, package.record(1));
    EXPECT_EQ(calls[0].user, &calls);

    EXPECT_EQ(directory.FindResource(KZRESOURCE_SECTION::VRAM, 0, 1, kContextTexture, callback, &calls), nullptr);
    EXPECT_EQ(directory.FindResource(KZRESOURCE_SECTION::VRAM, 0, 3, kContextTexture, callback, &calls), nullptr);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(TextAt(context.QueryResource(1, kContextTexture, KZRESOURCE_SECTION::DRAM, callback, &calls), 2), "d1");
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(context.QueryResource(5, kContextTexture, KZRESOURCE_SECTION::DRAM, callback, &calls), nullptr);
}

// ---------------------------------------------------------------------------
// Handlers

TEST_F(ResourceDirectory, TheLaterRegisteredHandlerOfATypeServesEveryContext) {
    COUNTING_HANDLER first(kContextTexture), second(kContextTexture), scenes(kScene);
    directory.RegisterHandler(&first);
    directory.RegisterHandler(&scenes);
    directory.RegisterHandler(&second);
    PACKAGE package(DramOnly(), DramRecords({{1, kContextTexture, "aa"}}));
    TEST_CONTEXT a(&package), b(&package);
    ASSERT_EQ(Load(a, kGlobal), 1);
    ASSERT_EQ(Load(b, kLevel, kGlobal), 1);
    EXPECT_EQ(a.FindHandler(kContextTexture), &second);
    EXPECT_EQ(b.FindHandler(kContextTexture), &second);
    EXPECT_EQ(a.FindHandler(kScene), &scenes);
    EXPECT_EQ(a.FindHandler(KZStringCrcConst("FONT2")), nullptr);
    // The list reads newest first.
    EXPECT_EQ(directory.next, &second);
    EXPECT_EQ(second.next, &scenes);
    EXPECT_EQ(scenes.next, &first);
    EXPECT_EQ(first.next, &directory);
}

TEST_F(ResourceDirectory, StartUpObjectsRegisterInInitOrderSoTheLaterWins) {
    COUNTING_HANDLER first(kContextTexture), second(kContextTexture);
    {
        KZRESOURCEHANDLER_REGISTRATION first_start_up(&first, &directory);
        KZRESOURCEHANDLER_REGISTRATION second_start_up(&second, &directory);
        EXPECT_EQ(first_start_up.priority, 0);
        first_start_up.Init();
        second_start_up.Init();
        EXPECT_EQ(directory.Find(kContextTexture), &second);
    }
    // A start-up object that goes takes its handler out of the list.
    EXPECT_EQ(directory.Find(kContextTexture), nullptr);
    EXPECT_EQ(directory.next, &directory);
}

TEST_F(ResourceDirectory, RegisteringAgainMovesTheHandlerToTheFront) {
    COUNTING_HANDLER first(kContextTexture), second(kContextTexture);
    directory.RegisterHandler(&first);
    directory.RegisterHandler(&second);
    directory.RegisterHandler(&first);
    EXPECT_EQ(directory.Find(kContextTexture), &first);
    EXPECT_EQ(first.next, &second);
    EXPECT_EQ(second.next, &directory);
    directory.RegisterHandler(nullptr);
    directory.RegisterHandler(&directory);
    EXPECT_EQ(directory.previous, &second);
}

TEST_F(ResourceDirectory, LocalHandlersComeBeforeGlobalOnes) {
    COUNTING_HANDLER global(kContextTexture), local(kContextTexture), global_scene(kScene);
    directory.RegisterHandler(&global);
    directory.RegisterHandler(&global_scene);
    KZRESOURCEHANDLER_SENTINEL local_list;
    local_list.RegisterHandler(&local);
    PACKAGE package(DramOnly(), DramRecords({{1, kContextTexture, "aa"}}));
    TEST_CONTEXT with_local(&package), without(&package);
    ASSERT_EQ(Load(with_local, kGlobal, 0, &local_list), 1);
    ASSERT_EQ(Load(without, kLevel), 1);
    EXPECT_EQ(with_local.FindHandler(kContextTexture), &local);
    EXPECT_EQ(with_local.FindHandler(kScene), &global_scene);
    EXPECT_EQ(without.FindHandler(kContextTexture), &global);
}

TEST(ResourceHandler, DefaultsForwardAndAnswerAsDocumented) {
    COUNTING_HANDLER handler(kContextTexture);
    PACKAGE package(DramOnly(), DramRecords({{1, kContextTexture, "aa"}}));
    TEST_CONTEXT context(&package);
    EXPECT_EQ(handler.InitInContext(package.record(0), package.header(), &context, 0, 0), 7);
    EXPECT_EQ(handler.init_count, 1);
    EXPECT_EQ(handler.last_context, &context);
    EXPECT_EQ(handler.DeinitSimple(package.record(0), package.header()), 1);
    EXPECT_EQ(handler.deinit_count, 1);
    EXPECT_EQ(handler.last_context, nullptr);

    KZRESOURCEHANDLER plain(kContextTexture);
    EXPECT_EQ(plain.IsWorkerSafe(kContextTexture), 0);
    EXPECT_EQ(plain.InitInContext(package.record(0), package.header(), &context, 0, 0), 0);
    EXPECT_EQ(plain.DeinitSimple(package.record(0), package.header()), 1);
    EXPECT_EQ(plain.Deinit(package.record(0), package.header(), &context), 1);
    EXPECT_NE(KZ_Cast<KZRESOURCEHANDLER>(&plain), nullptr);
    EXPECT_EQ(KZ_Cast<KZRESOURCEHANDLER_SENTINEL>(&plain), nullptr);
}

TEST(ResourceHandler, ListsStayWholeWhenHandlersOrTheirHeadGoFirst) {
    KZRESOURCEHANDLER_SENTINEL list;
    auto* going = new COUNTING_HANDLER(kContextTexture);
    COUNTING_HANDLER staying(kScene);
    list.RegisterHandler(&staying);
    list.RegisterHandler(going);
    delete going;
    EXPECT_EQ(list.next, &staying);
    EXPECT_EQ(staying.previous, &list);
    {
        KZRESOURCEHANDLER_SENTINEL short_lived;
        short_lived.RegisterHandler(&staying);
    }
    EXPECT_EQ(staying.next, &staying);
    EXPECT_EQ(staying.previous, &staying);
    EXPECT_EQ(list.next, &list);
}

// ---------------------------------------------------------------------------
// Allocators

TEST_F(ResourceDirectory, BootTimeInitSetsUpTheEightSectionsInTheirOrder) {
    struct EXPECTED {
        string_crc hash;
        uint32_t high_end, temporary;
        bool has_heap;
    } const from_head[] = {
        {0xCCDB0184u, 0, 0, true}, {0x3DC6687Eu, 0, 1, true}, {0xBB05A9C1u, 0, 0, true},
        {0x411536D5u, 0, 0, true}, {0, 0, 0, false},          {0x306CD146u, 0, 0, true},
        {0x7F595B86u, 1, 0, true}, {0xFD6F3171u, 1, 0, true}, {0, 0, 0, false},
        {0x4D650E58u, 1, 0, true},
    };
    KZRESOURCEALLOCATOR* allocator = directory.allocators.next;
    for (const EXPECTED& e : from_head) {
        ASSERT_NE(allocator, &directory.allocators);
        auto* heap_allocator = KZ_Cast<KZRESOURCEGLOBAL_HEAP_ALLOCATOR>(allocator);
        ASSERT_NE(heap_allocator, nullptr);
        EXPECT_EQ(allocator->section_hash, e.hash);
        EXPECT_EQ(heap_allocator->high_end, e.high_end) << std::hex << e.hash;
        EXPECT_EQ(allocator->temporary, e.temporary) << std::hex << e.hash;
        EXPECT_EQ(allocator->GetHeap(), e.has_heap ? KZHeap_GetGlobalHeap() : nullptr) << std::hex << e.hash;
        allocator = allocator->next;
    }
    EXPECT_EQ(allocator, &directory.allocators);
    // The table order of the configured entries.
    const string_crc table[] = {0x306CD146u, 0x4D650E58u, 0xBB05A9C1u, 0x7F595B86u,
                                0x411536D5u, 0xFD6F3171u, 0x3DC6687Eu, 0xCCDB0184u};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(directory.heap_allocators[i].section_hash, table[i]);
}

TEST_F(ResourceDirectory, RunningTheBootTimeInitAgainChangesNothing) {
    std::vector<KZRESOURCEALLOCATOR*> before;
    for (auto* a = directory.allocators.next; a != &directory.allocators; a = a->next) before.push_back(a);
    KZHEAP_REPORT_HOOK previous = directory.previous_report_hook;
    directory.boot_time_init.Init();
    std::vector<KZRESOURCEALLOCATOR*> after;
    for (auto* a = directory.allocators.next; a != &directory.allocators; a = a->next) after.push_back(a);
    EXPECT_EQ(after, before);
    EXPECT_EQ(directory.previous_report_hook.callback, previous.callback);
    EXPECT_EQ(directory.previous_report_hook.user_data, previous.user_data);
}

TEST(ResourceGlobal, TheProcessDirectoryIsSetUpByTheInitList) {
    KZRESOURCE_GLOBAL* directory = KZResource_GetGlobal();
    ASSERT_NE(directory, nullptr);
    EXPECT_EQ(directory, KZResource_GetGlobal());
    EXPECT_EQ(directory->boot_time_init.priority, 0);
    bool in_init_list = false;
    for (auto* node = KZLibrary_FirstInitFunction(); node; node = KZLibrary_NextInitFunction(node))
        in_init_list |= node == &directory->boot_time_init;
    EXPECT_TRUE(in_init_list);
    KZLibrary_RunInitFunctions(KZLibrary_GetRecord());
    KZRESOURCEALLOCATOR* dram = directory->allocators.Find(KZRESOURCE_SECTION::DRAM);
    ASSERT_NE(dram, nullptr);
    EXPECT_EQ(dram->GetHeap(), KZHeap_GetGlobalHeap());
    EXPECT_EQ(KZHeap_GetReportHook().callback, &KZRESOURCE_GLOBAL::ReportHook);
    EXPECT_EQ(KZHeap_GetReportHook().user_data, directory);
}

TEST(ResourceGlobal, StartUpObjectsRegisterIntoTheProcessDirectoryByDefault) {
    KZRESOURCE_GLOBAL* directory = KZResource_GetGlobal();
    constexpr string_crc kType = KZStringCrcConst("TESTTYPE");
    COUNTING_HANDLER older(kType), newer(kType);
    {
        KZRESOURCEHANDLER_REGISTRATION older_start_up(&older), newer_start_up(&newer);
        older_start_up.Init();
        newer_start_up.Init();
        EXPECT_EQ(directory->Find(kType), &newer);
        EXPECT_EQ(directory->next, &newer);
    }
    EXPECT_EQ(directory->Find(kType), nullptr);
}

TEST(ResourceGlobalHeapAllocator, HighEndEntriesAskForTheHighEndOfFreeRanges) {
    RECORDING_HEAP heap;
    KZRESOURCEGLOBAL_HEAP_ALLOCATOR low, high;
    low.heap = high.heap = &heap;
    high.high_end = 1;
    void* a = low.Allocate(100, 16, 0xABCDu, 12);
    void* b = high.Allocate(200, 32, 0x1234u, 34);
    ASSERT_EQ(heap.allocations.size(), 2u);
    EXPECT_EQ(heap.allocations[0].flags, 0u);
    EXPECT_EQ(heap.allocations[1].flags, 0x10000u);
    EXPECT_EQ(heap.allocations[1].size, 200u);
    EXPECT_EQ(heap.allocations[1].alignment, 32u);
    EXPECT_EQ(heap.allocations[1].file_hash, 0x1234u);
    EXPECT_EQ(heap.allocations[1].line, 34);
    EXPECT_EQ(low.Free(a), 1);
    EXPECT_EQ(high.Free(b), 1);
    EXPECT_EQ(heap.frees, (std::vector<void*>{a, b}));

    // The spare entries have no heap: nothing to allocate from, nothing freed.
    KZRESOURCEGLOBAL_HEAP_ALLOCATOR spare;
    EXPECT_EQ(spare.Allocate(16, 8, 0, 0), nullptr);
    EXPECT_EQ(spare.Free(nullptr), 1);
    EXPECT_EQ(low.Free(nullptr), 1);
    EXPECT_EQ(heap.frees.size(), 2u);
    EXPECT_NE(KZ_Cast<KZRESOURCEALLOCATOR>(&spare), nullptr);
    EXPECT_NE(spare.IsKindOf(KZBASECLASS::ClassId), nullptr);
}

TEST_F(ResourceDirectory, ALocalDramAllocatorOverridesOnlyItsContext) {
    RECORDING_HEAP local_heap;
    KZRESOURCEGLOBAL_HEAP_ALLOCATOR local_dram;
    local_dram.section_hash = KZRESOURCE_SECTION::DRAM;
    local_dram.heap = &local_heap;
    KZRESOURCEALLOCATOR_SENTINEL local_list;
    local_list.LinkFront(&local_dram);
    PACKAGE package(DramOnly(), DramRecords({{1, kContextTexture, "aa"}}));
    TEST_CONTEXT with_local(&package), without(&package);
    ASSERT_EQ(Load(with_local, kGlobal, 0, nullptr, &local_list), 1);
    ASSERT_EQ(Load(without, kLevel), 1);

    EXPECT_EQ(with_local.FindAllocator(KZRESOURCE_SECTION::DRAM), &local_dram);
    EXPECT_EQ(with_local.FindHeap(KZRESOURCE_SECTION::DRAM), &local_heap);
    EXPECT_EQ(with_local.FindAllocator(KZRESOURCE_SECTION::VRAM), directory.allocators.Find(KZRESOURCE_SECTION::VRAM));
    EXPECT_EQ(with_local.FindHeap(KZRESOURCE_SECTION::TEMP), KZHeap_GetGlobalHeap());
    EXPECT_EQ(without.FindAllocator(KZRESOURCE_SECTION::DRAM), directory.allocators.Find(KZRESOURCE_SECTION::DRAM));
    EXPECT_EQ(without.FindHeap(KZRESOURCE_SECTION::DRAM), KZHeap_GetGlobalHeap());
    EXPECT_EQ(with_local.FindAllocator(KZStringCrcConst("NOSECTION")), nullptr);
    EXPECT_EQ(with_local.FindHeap(KZStringCrcConst("NOSECTION")), nullptr);

    TEST_CONTEXT unloaded;
    EXPECT_EQ(unloaded.FindAllocator(KZRESOURCE_SECTION::DRAM), nullptr);
    EXPECT_EQ(unloaded.FindHandler(kContextTexture), nullptr);
}

// ---------------------------------------------------------------------------
// Walking every match and the child order

TEST_F(ResourceDirectory, FindResourceAfterWalksEveryMatchOfTheTree) {
    PACKAGE parent_package(DramOnly(), DramRecords({{1, kContextTexture, "p1"}, {2, kScene, "p2"}, {3, kContextTexture, "p3"}}));
    PACKAGE older_package(DramOnly(), DramRecords({{4, kContextTexture, "o4"}}));
    PACKAGE newer_package(DramOnly(), DramRecords({{5, kContextTexture, "n5"}, {6, kContextTexture, "n6"}}));
    PACKAGE empty_package(DramOnly(), {});
    TEST_CONTEXT parent(&parent_package), older(&older_package), empty(&empty_package), newer(&newer_package);
    ASSERT_EQ(Load(parent, kGlobal), 1);
    ASSERT_EQ(Load(older, kLevel, kGlobal), 1);
    ASSERT_EQ(Load(empty, kMenus, kGlobal), 1);
    ASSERT_EQ(Load(newer, KZStringCrcConst("NEWER"), kGlobal), 1);

    std::vector<std::string> walked;
    KZRESOURCECONTEXT* in = nullptr;
    for (KZSTATICCONTEXT_RESOURCE* record = parent.FindResourceSimple(0, kContextTexture, &in); record;
         record = parent.FindResourceAfter(record, in, 0, kContextTexture, &in))
        walked.push_back(TextAt(in->GetResourceSection(record, KZRESOURCE_SECTION::DRAM, nullptr, nullptr), 2));
    EXPECT_EQ(walked, (std::vector<std::string>{"n5", "n6", "o4", "p1", "p3"}));
    EXPECT_EQ(in, nullptr);

    EXPECT_EQ(parent.FindResourceAfter(nullptr, &parent, 0, 0, &in), nullptr);
    EXPECT_EQ(parent.FindNextResource(older_package.record(0), 0, 0), nullptr);
    EXPECT_EQ(parent.FindNextResource(parent_package.record(0), 0, 0), parent_package.record(1));
    EXPECT_EQ(parent.FindNextResource(parent_package.record(0), 3, 0), parent_package.record(2));
    EXPECT_EQ(parent.FindNextResource(parent_package.record(2), 0, 0), nullptr);
}

TEST_F(ResourceDirectory, NextChildFollowsTheListThatHoldsTheContext) {
    TEST_CONTEXT top, a, b, c, d, stranger;
    top.AttachChild(&a);
    top.AttachChild(&b);  // b, a
    b.AttachChild(&c);
    b.AttachChild(&d);  // d, c
    struct CASE {
        KZRESOURCECONTEXT* given;
        KZRESOURCECONTEXT* expected;
    } const cases[] = {{&b, &a}, {&a, nullptr}, {&d, &c}, {&c, nullptr}, {&top, nullptr}, {&stranger, nullptr},
                       {nullptr, nullptr}};
    for (const CASE& test : cases) EXPECT_EQ(top.NextChild(test.given), test.expected);
}

TEST_F(ResourceDirectory, AttachingMovesAChildAndRefusesTheContextItself) {
    TEST_CONTEXT first_parent, second_parent, child;
    first_parent.AttachChild(&child);
    second_parent.AttachChild(&child);
    EXPECT_FALSE(first_parent.HasChildren());
    EXPECT_TRUE(second_parent.HasChildren());
    child.AttachChild(&child);
    child.AttachChild(nullptr);
    EXPECT_FALSE(child.HasChildren());
}

TEST_F(ResourceDirectory, ContextsThatGoFirstLeaveNoDanglingLinks) {
    PACKAGE package(DramOnly(), DramRecords({{1, kContextTexture, "aa"}}));
    auto* parent = new TEST_CONTEXT(&package);
    TEST_CONTEXT child(&package), sibling(&package);
    ASSERT_EQ(Load(*parent, kGlobal), 1);
    ASSERT_EQ(Load(sibling, kLevel), 1);
    parent->AttachChild(&child);
    delete parent;
    EXPECT_EQ(TopLevel(), (std::vector<KZRESOURCECONTEXT*>{&sibling}));
    EXPECT_EQ(child.KZRESOURCECONTEXT_SENTINEL::next, static_cast<KZRESOURCECONTEXT_SENTINEL*>(&child));
    {
        KZRESOURCE_GLOBAL short_lived;
        KZResource_LinkContextFront(&short_lived.contexts, &child);
    }
    EXPECT_EQ(child.KZRESOURCECONTEXT_SENTINEL::next, static_cast<KZRESOURCECONTEXT_SENTINEL*>(&child));
}

// ---------------------------------------------------------------------------
// Memory report

class ResourceReport : public ResourceDirectory {
protected:
    ResourceReport()
        : package({{KZRESOURCE_SECTION::DRAM, KZRESOURCE_SECTION::DRAM},
                   {KZRESOURCE_SECTION::VRAM, KZRESOURCE_SECTION::VRAM}},
                  {{1, kContextTexture, {std::string("dram"), std::string("vram")}}}),
          context(&package) {
        EXPECT_EQ(Load(context, kGlobal), 1);
        report.AttachNarrow(text, sizeof text, 0);
    }
    std::string Report(const void* address, int32_t detail_level) {
        report.Clear();
        KZRESOURCE_GLOBAL::ReportHook(nullptr, &report, address, detail_level, &directory);
        return std::string(report.PeekNarrow(), report.GetLength());
    }

    PACKAGE package;
    TEST_CONTEXT context;
    char text[256];
    KZSTRINGBUFFER report;
};

TEST_F(ResourceReport, TheHookNamesTheContextAndSectionHoldingAnAddress) {
    const char* header = reinterpret_cast<const char*>(package.header());
    EXPECT_EQ(Report(header, 1), ",0x18fd4c05,CONTEXT_DATA");
    EXPECT_EQ(Report(header + package.header()->header_size, 1), ",0x18fd4c05,CONTEXT_DATA");
    EXPECT_EQ(Report(package.block(1) + 2, 1), ",0x18fd4c05,0x411536d5");
    EXPECT_TRUE(context.dumps.empty());
    EXPECT_EQ(Report(package.block(0), 2), ",0x18fd4c05,0xbb05a9c1");
    EXPECT_EQ(context.dumps, (std::vector<std::pair<int32_t, int32_t>>{{0, 2}}));
    EXPECT_EQ(Report(&context, 1), "");
    EXPECT_EQ(context.other_address_count, 1);
    // Level 0 asks no context.
    EXPECT_EQ(Report(header, 0), "");
    EXPECT_EQ(context.other_address_count, 1);
}

TEST_F(ResourceReport, ChildrenAreDescribedAndThePreviousHookIsCalledAfter) {
    TEST_CONTEXT child(&package);
    ASSERT_EQ(Load(child, kLevel, kGlobal), 1);
    static_assert(kLevel == 0x6DBE0EA3u);
    EXPECT_EQ(Report(package.header(), 1), ",0x18fd4c05,CONTEXT_DATA,0x6dbe0ea3,CONTEXT_DATA");

    struct SEEN {
        int calls = 0;
        int32_t level = -1;
    } seen;
    directory.previous_report_hook = {[](KZHEAPINTERFACE*, KZSTRINGBUFFER* out, const void*, int32_t level,
                                         void* user) {
                                          auto* s = static_cast<SEEN*>(user);
                                          ++s->calls;
                                          s->level = level;
                                          out->AppendNarrowString(";previous");
                                      },
                                      &seen};
    EXPECT_EQ(Report(&seen, 0), ";previous");
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.level, 0);
}

TEST(ResourceReportHook, TheDirectoryChainsTheHookItReplacesAndGivesItBack) {
    static int previous_calls;
    previous_calls = 0;
    KZHEAP_REPORT_HOOK original = KZHeap_GetReportHook();
    KZHeap_SetReportHook({[](KZHEAPINTERFACE*, KZSTRINGBUFFER*, const void*, int32_t, void*) { ++previous_calls; },
                          nullptr});
    {
        KZRESOURCE_GLOBAL directory;
        directory.boot_time_init.Init();
        EXPECT_EQ(KZHeap_GetReportHook().user_data, &directory);
        KZHeap_ReportAddress(nullptr, nullptr, nullptr, 1);
        EXPECT_EQ(previous_calls, 1);
    }
    KZHeap_ReportAddress(nullptr, nullptr, nullptr, 1);
    EXPECT_EQ(previous_calls, 2);
    KZHeap_SetReportHook(original);
}

}  // namespace
