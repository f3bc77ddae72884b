#include "kzlibrary/audio/kzaudioeffectqueue.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

class EFFECT : public KZAUDIO_EFFECT_QUEUE::ENTRY {
public:
    EFFECT(KZAUDIO_EFFECT_QUEUE* queue, int id) : ENTRY(queue), id(id) {}
    KZRESULT* GetStatus(KZRESULT* out) const override { return *out = 0, out; }
    KZRESULT* GetVoiceStatus(KZRESULT* out) const override { return *out = 0, out; }
    int id;
};

class RECORDER : public KZAUDIO_EFFECT_QUEUE::VISITOR {
public:
    explicit RECORDER(std::function<void(EFFECT*)> action = nullptr) : action_(std::move(action)) {}
    void Visit(KZAUDIO_EFFECT_QUEUE*, KZAUDIO_EFFECT_QUEUE::ENTRY* entry) override {
        EFFECT* effect = static_cast<EFFECT*>(entry);
        visited.push_back(effect->id);
        if (action_) action_(effect);
    }
    std::vector<int> visited;

private:
    std::function<void(EFFECT*)> action_;
};

std::vector<int> RingOrder(KZAUDIO_EFFECT_QUEUE* queue) {
    std::vector<int> ids;
    for (auto* e = queue->Head()->Next(); e != queue->Head(); e = e->Next()) ids.push_back(static_cast<EFFECT*>(e)->id);
    return ids;
}

class AudioEffectQueueWalk : public ::testing::Test {
protected:
    void Fill(int count) {
        for (int i = 0; i < count; ++i) {
            effects.emplace_back(std::make_unique<EFFECT>(&queue, i));
            queue.Append(effects.back().get());
        }
    }
    KZAUDIO_EFFECT_QUEUE queue;
    std::vector<std::unique_ptr<EFFECT>> effects;
};

}  // namespace

TEST_F(AudioEffectQueueWalk, EmptyQueueNeverCallsTheVisitor) {
    RECORDER visitor;
    KZAudioEffectQueue_ForEachEntry(&visitor, &queue);
    EXPECT_TRUE(visitor.visited.empty());
    EXPECT_FALSE(queue.Head()->IsLinked());
}

TEST_F(AudioEffectQueueWalk, VisitsLastToFirstAndLeavesTheRingAsItWas) {
    Fill(4);
    RECORDER visitor;
    KZAudioEffectQueue_ForEachEntry(&visitor, &queue);
    EXPECT_EQ(visitor.visited, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(RingOrder(&queue), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(AudioEffectQueueWalk, RemovingTheVisitedEntryContinuesWithTheNext) {
    Fill(4);
    RECORDER visitor([](EFFECT* e) {
        if (e->id == 2) e->Unlink();
    });
    KZAudioEffectQueue_ForEachEntry(&visitor, &queue);
    EXPECT_EQ(visitor.visited, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(RingOrder(&queue), (std::vector<int>{0, 1, 3}));
}

TEST_F(AudioEffectQueueWalk, RemovingEveryEntryVisitsEachOnce) {
    Fill(5);
    RECORDER visitor([](EFFECT* e) { e->Unlink(); });
    KZAudioEffectQueue_ForEachEntry(&visitor, &queue);
    EXPECT_EQ(visitor.visited, (std::vector<int>{4, 3, 2, 1, 0}));
    EXPECT_TRUE(RingOrder(&queue).empty());
}

TEST_F(AudioEffectQueueWalk, RemovingAnEntryNotYetWalkedSkipsIt) {
    Fill(4);
    EFFECT* first = effects[0].get();
    RECORDER visitor([first](EFFECT* e) {
        if (e->id == 3) first->Unlink();
    });
    KZAudioEffectQueue_ForEachEntry(&visitor, &queue);
    EXPECT_EQ(visitor.visited, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(RingOrder(&queue), (std::vector<int>{1, 2, 3}));
}

TEST_F(AudioEffectQueueWalk, InsertionsAheadOfTheWalkAreVisitedBehindItAreNot) {
    Fill(2);
    EFFECT ahead(&queue, 10), behind(&queue, 11);
    RECORDER visitor([&](EFFECT* e) {
        if (e->id != 1) return;
        ahead.InsertAfter(queue.Head());    // not yet walked
        behind.InsertBefore(queue.Head());  // already behind the walk
    });
    KZAudioEffectQueue_ForEachEntry(&visitor, &queue);
    EXPECT_EQ(visitor.visited, (std::vector<int>{1, 0, 10}));
    ahead.Unlink();
    behind.Unlink();
}

TEST(AudioEffectQueueSentinel, AnswersSentinelAndItsKinds) {
    KZAUDIO_EFFECT_QUEUE queue;
    KZAUDIO_EFFECT_QUEUE::ENTRY_SENTINEL sentinel(&queue);
    KZRESULT result = 0;
    EXPECT_EQ(*sentinel.GetStatus(&result), 0x3E057203u);
    EXPECT_EQ(KZStringCrcConst("SENTINEL"), 0x3E057203u);
    EXPECT_NE(sentinel.IsKindOf(KZAUDIO_EFFECT_QUEUE::ENTRY::ClassId), nullptr);
    EXPECT_NE(sentinel.IsKindOf(KZBASECLASS::ClassId), nullptr);
}
