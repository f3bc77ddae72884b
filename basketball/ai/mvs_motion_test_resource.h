// A motion resource written from a description for tests, checked and
// relocated as the loader does, and in use while the object lives.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "basketball/ai/mvs_motion_filters.h"
#include "basketball/ai/mvs_motion_resource.h"
#include "basketball/ai/mvs_motion_writer.h"

// A written resource in an aligned buffer, checked and relocated like the
// loader does, and in use.
class LoadedResource {
public:
    explicit LoadedResource(const MVS_MOTION_SOURCE& source) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(MvsMotionWriter_Write(source, &bytes, &error)) << error;
        size_ = bytes.size();
        memory_.reset(static_cast<uint8_t*>(std::aligned_alloc(16, (size_ + 15) / 16 * 16)));
        std::memcpy(memory_.get(), bytes.data(), size_);
        const char* reason = nullptr;
        valid_ = Mvs_Motion_ValidateResource(memory_.get(), size_, &reason);
        if (!valid_) return;
        Mvs_Motion_RelocateResource(Header());
        Mvs_Motion_UseResource(Header());
    }
    ~LoadedResource() { Mvs_Motion_ReleaseResource(); }
    MVS_MOTION_HEADER* Header() { return reinterpret_cast<MVS_MOTION_HEADER*>(memory_.get()); }
    const MVS_MOTION_NODE* Node(int32_t i) { return reinterpret_cast<const MVS_MOTION_NODE*>(Header()->nodes) + i; }
    // Leaves of tree 0 of node 0, in order.
    std::vector<const MVS_MOTION_CANDIDATE*> Leaves() {
        std::vector<const MVS_MOTION_CANDIDATE*> leaves;
        MVS_MOTION_TREE_ITERATOR it;
        MvsTree_Begin(&it, Mvs_Node_Tree(Node(0), 0));
        while (const MVS_MOTION_CANDIDATE* c = MvsTree_Next(&it)) leaves.push_back(c);
        return leaves;
    }
    bool valid_ = false;

private:
    std::unique_ptr<uint8_t, decltype(&std::free)> memory_{nullptr, &std::free};
    size_t size_ = 0;
};

// Three models over a single stand node with one plain candidate.
inline MVS_MOTION_SOURCE LoadedResourceStandSource() {
    MVS_MOTION_SOURCE source;
    MVS_MOTION_SOURCE_NODE node;
    MVS_MOTION_SOURCE_CANDIDATE plain;
    plain.flags = 1;
    node.trees[0] = {plain};
    source.nodeLists.push_back({node});
    source.models = {{0x1, 0}, {0x2, 0}, {0x3, 0}};
    return source;
}
