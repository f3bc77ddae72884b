#include "platform/process/plat_process.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct FOUND_MODULES {
    std::vector<std::string> paths;
    std::vector<plat::LoadedModule> modules;
};

bool Collect(const plat::LoadedModule& module, void* context) {
    FOUND_MODULES* found = static_cast<FOUND_MODULES*>(context);
    found->paths.emplace_back(module.path);
    found->modules.push_back(module);
    return true;
}

bool StopAtFirst(const plat::LoadedModule&, void* context) {
    ++*static_cast<int*>(context);
    return false;
}

TEST(PlatProcess, ExecutableIsListedFirstUnderItsOwnPathAndHoldsThisCode) {
    FOUND_MODULES found;
    ASSERT_TRUE(plat::EnumerateLoadedModules(Collect, &found));
    ASSERT_GE(found.paths.size(), 2u);  // the executable and at least libc
    EXPECT_EQ(plat::ExecutablePath(), found.paths[0]);
    uintptr_t code = reinterpret_cast<uintptr_t>(&Collect);
    EXPECT_GE(code, found.modules[0].base);
    EXPECT_LT(code, found.modules[0].base + found.modules[0].size);
}

TEST(PlatProcess, VisitorCanStopTheWalk) {
    int visits = 0;
    EXPECT_TRUE(plat::EnumerateLoadedModules(StopAtFirst, &visits));
    EXPECT_EQ(1, visits);
    EXPECT_FALSE(plat::EnumerateLoadedModules(nullptr, nullptr));
}

TEST(PlatProcess, CaptureRespectsTheLimitAndRejectsBadArguments) {
    uintptr_t addresses[4] = {};
    EXPECT_EQ(2, plat::CaptureReturnAddresses(addresses, 2, 0));
    EXPECT_NE(0u, addresses[0]);
    EXPECT_EQ(0u, addresses[2]);
    EXPECT_EQ(0, plat::CaptureReturnAddresses(nullptr, 4, 0));
    EXPECT_EQ(0, plat::CaptureReturnAddresses(addresses, 0, 0));
    EXPECT_EQ(0, plat::CaptureReturnAddresses(addresses, 4, -1));
}

}  // namespace
