#include "common/gamedataheap/gamedataheap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/main/loadingthread.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/report/kzdebugmessage.h"
#include "kzlibrary/resource/kzasynccontext.h"
#include "kzlibrary/resource/kzpackagewriter.h"
#include "kzlibrary/resource/kzstreampackagewriter.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/system/kzmain_services.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/character/charactercache.h"

namespace {

using CALL = std::pair<int32_t, void*>;
std::vector<CALL> g_calls;
std::vector<std::u16string> g_reports;

void Record(int32_t result, void* argument) { g_calls.emplace_back(result, argument); }
void CollectReport(const kzwchar* message, uint32_t) { g_reports.emplace_back(message); }

string_crc Name(const char* text) { return KZStringCrcConst(text); }
void* Arg(intptr_t value) { return reinterpret_cast<void*>(value); }

class DataHeap : public ::testing::Test {
protected:
    DataHeap() : device_("PKG:"), heap_(std::make_unique<DATAHEAP>("TestHeap", 5)) {
        KZRESULT result;
        KZFile_Get()->RegisterDevice(&result, &device_);
        std::string empty;
        KZPACKAGEWRITER_PACKAGE package{{{KZRESOURCE_SECTION::DRAM, KZRESOURCE_SECTION::DRAM, 8, false}}, {}};
        EXPECT_TRUE(KZPackageWriter_Write(package, &empty));
        device_.files["good.iff"] = empty;
        device_.files["bad.iff"] = "not a package at all, not even close";
        g_calls.clear();
        g_reports.clear();
        DataHeap_SetReportSink(CollectReport);
        Main_ResetFrameCounter();
        heap_->Init(KZHeap_GetGlobalHeap(), KZHeap_GetGlobalHeap(), 100, 200);
    }
    ~DataHeap() override {
        while (heap_ && heap_->IsInitialized()) heap_->Shutdown();
        LoadingThread_Get()->manager.WaitForAll();
        DataHeap_SetReportSink(nullptr);
        Main_ResetFrameCounter();
        KZRESULT result;
        KZFile_Get()->UnregisterDevice(&result, KZStringCrcConst("PKG:"));
    }

    KZSTATICCONTEXT* Create(const char* name, intptr_t argument, bool synchronise = false,
                            const char* file = "PKG:good.iff") {
        return heap_->CreateContext(Name(name), file, synchronise, Record, Arg(argument), -1, 0, __LINE__);
    }
    // The loading thread reads this one request now; its completion reaches
    // the heap in the manager's next update.
    void FinishLoad(const char* name) {
        KZCONTEXTMANAGER* manager = &LoadingThread_Get()->manager;
        ASSERT_TRUE(manager->Execute(manager->FindRequest(Name(name))));
        manager->Update();
    }
    DATAHEAP_CONTEXT_SLOT* Slot(const char* name) { return heap_->FindContext(Name(name), false); }
    int32_t State(const char* name) { return Slot(name) ? Slot(name)->state : -1; }

    kzfile_testing::LOGGING_DEVICE device_;
    std::unique_ptr<DATAHEAP> heap_;
};

TEST_F(DataHeap, TwoCreatesOfOneNameShareTheSlotAndBothHearOfActivation) {
    KZSTATICCONTEXT* first = Create("court", 1);
    KZSTATICCONTEXT* second = Create("court", 2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Slot("court")->reference_count, 2);
    EXPECT_TRUE(g_calls.empty());

    FinishLoad("court");
    EXPECT_EQ(State("court"), DATAHEAP::LOADED);
    heap_->Update();
    EXPECT_EQ(State("court"), DATAHEAP::ACTIVE);
    EXPECT_TRUE(heap_->IsContextLoaded(Name("court")));
    EXPECT_EQ(g_calls, (std::vector<CALL>{{0, Arg(1)}, {0, Arg(2)}}));

    // Already active: the third caller hears at once.
    g_calls.clear();
    EXPECT_EQ(Create("court", 3), first);
    EXPECT_EQ(g_calls, (std::vector<CALL>{{0, Arg(3)}}));
    EXPECT_EQ(Slot("court")->reference_count, 3);
}

TEST_F(DataHeap, ContextsBecomeActiveStrictlyInRequestOrder) {
    Create("early", 1);
    Create("late", 2);
    FinishLoad("late");
    heap_->Update();
    EXPECT_EQ(State("early"), DATAHEAP::LOAD_REQUESTED);
    EXPECT_EQ(State("late"), DATAHEAP::LOADED);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(heap_->IsBusy());

    FinishLoad("early");
    heap_->Update();
    EXPECT_EQ(State("early"), DATAHEAP::ACTIVE);
    EXPECT_EQ(State("late"), DATAHEAP::ACTIVE);
    EXPECT_EQ(g_calls, (std::vector<CALL>{{0, Arg(1)}, {0, Arg(2)}}));
    EXPECT_FALSE(heap_->IsBusy());
}

TEST_F(DataHeap, AFailedEarlierLoadFreesItsSlotAndLetsTheLaterOneThrough) {
    Create("broken", 1, false, "PKG:bad.iff");
    Create("fine", 2);
    FinishLoad("fine");
    FinishLoad("broken");
    EXPECT_EQ(Slot("broken"), nullptr);
    EXPECT_EQ(g_calls, (std::vector<CALL>{{1, Arg(1)}}));
    EXPECT_EQ(g_reports.size(), 1u);
    heap_->Update();
    EXPECT_EQ(State("fine"), DATAHEAP::ACTIVE);
}

TEST_F(DataHeap, OfflineSynchronisedContextPassesTheSyncPointWithinOneUpdate) {
    Create("lockstep", 7, true);
    FinishLoad("lockstep");
    ASSERT_EQ(State("lockstep"), DATAHEAP::LOADED);
    heap_->Update();
    EXPECT_EQ(State("lockstep"), DATAHEAP::ACTIVE);
    EXPECT_EQ(g_calls, (std::vector<CALL>{{0, Arg(7)}}));
}

TEST_F(DataHeap, AllSlotsInUseRefuseTheNextCreateWithoutACallbackAndStillActivate) {
    std::vector<std::string> names;
    for (int i = 0; i < DATAHEAP::SlotCount; ++i) {
        names.push_back("context" + std::to_string(i));
        ASSERT_NE(Create(names.back().c_str(), i), nullptr);
    }
    EXPECT_EQ(Create("one too many", 999), nullptr);
    EXPECT_TRUE(g_calls.empty());

    // A full queue: both positions meet, yet every context gets its turn.
    LoadingThread_Get()->Pump();
    heap_->Update();
    EXPECT_EQ(g_calls.size(), static_cast<size_t>(DATAHEAP::SlotCount));
    for (const std::string& name : names) EXPECT_EQ(State(name.c_str()), DATAHEAP::ACTIVE) << name;
}

TEST_F(DataHeap, DestroyDropsReferencesAndTheLastUnloadsWithTheFirstCreatorsArgument) {
    KZSTATICCONTEXT* context = Create("arena", 1);
    Create("arena", 2);
    FinishLoad("arena");
    heap_->Update();
    ASSERT_FALSE(context->IsEmpty());
    g_calls.clear();

    heap_->DestroyContext(Name("arena"), Record, true);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(Slot("arena")->reference_count, 1);
    EXPECT_EQ(State("arena"), DATAHEAP::ACTIVE);

    LoadingThread_Get()->unloaded = 0;
    heap_->DestroyContext(Name("arena"), Record, true);
    EXPECT_EQ(g_calls, (std::vector<CALL>{{0, Arg(1)}}));
    EXPECT_EQ(Slot("arena"), nullptr);
    EXPECT_TRUE(context->IsEmpty());
    EXPECT_EQ(LoadingThread_Get()->unloaded, 1);
    EXPECT_FALSE(heap_->IsBusy());
}

TEST_F(DataHeap, DestroyBeforeTheReadStartsCancelsTheLoad) {
    Create("pending", 1);
    heap_->DestroyContext(Name("pending"), Record, true);
    EXPECT_EQ(g_calls, (std::vector<CALL>{{2, Arg(1)}}));
    EXPECT_EQ(LoadingThread_Get()->manager.CountRequests(), 0);
    // The slot and its context are free again for a new request.
    ASSERT_NE(Create("pending", 3), nullptr);
    FinishLoad("pending");
    heap_->Update();
    EXPECT_EQ(State("pending"), DATAHEAP::ACTIVE);
}

// Destroys its context from inside the read, as the main thread would while
// the loading thread is still busy with it.
class DESTROYING_HANDLER : public KZRESOURCEHANDLER {
public:
    DESTROYING_HANDLER(DATAHEAP* heap, string_crc type) : KZRESOURCEHANDLER(type), heap_(heap) {}
    int InitInContext(KZSTATICCONTEXT_RESOURCE*, KZSTATICCONTEXT_FILE*, KZRESOURCECONTEXT*, int, int) override {
        heap_->DestroyContext(Name("busy"), Record, true);
        return 1;
    }

private:
    DATAHEAP* heap_;
};

TEST_F(DataHeap, DestroyDuringTheReadKeepsTheSlotUntilTheUnloadIsOver) {
    const string_crc type = Name("DHTY");
    std::string bytes;
    KZPACKAGEWRITER_PACKAGE package{{{KZRESOURCE_SECTION::DRAM, KZRESOURCE_SECTION::DRAM, 8, false}},
                                    {{Name("record"), type, {std::string("12345678")}}}};
    ASSERT_TRUE(KZPackageWriter_Write(package, &bytes));
    device_.files["busy.iff"] = bytes;
    DESTROYING_HANDLER handler(heap_.get(), type);
    KZResource_GetGlobal()->RegisterHandler(&handler);

    KZSTATICCONTEXT* first = Create("busy", 1, false, "PKG:busy.iff");
    KZCONTEXTMANAGER* manager = &LoadingThread_Get()->manager;
    ASSERT_TRUE(manager->Execute(manager->FindRequest(Name("busy"))));
    handler.Unlink();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(heap_->IsBusy());

    // A new request of the name meanwhile gets a fresh slot and context, even
    // when the search for a free slot starts at the one being unloaded.
    heap_->next_free_position = 0;
    heap_->current_position = 0;
    KZSTATICCONTEXT* second = Create("busy", 2);
    EXPECT_NE(second, first);

    manager->Update();
    EXPECT_EQ(g_calls, (std::vector<CALL>{{0, Arg(1)}}));
    EXPECT_TRUE(first->IsEmpty());
    FinishLoad("busy");
    heap_->Update();
    EXPECT_EQ(State("busy"), DATAHEAP::ACTIVE);
    EXPECT_EQ(Slot("busy")->static_context, second);
}

TEST_F(DataHeap, NameZeroIsRefusedWithAReport) {
    EXPECT_EQ(heap_->CreateContext(0, "PKG:good.iff", false, Record, Arg(1), -1, 0, __LINE__), nullptr);
    EXPECT_EQ(g_reports, (std::vector<std::u16string>{u"No name for contexd creation."}));
    heap_->DestroyContext(0, Record, true);
    EXPECT_EQ(g_reports.size(), 2u);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(LoadingThread_Get()->manager.CountRequests(), 0);
}

TEST_F(DataHeap, MissingContextIsReportedOnlyWhenAsked) {
    heap_->DestroyContext(Name("nothing"), Record, false);
    EXPECT_TRUE(g_reports.empty());
    heap_->DestroyContext(Name("nothing"), Record, true);
    EXPECT_EQ(g_reports.size(), 1u);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(DataHeap, UninitialisedHeapCallsBackWithOneAtOnce) {
    DATAHEAP idle("IdleHeap", 0);
    EXPECT_EQ(idle.CreateContext(Name("x"), "PKG:good.iff", false, Record, Arg(4), -1, 0, __LINE__), nullptr);
    idle.DestroyContext(Name("x"), Record, true);
    EXPECT_EQ(g_calls, (std::vector<CALL>{{1, Arg(4)}, {1, nullptr}}));
    EXPECT_EQ(idle.CreateTexture(1, 4, 4, 0, 0, 0, 0), nullptr);
}

TEST_F(DataHeap, FreedTextureIsDestroyedInTheFirstUpdateMoreThanFiveFramesLater) {
    // Frame 0 is a real frame: a texture freed in it is reaped like any other.
    for (uint32_t start : {0u, 10u}) {
        SCOPED_TRACE(start);
        Main_ResetFrameCounter();
        for (uint32_t f = 0; f != start; ++f) Main_AdvanceFrameCounter();
        uint32_t freed_at = Main_FrameCounter();
        DATAHEAP_TEXTURE* texture = heap_->CreateTexture(28, 64, 32, 0, 0, 5, 6);
        ASSERT_NE(texture, nullptr);
        heap_->FreeTexture(texture);
        for (int frame = 1; frame <= 5; ++frame) {
            Main_AdvanceFrameCounter();
            heap_->Update();
            EXPECT_EQ(heap_->texture_slots[0].texture, texture) << Main_FrameCounter() - freed_at;
        }
        Main_AdvanceFrameCounter();
        heap_->Update();
        EXPECT_EQ(heap_->texture_slots[0].texture, nullptr);
    }
}

TEST_F(DataHeap, TextureHousekeepingLeavesTheGameGeneratorAlone) {
    KZRANDOM before = *KZRandom_GetGlobal();
    DATAHEAP_TEXTURE* texture = heap_->CreateTexture(28, 64, 32, 0, 0, 0, 0);
    heap_->FreeTexture(texture);
    for (int frame = 0; frame < 6; ++frame) {
        Main_AdvanceFrameCounter();
        heap_->Update();
    }
    ASSERT_EQ(heap_->texture_slots[0].texture, nullptr);
    EXPECT_EQ(std::memcmp(&before, KZRandom_GetGlobal(), sizeof(before)), 0);
}

TEST_F(DataHeap, FourTexturesAtMostAndStrangersAreReported) {
    for (int i = 0; i < DATAHEAP::TextureSlotCount; ++i) EXPECT_NE(heap_->CreateTexture(28, 4, 4, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(heap_->CreateTexture(28, 4, 4, 0, 0, 0, 0), nullptr);
    DATAHEAP_TEXTURE stranger{};
    heap_->FreeTexture(&stranger);
    EXPECT_EQ(g_reports, (std::vector<std::u16string>{u"not a dataheap texture?"}));
}

TEST_F(DataHeap, LaterInitsOnlyCount) {
    heap_->Init(nullptr, nullptr, 7, 8);
    EXPECT_EQ(heap_->initialisation_count, 2);
    EXPECT_EQ(heap_->first_size, 100);
    EXPECT_EQ(heap_->second_size, 200);
    Create("kept", 1);
    heap_->Shutdown();
    EXPECT_TRUE(heap_->IsInitialized());
    EXPECT_NE(Slot("kept"), nullptr);
    heap_->Shutdown();
    EXPECT_FALSE(heap_->IsInitialized());
    EXPECT_EQ(LoadingThread_Get()->manager.CountRequests(), 0);
}

// Counts the cache allocators it builds and remembers the heaps of the last.
class COUNTING_FACTORY : public CHARACTER_CACHE_ALLOCATOR_FACTORY {
public:
    CHARACTER_CACHE_ALLOCATOR* Create(KZHEAPINTERFACE* first, KZHEAPINTERFACE* second) override {
        ++created;
        return CHARACTER_CACHE_ALLOCATOR_FACTORY::Create(first, second);
    }
    int created = 0;
};

TEST(DataHeapSubHeaps, TwoSourcesGetTwoTaggedHeapsThatOverflowIntoThem) {
    KZHEAP second_source;
    second_source.ConstructNamed(0, KZHeap_GetGlobalHeap(), 0, u"second source");
    COUNTING_FACTORY factory;
    DATAHEAP heap("SubHeaps", 6);
    heap.Init(KZHeap_GetGlobalHeap(), &second_source, 1, 2, &factory);
    EXPECT_EQ(factory.created, 1);
    ASSERT_NE(heap.GetAllocator(), nullptr);
    EXPECT_EQ(heap.GetAllocator()->heaps[0], &heap.embedded_heaps[0]);
    EXPECT_EQ(heap.GetAllocator()->heaps[1], &heap.embedded_heaps[1]);
    EXPECT_EQ(heap.sub_heaps[0].heap, &heap.embedded_heaps[0]);
    EXPECT_EQ(heap.sub_heaps[1].heap, &heap.embedded_heaps[1]);
    EXPECT_EQ(heap.embedded_heaps[0].fallback_heap, KZHeap_GetGlobalHeap());
    EXPECT_EQ(heap.embedded_heaps[1].fallback_heap, &second_source);
    EXPECT_EQ(heap.embedded_heaps[1].default_flags.set_mask & KZHEAP_FLAG_TAG_MASK, 6u);

    // Section memory of the data heap comes from the source, marked with the tag.
    KZHEAPINTERFACE* vram_heap = nullptr;
    ASSERT_TRUE(heap.GetAllocatorList()->FindHeap(KZRESOURCE_SECTION::VRAM, &vram_heap, nullptr));
    KZRESOURCEALLOCATOR* vram = heap.GetAllocatorList()->GetList()->Find(KZRESOURCE_SECTION::VRAM);
    ASSERT_NE(vram, nullptr);
    void* block = vram->Allocate(64, 16, 0, __LINE__);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(second_source.ContainsPointer(block));
    EXPECT_EQ(second_source.GetBlockTag(block) & KZHEAP_FLAG_TAG_MASK, 6u);
    vram->Free(block);
    EXPECT_EQ(second_source.GetUsedBytes(), 0u);

    heap.Shutdown();
    EXPECT_EQ(heap.GetAllocator(), nullptr);
    EXPECT_EQ(heap.embedded_heaps[1].fallback_heap, nullptr);
}

TEST(DataHeapSubHeaps, OneSourceSharesOneHeapAndTheDefaultFactoryServes) {
    DATAHEAP heap("OneSource", 3);
    heap.Init(KZHeap_GetGlobalHeap(), KZHeap_GetGlobalHeap(), 1, 2);
    EXPECT_EQ(heap.sub_heaps[1].heap, &heap.embedded_heaps[0]);
    EXPECT_EQ(heap.embedded_heaps[1].fallback_heap, nullptr);
    ASSERT_NE(heap.GetAllocator(), nullptr);
    EXPECT_EQ(heap.GetAllocator()->heaps[1], &heap.embedded_heaps[0]);
    heap.Shutdown();
}

TEST(DataHeapSubHeaps, ASubHeapThatIsItsSourceOrNoGeneralHeapIsRefused) {
    g_reports.clear();
    DataHeap_SetReportSink(CollectReport);
    DATAHEAP heap("Refusals", 2);
    DATAHEAP_SUBHEAP same = {KZHeap_GetGlobalHeap(), nullptr, nullptr};
    EXPECT_FALSE(heap.InitHeap(&same, KZHeap_GetGlobalHeap()));
    DATAHEAP_SUBHEAP none = {nullptr, nullptr, nullptr};
    EXPECT_FALSE(heap.InitHeap(&none, KZHeap_GetGlobalHeap()));
    EXPECT_EQ(g_reports.size(), 2u);
    EXPECT_EQ(g_reports[0], u"Heap being allocated with heap source the same as the heap target.");
    // A second source replaces the overflow heap, with a report.
    DATAHEAP_SUBHEAP own = {&heap.embedded_heaps[0], nullptr, nullptr};
    KZHEAP other;
    other.ConstructNamed(0, KZHeap_GetGlobalHeap(), 0, u"other");
    EXPECT_TRUE(heap.InitHeap(&own, KZHeap_GetGlobalHeap()));
    EXPECT_TRUE(heap.InitHeap(&own, &other));
    EXPECT_EQ(heap.embedded_heaps[0].fallback_heap, &other);
    EXPECT_EQ(g_reports.back(), u"heap overflow already set");
    heap.embedded_heaps[0].fallback_heap = nullptr;
    DataHeap_SetReportSink(nullptr);
}

TEST(DataHeapNames, DataFilesReachFourHeapsByTheirDataNames) {
    const std::pair<const char*, DATAHEAP*> cases[] = {
        {"GameDataHeap", DataHeap_GetGame()},
        {"MenuDataHeap", DataHeap_GetMenu()},
        {"LoadingDataHeap", DataHeap_GetLoading()},
        {"PregameEnvironmentDataHeap", DataHeap_GetPregameEnvironment()},
        {"MenuHeap", nullptr},
        {"PregameEnvironmentHeap", nullptr},
        {"", nullptr},
    };
    for (const auto& [name, heap] : cases) EXPECT_EQ(DATAHEAP_FindByName(KZStringCrcConst(name)), heap) << name;
    EXPECT_STREQ(DataHeap_GetMenu()->name, "MenuHeap");
}

TEST(DataHeapNames, KnownHeapsTakeTheirSizesAndOthersStayUninitialised) {
    g_reports.clear();
    DataHeap_SetReportSink(CollectReport);
    DATAHEAP* game = DataHeap_GetGame();
    game->InitForHeap(nullptr, nullptr, 1);
    EXPECT_EQ(game->first_size, 106954752);
    EXPECT_EQ(game->second_size, 0);
    game->Shutdown();
    DataHeap_GetPregameEnvironment()->InitForHeap(nullptr, nullptr, 0);
    EXPECT_EQ(DataHeap_GetPregameEnvironment()->first_size, 655360000);
    DataHeap_GetPregameEnvironment()->Shutdown();
    DataHeap_GetMenu()->InitForHeap(nullptr, nullptr, 1);
    EXPECT_FALSE(DataHeap_GetMenu()->IsInitialized());
    EXPECT_EQ(g_reports, (std::vector<std::u16string>{u"unrecognized data heap"}));
    DataHeap_SetReportSink(nullptr);
}

}  // namespace

namespace {

TEST_F(DataHeap, ReportsReachTheReportChannelIntact) {
    DataHeap_SetReportSink(nullptr);
    KZReport_SetChannelEnabled(KZStringCrcConst("DATAHEAP"), 1);
    Create("broken", 1, false, "PKG:bad.iff");
    FinishLoad("broken");
    EXPECT_EQ(heap_->CreateContext(0, "PKG:good.iff", false, nullptr, nullptr, -1, 0, __LINE__), nullptr);
    KZReport_SetChannelEnabled(KZStringCrcConst("DATAHEAP"), 0);
    EXPECT_EQ(g_calls, (std::vector<CALL>{{1, Arg(1)}}));
}

}  // namespace

namespace {

TEST_F(DataHeap, AFullCallbackTableLosesTheCallbackButCountsTheReference) {
    for (int i = 0; i < DATAHEAP_CONTEXT_SLOT::CallbackCapacity; ++i) Create("crowded", i);
    Create("crowded", 100);
    EXPECT_EQ(g_reports, (std::vector<std::u16string>{u"max context callbacks exceeded"}));
    EXPECT_EQ(Slot("crowded")->reference_count, DATAHEAP_CONTEXT_SLOT::CallbackCapacity + 1);
    FinishLoad("crowded");
    heap_->Update();
    EXPECT_EQ(g_calls.size(), static_cast<size_t>(DATAHEAP_CONTEXT_SLOT::CallbackCapacity));
    // Once active, even a caller beyond the table hears at once.
    g_calls.clear();
    Create("crowded", 101);
    EXPECT_EQ(g_calls, (std::vector<CALL>{{0, Arg(101)}}));
}

}  // namespace

namespace {

TEST_F(DataHeap, StreamingContextsShareSlotsLikeStaticOnes) {
    KZPACKAGEWRITER_PACKAGE package{{{KZRESOURCE_SECTION::DRAM, KZRESOURCE_SECTION::DRAM, 8, false}}, {}};
    std::string bytes;
    ASSERT_TRUE(KZPackageWriter_WriteStreaming(package, u"PKG:stream.iff", &bytes));
    device_.files["stream.iff"] = bytes;
    KZASYNCCONTEXT* first = heap_->CreateAsyncContext(Name("crowd"), "PKG:stream.iff", 3, false, Record, Arg(1), -1,
                                                      0, __LINE__);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->stream_slot_count, 3);
    EXPECT_EQ(Slot("crowd")->kind, 1);
    EXPECT_EQ(Slot("crowd")->static_context, nullptr);
    EXPECT_EQ(heap_->CreateAsyncContext(Name("crowd"), "PKG:stream.iff", 3, false, Record, Arg(2), -1, 0, __LINE__),
              first);
    // A static create of the same name shares the slot but gets no context.
    EXPECT_EQ(Create("crowd", 3, false, "PKG:stream.iff"), nullptr);
    EXPECT_EQ(Slot("crowd")->reference_count, 3);

    FinishLoad("crowd");
    heap_->Update();
    EXPECT_EQ(State("crowd"), DATAHEAP::ACTIVE);
    EXPECT_FALSE(first->IsEmpty());
    EXPECT_EQ(g_calls, (std::vector<CALL>{{0, Arg(1)}, {0, Arg(2)}, {0, Arg(3)}}));

    for (int i = 0; i < 3; ++i) heap_->DestroyContext(Name("crowd"), nullptr, true);
    LoadingThread_Get()->manager.WaitForAll();
    EXPECT_EQ(Slot("crowd"), nullptr);
    EXPECT_TRUE(first->IsEmpty());
    // A static context of the name: the streaming one is not handed out.
    EXPECT_NE(Create("crowd", 4), nullptr);
    EXPECT_EQ(heap_->CreateAsyncContext(Name("crowd"), "PKG:stream.iff", 3, false, nullptr, nullptr, -1, 0, __LINE__),
              nullptr);
}

TEST_F(DataHeap, DestroyingTheHeapReleasesItsContextsAndDropsTheirPendingLoads) {
    KZPACKAGEWRITER_PACKAGE package{{{KZRESOURCE_SECTION::DRAM, KZRESOURCE_SECTION::DRAM, 8, false}}, {}};
    std::string bytes;
    ASSERT_TRUE(KZPackageWriter_WriteStreaming(package, u"PKG:stream.iff", &bytes));
    device_.files["stream.iff"] = bytes;
    KZASYNCCONTEXT* streaming = heap_->CreateAsyncContext(Name("crowd"), "PKG:stream.iff", 2, false, Record, Arg(1),
                                                          -1, 0, __LINE__);
    ASSERT_NE(streaming, nullptr);
    FinishLoad("crowd");
    heap_->Update();
    ASSERT_EQ(State("crowd"), DATAHEAP::ACTIVE);
    // A second load is still queued when the heap goes away.
    ASSERT_NE(Create("pending", 2), nullptr);
    KZCONTEXTMANAGER* manager = &LoadingThread_Get()->manager;
    ASSERT_NE(manager->FindRequest(Name("pending")), nullptr);

    heap_.reset();
    manager->Update();
    // Nothing of the heap is left queued for the loading thread.
    EXPECT_EQ(manager->FindRequest(Name("pending")), nullptr);
    EXPECT_EQ(manager->CountRequests(), 0);
}

}  // namespace
