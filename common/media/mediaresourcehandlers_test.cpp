#include "common/media/mediaresourcehandlers.h"

#include <gtest/gtest.h>

#include "kzlibrary/resource/kzresourcecontext.h"

namespace {

// A string table's item, then room for its entries, in one aligned block.
struct BLOCK {
    alignas(8) unsigned char bytes[16 + 3 * 12] = {};
    STRING_RESOURCE* Item() { return reinterpret_cast<STRING_RESOURCE*>(bytes); }
};

TEST(StringResourceRelocate, EntriesMustLieWholeInsideTheBlock) {
    struct CASE {
        const char* name;
        uint64_t count;
        uint64_t link;
        bool accepted;
    } cases[] = {
        {"three entries right after the item", 3, 9, true},
        {"no entries", 0, 0, true},
        {"a fourth entry past the end", 4, 9, false},
        {"a link before the block", 1, uint64_t(-64), false},
        {"a count whose bytes overflow", UINT64_MAX / 4, 9, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        BLOCK block;
        block.Item()->count = c.count;
        block.Item()->entries = c.link;
        EXPECT_EQ(StringResource_Relocate(block.Item(), block.bytes, block.bytes + sizeof block.bytes), c.accepted);
        const uint64_t expected = c.accepted && c.link ? reinterpret_cast<uint64_t>(block.bytes + 16) : c.link;
        EXPECT_EQ(block.Item()->entries, expected);  // unchanged when refused
    }
    EXPECT_FALSE(StringResource_Relocate(nullptr, nullptr, nullptr));
}

TEST(MediaResourceHandlers, RegisteredUnderTheirTypes) {
    MediaResourceHandlers_Register();
    EXPECT_EQ(KZResource_GetGlobal()->Find(STRING_RESOURCE_TYPE), StringResource_GetHandler());
    EXPECT_EQ(KZResource_GetGlobal()->Find(MOVIE_RESOURCE_TYPE), Movie_GetResourceHandler());
    EXPECT_EQ(Movie_GetResourceHandler()->Init(nullptr, nullptr, nullptr), 1);  // nothing to prepare
    EXPECT_EQ(StringResource_GetHandler()->IsWorkerSafe(0), 0);
    EXPECT_EQ(StringResource_GetHandler()->Deinit(nullptr, nullptr, nullptr), 1);
}

}  // namespace
