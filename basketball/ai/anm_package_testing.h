// Test support: the animation package as the build writes it beside the
// test program ("qbl_animations.iff"), loaded through the resource handlers
// of its clips, layup table and graphs.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "basketball/ai/anim_graph.h"
#include "basketball/ai/anm_resources.h"
#include "basketball/ai/layup_table.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzstaticcontext.h"
#include "platform/process/plat_process.h"

class ANM_TEST_PACKAGE {
public:
    explicit ANM_TEST_PACKAGE(const char* device_name) : current_(device_name) {
        KZResource_GetGlobal()->boot_time_init.Init();
        Anm_RegisterResourceHandlers();
        LayupTableResourceHandler_Register();
        AnimGraphResourceHandler_Register();
        const std::string program = plat::ExecutablePath();
        std::ifstream in(program.substr(0, program.find_last_of('/')) + "/qbl_animations.iff", std::ios::binary);
        if (!in) return;
        current_.device.files["qbl_animations.iff"] =
            std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        KZRESOURCE_GLOBAL* directory = KZResource_GetGlobal();
        loaded_ = context_.Load(0xd78faef8u, u"qbl_animations.iff", nullptr, &directory->allocators, nullptr,
                                directory, nullptr, 0, 0, 0, 0, nullptr) == 1;
    }
    ~ANM_TEST_PACKAGE() {
        LayupTable_Unload();
        if (loaded_) context_.Unload();
        Anm_UnregisterResourceHandlers();
        LayupTable_GetHandler()->Unlink();
        AnimGraph_GetHandler()->Unlink();
    }
    ANM_TEST_PACKAGE(const ANM_TEST_PACKAGE&) = delete;
    ANM_TEST_PACKAGE& operator=(const ANM_TEST_PACKAGE&) = delete;

    // Makes the package's records findable through the resource directory,
    // as the game's loaded packages are.
    void LinkToDirectory() { KZResource_LinkContextFront(&KZResource_GetGlobal()->contexts, &context_); }
    bool Loaded() const { return loaded_; }
    KZSTATICCONTEXT* Context() { return &context_; }

private:
    kzfile_testing::CURRENT_DEVICE current_;
    KZSTATICCONTEXT context_;
    bool loaded_ = false;
};
