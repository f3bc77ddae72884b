#include "animgen_clips.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <set>
#include <sstream>

#include "basketball/ai/anm_player_skeleton.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/math/kzquat.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kFrameRate = 30.0f;
constexpr float kAngleUnitsPerDegree = 65536.0f / 360.0f;
constexpr int16_t kTokenMotionLevel = 1;
constexpr int16_t kTokenFootPlant = 115;
constexpr int16_t kTokenTakeOff = 33;
constexpr int16_t kTokenBallEvent = 22;
constexpr int16_t kTokenLanding = 34;

const std::set<std::string> kKinds = {"idle",  "loop",   "start", "stop",    "plantstop", "turn",
                                      "cut",   "step",   "layup", "mirror",  "table",     "dribble",
                                      "crossover", "hold", "pairloop", "graph",  "multi"};

float Smooth(float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    return u * u * (3.0f - 2.0f * u);
}

KZVECTOR4 AboutX(float degrees) {
    const float half = degrees * kPi / 360.0f;
    return {std::sin(half), 0.0f, 0.0f, std::cos(half)};
}

KZVECTOR4 AboutY(float degrees) {
    const float half = degrees * kPi / 360.0f;
    return {0.0f, std::sin(half), 0.0f, std::cos(half)};
}

// Where the root stands and faces at a time of the clip.
struct ROOT_PATH {
    std::string kind;
    float seconds, speed, heading, turn;
    ANM_ROOT_KEY At(float t) const {
        const float u = seconds > 0.0f ? t / seconds : 0.0f;
        const float h = heading * kPi / 180.0f;
        const float dx = std::sin(h), dz = std::cos(h);
        auto along = [&](float distance, float angle_degrees) {
            return ANM_ROOT_KEY{distance * dx, distance * dz, static_cast<int32_t>(angle_degrees * kAngleUnitsPerDegree)};
        };
        if (kind == "loop") return along(speed * t, 0.0f);
        if (kind == "start") return along(speed * t * t / (2.0f * seconds), heading * Smooth(u));
        if (kind == "stop" || kind == "plantstop") return along(speed * (t - t * t / (2.0f * seconds)), 0.0f);
        if (kind == "turn") return {0.0f, 0.0f, static_cast<int32_t>(turn * Smooth(u) * kAngleUnitsPerDegree)};
        if (kind == "step") return along(speed * seconds * Smooth(u), 0.0f);
        if (kind == "layup") return {0.0f, speed * seconds * (0.25f * u + 0.75f * Smooth(u)), 0};
        if (kind == "cut") return Cut(t);
        return {0.0f, 0.0f, 0};
    }
    // Running while the facing swings round: the path follows the facing.
    ANM_ROOT_KEY Cut(float t) const {
        float x = 0.0f, z = 0.0f;
        constexpr int kSteps = 64;
        for (int i = 0; i < kSteps; ++i) {
            const float mid = (i + 0.5f) * t / kSteps;
            const float angle = turn * Smooth(mid / seconds) * kPi / 180.0f;
            x += speed * std::sin(angle) * t / kSteps;
            z += speed * std::cos(angle) * t / kSteps;
        }
        return {x, z, static_cast<int32_t>(turn * Smooth(t / seconds) * kAngleUnitsPerDegree)};
    }
};

// A simple gait: legs and arms swing with the phase, the body bobs.
void PoseAt(float phase, float amplitude, std::vector<KZVECTOR4>* rotations, KZVECTOR4* pelvis) {
    rotations->assign(ANM_PLAYER_BONE_COUNT, {0, 0, 0, 1});
    const float swing = amplitude * std::sin(phase);
    (*rotations)[ANM_BONE_THIGH_L] = AboutX(swing);
    (*rotations)[ANM_BONE_THIGH_R] = AboutX(-swing);
    (*rotations)[ANM_BONE_CALF_L] = AboutX(amplitude * 0.8f * (1.0f - std::cos(phase)) * 0.5f);
    (*rotations)[ANM_BONE_CALF_R] = AboutX(amplitude * 0.8f * (1.0f + std::cos(phase)) * 0.5f);
    (*rotations)[ANM_BONE_UPPER_ARM_L] = AboutX(-0.5f * swing);
    (*rotations)[ANM_BONE_UPPER_ARM_R] = AboutX(0.5f * swing);
    (*rotations)[ANM_BONE_SPINE] = AboutY(0.2f * swing);
    (*rotations)[ANM_BONE_CHEST] = AboutX(2.0f + 0.05f * amplitude * std::sin(2.0f * phase));
    *pelvis = {0.0f, 1.5f * std::sin(2.0f * phase) * std::min(1.0f, amplitude / 10.0f), 0.0f, 1.0f};
}

std::vector<uint8_t> Spacing(float seconds, bool uneven) {
    const int frames = std::max(1, static_cast<int>(std::lround(seconds * kFrameRate)));
    std::vector<uint8_t> spacing;
    for (int covered = 0; covered < frames;) {
        // Uneven clips alternate one- and two-frame intervals.
        const uint8_t step = uneven && frames - covered >= 2 && spacing.size() % 2 == 1 ? 1 : 0;
        spacing.push_back(step);
        covered += step + 1;
    }
    return spacing;
}

// Tokens named on the line: tokens=TYPE@SECONDS[/PAYLOAD],... (contact,
// release and take-off tokens of moves that have no kind of their own).
// False on a malformed list.
bool ParseTokenList(const std::string& text, std::vector<ANM_TOKEN_SOURCE>* out) {
    std::istringstream items(text);
    try {
        for (std::string item; std::getline(items, item, ',');) {
            const size_t at = item.find('@');
            if (at == std::string::npos || at == 0) return false;
            const size_t slash = item.find('/', at);
            ANM_TOKEN_SOURCE token;
            token.type = static_cast<int16_t>(std::stoi(item.substr(0, at)));
            token.time = std::stof(item.substr(at + 1, slash == std::string::npos ? std::string::npos : slash - at - 1));
            if (slash != std::string::npos) token.payload.push_back(static_cast<uint32_t>(std::stoul(item.substr(slash + 1))));
            out->push_back(token);
        }
    } catch (...) {
        return false;
    }
    return true;
}

void AddListedTokens(const ANIMGEN_CLIP& clip, ANM_CLIP_SOURCE* out) {
    const auto listed = clip.keys.find("tokens");
    if (listed != clip.keys.end()) ParseTokenList(listed->second, &out->tokens);
}

void AddTokens(const ANIMGEN_CLIP& clip, float seconds, ANM_CLIP_SOURCE* out) {
    const float level = clip.Get("level", -1.0f);
    if (level >= 0.0f) out->tokens.push_back({kTokenMotionLevel, 0.0f, {static_cast<uint32_t>(level)}});
    std::vector<float> plants;
    if (clip.kind == "loop") {
        const int cycles = static_cast<int>(clip.Get("cycles", 1.0f));
        for (int k = 0; k < 2 * cycles; ++k) plants.push_back((k + 0.25f) * seconds / (2.0f * cycles));
    } else if (clip.kind == "start" || clip.kind == "cut") {
        plants = {0.3f * seconds, 0.7f * seconds};
    } else if (clip.kind == "stop") {
        plants = {0.8f * seconds};
    } else if (clip.kind == "plantstop") {
        plants = {0.5f * seconds};
    }
    for (size_t i = 0; i < plants.size(); ++i)
        out->tokens.push_back({kTokenFootPlant, plants[i], {static_cast<uint32_t>(i % 2), 1u}});
    if (clip.kind == "layup") {
        out->tokens.push_back({kTokenTakeOff, 0.35f * seconds, {}});
        out->tokens.push_back({kTokenBallEvent, 0.6f * seconds, {}});
        out->tokens.push_back({kTokenLanding, 0.85f * seconds, {}});
    }
    AddListedTokens(clip, out);
    std::stable_sort(out->tokens.begin(), out->tokens.end(),
                     [](const ANM_TOKEN_SOURCE& a, const ANM_TOKEN_SOURCE& b) { return a.time < b.time; });
}

}  // namespace

string_crc AnimGen_NameHash(const std::string& name) {
    if (name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X'))
        return static_cast<string_crc>(std::stoul(name, nullptr, 16));
    return KZStringCrcConst(name.c_str());
}

float ANIMGEN_CLIP::Get(const std::string& key, float fallback) const {
    const auto found = keys.find(key);
    return found == keys.end() ? fallback : std::stof(found->second);
}

bool AnimGen_Parse(const std::string& text, std::vector<ANIMGEN_CLIP>* clips, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const size_t comment = line.find('#');
        if (comment != std::string::npos) line.resize(comment);
        std::istringstream words(line);
        ANIMGEN_CLIP clip;
        clip.line = number;
        if (!(words >> clip.name)) continue;
        if (!(words >> clip.kind) || !kKinds.count(clip.kind)) {
            *error = "line " + std::to_string(number) + ": unknown or missing kind";
            return false;
        }
        for (std::string pair; words >> pair;) {
            const size_t equals = pair.find('=');
            if (equals == std::string::npos || equals == 0) {
                *error = "line " + std::to_string(number) + ": expected key=value, got " + pair;
                return false;
            }
            clip.keys[pair.substr(0, equals)] = pair.substr(equals + 1);
        }
        std::vector<ANM_TOKEN_SOURCE> listed;
        if (clip.keys.count("tokens") && !ParseTokenList(clip.keys.at("tokens"), &listed)) {
            *error = "line " + std::to_string(number) + ": malformed token list";
            return false;
        }
        try {
            for (const auto& [key, value] : clip.keys)
                if (key != "of" && key != "entries" && key != "slots" && key != "links" && key != "parts" &&
                    key != "tokens" && key.rfind("at", 0) != 0)
                    (void)std::stof(value);
        } catch (...) {
            *error = "line " + std::to_string(number) + ": a value is not a number";
            return false;
        }
        clips->push_back(clip);
    }
    return true;
}

bool AnimGen_CheckSet(const std::vector<ANIMGEN_CLIP>& clips, std::string* error) {
    std::map<std::string, const ANIMGEN_CLIP*> by_name;
    const ANIMGEN_CLIP* neutral = nullptr;
    for (const ANIMGEN_CLIP& clip : clips) {
        if (!by_name.emplace(clip.name, &clip).second) {
            *error = "line " + std::to_string(clip.line) + ": " + clip.name + " is named twice";
            return false;
        }
        if (clip.Get("neutral", 0.0f) != 0.0f) neutral = &clip;
    }
    for (const ANIMGEN_CLIP& clip : clips) {
        if (clip.kind == "graph" || clip.kind == "multi") continue;  // checked when it is built
        if (clip.kind == "table") {
            std::istringstream names(clip.keys.count("entries") ? clip.keys.at("entries") : "");
            for (std::string name; std::getline(names, name, ',');) {
                const auto found = by_name.find(name);
                if (found == by_name.end() || found->second->kind == "table") {
                    *error = "line " + std::to_string(clip.line) + ": the table names no clip " + name;
                    return false;
                }
            }
            continue;
        }
        if (clip.kind != "mirror") continue;
        const auto source = clip.keys.find("of");
        const auto found = source == clip.keys.end() ? by_name.end() : by_name.find(source->second);
        if (found == by_name.end() || found->second->kind == "mirror") {
            *error = "line " + std::to_string(clip.line) + ": " + clip.name + " mirrors no generated clip";
            return false;
        }
    }
    if (!neutral) {
        *error = "no idle is marked neutral";
        return false;
    }
    // A lookup of name 0 answers the record with the lowest name hash.
    for (const ANIMGEN_CLIP& clip : clips) {
        if (clip.kind == "table" || clip.kind == "graph" || clip.kind == "multi") continue;
        if (&clip != neutral && AnimGen_NameHash(clip.name) < AnimGen_NameHash(neutral->name)) {
            *error = "the neutral idle " + neutral->name + " does not have the lowest name hash (" + clip.name + ")";
            return false;
        }
    }
    return true;
}

bool AnimGen_Build(const ANIMGEN_CLIP& clip, const ANIMGEN_CLIP* mirrored_source, ANM_CLIP_SOURCE* out,
                   std::string* error) {
    if (clip.kind == "mirror") {
        if (!mirrored_source || !AnimGen_Build(*mirrored_source, nullptr, out, error)) return false;
        out->mirrored = true;
        out->shares_data_of = AnimGen_NameHash(mirrored_source->name);
        return true;
    }
    const ANIMATION_SKELETON* skeleton = AnimSkeleton_GetPlayerSkeleton();
    *out = ANM_CLIP_SOURCE{};
    const float seconds = clip.Get("seconds", 1.0f);
    const ROOT_PATH path{clip.kind, seconds, clip.Get("speed", 0.0f), clip.Get("heading", 0.0f), clip.Get("turn", 0.0f)};
    out->frame_rate = static_cast<uint8_t>(kFrameRate);
    out->looping = clip.kind == "loop" || clip.kind == "idle";
    out->cycles = static_cast<uint8_t>(clip.Get("cycles", 0.0f));
    out->bone_encoding = static_cast<int32_t>(clip.Get("bones", 1.0f));
    out->root_encoding = static_cast<int32_t>(clip.Get("root", 2.0f));
    out->translation_shift = static_cast<int32_t>(clip.Get("shift", 0.0f));
    out->root_shift = out->translation_shift;
    out->channel_count = ANM_PLAYER_BONE_COUNT;
    out->rotation_mask = (1ull << ANM_PLAYER_BONE_COUNT) - 1;
    out->translation_mask = 1;  // the pelvis bobs
    out->spacing = Spacing(seconds, clip.Get("uneven", 0.0f) != 0.0f);
    out->references.assign(skeleton->bind_translations, skeleton->bind_translations + skeleton->bone_count);
    uint32_t frames = 0;
    const float amplitude = clip.kind == "idle" ? 2.0f : 10.0f + 25.0f * std::min(1.0f, path.speed / 500.0f);
    const float cycle = seconds / std::max(1.0f, clip.Get("cycles", 1.0f));
    for (size_t k = 0; k <= out->spacing.size(); ++k) {
        const float t = std::min(seconds, frames / kFrameRate);
        const float phase = 2.0f * kPi * t / cycle;
        std::vector<KZVECTOR4> rotations;
        KZVECTOR4 pelvis;
        PoseAt(phase, amplitude, &rotations, &pelvis);
        out->rotations.push_back(rotations);
        out->translations.push_back({pelvis});
        out->root.push_back(path.At(t));
        if (k < out->spacing.size()) frames += out->spacing[k] + 1u;
    }
    out->duration = frames / kFrameRate;
    AddTokens(clip, out->duration, out);
    // The clip's own flag bits the game reads from the record (0x80 marks a
    // pass whose release token puts the ball into flight).
    out->flags2 |= static_cast<uint32_t>(clip.Get("flags", 0.0f)) & 0x00fffffcu;
    if (out->root_encoding == 1 || out->root_encoding == 3) {
        for (const ANM_ROOT_KEY& key : out->root)
            if (key.angle) {
                *error = "line " + std::to_string(clip.line) + ": root encoding " +
                         std::to_string(out->root_encoding) + " cannot turn";
                return false;
            }
    }
    return true;
}

bool AnimGen_BuildTable(const ANIMGEN_CLIP& clip, std::vector<uint8_t>* out) {
    std::vector<string_crc> names;
    std::istringstream list(clip.keys.at("entries"));
    for (std::string name; std::getline(list, name, ',');) names.push_back(KZStringCrcConst(name.c_str()));
    constexpr size_t kHeader = 16, kEntry = 112;
    out->assign(kHeader + kEntry * names.size(), 0);
    const int32_t count = static_cast<int32_t>(names.size());
    std::memcpy(out->data(), &count, 4);
    // The entries follow the header: stored self-relative from the link at 8.
    const uint64_t link = names.empty() ? 0 : kHeader - 8 + 1;
    std::memcpy(out->data() + 8, &link, 8);
    for (size_t i = 0; i < names.size(); ++i) std::memcpy(out->data() + kHeader + kEntry * i, &names[i], 4);
    return true;
}
