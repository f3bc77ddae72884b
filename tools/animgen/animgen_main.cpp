// kz_animgen SOURCE OUTPUT_FOLDER: generates the clips SOURCE describes, one
// record item each (NAME.anim), and the manifest "qbl_animations.manifest"
// that packs them. Every record is checked and relocated in memory the way
// the loader does it, and sampled once, before anything is written. Exit
// status 0 when every clip was written.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "animgen_ballclips.h"
#include "animgen_clips.h"
#include "basketball/ai/anm_player_skeleton.h"
#include "common/ai/anm_animation.h"
#include "common/ai/anm_sample.h"
#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

struct BUILT {
    std::string name;
    std::vector<uint8_t> item;
    std::unique_ptr<uint8_t, decltype(&std::free)> copy{nullptr, &std::free};
};

ANM_ANIMATION* FindBuilt(string_crc name, void* user) {
    for (BUILT& built : *static_cast<std::vector<BUILT>*>(user))
        if (KZStringCrcConst(built.name.c_str()) == name) return reinterpret_cast<ANM_ANIMATION*>(built.copy.get());
    return nullptr;
}

// Loads every item as the game would and samples it once.
bool CheckLikeTheLoader(std::vector<BUILT>* built, std::string* error) {
    for (BUILT& b : *built) {
        b.copy.reset(static_cast<uint8_t*>(std::aligned_alloc(16, (b.item.size() + 15) / 16 * 16)));
        std::memcpy(b.copy.get(), b.item.data(), b.item.size());
        if (!Anm_ValidateAnimation(reinterpret_cast<ANM_ANIMATION*>(b.copy.get()), b.item.size())) {
            *error = b.name + " fails the loader's checks";
            return false;
        }
    }
    const ANIMATION_SKELETON* skeleton = AnimSkeleton_GetPlayerSkeleton();
    for (BUILT& b : *built) {
        auto* anim = reinterpret_cast<ANM_ANIMATION*>(b.copy.get());
        if (!Anm_RelocateAnimation(anim, FindBuilt, built)) {
            *error = b.name + " cannot be relocated";
            return false;
        }
        ANM_POSE_SLOT pose[ANM_MAX_SLOTS];
        Anm_SampleAnimation(anim, anim->duration * 0.5f, 1.0f, AnimSkeleton_AllBones(skeleton), skeleton->channel_map,
                            pose, nullptr);
        float previous = -1.0f;
        for (const ANM_TOKEN* t = Anm_GetFirstToken(anim); t; t = Anm_GetNextToken(anim, t)) {
            if (t->time < previous || t->time > anim->duration) {
                *error = b.name + ": tokens out of order or past the end";
                return false;
            }
            previous = t->time;
        }
    }
    return true;
}

bool WriteFile(const std::string& path, const void* bytes, size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kz_animgen SOURCE OUTPUT_FOLDER\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "kz_animgen: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<ANIMGEN_CLIP> clips;
    std::string error;
    if (!AnimGen_Parse(text, &clips, &error) || !AnimGen_CheckSet(clips, &error)) {
        std::fprintf(stderr, "kz_animgen: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::map<std::string, const ANIMGEN_CLIP*> by_name;
    for (const ANIMGEN_CLIP& clip : clips) by_name[clip.name] = &clip;

    std::vector<BUILT> built;
    std::vector<BUILT> tables;
    std::vector<BUILT> graphs;
    for (const ANIMGEN_CLIP& clip : clips) {
        if (clip.kind == "graph") {
            BUILT graph;
            graph.name = clip.name;
            if (!AnimGen_BuildGraph(clip, by_name, &graph.item, &error)) {
                std::fprintf(stderr, "kz_animgen: %s: %s\n", clip.name.c_str(), error.c_str());
                return 1;
            }
            graphs.push_back(std::move(graph));
            continue;
        }
        if (clip.kind == "table") {
            BUILT table;
            table.name = clip.name;
            AnimGen_BuildTable(clip, &table.item);
            tables.push_back(std::move(table));
            continue;
        }
        const ANIMGEN_CLIP* source = clip.kind == "mirror" ? by_name[clip.keys.at("of")] : nullptr;
        ANM_CLIP_SOURCE description;
        BUILT b;
        b.name = clip.name;
        const bool described = AnimGen_IsBallKind(clip.kind) ? AnimGen_BuildBallClip(clip, &description, &error)
                                                             : AnimGen_Build(clip, source, &description, &error);
        if (!described ||
            !AnmWriter_WriteRecord(description, &b.item, &error)) {
            std::fprintf(stderr, "kz_animgen: %s (line %d): %s\n", clip.name.c_str(), clip.line, error.c_str());
            return 1;
        }
        built.push_back(std::move(b));
    }
    if (!CheckLikeTheLoader(&built, &error)) {
        std::fprintf(stderr, "kz_animgen: %s\n", error.c_str());
        return 1;
    }

    const std::string folder = argv[2];
    std::ostringstream manifest;
    manifest << "# \"qbl_animations.iff\": the game's animation clips, written by kz_animgen.\n"
             << "section DRAM DRAM align=16\n";
    for (const BUILT& b : built) {
        if (!WriteFile(folder + "/" + b.name + ".anim", b.item.data(), b.item.size())) {
            std::fprintf(stderr, "kz_animgen: cannot write %s.anim\n", b.name.c_str());
            return 1;
        }
        manifest << "record " << b.name << " 0x60900d71\ndata 0 " << b.name << ".anim\n";
    }
    for (const BUILT& table : tables) {
        if (!WriteFile(folder + "/" + table.name + ".table", table.item.data(), table.item.size())) {
            std::fprintf(stderr, "kz_animgen: cannot write %s.table\n", table.name.c_str());
            return 1;
        }
        manifest << "record " << table.name << " LayupTable\ndata 0 " << table.name << ".table\n";
    }
    for (const BUILT& graph : graphs) {
        if (!WriteFile(folder + "/" + graph.name + ".graph", graph.item.data(), graph.item.size())) {
            std::fprintf(stderr, "kz_animgen: cannot write %s.graph\n", graph.name.c_str());
            return 1;
        }
        manifest << "record " << graph.name << " 0x0d53d4b3\ndata 0 " << graph.name << ".graph\n";
    }
    const std::string manifest_text = manifest.str();
    if (!WriteFile(folder + "/qbl_animations.manifest", manifest_text.data(), manifest_text.size())) {
        std::fprintf(stderr, "kz_animgen: cannot write the manifest\n");
        return 1;
    }
    std::printf("kz_animgen: %zu clips, %zu tables, %zu graphs\n", built.size(), tables.size(), graphs.size());
    return 0;
}
