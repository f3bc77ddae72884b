// Test support: a fresh store root for the length of one test, named by
// KZPLAT_STORE_ROOT and removed afterwards with everything in it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sysinfo/plat_test_environment.h"

namespace plat::store {

class ScopedStoreRoot {
public:
    ScopedStoreRoot() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/plat_store_XXXXXX";
        if (mkdtemp(pattern.data())) root_ = pattern;
        environment_.Set("KZPLAT_STORE_ROOT", root_.c_str());
    }
    ~ScopedStoreRoot() {
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }
    ScopedStoreRoot(const ScopedStoreRoot&) = delete;
    ScopedStoreRoot& operator=(const ScopedStoreRoot&) = delete;

    const std::string& root() const { return root_; }
    std::string remote_folder() const { return root_ + "/remote"; }

private:
    plat::ScopedEnvironment environment_;
    std::string root_;
};

}  // namespace plat::store
