// For tests and benchmarks: the clips and the motion resource the build
// writes next to the program, loaded through the resource directory and
// bound for the locomotion; everything is let go again at the end.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "basketball/ai/anm_resources.h"
#include "basketball/ai/mvs_motion_resource.h"
#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzstaticcontext.h"
#include "platform/process/plat_process.h"

class LOCOMOTION_CONTENT {
public:
    LOCOMOTION_CONTENT() : current_("LOCOCONTENT:") {
        KZResource_GetGlobal()->boot_time_init.Init();
        Anm_RegisterResourceHandlers();
        KZResource_GetGlobal()->RegisterHandler(Mvs_Motion_GetResourceHandler());
        loaded = Load(&clips_, "qbl_animations.iff", 0xd78faef8u) && Load(&motion_, "motion.iff", MVS_MOTION_CONTEXT) &&
                 Mvs_Motion_BindResource();
    }
    ~LOCOMOTION_CONTENT() {
        Mvs_Motion_ReleaseResource();
        for (KZSTATICCONTEXT* context : {&motion_, &clips_})
            if (context->package) context->Unload();
        Mvs_Motion_GetResourceHandler()->Unlink();
        Anm_UnregisterResourceHandlers();
    }
    LOCOMOTION_CONTENT(const LOCOMOTION_CONTENT&) = delete;
    LOCOMOTION_CONTENT& operator=(const LOCOMOTION_CONTENT&) = delete;

    bool loaded = false;

private:
    bool Load(KZSTATICCONTEXT* context, const char* file, string_crc name) {
        const std::string path = plat::ExecutablePath();
        std::ifstream in(path.substr(0, path.find_last_of('/')) + "/" + file, std::ios::binary);
        if (!in) return false;
        current_.device.files[file] = std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Through the directory, so that lookups by context hash find it.
        const std::u16string wide(file, file + std::char_traits<char>::length(file));
        return KZResource_GetGlobal()->LoadIntoContext(context, name, reinterpret_cast<const kzwchar*>(wide.c_str()), 0,
                                                       nullptr, nullptr, nullptr, 0, 0, KZ_FILE_HASH, __LINE__) == 1;
    }

    kzfile_testing::CURRENT_DEVICE current_;
    KZSTATICCONTEXT clips_;
    KZSTATICCONTEXT motion_;
};
