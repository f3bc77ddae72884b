#include "animgen_ballclips.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "basketball/ai/anim_graph_writer.h"
#include "basketball/ai/anm_player_skeleton.h"
#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

constexpr int16_t kBallTokenRelease = 21;
constexpr int16_t kBallTokenCatch = 47;
constexpr int16_t kBallTokenBothHands = 20;
constexpr int16_t kBallTokenMotionLevel = 1;
constexpr float kBallFloorDrop = 95.0f;  // cm from the hand to the floor
constexpr int32_t kBallWindowFrames = 4;

std::vector<std::string> BallClips_Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// The times the ball leaves the hand and comes back, one pair a beat.
void BallClips_BeatTimes(const ANIMGEN_CLIP& clip, float duration, std::vector<float>* releases,
                         std::vector<float>* catches) {
    if (clip.kind == "crossover") {
        releases->push_back(0.25f * duration);
        catches->push_back(0.6f * duration);
        return;
    }
    if (clip.kind != "dribble") return;
    const int beats = std::max(1, static_cast<int>(clip.Get("beats", 1.0f)));
    const float period = duration / static_cast<float>(beats);
    for (int i = 0; i < beats; ++i) {
        releases->push_back((i + 0.2f) * period);
        catches->push_back((i + 0.7f) * period);
    }
}

// How far below the hand the ball is at a time: down to the floor between
// release and catch, in the hand otherwise.
float BallClips_Drop(float t, const std::vector<float>& releases, const std::vector<float>& catches) {
    for (size_t i = 0; i < releases.size(); ++i) {
        if (t < releases[i] || t > catches[i]) continue;
        const float u = (t - releases[i]) / (catches[i] - releases[i]);
        return kBallFloorDrop * (1.0f - std::fabs(2.0f * u - 1.0f));
    }
    return 0.0f;
}

ANIMGEN_CLIP BallClips_BodyClip(const ANIMGEN_CLIP& clip) {
    ANIMGEN_CLIP body = clip;
    body.kind = clip.Get("speed", 0.0f) > 0.0f ? "loop" : "idle";
    body.keys.erase("level");
    return body;
}

void BallClips_AddBallTrack(const std::vector<float>& releases, const std::vector<float>& catches, int32_t hand_bone,
                            ANM_CLIP_SOURCE* out) {
    ANM_TRACK_SOURCE track;
    track.name = KZStringCrcConst("ball");
    track.bone = hand_bone;
    float frames = 0.0f;
    for (size_t k = 0; k < out->root.size(); ++k) {
        const float t = std::min(out->duration, frames / out->frame_rate);
        track.keys.push_back({KZVECTOR4{0, 0, 0, 1}, KZVECTOR4{0, -BallClips_Drop(t, releases, catches), 12.0f, 1}});
        if (k < out->spacing.size()) frames += out->spacing[k] + 1.0f;
    }
    out->tracks.push_back(track);
}

bool BallClips_ClipCatchFrames(const ANIMGEN_CLIP& clip, std::vector<int32_t>* frames, std::string* error) {
    ANM_CLIP_SOURCE source;
    const bool built = AnimGen_IsBallKind(clip.kind) ? AnimGen_BuildBallClip(clip, &source, error)
                                                     : AnimGen_Build(clip, nullptr, &source, error);
    if (!built) return false;
    for (const ANM_TOKEN_SOURCE& token : source.tokens)
        if (token.type == kBallTokenCatch) frames->push_back(static_cast<int32_t>(std::lround(token.time * 60.0f)));
    // A clip without bounces may be left at its end.
    if (frames->empty()) frames->push_back(std::max(0, static_cast<int32_t>(source.duration * 60.0f) - kBallWindowFrames));
    return true;
}

}  // namespace

bool AnimGen_IsBallKind(const std::string& kind) {
    return kind == "dribble" || kind == "crossover" || kind == "hold" || kind == "pairloop";
}

bool AnimGen_BuildBallClip(const ANIMGEN_CLIP& clip, ANM_CLIP_SOURCE* out, std::string* error) {
    if (!AnimGen_Build(BallClips_BodyClip(clip), nullptr, out, error)) return false;
    out->looping = clip.kind != "crossover";
    out->tokens.clear();
    const float level = clip.Get("level", 1.0f);
    out->tokens.push_back({kBallTokenMotionLevel, 0.0f, {static_cast<uint32_t>(level)}});
    if (clip.kind == "pairloop") return true;
    const int16_t first_hand = static_cast<int16_t>(clip.Get("hand", clip.kind == "hold" ? 20.0f : 18.0f));
    if (first_hand < 18 || first_hand > kBallTokenBothHands) {
        *error = "line " + std::to_string(clip.line) + ": hand must be 18, 19 or 20";
        return false;
    }
    out->tokens.push_back({first_hand, 0.0f, {}});
    std::vector<float> releases, catches;
    BallClips_BeatTimes(clip, out->duration, &releases, &catches);
    for (size_t i = 0; i < releases.size(); ++i) {
        out->tokens.push_back({kBallTokenRelease, releases[i], {}});
        out->tokens.push_back({kBallTokenCatch, catches[i], {}});
        // A crossover catches the ball in the other hand.
        if (clip.kind == "crossover") out->tokens.push_back({static_cast<int16_t>(first_hand == 18 ? 19 : 18), catches[i], {}});
    }
    std::stable_sort(out->tokens.begin(), out->tokens.end(),
                     [](const ANM_TOKEN_SOURCE& a, const ANM_TOKEN_SOURCE& b) { return a.time < b.time; });
    BallClips_AddBallTrack(releases, catches, first_hand == 19 ? ANM_BONE_HAND_L : ANM_BONE_HAND_R, out);
    return true;
}

bool AnimGen_BuildGraph(const ANIMGEN_CLIP& graph, const std::map<std::string, const ANIMGEN_CLIP*>& clips,
                        std::vector<uint8_t>* out, std::string* error) {
    const std::string where = "line " + std::to_string(graph.line) + ": ";
    ANIM_GRAPH_SOURCE source;
    std::map<std::string, int32_t> slot_of;
    std::vector<const ANIMGEN_CLIP*> slot_clips;
    const auto slots = graph.keys.find("slots");
    for (const std::string& entry : BallClips_Split(slots == graph.keys.end() ? "" : slots->second, ',')) {
        const std::vector<std::string> parts = BallClips_Split(entry, '/');
        const auto clip = clips.find(parts[0]);
        if (clip == clips.end() || clip->second->kind == "graph" || clip->second->kind == "table") {
            *error = where + "the graph names no clip " + parts[0];
            return false;
        }
        ANIM_GRAPH_SOURCE_SLOT slot;
        slot.animation = KZStringCrcConst(parts[0].c_str());
        slot.kind = parts.size() > 1 ? std::stoi(parts[1]) : 0;
        slot_of[parts[0]] = static_cast<int32_t>(source.slots.size());
        slot_clips.push_back(clip->second);
        source.slots.push_back(slot);
    }
    if (source.slots.empty()) {
        *error = where + "a graph needs a slot";
        return false;
    }
    const auto links = graph.keys.find("links");
    for (const std::string& entry : BallClips_Split(links == graph.keys.end() ? "" : links->second, ',')) {
        const size_t arrow = entry.find('>');
        const size_t slash = entry.find('/');
        if (arrow == std::string::npos || slash == std::string::npos || slash < arrow) {
            *error = where + "a link reads FROM>TO/CONDITION, not " + entry;
            return false;
        }
        const std::string from = entry.substr(0, arrow), to = entry.substr(arrow + 1, slash - arrow - 1);
        if (!slot_of.count(from) || !slot_of.count(to)) {
            *error = where + "a link joins slots the graph does not have: " + entry;
            return false;
        }
        std::vector<int32_t> windows, entries;
        if (!BallClips_ClipCatchFrames(*slot_clips[slot_of[from]], &windows, error) ||
            !BallClips_ClipCatchFrames(*slot_clips[slot_of[to]], &entries, error)) {
            return false;
        }
        // One transition a bounce window: four frames ending at the catch,
        // entering the target at its first catch.
        for (int32_t catch_frame : windows) {
            ANIM_GRAPH_SOURCE_TRANSITION transition;
            transition.target = slot_of[to];
            transition.idWord = static_cast<uint32_t>(std::stoi(entry.substr(slash + 1))) & 0x7fu;
            const int32_t first = std::max(0, catch_frame - kBallWindowFrames + 1);
            if (!AnimGraph_MakeTriggerWord(kBallWindowFrames, 1, first, 6, &transition.triggerWord)) {
                *error = where + "a bounce window lies beyond the trigger word's reach";
                return false;
            }
            for (int32_t i = 0; i < kBallWindowFrames; ++i) {
                transition.windows.push_back(static_cast<uint8_t>(std::min(entries.front(), 255)));
                transition.windows.push_back(0);
            }
            source.slots[slot_of[from]].transitions.push_back(transition);
        }
    }
    return AnimGraph_Write(source, out, error);
}
