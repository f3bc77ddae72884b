#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/kzui/kzui.h"
#include "common/kzui/kzui_testing.h"
#include "common/kzui/kzuiwidget.h"

namespace {

using namespace kzui_testing;

// Records the order in which elements ran their lists: every list of these
// trees sets "Hit" through IncrementValue and the recorder notes who ran.
struct ORDER_RECORDER final : KZUIELEMENTCALLBACKHANDLER {
    int HandleElementCallback(string_crc callback, KZUIELEMENT* element) override {
        calls.push_back({callback, element->name});
        return 0;
    }
    std::vector<std::pair<string_crc, string_crc>> calls;
};

// A widget that takes every event named "Take".
struct TAKING_WIDGET final : KZUIWIDGET {
    int HandleEvent(KZUI*, KZUIELEMENT*, string_crc event) override { return event == Crc("Take") ? 1 : 0; }
};

// Collects the game events the "Logging" lists raise: the order of delivery.
struct GAME_LOG final : KZUIGAMEEVENTHANDLER {
    int HandleGameEvent(const KZUIVALUE& event, const KZUIVALUE&, const KZUIVALUE&, KZUIELEMENT*) override {
        names.push_back(event.GetStringCrc());
        return 0;
    }
    std::vector<string_crc> names;
};

class UiDelivery : public ::testing::Test {
protected:
    UiDelivery() {
        ui_->Reset();
        ui_->Start();
        KZUI_RegisterWidgetType(Crc("Taker"), [] { return static_cast<KZUIWIDGET*>(new TAKING_WIDGET); });
        ui_->AddGameEventHandler(log_.get());
    }
    ~UiDelivery() override {
        while (KZUIELEMENT* root = ui_->GetFirstRoot()) ui_->PopRoot(root);
        for (auto& tree : trees_)
            if (!ui_->IsRoot(tree->Root())) ui_->ReleaseElementTree(tree->Root());
        ui_->Reset();
        KZUI_UnregisterWidgetType(Crc("Taker"));
    }
    TREE* Make(const KZUIELEMENT_SOURCE& source) {
        trees_.push_back(std::make_unique<TREE>(source));
        EXPECT_TRUE(trees_.back()->ok());
        return trees_.back().get();
    }
    // An element whose list for the event appends its name to the log.
    static KZUIELEMENT_SOURCE Logging(const char* name, const char* event, std::vector<KZUIELEMENT_SOURCE> children = {},
                                      const char* state = "START_STATE") {
        KZUIELEMENT_SOURCE e = Element(name, "Group", std::move(children));
        On(&e, state, event, {Command(11, {KZUIArg_Crc(e.name), KZUIArg_Int(0)})});
        return e;
    }
    // How often the element ran a "Logging" list.
    int32_t Hits(KZUIELEMENT* e) const {
        return static_cast<int32_t>(std::count(log_->names.begin(), log_->names.end(), e->name));
    }

    KZUI* ui_ = KZUI_Get();
    std::vector<std::unique_ptr<TREE>> trees_;
    std::unique_ptr<GAME_LOG> log_ = std::make_unique<GAME_LOG>();
};

TEST_F(UiDelivery, RootsAreOrderedByPriorityLaterFirstAmongEquals) {
    TREE* a = Make(Element("A"));
    TREE* b = Make(Element("B"));
    TREE* low = Make(Element("Low"));
    ui_->PushRoot(low->Root(), -1, 1);
    ui_->PushRoot(a->Root(), 0, 1);
    ui_->PushRoot(b->Root(), 0, 1);
    std::vector<KZUIELEMENT*> order;
    for (KZUIELEMENT* r = ui_->GetFirstRoot(); r; r = ui_->GetNextRoot(r)) order.push_back(r);
    EXPECT_EQ(order, (std::vector<KZUIELEMENT*>{b->Root(), a->Root(), low->Root()}));
}

TEST_F(UiDelivery, EventsReachChildrenBeforeParentsAndStopAtTheFirstHandler) {
    GAME_LOG& log = *log_;
    TREE* tree = Make(Logging("Root", "Ping", {Logging("C1", "Ping", {Logging("G1", "Ping")}), Logging("C2", "Ping")}));
    ui_->PushRoot(tree->Root(), 0, 1);
    EXPECT_EQ(ui_->SendEventToElement(0, Crc("Ping")), 0);  // command lists never count as handled
    EXPECT_EQ(log.names, (std::vector<string_crc>{Crc("G1"), Crc("C1"), Crc("C2"), Crc("Root")}));

    // A widget that takes the event ends the delivery.
    KZUIELEMENT_SOURCE source = Element("Root2", "Group", {Logging("First", "Take"), Logging("Second", "Take")});
    On(&source.children[0], "START_STATE", "Init", {Set("WidgetType", KZUIArg_Crc(Crc("Taker")))});
    TREE* taking = Make(source);
    ui_->PushRoot(taking->Root(), 1, 1);  // widgets attach after "Init"
    ASSERT_TRUE(taking->Find("First")->HasWidget());
    log.names.clear();
    EXPECT_EQ(ui_->SendEventToElement(0, Crc("Take")), 1);
    EXPECT_TRUE(log.names.empty());  // "First" answered through its widget, its own list never ran
}

TEST_F(UiDelivery, AStateWithoutTheEventFallsBackToAll) {
    KZUIELEMENT_SOURCE e = Logging("E", "Ping", {}, "ALL");
    TREE* tree = Make(e);
    ui_->PushRoot(tree->Root(), 0, 1);
    tree->Root()->values->SetValue(KZUI_KEY_STATE, KZUIVALUE::StringCrc(Crc("S")));
    ui_->SendEvent(tree->Root(), Crc("Ping"));
    EXPECT_EQ(Hits(tree->Root()), 1);
}

TEST_F(UiDelivery, AHandledInitStopsInitForTheRestOfTheTree) {
    // "Taker" widgets are attached only after "Init", so the taking element
    // here is one that a pre-set database already marks.
    struct INIT_TAKER final : KZUIELEMENTCALLBACKHANDLER {
        int HandleElementCallback(string_crc callback, KZUIELEMENT* element) override {
            // Give the first child a widget before the tree is bound.
            if (callback == Crc("PrePush")) {
                KZUIELEMENT* first = element->first_child;
                first->extension = &widget;
                first->flags |= KZUIELEMENT_FLAG_WIDGET;
            }
            return 0;
        }
        struct W final : KZUIWIDGET {
            int HandleEvent(KZUI*, KZUIELEMENT*, string_crc event) override { return event == KZUI_EVENT_INIT; }
            void Detach(KZUI*, KZUIELEMENT*) override {}
        } widget;
    } taker;
    TREE* tree = Make(Logging("Root", "Init", {Element("First"), Logging("Later", "Init")}));
    ui_->AddElementCallbackHandler(&taker);
    ui_->PushRoot(tree->Root(), 0, 1);
    EXPECT_EQ(Hits(tree->Find("Later")), 0);
    EXPECT_EQ(Hits(tree->Root()), 0);
    // The widget is the test's: take it away before the pop would delete it.
    tree->Find("First")->extension = nullptr;
    tree->Find("First")->flags &= static_cast<uint16_t>(~KZUIELEMENT_FLAG_WIDGET);
    ui_->RemoveHandler(&taker);

    TREE* plain = Make(Logging("Root2", "Init", {Logging("Child", "Init")}));
    ui_->PushRoot(plain->Root(), 0, 1);
    EXPECT_EQ(Hits(plain->Root()), 1);
    EXPECT_EQ(Hits(plain->Find("Child")), 1);
}

TEST_F(UiDelivery, PushKeepsAnExistingDrawFilterAndStashedRootsGetNothing) {
    KZUIELEMENT_SOURCE source = Logging("Root", "Ping");
    On(&source, "START_STATE", "Init", {Set("DrawFilter", KZUIArg_Int(2))});
    TREE* tree = Make(source);
    ui_->PushRoot(tree->Root(), 0, 4);
    EXPECT_EQ(tree->Root()->values->GetIntOr(Crc("DrawFilter"), 0), 2);
    TREE* other = Make(Element("Other"));
    ui_->PushRoot(other->Root(), 0, 4);
    EXPECT_EQ(other->Root()->values->GetIntOr(Crc("DrawFilter"), 0), 4);

    ASSERT_TRUE(ui_->StashElement(Crc("Root")));
    EXPECT_FALSE(ui_->StashElement(Crc("Nobody")));
    ui_->SendEventToElement(0, Crc("Ping"));
    ui_->Update(0.1f);
    EXPECT_EQ(Hits(tree->Root()), 0);
    ORDER_RECORDER recorder;
    ui_->AddElementCallbackHandler(&recorder);
    ASSERT_TRUE(ui_->RestoreStashedElement(Crc("Root")));
    EXPECT_TRUE(ui_->IsRoot(tree->Root()));
    EXPECT_TRUE(recorder.calls.empty());  // no "Init", no callbacks
    ui_->SendEventToElement(0, Crc("Ping"));
    EXPECT_EQ(Hits(tree->Root()), 1);
    ui_->RemoveHandler(&recorder);
}

TEST_F(UiDelivery, PostedEventsJoinTheDrainAndTheRingHolds1024) {
    // "A" posts "Second" to "B" when it gets "First".
    KZUIELEMENT_SOURCE a = Element("A");
    On(&a, "START_STATE", "First", {Command(4, {KZUIArg_Crc(Crc("B")), KZUIArg_Crc(Crc("Second"))})});
    TREE* tree = Make(Element("Root", "Group", {a, Logging("B", "Second")}));
    ui_->PushRoot(tree->Root(), 0, 1);
    ASSERT_NE(ui_->PostEvent(Crc("A"), Crc("First")), nullptr);
    ui_->ProcessPostedEvents();
    EXPECT_EQ(Hits(tree->Find("B")), 1);
    EXPECT_EQ(ui_->PendingPosts(), 0);

    for (int i = 0; i < KZUI_POSTED_CAPACITY; ++i) ASSERT_NE(ui_->PostEventSimple(Crc("Nothing")), nullptr) << i;
    EXPECT_EQ(ui_->PostEventSimple(Crc("Nothing")), nullptr);
    ui_->ProcessPostedEvents();
    EXPECT_EQ(ui_->PendingPosts(), 0);
}

TEST_F(UiDelivery, TimedEventsTableAndTimerKey) {
    for (int i = 0; i < KZUI_TIMED_CAPACITY - 1; ++i) ui_->PostTimedEvent(0, Crc("Later"), 10.0f);
    EXPECT_FALSE(KZUI_HasDiagnostic(KZUI_DIAGNOSTIC_TIMED_TABLE_FULL));
    ui_->PostTimedEvent(0, Crc("Later"), 10.0f);
    EXPECT_TRUE(KZUI_HasDiagnostic(KZUI_DIAGNOSTIC_TIMED_TABLE_FULL));
    EXPECT_EQ(ui_->timed_count, KZUI_TIMED_CAPACITY - 1);
    ui_->Reset();
    ui_->Start();
    ui_->AddGameEventHandler(log_.get());

    KZUIELEMENT_SOURCE source = Logging("Root", "TIMER_END");
    On(&source, "START_STATE", "Init", {Set("Timer", KZUIArg_Float(0.05f))});
    TREE* tree = Make(source);
    ui_->PushRoot(tree->Root(), 0, 1);
    ui_->Update(0.033f);
    EXPECT_NEAR(tree->Root()->values->GetFloatOr(Crc("Timer"), -1.0f), 0.017f, 1e-6f);
    EXPECT_EQ(Hits(tree->Root()), 0);
    ui_->Update(0.033f);
    EXPECT_EQ(Hits(tree->Root()), 1);
    EXPECT_EQ(tree->Root()->values->GetFloatOr(Crc("Timer"), -1.0f), -1.0f);
}

TEST_F(UiDelivery, PausingWithScaleZeroHoldsTimedEventsAndIgnoresNewOnes) {
    TREE* tree = Make(Logging("Root", "Later"));
    ui_->PushRoot(tree->Root(), 0, 1);
    ui_->PostTimedEvent(Crc("Root"), Crc("Later"), 0.05f);
    ui_->SetFlags(KZUI_FLAG_PAUSE_REQUEST, KZUI_FLAG_PAUSE_REQUEST);
    ui_->Update(0.1f);  // the pause takes effect now: the delay does not run down
    EXPECT_EQ(Hits(tree->Root()), 0);
    EXPECT_FLOAT_EQ(ui_->TimedEvents()[0].delay, 0.05f);
    ui_->PostTimedEvent(Crc("Root"), Crc("Later"), 0.0f);
    EXPECT_EQ(ui_->timed_count, 1);  // refused while paused at scale 0
    ui_->SetFlags(0, KZUI_FLAG_PAUSE_REQUEST);
    ui_->Update(0.1f);
    EXPECT_EQ(Hits(tree->Root()), 1);
}

TEST_F(UiDelivery, HandlersAreAskedInListOrderAndPrependedOnesFirst) {
    struct NAMED final : KZUIELEMENTCALLBACKHANDLER {
        NAMED(std::vector<int>* log, int id, int answer) : log_(log), id_(id), answer_(answer) {}
        int HandleElementCallback(string_crc, KZUIELEMENT*) override {
            log_->push_back(id_);
            return answer_;
        }
        std::vector<int>* log_;
        int id_, answer_;
    };
    std::vector<int> log;
    NAMED first(&log, 1, 0), second(&log, 2, 1), early(&log, 0, 0);
    ui_->AddElementCallbackHandler(&first);
    ui_->AddElementCallbackHandler(&second);
    ui_->PrependElementCallbackHandler(&early);
    ui_->AddElementCallbackHandler(&first);  // already in a list: stays where it is
    KZUIELEMENT element{};
    EXPECT_EQ(ui_->SendElementCallback(Crc("Anything"), &element), 1);
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2}));
    KZUI::RemoveHandler(&second);
    KZUI::RemoveHandler(&second);  // in no list: nothing changes
    log.clear();
    EXPECT_EQ(ui_->SendElementCallback(Crc("Anything"), &element), 0);
    EXPECT_EQ(log, (std::vector<int>{0, 1}));
}

TEST_F(UiDelivery, SceneTimeLoopsOrStopsOnceAtTheEnd) {
    struct CASE {
        int looped;
        float expected;
        int ends;
    } cases[] = {{1, 0.1f, 0}, {0, 1.0f, 1}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.looped);
        TREE* tree = Make(Logging(c.looped ? "L" : "U", "ANIMATION_END"));
        ui_->PushRoot(tree->Root(), 0, 1);
        KZUIDATABASE* db = tree->Root()->values;
        db->SetValue(Crc("SceneRate"), KZUIVALUE::Float(2.0f));
        db->SetValue(Crc("SceneEnd"), KZUIVALUE::Float(1.0f));
        db->SetValue(Crc("SceneTime"), KZUIVALUE::Float(0.9f));
        db->SetValue(Crc("SceneLooped"), KZUIVALUE::Int(c.looped));
        ui_->Update(0.1f);
        EXPECT_NEAR(db->GetFloatOr(Crc("SceneTime"), -1.0f), c.expected, 1e-6f);
        ui_->Update(0.1f);
        if (!c.looped) {
            EXPECT_EQ(Hits(tree->Root()), c.ends);  // a later update at the end sends nothing
        }
        ui_->PopRoot(tree->Root());
    }
}

TEST_F(UiDelivery, RenderDrawsRootsByFilterAndNotesAMissingUpdate) {
    TREE* a = Make(Element("A"));
    TREE* b = Make(Element("B"));
    ui_->PushRoot(a->Root(), 0, 1);
    ui_->PushRoot(b->Root(), 0, 2);
    static std::vector<string_crc> drawn;
    drawn.clear();
    ui_->draw_tree = [](KZUI*, KZUIELEMENT* root) { drawn.push_back(root->name); };
    ui_->Update(0.0f);
    ui_->Render(nullptr, 2);
    EXPECT_EQ(drawn, std::vector<string_crc>{Crc("B")});
    EXPECT_FALSE(KZUI_HasDiagnostic(KZUI_DIAGNOSTIC_RENDER_WITHOUT_UPDATE));
    ui_->Render(nullptr, 1);
    EXPECT_TRUE(KZUI_HasDiagnostic(KZUI_DIAGNOSTIC_RENDER_WITHOUT_UPDATE));
}

TEST_F(UiDelivery, PendingRootOperationsRunAtTheNextUpdateAndOverflowIsDropped) {
    TREE* tree = Make(Element("Queued"));
    ASSERT_TRUE(ui_->QueuePushRoot(tree->Root(), 0, 1));
    EXPECT_FALSE(ui_->IsRoot(tree->Root()));
    ui_->Update(0.0f);
    EXPECT_TRUE(ui_->IsRoot(tree->Root()));
    for (int i = 0; i < KZUI_PENDING_ROOT_LIMIT; ++i) ASSERT_TRUE(ui_->QueueRemoveRoot(nullptr));
    EXPECT_FALSE(ui_->QueuePushRoot(tree->Root(), 0, 1));
    ui_->Update(0.0f);
    EXPECT_EQ(ui_->pending_count, 0);

    // A linked element is refused.
    TREE* other = Make(Element("Parent", "Group", {Element("Kid")}));
    ui_->PushRoot(other->Find("Kid"), 0, 1);
    EXPECT_FALSE(ui_->IsRoot(other->Find("Kid")));
}

TEST_F(UiDelivery, CommandsRunInOrderAndSendsToThisFinishFirst) {
    // Root: Set A=1; send "Inner" to THIS (which sets B = A + 1 via increment of a copy); Set A=5.
    KZUIELEMENT_SOURCE e = Element("Root");
    On(&e, "START_STATE", "Go",
       {Set("Order", KZUIArg_Int(1)), Command(5, {KZUIArg_Crc(Crc("THIS")), KZUIArg_Crc(Crc("Inner"))}),
        Set("Order", KZUIArg_Int(3))});
    On(&e, "START_STATE", "Inner", {Command(2, {KZUIArg_Crc(Crc("Order"))}), Set("Seen", KZUIArg_Text(4, u"Order"))});
    TREE* tree = Make(e);
    ui_->PushRoot(tree->Root(), 0, 1);
    ui_->SendEvent(tree->Root(), Crc("Go"));
    KZUIDATABASE* db = tree->Root()->values;
    EXPECT_EQ(db->GetIntOr(Crc("Order"), 0), 3);
    // The expression was stored unevaluated: it reads the final value.
    EXPECT_EQ(db->GetIntOr(Crc("Seen"), 0), 3);
}

TEST_F(UiDelivery, IncrementAndDecrementByValueType) {
    struct CASE {
        const char* name;
        KZUIVALUE start;
        int opcode;
        KZUIVALUE expected;
    } cases[] = {
        {"int up", KZUIVALUE::Int(4), 2, KZUIVALUE::Int(5)},
        {"float up", KZUIVALUE::Float(0.5f), 2, KZUIVALUE::Float(1.5f)},
        {"int down", KZUIVALUE::Int(4), 3, KZUIVALUE::Int(3)},
        {"string unchanged", KZUIVALUE::String(u"x"), 2, KZUIVALUE::String(u"x")},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        KZUIELEMENT_SOURCE e = Element("Root");
        On(&e, "START_STATE", "Go", {Command(c.opcode, {KZUIArg_Crc(Crc("K"))})});
        TREE tree(e);
        ui_->PushRoot(tree.Root(), 0, 1);
        tree.Root()->values->SetValue(Crc("K"), c.start);
        ui_->SendEvent(tree.Root(), Crc("Go"));
        KZUIVALUE v;
        ASSERT_TRUE(tree.Root()->values->GetValue(Crc("K"), &v));
        EXPECT_EQ(v.type, c.expected.type);
        const uint64_t got = v.payload.bits, want = c.expected.payload.bits;
        EXPECT_EQ(got, want);
        ui_->PopRoot(tree.Root());
    }
}

TEST_F(UiDelivery, SkippedOpcodesStillAdvanceOverTheirArguments) {
    KZUIELEMENT_SOURCE e = Element("Root");
    std::vector<KZUIELEMENT_SOURCE_COMMAND> list;
    for (int opcode : {7, 9, 31, 45, 63})
        list.push_back(Command(opcode, {KZUIArg_Crc(Crc("K")), KZUIArg_Int(1), KZUIArg_Int(2)}));
    list.push_back(Set("After", KZUIArg_Int(1)));
    On(&e, "START_STATE", "Go", list);
    TREE* tree = Make(e);
    ui_->PushRoot(tree->Root(), 0, 1);
    ui_->SendEvent(tree->Root(), Crc("Go"));
    EXPECT_EQ(tree->Root()->values->GetCount(), 2);  // "DrawFilter" and "After" only
    EXPECT_EQ(tree->Root()->values->GetIntOr(Crc("After"), 0), 1);
}

}  // namespace

namespace {

TEST(UiPointer, ThePointerIsCentredOnTheCanvasAndMovedOnlyWhenItMoves) {
    KZUI* ui = KZUI_Get();
    ui->Reset();
    ui->SetScreenSize(1280.0f, 720.0f);
    ui->SetPointer(0.75f, 0.25f, 1, 0);
    EXPECT_FLOAT_EQ(ui->pointer_centred[0], 320.0f);
    EXPECT_FLOAT_EQ(ui->pointer_centred[1], -180.0f);
    EXPECT_EQ(ui->pointer.moved, 1);
    EXPECT_EQ(ui->pointer.button_repeat, 1);
    EXPECT_EQ(ui->pointer.button_state, 0);
    ui->SetPointer(0.75f, 0.25f, 0, 1);  // the same place: not moved, new buttons
    EXPECT_EQ(ui->pointer.moved, 0);
    EXPECT_EQ(ui->pointer.button_state, 1);
    ui->SetPointerButtons(1, 1);
    EXPECT_EQ(ui->pointer.button_repeat, 1);
    EXPECT_FLOAT_EQ(ui->pointer_position[0], 0.75f);

    // Clearing the hit keeps the button and moved flags.
    KZUIELEMENT text;
    ui->pointer.element = &text;
    ui->pointer.valid = 1;
    ui->pointer.depth_near = 3.0f;
    ui->pointer.moved = 1;
    ui->ClearPointerHit();
    EXPECT_EQ(ui->pointer.element, nullptr);
    EXPECT_EQ(ui->pointer.valid, 0);
    EXPECT_FLOAT_EQ(ui->pointer.depth_near, 0.0f);
    EXPECT_EQ(ui->pointer.moved, 1);
    EXPECT_EQ(ui->pointer.button_state, 1);
    ui->Reset();
}

TEST(UiPointer, TheViewportOverrideReplacesTheWindowCorners) {
    KZUI* ui = KZUI_Get();
    ui->Reset();
    ui->SetScreenSize(1280.0f, 720.0f);
    float window[8];
    ui->GetViewWindow(window);
    const float screen[8] = {-640.0f, 360.0f, -4.0f, 0.0f, 640.0f, -360.0f, -20000.0f, 0.0f};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(window[i], screen[i]) << i;
    ui->SetViewportOverride(10, 20, 300, 200);
    ui->GetViewWindow(window);
    const float overridden[8] = {10.0f, 20.0f, -4.0f, 0.0f, 300.0f, 200.0f, -20000.0f, 0.0f};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(window[i], overridden[i]) << i;
    ui->ClearViewportOverride();
    EXPECT_EQ(ui->viewport.on, 0);
    EXPECT_EQ(ui->viewport.x, 0);
    ui->GetViewWindow(window);
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(window[i], screen[i]) << i;
    ui->Reset();
}

}  // namespace

#include "kzlibrary/heap/kzgeneralheap.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/kzonline/kzlog.h"
#include "kzlibrary/report/kzreport_testing.h"

namespace {

TEST(UiHeapReport, ARequestedReportListsEveryBlockOnceAndItsTotalsAddUp) {
    KZUI* ui = KZUI_Get();
    ui->Reset();
    alignas(64) static unsigned char memory[4096];
    KZHEAP heap;
    heap.ConstructNamed(0, nullptr, 0, u"ui report");
    ASSERT_EQ(heap.AddMemory(memory, sizeof memory, KZ_FILE_HASH, __LINE__, 0), 1);
    ASSERT_TRUE(KZUI_Start(&heap, 1280, 720));
    void* small = heap.Allocate(16, 0, 0, KZ_FILE_HASH, __LINE__);
    void* large = heap.Allocate(64, 0, 0, KZ_FILE_HASH, __LINE__);
    void* odd = heap.Allocate(24, 0, 0, KZ_FILE_HASH, __LINE__);
    ASSERT_EQ(heap.GetBlockSize(small), 16u);
    ASSERT_EQ(heap.GetBlockSize(large), 64u);
    heap.Free(odd, KZ_FILE_HASH, __LINE__);
    {
        kzreport_testing::CAPTURED_OUTPUT output;
        KZReport_SetChannelEnabled(KZStringCrcConst("KZUI"), 1);
        ui->Update(0.0f);
        EXPECT_TRUE(output.lines.empty());  // nothing asked
        ui->RequestHeapReport();
        ui->Update(0.0f);
        const std::string all = output.All();
        EXPECT_NE(all.find("A:16, "), std::string::npos) << all;
        EXPECT_NE(all.find("A:64, "), std::string::npos) << all;
        EXPECT_NE(all.find("F:"), std::string::npos) << all;
        EXPECT_NE(all.find("\n\nTotals:  8:0, 16:1, 32:0, 64:1\n"), std::string::npos) << all;
        // The request is served once; the counts add up over reports.
        output.lines.clear();
        ui->Update(0.0f);
        EXPECT_TRUE(output.lines.empty());
        ui->RequestHeapReport();
        ui->Update(0.0f);
        EXPECT_NE(output.All().find("Totals:  8:0, 16:2, 32:0, 64:2\n"), std::string::npos) << output.All();
    }
    heap.Free(small, KZ_FILE_HASH, __LINE__);
    heap.Free(large, KZ_FILE_HASH, __LINE__);
    KZUI_Reset();
    ui->Reset();
}

TEST(UiRootLog, PushedAndPoppedRootsAreLoggedByNameWhileTheLogIsOn) {
    using namespace kzui_testing;
    KZUI* ui = KZUI_Get();
    ui->Reset();
    KZLOG* log = KZLog_GetGeneral();
    const int32_t saved_enabled = log->enabled;
    TREE quiet(Element("Quiet"));
    log->enabled = 0;
    ui->PushRoot(quiet.Root(), 0, 1);
    const int32_t before = log->total;
    log->enabled = 1;
    TREE loud(Element("Loud"));
    ui->PushRoot(loud.Root(), 0, 1);
    ASSERT_EQ(log->total, before + 1);
    EXPECT_EQ(KZLog_GetRecent(log, 0)->event, KZStringCrcConst("KZUI::PushRoot"));
    EXPECT_EQ(KZLog_GetRecent(log, 0)->words[0], Crc("Loud"));
    ui->PopRoot(loud.Root());
    EXPECT_EQ(KZLog_GetRecent(log, 0)->event, KZStringCrcConst("KZUI::PopRoot"));
    EXPECT_EQ(log->total, before + 2);
    log->enabled = 0;
    ui->PopRoot(quiet.Root());
    EXPECT_EQ(log->total, before + 2);
    log->enabled = saved_enabled;
    ui->Reset();
}

}  // namespace

namespace {

int g_pointer_hit_calls = 0;

TEST(UiPointer, TheHitCallbackRunsEachUpdateWhileTheHitIsValid) {
    KZUI* ui = KZUI_Get();
    ui->Reset();
    g_pointer_hit_calls = 0;
    ui->SetPointerHitCallback([](KZUI*) { ++g_pointer_hit_calls; });
    ui->Update(0.0f);
    EXPECT_EQ(g_pointer_hit_calls, 0);
    ui->pointer.valid = 1;
    ui->Update(0.0f);
    ui->Update(0.0f);
    EXPECT_EQ(g_pointer_hit_calls, 2);
    ui->ClearPointerHit();
    ui->Update(0.0f);
    EXPECT_EQ(g_pointer_hit_calls, 2);
    ui->Reset();
    EXPECT_EQ(ui->pointer_hit_callback, nullptr);
}

}  // namespace
