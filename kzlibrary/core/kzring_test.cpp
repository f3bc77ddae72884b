#include "kzlibrary/core/kzring.h"

#include <gtest/gtest.h>

namespace {

// An object of a list whose links address the objects: a table pointer's
// worth of bytes, then the links.
struct ITEM {
    void* table = nullptr;
    KZLIST_ENCLOSING_LINKS links{};
};
static_assert(offsetof(ITEM, links) == KZLIST_ENCLOSING_LINK_OFFSET);

void LinkRing(ITEM* items, int count) {
    for (int i = 0; i < count; ++i) {
        items[i].links.next = &items[(i + 1) % count];
        items[i].links.previous = &items[(i + count - 1) % count];
    }
}

TEST(KzListEnclosing, UnlinkJoinsTheNeighboursAndPointsTheNodeAtItsOwnObject) {
    ITEM items[3];
    LinkRing(items, 3);
    KZList_UnlinkEnclosing(&items[1].links);
    EXPECT_EQ(items[0].links.next, &items[2]);
    EXPECT_EQ(items[2].links.previous, &items[0]);
    EXPECT_EQ(items[1].links.next, &items[1]);
    EXPECT_EQ(items[1].links.previous, &items[1]);
    // Untouched links stay as they were.
    EXPECT_EQ(items[0].links.previous, &items[2]);
    EXPECT_EQ(items[2].links.next, &items[0]);
}

TEST(KzListEnclosing, UnlinkingTheLastButOneLeavesASelfLinkedSurvivor) {
    ITEM items[2];
    LinkRing(items, 2);
    KZList_UnlinkEnclosing(&items[0].links);
    EXPECT_EQ(items[1].links.next, &items[1]);
    EXPECT_EQ(items[1].links.previous, &items[1]);
    // A node already alone unlinks onto itself again.
    KZList_UnlinkEnclosing(&items[0].links);
    EXPECT_EQ(items[0].links.next, &items[0]);
}

}  // namespace
