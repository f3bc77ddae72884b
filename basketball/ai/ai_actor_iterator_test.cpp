#include "basketball/ai/ai_actor_iterator.h"

#include <gtest/gtest.h>

#include <vector>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "common/ai/ai_links.h"

namespace {

// A game world whose four actor lists the cases fill with players.
class ActorIterator : public testing::Test {
protected:
    ActorIterator() {
        world_ = AI_CreateFullWorld(AI_GetWorldSet(), AI_GAME_WORLD_ID);
        AI_SetGameWorld(world_);
        world_->populate = false;
        world_->Start();
        while (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0)) MoveToList(actor, 1);
        for (int32_t list = 1; list < AI_LIST_COUNT; ++list) {
            while (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(list)) Park(actor);
        }
    }
    ~ActorIterator() override {
        for (AI_PLAYER* player : players_) delete player;
        for (AI_QBL_ACTOR* actor : parked_actors_) MoveToList(actor, 0);
        AiWorldSet_DestroyAll(AI_GetWorldSet());
        AI_SetGameWorld(nullptr);
    }
    static void MoveToList(AI_QBL_ACTOR* actor, int32_t list) {
        AiLink_Unlink(&actor->list_link);
        AiLink_InsertBack(AI_GetActorList(list), &actor->list_link);
    }
    // Actors the world made are held aside so each case starts from empty lists.
    void Park(AI_QBL_ACTOR* actor) {
        AiLink_Unlink(&actor->list_link);
        parked_actors_.push_back(actor);
    }
    AI_PLAYER* AddOnList(int32_t list) {
        AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
        players_.push_back(new AI_PLAYER(world_));
        MoveToList(players_.back(), list);
        return players_.back();
    }

    AI_WORLD_FULL* world_ = nullptr;
    std::vector<AI_PLAYER*> players_;
    std::vector<AI_QBL_ACTOR*> parked_actors_;
};

TEST_F(ActorIterator, AllListsEmptyEndsAtIndexFour) {
    AI_ACTOR_ITERATOR it{};
    EXPECT_EQ(it.First(), nullptr);
    EXPECT_EQ(it.list_index, 4);
    EXPECT_EQ(it.next_actor, nullptr);
}

TEST_F(ActorIterator, TheCursorCrossesEmptyListsAhead) {
    AI_PLAYER* first = AddOnList(0);
    AI_PLAYER* last = AddOnList(3);
    AI_ACTOR_ITERATOR it{};
    EXPECT_EQ(it.First(), first);
    EXPECT_EQ(it.next_actor, last);
    EXPECT_EQ(it.list_index, 3);
    EXPECT_EQ(it.Next(), last);
    EXPECT_EQ(it.Next(), nullptr);
}

TEST_F(ActorIterator, ActorsOnlyOnListTwo) {
    AI_PLAYER* a = AddOnList(2);
    AI_ACTOR_ITERATOR it{};
    EXPECT_EQ(it.First(), a);
    EXPECT_EQ(it.next_actor, nullptr);
    EXPECT_EQ(it.list_index, 3);
    AI_PLAYER* b = AddOnList(2);
    EXPECT_EQ(it.First(), a);
    EXPECT_EQ(it.next_actor, b);
    EXPECT_EQ(it.list_index, 2);
}

}  // namespace
