#include "basketball/ai/playsteps.h"

#include <cfloat>
#include <cmath>

#include "basketball/ai/playdata.h"
#include "basketball/ai/playstep_format.h"
#include "basketball/specialevents/courtgeometry.h"
#include "qbl/coaching/playdata.h"

namespace {

constexpr float kNearBasketSquared = 59457.945f;  // 243.84 cm
constexpr int kMaxScreeners = 4;
constexpr int kMaxOptions = 5;
constexpr int kMaxStepPaths = 7;

KZVECTOR4 PlayStepsOrigin() {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    return court ? court->PlayOrigin : KZVECTOR4{};
}

void PlayStepsRaw(uint32_t word, float* x, float* z) {
    *x = static_cast<float>(PlayWord_GetSigned(word, PLAY_POINT_X));
    *z = static_cast<float>(PlayWord_GetSigned(word, PLAY_POINT_Z));
}

// Reads a step's words, refusing every read past the available ones.
class PLAY_STEP_WORDS {
public:
    PLAY_STEP_WORDS(const uint32_t* words, uint32_t available) : m_Words(words), m_Available(available) {}

    bool Take(uint32_t* word) {
        if (m_Used >= m_Available) return false;
        *word = m_Words[m_Used++];
        return true;
    }
    // A path header and its points; a negative count is an empty path.
    bool TakePath(PLAY_PATH* path) {
        uint32_t header = 0;
        if (!Take(&header)) return false;
        const int32_t count = PlayWord_GetSigned(header, PLAY_PATH_COUNT);
        path->PointCount = count > 0 ? count : 0;
        path->Branch = PlayWord_GetSigned(header, PLAY_PATH_BRANCH);
        path->Value8 = static_cast<float>(PlayWord_GetSigned(header, PLAY_PATH_SCALED_VALUE)) * 8.0f;
        path->Style = static_cast<int32_t>(PlayWord_Get(header, PLAY_PATH_STYLE));
        path->Owner = static_cast<int32_t>(PlayWord_Get(header, PLAY_PATH_OWNER));
        path->Points = m_Words + m_Used;
        if (static_cast<uint32_t>(path->PointCount) > m_Available - m_Used) return false;
        m_Used += static_cast<uint32_t>(path->PointCount);
        return true;
    }
    bool TakePoint(KZVECTOR4* point, float scale_x, float scale_z) {
        uint32_t word = 0;
        if (!Take(&word)) return false;
        PlayPath_DecodePoint(point, word, scale_x, scale_z);
        return true;
    }
    int32_t Used() const { return static_cast<int32_t>(m_Used); }

private:
    const uint32_t* m_Words;
    uint32_t m_Available;
    uint32_t m_Used = 0;
};

int32_t PlayStepsSlot(uint32_t value) { return value <= 4 ? static_cast<int32_t>(value) : 4; }

// The acting slot and the delay (sixteenths of a second) most steps share.
void PlayStepsReadActorAndDelay(PLAY_STEP* step, uint32_t first) {
    step->Actor = PlayStepsSlot(PlayWord_Get(first, PLAY_STEP_ACTOR));
    step->Delay = static_cast<float>(PlayWord_Get(first, PLAY_STEP_DELAY)) / 16.0f;
}

// Writes a slot's status; false when the slot was busy.
bool PlayStepsTake(PLAY_RUNNER_STATE* state, int32_t slot, int32_t status) {
    PLAY_SLOT_STATE& record = state->Slots[slot];
    const bool idle = record.Status == PLAY_SLOT_IDLE;
    record.Status = status;
    record.ReceiverFlag = 0;
    record.SpotUp = 0.0f;
    return idle;
}

// The point of a path entry at the end of a segment counted back from the last.
KZVECTOR4 PlayStepsPointBeforeEnd(const PLAY_PATH_FOLLOWER& follower, int32_t points_before_end) {
    KZVECTOR4 point{}, tangent{};
    int32_t segment = follower.PointCount - points_before_end - 1;
    PlayPath_Evaluate(&point, &tangent, &follower, segment > 0 ? segment : 0, 1.0f);
    return point;
}

class PLAY_STEP_END final : public PLAY_STEP {
    KZ_CLASS("PLAY_STEP_END", PLAY_STEP)
    int32_t Parse(const uint32_t* words, uint32_t available, float, float) override {
        if (available == 0) return 0;
        Delay = static_cast<float>(PlayWord_Get(words[0], PLAY_STEP_DELAY)) / 16.0f;
        return 1;
    }
    int Apply(PLAY_RUNNER_STATE*) override { return 1; }
};

class PLAY_STEP_MOVE final : public PLAY_STEP {
    KZ_CLASS("PLAY_STEP_MOVE", PLAY_STEP)
    int32_t Parse(const uint32_t* words, uint32_t available, float, float) override {
        PLAY_STEP_WORDS reader(words, available);
        uint32_t first = 0;
        if (!reader.Take(&first) || !reader.TakePath(&Path)) return 0;
        PlayStepsReadActorAndDelay(this, first);
        return reader.Used();
    }
    int Apply(PLAY_RUNNER_STATE* state) override {
        PlayState_LoadPaths(&Path, 1, Actor, state, false);
        return PlayStepsTake(state, Actor, PLAY_SLOT_MOVING);
    }
    PLAY_PATH Path{};
};

class PLAY_STEP_MOVE_OPTION final : public PLAY_STEP {
    KZ_CLASS("PLAY_STEP_MOVE_OPTION", PLAY_STEP)
    int32_t Parse(const uint32_t* words, uint32_t available, float, float) override {
        PLAY_STEP_WORDS reader(words, available);
        uint32_t first = 0;
        if (!reader.Take(&first) || !reader.TakePath(&Paths[0]) || !reader.TakePath(&Paths[1])) return 0;
        PlayStepsReadActorAndDelay(this, first);
        return reader.Used();
    }
    int Apply(PLAY_RUNNER_STATE* state) override {
        PlayState_LoadPaths(Paths, 2, Actor, state, true);
        state->PendingOption = PLAY_OPTION_MOVE;
        state->OptionSlot = Actor;
        return PlayStepsTake(state, Actor, PLAY_SLOT_MOVING);
    }
    PLAY_PATH Paths[2]{};
};

class PLAY_STEP_PASS final : public PLAY_STEP {
    KZ_CLASS("PLAY_STEP_PASS", PLAY_STEP)
    int32_t Parse(const uint32_t* words, uint32_t available, float, float) override {
        if (available == 0) return 0;
        const uint32_t first = words[0];
        Actor = PlayStepsSlot(PlayWord_Get(first, PLAY_STEP_ACTOR));
        Receiver = PlayStepsSlot(PlayWord_Get(first, PLAY_STEP_PARTNER));
        Delay = static_cast<float>(PlayWord_Get(first, PLAY_STEP_DELAY)) / 16.0f;
        Lead = static_cast<int32_t>(PlayWord_Get(first, PLAY_STEP_AMOUNT));
        PassKind = static_cast<int32_t>(PlayWord_Get(first, PLAY_STEP_PASS_KIND));
        ReceiverFlag = static_cast<int32_t>(PlayWord_Get(first, PLAY_STEP_RECEIVER_FLAG));
        return 1;
    }
    int Apply(PLAY_RUNNER_STATE* state) override {
        state->BallHolder = Receiver;
        state->Slots[Actor].PathCount = 0;
        bool ok = PlayStepsTake(state, Actor, PLAY_SLOT_PASSER);
        ok = PlayStepsTake(state, Receiver, PLAY_SLOT_RECEIVER) && ok;
        state->Slots[Receiver].ReceiverFlag = ReceiverFlag;
        return ok ? 1 : 0;
    }
    int32_t Receiver = 0, Lead = 0, PassKind = 0, ReceiverFlag = 0;
};

// SHOOT, ISO and SPOT_UP share their layout: player, delay, value.
class PLAY_STEP_SHOOT : public PLAY_STEP {
    KZ_CLASS("PLAY_STEP_SHOOT", PLAY_STEP)
    int32_t Parse(const uint32_t* words, uint32_t available, float, float) override {
        if (available == 0) return 0;
        PlayStepsReadActorAndDelay(this, words[0]);
        Value = static_cast<float>(PlayWord_Get(words[0], PLAY_STEP_AMOUNT)) * 0.01f;
        return 1;
    }
    int Apply(PLAY_RUNNER_STATE*) override { return 1; }
    float Value = 0.0f;
};

class PLAY_STEP_ISO final : public PLAY_STEP_SHOOT {
    KZ_CLASS("PLAY_STEP_ISO", PLAY_STEP_SHOOT)
};

class PLAY_STEP_SPOT_UP final : public PLAY_STEP_SHOOT {
    KZ_CLASS("PLAY_STEP_SPOT_UP", PLAY_STEP_SHOOT)
    int Apply(PLAY_RUNNER_STATE* state) override {
        state->Slots[Actor].SpotUp = Value;
        return 1;
    }
};

class PLAY_STEP_SCORE final : public PLAY_STEP {
    KZ_CLASS("PLAY_STEP_SCORE", PLAY_STEP)
    int32_t Parse(const uint32_t* words, uint32_t available, float, float) override {
        if (available == 0) return 0;
        PlayStepsReadActorAndDelay(this, words[0]);
        ScoreMode = static_cast<int32_t>(PlayWord_Get(words[0], PLAY_STEP_SCORE_MODE));
        return 1;
    }
    int Apply(PLAY_RUNNER_STATE*) override { return 1; }
    int32_t ScoreMode = 0;
};

class PLAY_STEP_POST_UP final : public PLAY_STEP {
    KZ_CLASS("PLAY_STEP_POST_UP", PLAY_STEP)
    int32_t Parse(const uint32_t* words, uint32_t available, float, float) override {
        if (available == 0) return 0;
        PlayStepsReadActorAndDelay(this, words[0]);
        return 1;
    }
    int Apply(PLAY_RUNNER_STATE*) override { return 1; }
};

class PLAY_STEP_POST_UP_OFF_BALL final : public PLAY_STEP {
    KZ_CLASS("PLAY_STEP_POST_UP_OFF_BALL", PLAY_STEP)
    int32_t Parse(const uint32_t* words, uint32_t available, float scale_x, float scale_z) override {
        PLAY_STEP_WORDS reader(words, available);
        uint32_t first = 0;
        if (!reader.Take(&first) || !reader.TakePoint(&Spot, scale_x, scale_z)) return 0;
        PlayStepsReadActorAndDelay(this, first);
        return 2;
    }
    int Apply(PLAY_RUNNER_STATE* state) override {
        PLAY_SLOT_STATE& slot = state->Slots[Actor];
        slot.LeadPass = 0;
        slot.FinishEarly = 1;
        slot.Position = Spot;
        slot.Paths[0] = {};
        slot.Paths[1] = {};
        slot.PathCount = 0;
        return PlayStepsTake(state, Actor, PLAY_SLOT_MOVING);
    }
    KZVECTOR4 Spot{};
};

class PLAY_STEP_PASS_OPTION final : public PLAY_STEP {
    KZ_CLASS("PLAY_STEP_PASS_OPTION", PLAY_STEP)
    int32_t Parse(const uint32_t* words, uint32_t available, float, float) override {
        PLAY_STEP_WORDS reader(words, available);
        uint32_t first = 0;
        if (!reader.Take(&first)) return 0;
        PlayStepsReadActorAndDelay(this, first);
        const auto options = static_cast<int32_t>(PlayWord_Get(first, PLAY_STEP_AMOUNT));
        PathCount = static_cast<int32_t>(PlayWord_Get(first, PLAY_STEP_OPTION_PATHS));
        OptionCount = 0;
        HoldTime = 1.0f;
        for (int32_t i = 0; i < options; ++i) {
            uint32_t word = 0;
            if (!reader.Take(&word)) return 0;
            if (OptionCount < kMaxOptions) Options[OptionCount++] = word;
            if (PlayWord_Get(word, PLAY_OPTION_RECEIVER) == PLAY_OPTION_KEEP)
                HoldTime = static_cast<float>(PlayWord_GetSigned(word, PLAY_OPTION_LEAD)) / 16.0f;
        }
        for (int32_t p = 0; p < PathCount; ++p)
            if (!reader.TakePath(&Paths[p])) return 0;
        return reader.Used();
    }
    int Apply(PLAY_RUNNER_STATE* state) override {
        state->PendingOption = PLAY_OPTION_PASS;
        state->OptionValue = FLT_MAX;
        state->OptionSlot = Actor;
        state->HoldTime = HoldTime;
        bool ok = PlayStepsTake(state, Actor, PLAY_SLOT_PASSER);
        for (int32_t i = 0; i < OptionCount; ++i) {
            const uint32_t word = Options[i];
            const uint32_t receiver = PlayWord_Get(word, PLAY_OPTION_RECEIVER);
            const int32_t branch = PlayWord_GetSigned(word, PLAY_OPTION_BRANCH);
            if (receiver == PLAY_OPTION_KEEP) {
                state->Slots[Actor].Branch = branch;
                continue;
            }
            if (receiver > 4) continue;
            const auto slot = static_cast<int32_t>(receiver);
            ok = PlayStepsTake(state, slot, PLAY_SLOT_RECEIVER) && ok;
            state->Slots[slot].ReceiverFlag = static_cast<int32_t>(PlayWord_Get(word, PLAY_OPTION_FLAG));
            state->Slots[slot].Branch = branch;
        }
        // Paths owned by others join their owners; the passer's (at most two)
        // are his moves with the ball, and nothing after his second is read.
        PLAY_PATH own[2];
        int32_t owned = 0;
        for (int32_t p = 0; p < PathCount && owned < 2; ++p) {
            if (Paths[p].Owner == Actor)
                own[owned++] = Paths[p];
            else if (Paths[p].Owner <= 4)
                PlayState_AppendPath(&Paths[p], Paths[p].Owner, state);
        }
        if (owned > 0) PlayState_LoadPaths(own, owned, Actor, state, true);
        if (state->FirstChoice && OptionCount > 0 && PlayWord_Get(Options[0], PLAY_OPTION_RECEIVER) <= 4)
            state->BallHolder = static_cast<int32_t>(PlayWord_Get(Options[0], PLAY_OPTION_RECEIVER));
        return ok ? 1 : 0;
    }
    uint32_t Options[kMaxOptions]{};
    int32_t OptionCount = 0;
    PLAY_PATH Paths[kMaxStepPaths]{};
    int32_t PathCount = 0;
    float HoldTime = 1.0f;
};

class PLAY_STEP_HANDOFF final : public PLAY_STEP {
    KZ_CLASS("PLAY_STEP_HANDOFF", PLAY_STEP)
    int32_t Parse(const uint32_t* words, uint32_t available, float, float) override {
        PLAY_STEP_WORDS reader(words, available);
        uint32_t first = 0, branches = 0;
        if (!reader.Take(&first) || !reader.Take(&branches) || !reader.TakePath(&GiverPath) ||
            !reader.TakePath(&ReceiverPath))
            return 0;
        Actor = PlayStepsSlot(PlayWord_Get(first, PLAY_STEP_ACTOR));
        Receiver = PlayStepsSlot(PlayWord_Get(first, PLAY_STEP_PARTNER));
        Delay = static_cast<float>(PlayWord_Get(first, PLAY_STEP_DELAY)) / 16.0f;
        MeetOffset = static_cast<int32_t>(PlayWord_Get(first, PLAY_STEP_AMOUNT));
        HandoffKind = static_cast<int32_t>(PlayWord_Get(first, PLAY_STEP_PASS_KIND));
        ReceiverBranch = PlayWord_GetSigned(branches, PLAY_HANDOFF_RECEIVER_BRANCH);
        GiverBranch = PlayWord_GetSigned(branches, PLAY_HANDOFF_GIVER_BRANCH);
        return reader.Used();
    }
    int Apply(PLAY_RUNNER_STATE* state) override {
        state->PendingOption = PLAY_OPTION_PASS;
        state->OptionValue = FLT_MAX;
        state->HoldTime = 1.0f;
        state->OptionSlot = Actor;
        bool ok = PlayStepsTake(state, Actor, PLAY_SLOT_PASSER);
        ok = PlayStepsTake(state, Receiver, PLAY_SLOT_RECEIVER) && ok;
        PlayState_LoadPaths(&GiverPath, 1, Actor, state, false);
        PlayState_LoadPaths(&ReceiverPath, 1, Receiver, state, false);
        PLAY_SLOT_STATE& receiver = state->Slots[Receiver];
        receiver.Target = PlayStepsPointBeforeEnd(receiver.Paths[0].Follower, MeetOffset);
        receiver.Handoff = 1;
        receiver.Branch = ReceiverBranch;
        state->Slots[Actor].Branch = GiverBranch;
        receiver.Paths[0].Branch = GiverBranch;
        if (state->FirstChoice) state->BallHolder = Receiver;
        return ok ? 1 : 0;
    }
    PLAY_PATH GiverPath{}, ReceiverPath{};
    int32_t Receiver = 0, MeetOffset = 0, HandoffKind = 0, ReceiverBranch = 0, GiverBranch = 0;
};

struct PLAY_SCREENER_ENTRY {
    int32_t Style;
    int32_t Angle;
    int32_t Action;
    int32_t Value;
    int32_t Group;  // 1 or 2
    PLAY_PATH Path;
    KZVECTOR4 SpotA;
    KZVECTOR4 SpotB;
};

class PLAY_STEP_SCREEN final : public PLAY_STEP {
    KZ_CLASS("PLAY_STEP_SCREEN", PLAY_STEP)
    int32_t Parse(const uint32_t* words, uint32_t available, float scale_x, float scale_z) override {
        PLAY_STEP_WORDS reader(words, available);
        uint32_t first = 0;
        if (!reader.Take(&first)) return 0;
        Kind = PlayWord_GetSigned(first, PLAY_STEP_KIND_FIELD);
        Actor = PlayStepsSlot(PlayWord_Get(first, PLAY_STEP_ACTOR));
        Delay = static_cast<float>(PlayWord_Get(first, PLAY_SCREEN_DELAY)) / 16.0f;
        Variant = PlayWord_GetSigned(first, PLAY_SCREEN_VARIANT);
        OnBall = static_cast<int32_t>(PlayWord_Get(first, PLAY_SCREEN_ON_BALL));
        CutterFlag = static_cast<int32_t>(PlayWord_Get(first, PLAY_SCREEN_CUTTER_FLAG));
        const auto extra = static_cast<int32_t>(PlayWord_Get(first, PLAY_SCREEN_EXTRA_PATHS));
        ExtraCount = extra < 2 ? extra : 2;
        const auto group1 = static_cast<int32_t>(PlayWord_Get(first, PLAY_SCREEN_GROUP1));
        // Only kinds 6 and 7 have a second cutter path and a second group.
        const bool two_groups = Kind >= 6;
        const int32_t group2 = two_groups ? static_cast<int32_t>(PlayWord_Get(first, PLAY_SCREEN_GROUP2)) : 0;
        if (group1 + group2 > kMaxScreeners) return 0;
        ScreenerCount = 0;
        CutterPathCount = 1;
        if (!reader.TakePath(&CutterPaths[0]) || !Screeners(&reader, group1, 1, scale_x, scale_z)) return 0;
        if (two_groups) {
            CutterPathCount = 2;
            if (!reader.TakePath(&CutterPaths[1]) || !Screeners(&reader, group2, 2, scale_x, scale_z)) return 0;
        }
        HasGroup2 = group2 > 0;
        for (int32_t e = 0; e < ExtraCount; ++e)
            if (!reader.TakePath(&Extra[e])) return 0;
        return reader.Used();
    }

    int Apply(PLAY_RUNNER_STATE* state) override {
        if (HasGroup2) {
            PlayState_LoadPaths(CutterPaths, 2, Actor, state, true);
        } else {
            PlayState_LoadPaths(CutterPaths, 1, Actor, state, ExtraCount > 0);
        }
        if (HasGroup2 || ExtraCount > 0) {
            state->PendingOption = PLAY_OPTION_SCREEN;
            state->OptionSlot = Actor;
        }
        bool ok = PlayStepsTake(state, Actor, PLAY_SLOT_MOVING);
        for (int32_t s = 0; s < ScreenerCount; ++s) {
            const PLAY_SCREENER_ENTRY& entry = Entries[s];
            const int32_t owner = entry.Path.Owner <= 4 ? entry.Path.Owner : 4;
            PlayState_LoadPaths(&entry.Path, 1, owner, state, false);
            ok = PlayStepsTake(state, owner,
                               entry.Group == 1 ? PLAY_SLOT_SCREENER_GROUP1 : PLAY_SLOT_SCREENER_GROUP2) && ok;
            PLAY_SLOT_STATE& screener = state->Slots[owner];
            screener.ScreenAngle = entry.Angle;
            screener.FinishEarly = entry.Action == 4 ? 1 : 0;
            if (entry.Action >= 2 && entry.Action <= 5) {
                screener.Paths[0].End = entry.SpotA;
                if (!HasGroup2) screener.Position = entry.SpotA;
            }
        }
        for (int32_t e = 0; e < ExtraCount; ++e)
            if (Extra[e].Owner <= 4) PlayState_AppendPath(&Extra[e], Extra[e].Owner, state);
        return ok ? 1 : 0;
    }

    PLAY_PATH CutterPaths[2]{};
    int32_t CutterPathCount = 1;
    PLAY_SCREENER_ENTRY Entries[kMaxScreeners]{};
    int32_t ScreenerCount = 0;
    PLAY_PATH Extra[2]{};
    int32_t ExtraCount = 0;
    int32_t Variant = 0, OnBall = 0, CutterFlag = 0;
    bool HasGroup2 = false;

private:
    bool Screeners(PLAY_STEP_WORDS* reader, int32_t count, int32_t group, float scale_x, float scale_z) {
        for (int32_t i = 0; i < count; ++i) {
            uint32_t word = 0;
            PLAY_SCREENER_ENTRY& entry = Entries[ScreenerCount++];
            entry = {};
            if (!reader->Take(&word) || !reader->TakePath(&entry.Path)) return false;
            entry.Group = group;
            entry.Style = PlayWord_GetSigned(word, PLAY_SCREENER_STYLE);
            entry.Angle = PlayStep_ScreenAngle(PlayWord_Get(word, PLAY_SCREENER_ANGLE), scale_x, scale_z);
            entry.Action = PlayWord_GetSigned(word, PLAY_SCREENER_ACTION);
            entry.Value = PlayWord_GetSigned(word, PLAY_SCREENER_VALUE);
            const int spots = entry.Action == 5 ? 2 : (entry.Action >= 2 && entry.Action <= 4 ? 1 : 0);
            if (spots >= 1 && !reader->TakePoint(&entry.SpotA, scale_x, scale_z)) return false;
            if (spots == 2 && !reader->TakePoint(&entry.SpotB, scale_x, scale_z)) return false;
        }
        return true;
    }
};

}  // namespace

void PlayPath_DecodePoint(KZVECTOR4* point, uint32_t word, float scale_x, float scale_z) {
    float x = 0.0f, z = 0.0f;
    PlayStepsRaw(word, &x, &z);
    const KZVECTOR4 origin = PlayStepsOrigin();
    *point = {(x + origin.x) * scale_x, origin.y, (z + origin.z) * scale_z, 1.0f};
}

void PlayPath_Evaluate(KZVECTOR4* point, KZVECTOR4* tangent, const PLAY_PATH_FOLLOWER* follower, int32_t segment,
                       float t) {
    const int32_t n = follower->PointCount;
    const float start[2] = {static_cast<float>(follower->StartX), static_cast<float>(follower->StartZ)};
    float p[4][2];
    const auto at = [&](int32_t i, float* out) {
        if (i < 0) {
            out[0] = start[0];
            out[1] = start[1];
        } else {
            PlayStepsRaw(follower->Points[i], &out[0], &out[1]);
        }
    };
    if (n <= 0) {
        // An empty path leads to where the player stands.
        p[0][0] = p[1][0] = p[2][0] = p[3][0] = start[0];
        p[0][1] = p[1][1] = p[2][1] = p[3][1] = start[1];
    } else {
        const int32_t s = segment < 0 ? 0 : (segment >= n ? n - 1 : segment);
        const int32_t last = n - 1;
        const int32_t next = s + 1 < last ? s + 1 : last;
        at(s == 0 ? -1 : s - 2 < 0 ? -1 : s - 2, p[0]);
        at(s == 0 ? -1 : s - 1, p[1]);
        at(s, p[2]);
        at(next, p[3]);
    }
    const float t2 = t * t, t3 = t2 * t;
    const float w[4] = {-t + 2 * t2 - t3, 2 - 5 * t2 + 3 * t3, t + 4 * t2 - 3 * t3, t3 - t2};
    const float d[4] = {-1 + 4 * t - 3 * t2, -10 * t + 9 * t2, 1 + 8 * t - 9 * t2, 3 * t2 - 2 * t};
    float position[2] = {}, slope[2] = {};
    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 2; ++c) {
            position[c] += 0.5f * w[k] * p[k][c];
            slope[c] += 0.5f * d[k] * p[k][c];
        }
    const KZVECTOR4 origin = PlayStepsOrigin();
    *point = {(position[0] + origin.x) * follower->ScaleX, origin.y, (position[1] + origin.z) * follower->ScaleZ, 1.0f};
    *tangent = {slope[0] * follower->ScaleX, 0.0f, slope[1] * follower->ScaleZ, 0.0f};
}

int PlayPath_PassesNearBasket(const PLAY_PATH_FOLLOWER* follower) {
    if (follower->PointCount <= 0) return 0;
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float rim_z = (court ? court->BasketZ : 1272.54f) * (follower->ScaleZ < 0.0f ? -1.0f : 1.0f);
    for (int32_t segment = 0; segment < follower->PointCount; ++segment)
        for (int sample = 0; sample < 10; ++sample) {
            KZVECTOR4 point{}, tangent{};
            PlayPath_Evaluate(&point, &tangent, follower, segment, 0.1f * static_cast<float>(sample));
            const float dx = point.x, dz = point.z - rim_z;
            if (dx * dx + dz * dz < kNearBasketSquared) return 1;
        }
    return 0;
}

void PlayPath_InitFollower(const PLAY_PATH* path, PLAY_PATH_FOLLOWER* follower, const PLAY_RUNNER_STATE* state,
                           int32_t slot) {
    const KZVECTOR4& position = state->Slots[slot].Position;
    *follower = {};
    follower->Points = path->Points;
    follower->PointCount = path->PointCount;
    follower->ScaleX = state->ScaleX;
    follower->ScaleZ = state->ScaleZ;
    follower->StartX = static_cast<int32_t>(position.x * state->ScaleX);
    follower->StartZ = static_cast<int32_t>(position.z * state->ScaleZ);
    follower->Style = path->Style;
    follower->NearBasket = PlayPath_PassesNearBasket(follower);
}

namespace {

void PlayStepsFillEntry(PLAY_PATH_ENTRY* entry, const PLAY_PATH* path, const PLAY_RUNNER_STATE* state, int32_t slot) {
    PlayPath_InitFollower(path, &entry->Follower, state, slot);
    if (path->PointCount > 0)
        PlayPath_DecodePoint(&entry->End, path->Points[path->PointCount - 1], state->ScaleX, state->ScaleZ);
    else
        entry->End = state->Slots[slot].Position;
    entry->Value8 = path->Value8;
}

}  // namespace

void PlayState_LoadPaths(const PLAY_PATH* paths, int32_t count, int32_t slot, PLAY_RUNNER_STATE* state, bool keep) {
    PLAY_SLOT_STATE& record = state->Slots[slot];
    const int32_t loaded = count < 2 ? count : 2;
    for (int32_t i = 0; i < loaded; ++i) {
        PlayStepsFillEntry(&record.Paths[i], &paths[i], state, slot);
        record.Paths[i].Branch = keep ? paths[i].Branch : 0;
        record.Paths[i].Extra = 0;
    }
    record.LeadPass = 0;
    record.Handoff = 0;
    record.FinishEarly = 0;
    record.PathCount = loaded;
    record.PathsLoaded = 1;
    if (!keep && loaded > 0) record.Position = record.Paths[0].End;
}

int PlayState_AppendPath(const PLAY_PATH* path, int32_t slot, PLAY_RUNNER_STATE* state) {
    PLAY_SLOT_STATE& record = state->Slots[slot];
    if (record.PathCount >= 2) return 0;
    PLAY_PATH_ENTRY& entry = record.Paths[record.PathCount];
    PlayStepsFillEntry(&entry, path, state, slot);
    entry.Branch = path->Branch;
    entry.Extra = 1;
    ++record.PathCount;
    return 1;
}

int32_t PlayStep_ScreenAngle(uint32_t degrees, float scale_x, float scale_z) {
    auto angle = static_cast<int32_t>(std::lround(static_cast<double>(degrees) * 65536.0 / 360.0));
    if (scale_x < 0.0f) angle = -angle;
    if (scale_z < 0.0f) angle = 32768 - angle;
    return angle;
}

void PlayRunnerState_Init(PLAY_RUNNER_STATE* state, const PLAY_RECORD* play, float scale_x, float scale_z) {
    *state = {};
    state->ScaleX = scale_x;
    state->ScaleZ = scale_z;
    state->HoldTime = 1.0f;
    state->Initialised = 1;
    if (!play) return;
    const KZVECTOR4 origin = PlayStepsOrigin();
    for (int slot = 0; slot < 5; ++slot) {
        const float x = static_cast<float>(play->StartSpots[slot][0]);
        const float z = static_cast<float>(play->StartSpots[slot][1]);
        state->Slots[slot].Position = {(x + origin.x) * scale_x, origin.y, (z + origin.z) * scale_z, 1.0f};
    }
    state->BallHolder = PlayStepsSlot((play->Info >> PLAY_INFO_HOLDER_SHIFT) & 7u);
}

PLAY_STEP* PlayStep_GetStep(int32_t kind) {
    static PLAY_STEP_END end;
    static PLAY_STEP_MOVE move;
    static PLAY_STEP_MOVE_OPTION move_option;
    static PLAY_STEP_PASS pass;
    static PLAY_STEP_SCREEN screen;
    static PLAY_STEP_SHOOT shoot;
    static PLAY_STEP_SCORE score;
    static PLAY_STEP_ISO iso;
    static PLAY_STEP_SPOT_UP spot_up;
    static PLAY_STEP_POST_UP post_up;
    static PLAY_STEP_PASS_OPTION pass_option;
    static PLAY_STEP_POST_UP_OFF_BALL post_up_off_ball;
    static PLAY_STEP_HANDOFF handoff;
    static PLAY_STEP* const kSteps[16] = {&end,    &move,    &move_option, &pass,        &screen,           &screen,
                                          &screen, &screen,  &shoot,       &score,       &iso,              &spot_up,
                                          &post_up, &pass_option, &post_up_off_ball, &handoff};
    if (kind < 0 || kind > 15) return nullptr;
    kSteps[kind]->Kind = kind;
    return kSteps[kind];
}

PLAY_STEP* PlayStep_ReadAt(const PLAY_RECORD* play, uint32_t offset, float scale_x, float scale_z, int32_t* length) {
    *length = 0;
    if (!play || !play->Steps || offset >= play->StepCount) return nullptr;
    const auto* words = reinterpret_cast<const uint32_t*>(play->Steps) + offset;
    const int32_t kind = PlayWord_GetSigned(words[0], PLAY_STEP_KIND_FIELD);
    if (kind == PLAY_STEP_KIND_END) return nullptr;
    PLAY_STEP* step = PlayStep_GetStep(kind);
    if (!step) return nullptr;
    *length = step->Parse(words, play->StepCount - offset, scale_x, scale_z);
    return *length > 0 ? step : nullptr;
}
