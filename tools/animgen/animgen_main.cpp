// kz_animgen SOURCE OUTPUT_FOLDER: generates the clips SOURCE describes, one
// record item each (NAME.anim), and the manifest "qbl_animations.manifest"
// that packs them. Every record is checked and relocated in memory the way
// the loader does it, and sampled once, before anything is written. Exit
// status 0 when every clip was written.
//
// kz_animgen --motion MOTION CLIPS OUTPUT_FOLDER [COLLISION]: writes the
// motion resource MOTION describes (motion.data), the collision models
// COLLISION describes (collision.data) and "motion.manifest" that packs them
// into "motion.iff"; every clip they name must be one CLIPS generates.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "animgen_ballclips.h"
#include "animgen_clips.h"
#include "animgen_motion.h"
#include "animgen_multi.h"
#include "basketball/ai/anm_player_skeleton.h"
#include "basketball/ai/mvs_motion_resource.h"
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
        if (AnimGen_NameHash(built.name) == name) return reinterpret_cast<ANM_ANIMATION*>(built.copy.get());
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

bool ReadText(const char* path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// One motion resource from its description: every clip it names must be
// one the clips file builds, and the bytes pass the loader's checks.
bool BuildMotionBytes(const char* path, const std::set<std::string>& built, std::vector<uint8_t>* bytes,
                      size_t* model_count, size_t* clip_count) {
    std::string text, error;
    if (!ReadText(path, &text)) {
        std::fprintf(stderr, "kz_animgen: cannot read %s\n", path);
        return false;
    }
    MVS_MOTION_SOURCE source;
    std::set<std::string> referenced;
    if (!AnimGenMotion_Parse(text, &source, &referenced, &error)) {
        std::fprintf(stderr, "kz_animgen: %s: %s\n", path, error.c_str());
        return false;
    }
    for (const std::string& name : referenced) {
        if (!built.count(name)) {
            std::fprintf(stderr, "kz_animgen: %s names the clip %s, which the clips file does not build\n", path,
                         name.c_str());
            return false;
        }
    }
    if (!MvsMotionWriter_Write(source, bytes, &error)) {
        std::fprintf(stderr, "kz_animgen: %s: %s\n", path, error.c_str());
        return false;
    }
    // The loader's checks, on a copy: relocation works in place.
    std::vector<uint64_t> aligned((bytes->size() + 7) / 8);
    std::memcpy(aligned.data(), bytes->data(), bytes->size());
    const char* reason = nullptr;
    if (!Mvs_Motion_ValidateResource(aligned.data(), bytes->size(), &reason)) {
        std::fprintf(stderr, "kz_animgen: %s fails the loader's checks: %s\n", path, reason);
        return false;
    }
    *model_count = source.models.size();
    *clip_count = referenced.size();
    return true;
}

// The locomotion's motion resource and, when given, the collision models
// beside it in the same package.
int WriteMotion(const char* motion_path, const char* clips_path, const std::string& folder,
                const char* collision_path, const char* help_graph_path) {
    std::string clips_text, error;
    std::vector<ANIMGEN_CLIP> clips;
    if (!ReadText(clips_path, &clips_text) || !AnimGen_Parse(clips_text, &clips, &error)) {
        std::fprintf(stderr, "kz_animgen: cannot read %s %s\n", clips_path, error.c_str());
        return 1;
    }
    std::set<std::string> built;
    for (const ANIMGEN_CLIP& clip : clips) built.insert(clip.name);
    std::vector<uint8_t> bytes, collision;
    size_t models = 0, named = 0, collision_models = 0, collision_named = 0;
    if (!BuildMotionBytes(motion_path, built, &bytes, &models, &named)) return 1;
    if (collision_path && !BuildMotionBytes(collision_path, built, &collision, &collision_models, &collision_named))
        return 1;
    std::vector<uint8_t> help_graph;
    size_t help_models = 0, help_named = 0;
    if (help_graph_path && !BuildMotionBytes(help_graph_path, built, &help_graph, &help_models, &help_named)) return 1;
    std::string manifest = "# \"motion.iff\": the locomotion's motion resource, written by kz_animgen.\n"
                           "section DRAM DRAM align=16\nrecord 0x1ef79cbc 0x9d34e89e\ndata 0 motion.data\n";
    if (collision_path) manifest += "record 0x3e7eb781 0x9d34e89e\ndata 0 collision.data\n";
    if (help_graph_path) manifest += "record 0x91b14fbf 0x9d34e89e\ndata 0 helpgraph.data\n";
    if (!WriteFile(folder + "/motion.data", bytes.data(), bytes.size()) ||
        (collision_path && !WriteFile(folder + "/collision.data", collision.data(), collision.size())) ||
        (help_graph_path && !WriteFile(folder + "/helpgraph.data", help_graph.data(), help_graph.size())) ||
        !WriteFile(folder + "/motion.manifest", manifest.data(), manifest.size())) {
        std::fprintf(stderr, "kz_animgen: cannot write the motion resource\n");
        return 1;
    }
    std::printf("kz_animgen: motion resource with %zu models, %zu clips named; %zu collision models\n", models, named,
                collision_models);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && argc <= 7 && std::strcmp(argv[1], "--motion") == 0)
        return WriteMotion(argv[2], argv[3], argv[4], argc >= 6 ? argv[5] : nullptr, argc == 7 ? argv[6] : nullptr);
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: kz_animgen SOURCE OUTPUT_FOLDER | --motion MOTION CLIPS OUTPUT_FOLDER [COLLISION [HELP_GRAPH]]\n");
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
    std::vector<BUILT> multis;
    for (const ANIMGEN_CLIP& clip : clips) {
        if (clip.kind == "multi") {
            BUILT multi;
            multi.name = clip.name;
            if (!AnimGen_BuildMulti(clip, by_name, &multi.item, &error)) {
                std::fprintf(stderr, "kz_animgen: line %d: %s\n", clip.line, error.c_str());
                return 1;
            }
            multis.push_back(std::move(multi));
            continue;
        }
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
    for (const BUILT& multi : multis) {
        if (!WriteFile(folder + "/" + multi.name + ".multi", multi.item.data(), multi.item.size())) {
            std::fprintf(stderr, "kz_animgen: cannot write %s.multi\n", multi.name.c_str());
            return 1;
        }
        manifest << "record " << multi.name << " 0x39f61d57\ndata 0 " << multi.name << ".multi\n";
    }
    const std::string manifest_text = manifest.str();
    if (!WriteFile(folder + "/qbl_animations.manifest", manifest_text.data(), manifest_text.size())) {
        std::fprintf(stderr, "kz_animgen: cannot write the manifest\n");
        return 1;
    }
    std::printf("kz_animgen: %zu clips, %zu tables, %zu graphs, %zu multi-actor records\n", built.size(), tables.size(),
                graphs.size(), multis.size());
    return 0;
}
