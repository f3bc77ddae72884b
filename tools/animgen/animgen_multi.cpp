#include "animgen_multi.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

#include "animgen_ballclips.h"
#include "common/ai/anm_animation.h"

namespace {

// "x,z,degrees" of a participant; the first stands at the origin facing 0.
bool MultiPlacement(const ANIMGEN_CLIP& clip, size_t index, ANM_MULTI_PART_SOURCE* part, std::string* error) {
    const auto found = clip.keys.find("at" + std::to_string(index));
    if (found == clip.keys.end()) return true;
    std::istringstream values(found->second);
    std::string x, z, degrees;
    if (!std::getline(values, x, ',') || !std::getline(values, z, ',') || !std::getline(values, degrees, ',')) {
        *error = clip.name + ": at" + std::to_string(index) + " needs x,z,degrees";
        return false;
    }
    try {
        part->x = std::stof(x);
        part->z = std::stof(z);
        part->direction = static_cast<uint32_t>(std::lround(std::stof(degrees) * 65536.0f / 360.0f)) & 0xffffu;
    } catch (...) {
        *error = clip.name + ": at" + std::to_string(index) + " is not numeric";
        return false;
    }
    return true;
}

bool MultiLoadsLikeTheGame(const std::vector<uint8_t>& item, std::string* error) {
    std::unique_ptr<uint8_t, decltype(&std::free)> copy(
        static_cast<uint8_t*>(std::aligned_alloc(16, (item.size() + 15) / 16 * 16)), &std::free);
    std::memcpy(copy.get(), item.data(), item.size());
    auto* multi = reinterpret_cast<ANM_MULTI_ANIMATION*>(copy.get());
    if (!Anm_ValidateMultiAnimation(multi, item.size()) || !Anm_RelocateMultiAnimation(multi, nullptr, nullptr)) {
        *error = "fails the loader's checks";
        return false;
    }
    return true;
}

}  // namespace

bool AnimGen_BuildMulti(const ANIMGEN_CLIP& clip, const std::map<std::string, const ANIMGEN_CLIP*>& by_name,
                        std::vector<uint8_t>* out, std::string* error) {
    const auto names = clip.keys.find("parts");
    if (names == clip.keys.end()) return *error = clip.name + ": a multi record names its parts", false;
    std::vector<ANM_MULTI_PART_SOURCE> parts;
    std::istringstream list(names->second);
    for (std::string name; std::getline(list, name, ',');) {
        const auto found = by_name.find(name);
        const ANIMGEN_CLIP* part_clip = found == by_name.end() ? nullptr : found->second;
        if (!part_clip || part_clip->kind == "mirror" || part_clip->kind == "multi" || part_clip->kind == "table" ||
            part_clip->kind == "graph")
            return *error = clip.name + ": " + name + " is not a clip a part can play", false;
        ANM_MULTI_PART_SOURCE part;
        const bool built = AnimGen_IsBallKind(part_clip->kind) ? AnimGen_BuildBallClip(*part_clip, &part.clip, error)
                                                              : AnimGen_Build(*part_clip, nullptr, &part.clip, error);
        if (!built || !MultiPlacement(clip, parts.size(), &part, error)) return false;
        parts.push_back(std::move(part));
    }
    if (parts.size() < 2) return *error = clip.name + ": a multi record needs two parts or more", false;
    if (!AnmWriter_WriteMultiRecord(parts, out, error)) return false;
    if (!MultiLoadsLikeTheGame(*out, error)) return *error = clip.name + ": " + *error, false;
    return true;
}
