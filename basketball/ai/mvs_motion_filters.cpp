#include "basketball/ai/mvs_motion_filters.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "basketball/ai/mvs_motion_resource.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

// Angles of candidates within this distance of the current one's count as
// the same motion.
constexpr int32_t kFilterSameAngle = 2732;
constexpr int32_t kFilterNearAngle = 908;

int32_t FilterAngleDiff(int32_t a, int32_t b) { return std::abs(static_cast<int16_t>(static_cast<uint16_t>(a - b))); }

bool FilterNeedsAnimation(uint16_t kind) {
    switch (kind) {
        case 0: case 2: case 3: case 4: case 5: case 6: case 9: case 10: case 13: case 14: case 18: return true;
        default: return false;
    }
}

uint64_t FilterRandom(const MotionQuery* query) { return query->random ? KZRandom_Next(query->random) : 0u; }

// The flag test of gathering and of the basic filter.
bool FilterFlagsPass(const MVS_MOTION_CANDIDATE* c, uint64_t required, uint64_t forbidden) {
    return (c->flags & required) == required && !(c->flags & forbidden & ~required);
}

bool FilterAnimationPresent(const MVS_MOTION_CANDIDATE* c, const MotionQuery* query) {
    return query->allowEmpty || !FilterNeedsAnimation(c->kind) || Mvs_Candidate_Animation(c);
}

// The current candidate, its near neighbours and its second animation are
// never asked for again while it plays.
bool FilterDiffersFromCurrent(const MVS_MOTION_CANDIDATE* c, const MotionQuery* query) {
    const MVS_MOTION_CANDIDATE* current = query->currentCandidate;
    if (!current) return true;
    if (c == current) return false;
    if (FilterAngleDiff(Mvs_Candidate_Turn(c), Mvs_Candidate_Turn(current)) < kFilterSameAngle) return false;
    const ANM_ANIMATION* animation = Mvs_Candidate_Animation(c);
    return !animation || animation != Mvs_Candidate_Animation(current);
}

// Keeps up to the capacity; the survivors of the previous batch are thinned
// at random when the array is full.
void FilterThin(const MVS_MOTION_CANDIDATE** array, int32_t* count, const MotionQuery* query) {
    if (*count <= MVS_QUERY_CAPACITY - 1) return;
    const int32_t a = static_cast<int32_t>(FilterRandom(query) % 16u);
    int32_t range = *count;
    for (int32_t i = 0; i <= a; ++i) {
        const int32_t slot = static_cast<int32_t>(FilterRandom(query) % static_cast<uint64_t>(range));
        array[slot] = array[range - 1];
        --range;
    }
    *count = range;
}

// Survivors with the smallest error; errors at or below the floor tie.
template <typename ERROR>
int32_t FilterKeepSmallest(const MVS_MOTION_CANDIDATE* const* in, int32_t count, const MVS_MOTION_CANDIDATE** out,
                           int32_t floor, ERROR error_of) {
    int32_t best = INT32_MAX, kept = 0;
    for (int32_t i = 0; i < count; ++i) {
        int32_t error = 0;
        if (!error_of(in[i], &error)) continue;
        error = std::max(error, floor);
        if (error < best) best = error, kept = 0;
        if (error == best) out[kept++] = in[i];
    }
    return kept;
}

class BASIC_FLAG_FILTER : public MVS_MOTION_FILTER {
    KZ_CLASS("MVS_MOTION_BASIC_FLAG_FILTER", MVS_MOTION_FILTER)

    uint32_t GetFilterName() const override { return 0xb13dd33fu; }

    int32_t Gather(MVS_MOTION_TREE_ITERATOR* it, const MotionQuery* query, const MVS_MOTION_CANDIDATE** out,
                   int32_t count) override {
        const uint64_t strict_required = query->required | ((query->preferred | query->required) & query->optionalMask);
        const uint64_t forbidden = query->forbidden & ~(query->preferred | query->required);
        const MVS_MOTION_TREE_ITERATOR start = *it;
        const int32_t before = count;
        count = GatherPass(it, query, out, count, strict_required, forbidden);
        if (count == before && it->done) {
            // Nothing in the strict pass: the same stretch again with the
            // required flags alone.
            *it = start;
            count = GatherPass(it, query, out, count, query->required, forbidden);
        }
        return count;
    }

    int32_t Filter(const MVS_MOTION_CANDIDATE* const* in, int32_t count, const MotionQuery* query,
                   const MVS_MOTION_CANDIDATE** out) override {
        const uint64_t required = query->required | (query->preferred & query->optionalMask);
        const uint64_t forbidden = query->forbidden & ~query->preferred;
        int32_t kept = 0;
        for (int32_t i = 0; i < count; ++i) {
            const MVS_MOTION_CANDIDATE* c = in[i];
            if (FilterFlagsPass(c, required, forbidden) && FilterAnimationPresent(c, query) &&
                FilterDiffersFromCurrent(c, query))
                out[kept++] = c;
        }
        return kept;
    }

private:
    static int32_t GatherPass(MVS_MOTION_TREE_ITERATOR* it, const MotionQuery* query, const MVS_MOTION_CANDIDATE** out,
                              int32_t count, uint64_t required, uint64_t forbidden) {
        while (count < MVS_QUERY_CAPACITY) {
            const MVS_MOTION_CANDIDATE* c = MvsTree_Next(it);
            if (!c) break;
            if (FilterFlagsPass(c, required, forbidden) && FilterAnimationPresent(c, query) &&
                FilterDiffersFromCurrent(c, query))
                out[count++] = c;
        }
        return count;
    }
};

class FLAG_SCORE_FILTER : public MVS_MOTION_FILTER {
    KZ_CLASS("MVS_MOTION_FLAG_SCORE_FILTER", MVS_MOTION_FILTER)

    uint32_t GetFilterName() const override { return 0x6b3e7a15u; }

    static float Score(const MVS_MOTION_CANDIDATE* c, const MotionQuery* query) {
        const uint64_t wanted = query->preferred | query->required;
        const uint64_t penalised = (query->penalised | query->forbidden) & ~wanted;
        const uint64_t kept_anyway = query->preferred | query->penalised;
        const uint64_t flags = c->flags & ~((query->ignored | 0xcu) & ~kept_anyway);
        if (!wanted && !penalised) return 1.0f;
        const float share = wanted ? static_cast<float>(std::popcount(wanted & flags)) / static_cast<float>(std::popcount(wanted)) : 0.0f;
        return share - 0.01f * static_cast<float>(std::popcount(flags & ~wanted)) -
               0.01f * static_cast<float>(std::popcount(penalised & flags));
    }

    int32_t Filter(const MVS_MOTION_CANDIDATE* const* in, int32_t count, const MotionQuery* query,
                   const MVS_MOTION_CANDIDATE** out) override {
        float best = -1e30f;
        int32_t kept = 0;
        for (int32_t i = 0; i < count; ++i) {
            if (in[i]->kind == MVS_KIND_VALUE || in[i]->kind == MVS_KIND_FLAGS) continue;
            const float score = Score(in[i], query);
            if (score > best) best = score, kept = 0;
            if (score == best) out[kept++] = in[i];
        }
        // Value and flag candidates are judged by the data filter later.
        for (int32_t i = 0; i < count; ++i)
            if (in[i]->kind == MVS_KIND_VALUE || in[i]->kind == MVS_KIND_FLAGS) out[kept++] = in[i];
        return kept;
    }
};

class ANGLE_FILTER : public MVS_MOTION_FILTER {
    KZ_CLASS("MVS_MOTION_ANGLE_FILTER", MVS_MOTION_FILTER)

    uint32_t GetFilterName() const override { return KZStringCrcConst("Angle"); }

    int32_t Filter(const MVS_MOTION_CANDIDATE* const* in, int32_t count, const MotionQuery* query,
                   const MVS_MOTION_CANDIDATE** out) override {
        return FilterByHeading(in, count, query, out, query->turnTolerance);
    }

protected:
    static int32_t FilterByHeading(const MVS_MOTION_CANDIDATE* const* in, int32_t count, const MotionQuery* query,
                                   const MVS_MOTION_CANDIDATE** out, int32_t floor) {
        const int32_t target = query->targetHeading;
        const int32_t favoured = query->preferredCandidate ? Mvs_Candidate_Turn(query->preferredCandidate) : target;
        const MVS_MOTION_CANDIDATE* current = query->currentCandidate;
        return FilterKeepSmallest(in, count, out, floor, [&](const MVS_MOTION_CANDIDATE* c, int32_t* error) {
            const int32_t turn = Mvs_Candidate_Turn(c);
            if (current && FilterAngleDiff(turn, Mvs_Candidate_Turn(current)) <= kFilterNearAngle) return false;
            *error = FilterAngleDiff(target, turn);
            const ANM_ANIMATION* animation = Mvs_Candidate_Animation(c);
            const bool favoured_one = turn == favoured || (animation && (animation == query->preferredAnimationA ||
                                                                         animation == query->preferredAnimationB));
            if (floor == 0 && favoured_one) *error -= query->headingBonus;
            return true;
        });
    }
};

class EXACT_ANGLE_FILTER : public ANGLE_FILTER {
    KZ_CLASS("MVS_MOTION_EXACT_ANGLE_FILTER", ANGLE_FILTER)

    uint32_t GetFilterName() const override { return 0xe552b088u; }
    int32_t Filter(const MVS_MOTION_CANDIDATE* const* in, int32_t count, const MotionQuery* query,
                   const MVS_MOTION_CANDIDATE** out) override {
        return FilterByHeading(in, count, query, out, 0);
    }
};

class ANGLE_DATA_FILTER : public MVS_MOTION_FILTER {
    KZ_CLASS("MVS_MOTION_ANGLE_DATA_FILTER", MVS_MOTION_FILTER)

    uint32_t GetFilterName() const override { return 0x85244c7fu; }
    int32_t Filter(const MVS_MOTION_CANDIDATE* const* in, int32_t count, const MotionQuery* query,
                   const MVS_MOTION_CANDIDATE** out) override {
        if (query->splitByAngle && query->angleTolerance == MVS_QUERY_NOT_ANGLE) return 0;
        return FilterKeepSmallest(in, count, out, 0, [query](const MVS_MOTION_CANDIDATE* c, int32_t* error) {
            if (c->kind != MVS_KIND_ANGLE) return false;
            *error = FilterAngleDiff(query->wantedAngle, Mvs_Candidate_Angle(c));
            if (*error < query->angleTolerance) *error = 0;
            return true;
        });
    }
};

void FilterRunHook(const MVS_MOTION_CANDIDATE* const* in, int32_t count, const MotionQuery* query) {
    if (query->hook) query->hook(const_cast<const MVS_MOTION_CANDIDATE**>(in), count);
}

class USER_DATA_FILTER : public MVS_MOTION_FILTER {
    KZ_CLASS("MVS_MOTION_USER_DATA_FILTER", MVS_MOTION_FILTER)

    uint32_t GetFilterName() const override { return 0x2e014a17u; }

    int32_t Gather(MVS_MOTION_TREE_ITERATOR* it, const MotionQuery*, const MVS_MOTION_CANDIDATE** out,
                   int32_t count) override {
        while (count < MVS_QUERY_CAPACITY) {
            const MVS_MOTION_CANDIDATE* c = MvsTree_Next(it);
            if (!c) break;
            if (MVS_MOTION_USER_DATA* data = Mvs_Candidate_UserData(c)) count = data->Append(out, count, MVS_QUERY_CAPACITY);
        }
        return count;
    }

    int32_t Filter(const MVS_MOTION_CANDIDATE* const* in, int32_t count, const MotionQuery* query,
                   const MVS_MOTION_CANDIDATE** out) override {
        return ByObjects(in, count, query, out, &MVS_MOTION_USER_DATA::Collect);
    }

protected:
    using OBJECT_STEP = int32_t (MVS_MOTION_USER_DATA::*)(const MVS_MOTION_CANDIDATE**, int32_t, int32_t);
    // Each candidate's object places itself (by the given step); candidates
    // without an object follow.
    static int32_t ByObjects(const MVS_MOTION_CANDIDATE* const* in, int32_t count, const MotionQuery* query,
                             const MVS_MOTION_CANDIDATE** out, OBJECT_STEP step) {
        FilterRunHook(in, count, query);
        int32_t kept = 0;
        for (int32_t i = 0; i < count; ++i)
            if (MVS_MOTION_USER_DATA* data = Mvs_Candidate_UserData(in[i])) kept = (data->*step)(out, kept, MVS_QUERY_CAPACITY);
        for (int32_t i = 0; i < count && kept < MVS_QUERY_CAPACITY; ++i)
            if (!Mvs_Candidate_UserData(in[i])) out[kept++] = in[i];
        return kept;
    }
};

class USER_SCORE_FILTER : public USER_DATA_FILTER {
    KZ_CLASS("MVS_MOTION_USER_SCORE_FILTER", USER_DATA_FILTER)

    uint32_t GetFilterName() const override { return 0x657270cdu; }

    int32_t Filter(const MVS_MOTION_CANDIDATE* const* in, int32_t count, const MotionQuery* query,
                   const MVS_MOTION_CANDIDATE** out) override {
        return ByObjects(in, count, query, out, &MVS_MOTION_USER_DATA::Append);
    }
};

class DATA_FILTER : public MVS_MOTION_FILTER {
    KZ_CLASS("MVS_MOTION_DATA_FILTER", MVS_MOTION_FILTER)

    uint32_t GetFilterName() const override { return KZStringCrcConst("Data"); }

    int32_t Filter(const MVS_MOTION_CANDIDATE* const* in, int32_t count, const MotionQuery* query,
                   const MVS_MOTION_CANDIDATE** out) override {
        FilterRunHook(in, count, query);
        const MVS_MOTION_CANDIDATE* plain[MVS_QUERY_CAPACITY];
        const MVS_MOTION_CANDIDATE* floats[MVS_QUERY_CAPACITY];
        const MVS_MOTION_CANDIDATE* angles[MVS_QUERY_CAPACITY];
        const MVS_MOTION_CANDIDATE* exact[MVS_QUERY_CAPACITY];
        const MVS_MOTION_CANDIDATE* flagged[MVS_QUERY_CAPACITY];
        const MVS_MOTION_CANDIDATE* result[MVS_QUERY_CAPACITY];
        int32_t n_plain = 0, n_floats = 0, n_angles = 0, n_exact = 0, n_flagged = 0, n_result = 0;
        float best_float = 1e30f;
        int32_t best_angle = INT32_MAX;
        bool zero_float_seen = false;
        const bool angle_query = query->angleTolerance != MVS_QUERY_NOT_ANGLE;
        for (int32_t i = 0; i < count; ++i) {
            const MVS_MOTION_CANDIDATE* c = in[i];
            if (query->splitByAngle && ((c->kind == MVS_KIND_ANGLE) != angle_query)) continue;
            switch (c->kind) {
                case 0: case 1: case 3: case 12: case 15: plain[n_plain++] = c; break;
                case MVS_KIND_FLOAT: {
                    const float error = std::abs(query->wantedFloat - Mvs_Candidate_Float(c));
                    if (error == 0.0f) zero_float_seen = true;
                    if (error < best_float) best_float = error, n_floats = 0;
                    if (error == best_float) floats[n_floats++] = c;
                    break;
                }
                case MVS_KIND_ANGLE: {
                    const int32_t error = FilterAngleDiff(query->wantedAngle, Mvs_Candidate_Angle(c));
                    if (error < best_angle) best_angle = error, n_angles = 0;
                    if (error == best_angle) angles[n_angles++] = c;
                    break;
                }
                case MVS_KIND_VALUE: {
                    const uint32_t value = Mvs_Candidate_Value(c);
                    const bool same_animation = query->preferredCandidate &&
                                                Mvs_Candidate_Animation(query->preferredCandidate) == Mvs_Candidate_Animation(c);
                    if (value == query->wantedValue) exact[n_exact++] = c;
                    else if ((value == 0 && !zero_float_seen) || (value != 0 && same_animation)) plain[n_plain++] = c;
                    break;
                }
                case MVS_KIND_FLAGS:
                    if (query->requiredDataFlags && (Mvs_Candidate_Value(c) & query->requiredDataFlags) == query->requiredDataFlags)
                        flagged[n_flagged++] = c;
                    break;
                default:
                    if (MVS_MOTION_USER_DATA* data = Mvs_Candidate_UserData(c)) n_result = data->Collect(result, n_result, MVS_QUERY_CAPACITY);
                    break;
            }
        }
        const auto copy = [out](const MVS_MOTION_CANDIDATE* const* from, int32_t n, int32_t at) {
            for (int32_t i = 0; i < n && at < MVS_QUERY_CAPACITY; ++i) out[at++] = from[i];
            return at;
        };
        if (n_result) return copy(result, n_result, 0);
        if (n_flagged) return copy(flagged, n_flagged, 0);
        if (n_exact) return copy(exact, n_exact, 0);
        return copy(plain, n_plain, copy(angles, n_angles, copy(floats, n_floats, 0)));
    }
};

class ANIMATION_FILTER : public MVS_MOTION_FILTER {
    KZ_CLASS("MVS_MOTION_ANIMATION_FILTER", MVS_MOTION_FILTER)

    uint32_t GetFilterName() const override { return KZStringCrcConst("Animation"); }

    int32_t Filter(const MVS_MOTION_CANDIDATE* const* in, int32_t count, const MotionQuery* query,
                   const MVS_MOTION_CANDIDATE** out) override {
        for (int32_t i = 0; i < count; ++i) {
            if (in[i] == query->preferredCandidate) return out[0] = in[i], 1;
        }
        int32_t kept = 0;
        bool preferred_seen = false;
        for (int32_t i = 0; i < count; ++i) {
            const ANM_ANIMATION* animation = Mvs_Candidate_Animation(in[i]);
            const bool preferred = animation ? (animation == query->preferredAnimationA || animation == query->preferredAnimationB)
                                             : !preferred_seen;
            if (preferred && !preferred_seen) preferred_seen = true, kept = 0;
            if (preferred || !preferred_seen) out[kept++] = in[i];
        }
        return kept;
    }
};

class DESTINATION_FILTER : public MVS_MOTION_FILTER {
    KZ_CLASS("MVS_MOTION_DESTINATION_FILTER", MVS_MOTION_FILTER)

    uint32_t GetFilterName() const override { return KZStringCrcConst("Destination"); }

    int32_t Filter(const MVS_MOTION_CANDIDATE* const* in, int32_t count, const MotionQuery* query,
                   const MVS_MOTION_CANDIDATE** out) override {
        FilterRunHook(in, count, query);
        const MVS_MOTION_CANDIDATE* plain[MVS_QUERY_CAPACITY];
        int32_t n_plain = 0, added = 0;
        for (int32_t i = 0; i < count; ++i) {
            if (in[i]->kind == MVS_KIND_ANIMATION) plain[n_plain++] = in[i];
            else if (in[i]->kind == MVS_KIND_DESTINATION)
                if (MVS_MOTION_USER_DATA* data = Mvs_Candidate_UserData(in[i])) added = data->Collect(out, added, MVS_QUERY_CAPACITY);
        }
        if (added) return added;
        for (int32_t i = 0; i < n_plain; ++i) out[i] = plain[i];
        return n_plain;
    }
};

}  // namespace

int32_t MVS_MOTION_FILTER::Gather(MVS_MOTION_TREE_ITERATOR*, const MotionQuery*, const MVS_MOTION_CANDIDATE**,
                                  int32_t) {
    return 0;
}

void MVS_MOTION_FILTER::ReportEmpty(const MotionQuery*) const { (void)GetFilterName(); }

// The singletons; their order is the one the chains list them in.
MVS_MOTION_FILTER* MvsFilter_BasicFlag() { static BASIC_FLAG_FILTER f; return &f; }
MVS_MOTION_FILTER* MvsFilter_FlagScore() { static FLAG_SCORE_FILTER f; return &f; }
MVS_MOTION_FILTER* MvsFilter_Angle() { static ANGLE_FILTER f; return &f; }
MVS_MOTION_FILTER* MvsFilter_ExactAngle() { static EXACT_ANGLE_FILTER f; return &f; }
MVS_MOTION_FILTER* MvsFilter_AngleData() { static ANGLE_DATA_FILTER f; return &f; }
MVS_MOTION_FILTER* MvsFilter_UserData() { static USER_DATA_FILTER f; return &f; }
MVS_MOTION_FILTER* MvsFilter_Data() { static DATA_FILTER f; return &f; }
MVS_MOTION_FILTER* MvsFilter_Animation() { static ANIMATION_FILTER f; return &f; }
MVS_MOTION_FILTER* MvsFilter_UserScore() { static USER_SCORE_FILTER f; return &f; }
MVS_MOTION_FILTER* MvsFilter_Destination() { static DESTINATION_FILTER f; return &f; }

MVS_MOTION_FILTER* const g_MvsChainLocomotionAngle[5] = {MvsFilter_BasicFlag(), MvsFilter_Angle(), MvsFilter_AngleData(),
                                                         MvsFilter_FlagScore(), MvsFilter_ExactAngle()};
MVS_MOTION_FILTER* const g_MvsChainLocomotionDestination[5] = {MvsFilter_BasicFlag(), MvsFilter_Angle(),
                                                               MvsFilter_Destination(), MvsFilter_FlagScore(),
                                                               MvsFilter_ExactAngle()};
MVS_MOTION_FILTER* const g_MvsChainFlagData[3] = {MvsFilter_BasicFlag(), MvsFilter_FlagScore(), MvsFilter_Data()};
MVS_MOTION_FILTER* const g_MvsChainUserData[3] = {MvsFilter_BasicFlag(), MvsFilter_FlagScore(), MvsFilter_UserData()};
MVS_MOTION_FILTER* const g_MvsChainGeneric[6] = {MvsFilter_BasicFlag(), MvsFilter_Angle(), MvsFilter_FlagScore(),
                                                 MvsFilter_Data(), MvsFilter_ExactAngle(), MvsFilter_Animation()};

void MvsTree_Begin(MVS_MOTION_TREE_ITERATOR* it, const MVS_MOTION_CANDIDATE* root) {
    *it = MVS_MOTION_TREE_ITERATOR{};
    it->next = root;
    it->done = root == nullptr;
    // A group at the root is the whole tree: its closer ends the walk.
    if (root && root->kind == MVS_KIND_GROUP) {
        const auto* group = static_cast<const MVS_MOTION_REFERENCE_DATA*>(Mvs_Candidate_UserData(root));
        it->stack[it->depth++] = nullptr;
        it->next = group ? group->target : nullptr;
        it->done = group == nullptr;
    }
}

const MVS_MOTION_CANDIDATE* MvsTree_Next(MVS_MOTION_TREE_ITERATOR* it) {
    while (!it->done && it->next) {
        const MVS_MOTION_CANDIDATE* c = it->next;
        if (c->kind == MVS_KIND_END_GROUP) {
            if (it->depth == 0) break;
            it->next = it->stack[--it->depth];
            if (!it->next) break;
            continue;
        }
        if (c->kind == MVS_KIND_GROUP) {
            const auto* group = static_cast<const MVS_MOTION_REFERENCE_DATA*>(Mvs_Candidate_UserData(c));
            // Depth and targets were checked when the resource was loaded;
            // a group without its object is skipped rather than entered.
            if (!group || it->depth == MVS_MOTION_MAX_NESTING) {
                it->next = c + 1;
                continue;
            }
            it->stack[it->depth++] = c + 1;
            it->next = group->target;
            continue;
        }
        it->next = c + 1;
        return c;
    }
    it->done = true;
    it->next = nullptr;
    return nullptr;
}

const MVS_MOTION_CANDIDATE* Mvs_RunMotionQuery(const MotionQuery* query) {
    if (!query->chain || query->chainLength <= 0) return nullptr;
    const MVS_MOTION_CANDIDATE* arrays[2][MVS_QUERY_CAPACITY];
    MVS_MOTION_TREE_ITERATOR it;
    MvsTree_Begin(&it, query->tree);
    int32_t survivors = 0;
    int32_t in_array = 0;
    do {
        FilterThin(arrays[in_array], &survivors, query);
        int32_t count = query->chain[0]->Gather(&it, query, arrays[in_array], survivors);
        const bool exhausted = it.done;
        if (count == 0 && exhausted && !query->allowEmpty) query->chain[0]->ReportEmpty(query);
        int32_t current = in_array;
        for (int32_t f = 1; f < query->chainLength && count > 0; ++f) {
            const int32_t other = 1 - current;
            count = query->chain[f]->Filter(arrays[current], count, query, arrays[other]);
            current = other;
            if (count == 0 && exhausted && !query->allowEmpty) query->chain[f]->ReportEmpty(query);
        }
        in_array = current;
        survivors = count;
    } while (!it.done);
    if (survivors == 0) return nullptr;
    return arrays[in_array][FilterRandom(query) % static_cast<uint64_t>(survivors)];
}
