// Every layer registers init nodes from static initialisers; they must survive
// linking. This executable links exactly the objects the game executable links.
#include <gtest/gtest.h>

#include <set>

#include "kzlibrary/core/kzlibrary_lists.h"

namespace {

std::set<string_crc> RegisteredInitFunctionNames() {
    std::set<string_crc> names;
    for (auto* node = KZLibrary_FirstInitFunction(); node; node = KZLibrary_NextInitFunction(node)) {
        string_crc name = 0;
        names.insert(*node->GetNameHash(&name));
    }
    return names;
}

TEST(LayerRegistration, EveryLayerHasItsInitNodeInTheInitList) {
    std::set<string_crc> names = RegisteredInitFunctionNames();
    for (const char* function :
         {"KZLibrary_InitModule", "Common_InitModule", "Basketball_InitModule", "Qbl_InitModule",
          "Director2_InitModule"}) {
        EXPECT_EQ(names.count(KZStringCrcConst(function)), 1u) << function;
    }
}

}  // namespace
