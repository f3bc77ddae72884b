#include "basketball/highlight/highlight.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "common/conversation/gamestate.h"
#include "common/lockstep/lockstep.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfiledevice.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/roster/rosterrecords.h"

namespace {

constexpr int32_t kMaxTarget = 24;
constexpr int32_t kNoCondition = -1;

HIGHLIGHT_PACKAGE g_package{};
HIGHLIGHT_HOLDER g_holders[HIGHLIGHT_MAX_ENTRIES] = {};

struct USED_CLIP {
    int32_t rule;
    const REPLAY_CLIP* clip;
};
USED_CLIP g_used[HIGHLIGHT_USED_LOG_CAPACITY] = {};
int32_t g_used_count = 0;

struct SUBJECT_CACHE {
    int32_t evaluated;
    int32_t found;
    TEAMDATA* team;
    PLAYERDATA* player;
    PLAYERDATA* second;
};
SUBJECT_CACHE g_subjects[HIGHLIGHT_RULE_COUNT] = {};

// --- clips ---

bool TemporaryStorageUsable() {
    KZFILEDEVICE* device = KZFile_Get()->FindDevice(KZStringCrcConst("TMP:"));
    return device && device->IsDevicePresent() && device->IsMediaPresent();
}

bool IsValid(const REPLAY_CLIP* clip) { return clip && (clip->id_words[0] != 0 || clip->id_words[1] != 0); }

// The clip at a position when clips exist and it is valid.
REPLAY_CLIP* ValidClip(int32_t position) {
    REPLAY_CLIP* clip = ReplayCapture_GetClip(position);
    return IsValid(clip) ? clip : nullptr;
}

bool IsWholeClipCondition(const HIGHLIGHT_CONDITION& condition) {
    return condition.whole_clip || condition.event_type == 0;
}

bool IsUsable(const HIGHLIGHT_CONDITION& condition) { return condition.enabled && !condition.custom_test; }

bool WasUsedBy(int32_t rule, const REPLAY_CLIP* clip) {
    for (int32_t i = 0; i < g_used_count && i < HIGHLIGHT_USED_LOG_CAPACITY; ++i)
        if (g_used[i].rule == rule && g_used[i].clip == clip) return true;
    return false;
}

void LogUse(int32_t rule, const REPLAY_CLIP* clip) {
    if (g_used_count < HIGHLIGHT_USED_LOG_CAPACITY) g_used[g_used_count++] = {rule, clip};
}

// The clip meets at least one usable condition of the rule.
// A rule whose conditions are all its own tests counts every main-list clip.
bool MeetsRule(const REPLAY_CLIP* clip, const HIGHLIGHT_RULE* rule, TEAMDATA* team, PLAYERDATA* player,
               PLAYERDATA* second) {
    bool any_usable = false;
    for (const HIGHLIGHT_CONDITION& condition : rule->conditions) {
        if (!IsUsable(condition)) continue;
        any_usable = true;
        if (HighlightClip_MeetsCondition(clip, &condition, team, player, second)) return true;
    }
    return !any_usable && clip->list_kind == 0;
}

bool SubjectsFitKind(int32_t kind, TEAMDATA* team, PLAYERDATA* player, PLAYERDATA* second) {
    switch (kind) {
        case HIGHLIGHT_SUBJECT_NONE: return !team && !player && !second;
        case HIGHLIGHT_SUBJECT_PLAYER: return player && !second;
        case HIGHLIGHT_SUBJECT_PLAYER_PAIR: return player && second;
        case HIGHLIGHT_SUBJECT_TEAM: return team != nullptr;
        default: return false;
    }
}

int32_t CountConditionClips(const HIGHLIGHT_CONDITION& condition, TEAMDATA* team, PLAYERDATA* player,
                            PLAYERDATA* second) {
    const bool second_list = condition.event_type != 0;
    const int32_t first = second_list ? REPLAY_MAIN_CLIPS : 0;
    const int32_t last = second_list ? REPLAY_CLIP_POSITIONS : REPLAY_MAIN_CLIPS;
    int32_t count = 0;
    if (Highlight_GetClipCount() == 0) return 0;
    for (int32_t position = first; position < last; ++position)
        if (REPLAY_CLIP* clip = ValidClip(position); clip && HighlightClip_MeetsCondition(clip, &condition, team, player, second))
            ++count;
    return count;
}

// --- entries ---

HIGHLIGHT_ENTRY* Entry(int32_t index) {
    return index >= 0 && index < g_package.entry_count ? &g_package.entries[index] : nullptr;
}

void RecordEventTypes(HIGHLIGHT_ENTRY* entry, const REPLAY_CLIP* clip, const HIGHLIGHT_RULE* rule) {
    const PLAYERDATA* first_person = entry->player ? entry->player : clip->subject;
    const PLAYERDATA* second_person = entry->second;
    for (int32_t i = 0; i < clip->event_count && i < REPLAY_CLIP_EVENT_CAPACITY; ++i) {
        const REPLAY_EVENT& event = clip->events[i];
        if (!event.player || (event.player != first_person && event.player != second_person)) continue;
        bool associated = false;
        for (const HIGHLIGHT_CONDITION& condition : rule->conditions)
            if (condition.enabled && (condition.associated_event_types[0] == event.type ||
                                      condition.associated_event_types[1] == event.type))
                associated = true;
        if (!associated) continue;
        if (!entry->first_event_type)
            entry->first_event_type = event.type;
        else if (!entry->second_event_type)
            entry->second_event_type = event.type;
    }
}

// Adds an entry for a selection made for a condition: the condition's two
// event types; a selected event is copied and the state cleared.
bool AddForCondition(REPLAY_CLIP* clip, REPLAY_EVENT* event, const HIGHLIGHT_CONDITION& condition, TEAMDATA* team,
                     PLAYERDATA* player, PLAYERDATA* second, int32_t rule) {
    if (!Highlight_AddClip(clip, player, second, team, rule)) return false;
    HIGHLIGHT_ENTRY* entry = &g_package.entries[g_package.entry_count - 1];
    entry->first_event_type = condition.associated_event_types[0];
    entry->second_event_type = condition.associated_event_types[1];
    if (event) {
        entry->holder->event = event;
        entry->holder->event_id = event->id;
        entry->event = *event;
        entry->state = 0;
    }
    return true;
}

// --- building ---

struct SELECTION {
    REPLAY_CLIP* clip;
    int32_t position;
    REPLAY_EVENT* event;
    int32_t condition;
};

class PACKAGE_BUILDER {
public:
    PACKAGE_BUILDER(TEAMDATA* team, PLAYERDATA* player, PLAYERDATA* second, int32_t rule_index, int32_t comparison)
        : team_(team), player_(player), second_(second), rule_index_(rule_index), comparison_(comparison),
          rule_(Highlight_GetRule(rule_index)) {
        const bool clips_exist = Highlight_GetClipCount() > 0;
        for (int32_t position = 0; clips_exist && position < REPLAY_CLIP_POSITIONS; ++position) {
            REPLAY_CLIP* clip = ValidClip(position);
            if (!clip) continue;
            for (int32_t c = 0; c < HIGHLIGHT_CONDITION_COUNT; ++c)
                meets_[position][c] = IsUsable(rule_->conditions[c]) &&
                                      HighlightClip_MeetsCondition(clip, &rule_->conditions[c], team, player, second);
        }
    }

    void SelectForConditions() {
        for (int32_t c = 0; c < HIGHLIGHT_CONDITION_COUNT; ++c) {
            const HIGHLIGHT_CONDITION& condition = rule_->conditions[c];
            if (!IsUsable(condition)) continue;
            while (counts_[c] < condition.first_target || counts_[c] < condition.second_target) {
                SELECTION pick = IsWholeClipCondition(condition) ? BestWholeClip(c) : BestEvent(c);
                if (!pick.clip) break;
                Take(pick);
            }
        }
    }

    // Fills up to the needed number; false when the build must add nothing.
    bool FillUp(int32_t needed, bool repeat) {
        size_t repeated = 0;
        while (static_cast<int32_t>(selected_.size()) < needed) {
            SELECTION pick = BestClipMeetingAny();
            if (pick.clip) {
                Take(pick);
                continue;
            }
            if (static_cast<int32_t>(selected_.size()) >= rule_->minimum_clips && !selected_.empty()) return true;
            const size_t originals = selected_.size() - repeated;
            if (!repeat || originals == 0 || repeated >= originals) return false;
            selected_.push_back(selected_[repeated++]);
        }
        return true;
    }

    void AlternatePlayers() {
        if (selected_.empty()) return;
        const PLAYERDATA* first = selected_[0].clip->subject;
        const PLAYERDATA* other = first == player_ ? second_ : player_;
        for (size_t k = 1; k < selected_.size(); ++k) {
            const PLAYERDATA* expected = k % 2 ? other : first;
            if (selected_[k].clip->subject == expected) continue;
            auto later = std::find_if(selected_.begin() + static_cast<long>(k) + 1, selected_.end(),
                                      [&](const SELECTION& s) { return s.clip->subject == expected; });
            if (later != selected_.end()) {
                std::rotate(selected_.begin() + static_cast<long>(k), later, later + 1);
                continue;
            }
            SELECTION fresh = FreshClip([&](const REPLAY_CLIP* clip) { return clip->subject == expected; });
            if (!fresh.clip) return;
            selected_.insert(selected_.begin() + static_cast<long>(k), fresh);
        }
    }

    // Replaces later clips of the most frequent subject by clips of subjects
    // not in the package yet; the replaced clip no longer counts toward the
    // targets when the new one is chosen.
    void SpreadSubjects() {
        const size_t wanted = std::min<size_t>(selected_.size(), 3);
        for (size_t guard = 0; guard < selected_.size() && DistinctSubjects() < wanted; ++guard) {
            const PLAYERDATA* frequent = MostFrequentSubject();
            size_t victim = 0;
            for (size_t k = selected_.size(); k-- > 1 && !victim;)
                if (selected_[k].clip->subject == frequent) victim = k;
            if (!victim) return;
            Count(selected_[victim], -1);
            SELECTION fresh = FreshClip([&](const REPLAY_CLIP* clip) { return !HasSubject(clip->subject); });
            if (!fresh.clip) {
                Count(selected_[victim], 1);
                return;
            }
            selected_[victim] = fresh;
            Count(fresh, 1);
        }
    }

    void AddToPackage() {
        for (const SELECTION& s : selected_) {
            if (s.condition != kNoCondition)
                AddForCondition(s.clip, s.event, rule_->conditions[s.condition], team_, player_, second_, rule_index_);
            else
                Highlight_AddClip(s.clip, player_, second_, team_, rule_index_);
        }
    }

    const HIGHLIGHT_RULE* rule() const { return rule_; }

private:
    bool IsSelected(int32_t position) const {
        return std::any_of(selected_.begin(), selected_.end(), [&](const SELECTION& s) { return s.position == position; });
    }
    bool IsEventSelected(const REPLAY_EVENT* event) const {
        return std::any_of(selected_.begin(), selected_.end(), [&](const SELECTION& s) { return s.event == event; });
    }
    bool Better(const REPLAY_CLIP* a, const REPLAY_CLIP* b) const {
        return !b || HighlightClip_Compare(a, b, comparison_) > 0;
    }

    SELECTION BestWholeClip(int32_t condition) const {
        SELECTION best{nullptr, -1, nullptr, condition};
        for (int32_t position = 0; position < REPLAY_MAIN_CLIPS; ++position)
            if (meets_[position][condition] && !IsSelected(position) && Better(ValidClip(position), best.clip))
                best = {ValidClip(position), position, nullptr, condition};
        return best;
    }

    SELECTION BestEvent(int32_t condition) const {
        const HIGHLIGHT_CONDITION& wanted = rule_->conditions[condition];
        SELECTION best{nullptr, -1, nullptr, condition};
        for (int32_t position = REPLAY_MAIN_CLIPS; position < REPLAY_CLIP_POSITIONS; ++position) {
            if (!meets_[position][condition]) continue;
            REPLAY_CLIP* clip = ValidClip(position);
            REPLAY_EVENT* top = nullptr;
            for (int32_t i = 0; i < clip->event_count && i < REPLAY_CLIP_EVENT_CAPACITY; ++i) {
                REPLAY_EVENT* event = &clip->events[i];
                if (event->type != wanted.event_type || event->subtype != wanted.event_subtype ||
                    event->importance < wanted.minimum_importance || IsEventSelected(event))
                    continue;
                if (wanted.event_type == 1 && player_ && event->player != player_) continue;
                if (team_ && event->team != team_) continue;
                if (!top || event->importance > top->importance) top = event;
            }
            if (top && Better(clip, best.clip)) best = {clip, position, top, condition};
        }
        return best;
    }

    SELECTION BestClipMeetingAny() const {
        SELECTION best{nullptr, -1, nullptr, kNoCondition};
        for (int32_t position = 0; position < REPLAY_MAIN_CLIPS; ++position) {
            const int32_t condition = FirstConditionMet(position);
            if (condition != kNoCondition && !IsSelected(position) && Better(ValidClip(position), best.clip))
                best = {ValidClip(position), position, nullptr, condition};
        }
        return best;
    }

    int32_t FirstConditionMet(int32_t position) const {
        for (int32_t c = 0; c < HIGHLIGHT_CONDITION_COUNT; ++c)
            if (meets_[position][c]) return c;
        return kNoCondition;
    }

    // A clip not selected yet that keeps every condition it meets within
    // its first target.
    template <class TEST>
    SELECTION FreshClip(TEST test) const {
        SELECTION best{nullptr, -1, nullptr, kNoCondition};
        for (int32_t position = 0; position < REPLAY_MAIN_CLIPS; ++position) {
            REPLAY_CLIP* clip = ValidClip(position);
            if (!clip || IsSelected(position) || !test(clip) || FirstConditionMet(position) == kNoCondition) continue;
            bool overruns = false;
            for (int32_t c = 0; c < HIGHLIGHT_CONDITION_COUNT; ++c)
                if (meets_[position][c] && counts_[c] >= rule_->conditions[c].first_target) overruns = true;
            if (!overruns && Better(clip, best.clip)) best = {clip, position, nullptr, kNoCondition};
        }
        return best;
    }

    size_t DistinctSubjects() const {
        std::vector<const PLAYERDATA*> seen;
        for (const SELECTION& s : selected_)
            if (std::find(seen.begin(), seen.end(), s.clip->subject) == seen.end()) seen.push_back(s.clip->subject);
        return seen.size();
    }
    bool HasSubject(const PLAYERDATA* subject) const {
        return std::any_of(selected_.begin(), selected_.end(), [&](const SELECTION& s) { return s.clip->subject == subject; });
    }
    const PLAYERDATA* MostFrequentSubject() const {
        const PLAYERDATA* best = nullptr;
        long best_count = 0;
        for (const SELECTION& s : selected_) {
            long count = std::count_if(selected_.begin(), selected_.end(),
                                       [&](const SELECTION& t) { return t.clip->subject == s.clip->subject; });
            if (count > best_count) best = s.clip->subject, best_count = count;
        }
        return best;
    }

    void Count(const SELECTION& pick, int32_t step) {
        for (int32_t c = 0; c < HIGHLIGHT_CONDITION_COUNT; ++c)
            if (meets_[pick.position][c]) counts_[c] += step;
    }

    void Take(const SELECTION& pick) {
        selected_.push_back(pick);
        Count(pick, 1);
    }

    TEAMDATA* team_;
    PLAYERDATA* player_;
    PLAYERDATA* second_;
    int32_t rule_index_;
    int32_t comparison_;
    const HIGHLIGHT_RULE* rule_;
    bool meets_[REPLAY_CLIP_POSITIONS][HIGHLIGHT_CONDITION_COUNT] = {};
    int32_t counts_[HIGHLIGHT_CONDITION_COUNT] = {};
    std::vector<SELECTION> selected_;
};

float Draw() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }

// Lowers the target once per chance that comes up, and asks for the extra.
int32_t DrawExtras(const HIGHLIGHT_RULE* rule, int32_t target, bool* extra_a, bool* extra_b) {
    for (const HIGHLIGHT_CONDITION& condition : rule->conditions)
        if (condition.chance_a > 0.0f && Draw() < condition.chance_a) {
            --target;
            *extra_a = true;
            break;
        }
    for (const HIGHLIGHT_CONDITION& condition : rule->conditions)
        if (condition.chance_b > 0.0f && Draw() < condition.chance_b) {
            --target;
            *extra_b = true;
            break;
        }
    return target;
}

// The candidate wins over the best so far when it scores higher; equal
// positive scores are decided by the generator's low bit.
bool Beats(int32_t score, int32_t best) {
    if (score > best) return true;
    return score > 0 && score == best && (KZRandom_Next(KZRandom_GetGlobal()) & 1u);
}

std::vector<PLAYERDATA*> PlayersOf(TEAMDATA* team) {
    std::vector<PLAYERDATA*> players;
    if (!team) return players;
    const int32_t count = std::min<int32_t>(team->RosterCount, TEAM_ROSTER_SLOTS);
    for (int32_t i = 0; i < count; ++i)
        if (team->Roster[i]) players.push_back(team->Roster[i]);
    return players;
}

void EvaluateSubjects(int32_t rule, SUBJECT_CACHE* cache) {
    const HIGHLIGHT_RULE* row = Highlight_GetRule(rule);
    int32_t best = 0;
    auto consider = [&](TEAMDATA* team, PLAYERDATA* player, PLAYERDATA* second) {
        const int32_t score = Highlight_ScoreRule(team, player, second, rule);
        if (Beats(score, best)) {
            best = score;
            cache->team = team, cache->player = player, cache->second = second;
        }
    };
    TEAMDATA* sides[2] = {Game_GetHomeTeam(), Game_GetAwayTeam()};
    switch (row->subject_kind) {
        case HIGHLIGHT_SUBJECT_NONE: consider(nullptr, nullptr, nullptr); break;
        case HIGHLIGHT_SUBJECT_PLAYER:
            for (TEAMDATA* side : sides)
                for (PLAYERDATA* player : PlayersOf(side)) consider(nullptr, player, nullptr);
            break;
        case HIGHLIGHT_SUBJECT_PLAYER_PAIR:
            for (TEAMDATA* side : sides) {
                std::vector<PLAYERDATA*> players = PlayersOf(side);
                for (size_t i = 0; i < players.size(); ++i)
                    for (size_t j = i + 1; j < players.size(); ++j)
                        if (players[i] != players[j]) consider(nullptr, players[i], players[j]);
            }
            break;
        case HIGHLIGHT_SUBJECT_TEAM:
            for (TEAMDATA* side : sides)
                if (side) consider(side, nullptr, nullptr);
            break;
        default: break;
    }
    cache->evaluated = 1;
    cache->found = best > 0 ? 1 : 0;
}

bool OnlineLockstepGame() { return Lockstep_GetMode() > 1; }

}  // namespace

int32_t Highlight_GetClipCount() {
    if (!TemporaryStorageUsable() || ReplayCapture_IsInErrorState()) return 0;
    int32_t count = 0;
    for (int32_t position = 0; position < REPLAY_CLIP_POSITIONS; ++position) count += IsValid(ReplayCapture_GetClip(position)) ? 1 : 0;
    return count;
}

void Highlight_ResetPackage() {
    g_package = HIGHLIGHT_PACKAGE{};
    for (HIGHLIGHT_HOLDER& holder : g_holders) holder = {};
    g_used_count = 0;
    HighlightPresentation_Reset();
    HighlightPresentation_OpenSession();
}

void Highlight_ClearPackage() {
    HighlightPresentation_CloseSession();
    HighlightPresentation_Reset();
    g_package = HIGHLIGHT_PACKAGE{};
    for (HIGHLIGHT_HOLDER& holder : g_holders) holder = {};
    g_used_count = 0;
}

const HIGHLIGHT_PACKAGE* Highlight_GetPackage() { return &g_package; }
string_crc Highlight_GetRuleName(int32_t rule) { return Highlight_GetRule(rule) ? Highlight_GetRule(rule)->name : 0; }
int32_t Highlight_GetPackageRule() { return g_package.rule; }
TEAMDATA* Highlight_GetPackageTeam() { return g_package.team; }
PLAYERDATA* Highlight_GetPackagePlayer() { return g_package.player; }
int32_t Highlight_GetEntryCount() { return g_package.entry_count; }
int32_t Highlight_GetPackageKind() {
    const HIGHLIGHT_RULE* rule = Highlight_GetRule(g_package.rule);
    return rule ? rule->subject_kind : 0;
}

REPLAY_CLIP* Highlight_GetEntryClip(int32_t index) {
    HIGHLIGHT_ENTRY* entry = Entry(index);
    return entry && entry->holder ? entry->holder->clip : nullptr;
}
PLAYERDATA* Highlight_GetEntryPlayer(int32_t index) { return Entry(index) ? Entry(index)->player : nullptr; }
PLAYERDATA* Highlight_GetEntrySecondPlayer(int32_t index) { return Entry(index) ? Entry(index)->second : nullptr; }
TEAMDATA* Highlight_GetEntryTeam(int32_t index) { return Entry(index) ? Entry(index)->team : nullptr; }
int32_t Highlight_GetEntryState(int32_t index) { return Entry(index) ? Entry(index)->state : 0; }
uint32_t Highlight_GetEntryFirstEventType(int32_t index) { return Entry(index) ? Entry(index)->first_event_type : 0; }
uint32_t Highlight_GetEntrySecondEventType(int32_t index) { return Entry(index) ? Entry(index)->second_event_type : 0; }
const REPLAY_EVENT* Highlight_GetEntryEvent(int32_t index) { return Entry(index) ? &Entry(index)->event : nullptr; }
uint32_t Highlight_GetEntryEventType(int32_t index) { return Entry(index) ? Entry(index)->event.type : 0; }
uint32_t Highlight_GetEntryEventSubtype(int32_t index) { return Entry(index) ? Entry(index)->event.subtype : 0; }
int32_t Highlight_GetEntryEventId(int32_t index) { return Entry(index) ? Entry(index)->event.id : -1; }
int32_t Highlight_GetEntryEventCategory(int32_t index) {
    if (!Entry(index)) return -1;
    const int32_t category = (Entry(index)->event.flags >> 1) & 0xF;
    return category >= 8 ? category - 16 : category;
}
int32_t Highlight_GetEntryEventFlag(int32_t index) { return Entry(index) ? Entry(index)->event.flags & 1 : 0; }
void Highlight_SetEntryPlayer(int32_t index, PLAYERDATA* player) {
    if (Entry(index)) Entry(index)->player = player;
}
void Highlight_SetEntrySecondPlayer(int32_t index, PLAYERDATA* player) {
    if (Entry(index)) Entry(index)->second = player;
}
void Highlight_SetEntryTeam(int32_t index, TEAMDATA* team) {
    if (Entry(index)) Entry(index)->team = team;
}
void Highlight_SetEntryState(int32_t index, int32_t state) {
    if (Entry(index)) Entry(index)->state = state;
}
void Highlight_SwapEntries(int32_t a, int32_t b) {
    if (Entry(a) && Entry(b)) std::swap(*Entry(a), *Entry(b));
}
void Highlight_SetEntryEvent(int32_t index, const REPLAY_EVENT* event) {
    if (!Entry(index) || !event) return;
    Entry(index)->event = *event;
    Entry(index)->state = 0;
}

bool Highlight_IsClipInPackage(const REPLAY_CLIP* clip) {
    for (int32_t i = 0; i < g_package.entry_count; ++i)
        if (g_package.entries[i].holder && g_package.entries[i].holder->clip == clip) return true;
    return false;
}
bool Highlight_IsEventInPackage(const REPLAY_EVENT* event) {
    for (int32_t i = 0; i < g_package.entry_count; ++i)
        if (g_package.entries[i].holder && g_package.entries[i].holder->event == event) return true;
    return false;
}

int32_t Highlight_ScoreRule(TEAMDATA* team, PLAYERDATA* player, PLAYERDATA* second, int32_t rule_index) {
    const HIGHLIGHT_RULE* rule = Highlight_GetRule(rule_index);
    if (!rule || !SubjectsFitKind(rule->subject_kind, team, player, second)) return 0;
    for (const HIGHLIGHT_CONDITION& condition : rule->conditions) {
        if (!condition.enabled) continue;
        if (condition.custom_test) {
            if (!condition.custom_test(team, player, second, rule_index, 0, 0)) return 0;
        } else if (CountConditionClips(condition, team, player, second) < condition.first_target) {
            return 0;
        }
    }
    if (Highlight_GetClipCount() == 0) return 0;
    int32_t count = 0;
    for (int32_t position = 0; position < REPLAY_CLIP_POSITIONS; ++position) {
        REPLAY_CLIP* clip = ValidClip(position);
        if (!clip || (rule->exclusive && WasUsedBy(rule_index, clip))) continue;
        if (MeetsRule(clip, rule, team, player, second)) ++count;
        if (rule->subject_kind == HIGHLIGHT_SUBJECT_PLAYER_PAIR &&
            MeetsRule(clip, rule, team, player, nullptr) != MeetsRule(clip, rule, team, second, nullptr))
            return 0;
    }
    return count >= rule->minimum_clips ? count : 0;
}

bool Highlight_FindSubjects(int32_t rule) {
    if (!Highlight_GetRule(rule)) return false;
    SUBJECT_CACHE& cache = g_subjects[rule];
    if (!cache.evaluated) EvaluateSubjects(rule, &cache);
    return cache.found != 0;
}

bool Highlight_GetCachedSubjects(int32_t rule, TEAMDATA** team, PLAYERDATA** player, PLAYERDATA** second) {
    if (rule < 0 || rule >= HIGHLIGHT_RULE_COUNT || !g_subjects[rule].evaluated) return false;
    if (team) *team = g_subjects[rule].team;
    if (player) *player = g_subjects[rule].player;
    if (second) *second = g_subjects[rule].second;
    return g_subjects[rule].found != 0;
}

void Highlight_ClearSubjectCache() {
    for (SUBJECT_CACHE& cache : g_subjects) cache = {};
}

bool Highlight_IsAvailable(TEAMDATA* team, PLAYERDATA* player, PLAYERDATA* second, int32_t rule) {
    return !OnlineLockstepGame() && Highlight_ScoreRule(team, player, second, rule) > 0;
}

void Highlight_Build(TEAMDATA* team, PLAYERDATA* player, PLAYERDATA* second, int32_t rule_index, int32_t comparison,
                     int32_t count, bool repeat) {
    const HIGHLIGHT_RULE* rule = Highlight_GetRule(rule_index);
    if (!rule) return;
    if (rule->conditions[0].custom_test) {
        rule->conditions[0].custom_test(team, player, second, rule_index, 1, count);
        return;
    }
    bool extra_a = false, extra_b = false;
    const int32_t target = DrawExtras(rule, std::min(count, kMaxTarget), &extra_a, &extra_b);
    auto builder = std::make_unique<PACKAGE_BUILDER>(team, player, second, rule_index, comparison);
    builder->SelectForConditions();
    if (!builder->FillUp(std::max(rule->minimum_clips, target), repeat)) return;
    if (rule->subject_kind == HIGHLIGHT_SUBJECT_PLAYER_PAIR) builder->AlternatePlayers();
    if (rule->subject_kind == HIGHLIGHT_SUBJECT_TEAM) builder->SpreadSubjects();
    builder->AddToPackage();
    if (extra_a) HighlightPresentation_AddPlayerExtra(0, player);
    if (extra_b) HighlightPresentation_AddPlayerExtra(1, player);
}

void Highlight_Start(TEAMDATA* team, PLAYERDATA* player, PLAYERDATA* second, int32_t rule, int32_t comparison,
                     int32_t count, bool repeat) {
    if (OnlineLockstepGame() || Teaser_IsPlayerActive()) return;
    Highlight_ResetPackage();
    Highlight_Build(team, player, second, rule, comparison, std::min(count, HIGHLIGHT_MAX_ENTRIES), repeat);
    g_package.rule = rule;
    g_package.team = team;
    g_package.player = player;
    g_package.second = second;
    std::memset(g_package.words, 0, sizeof g_package.words);
}

void Highlight_StartForRule(int32_t rule, int32_t comparison, int32_t count, bool repeat) {
    Highlight_FindSubjects(rule);
    TEAMDATA* team = nullptr;
    PLAYERDATA* player = nullptr;
    PLAYERDATA* second = nullptr;
    Highlight_GetCachedSubjects(rule, &team, &player, &second);
    Highlight_Start(team, player, second, rule, comparison, count, repeat);
}

int32_t Highlight_FirstSubjectOfRule(int32_t rule) {
    Highlight_StartForRule(rule, 2, 1, true);
    const REPLAY_CLIP* clip = Highlight_GetEntryClip(0);
    const int32_t subject = clip ? static_cast<int32_t>(clip->subject_id) : -1;
    Highlight_ResetPackage();
    return subject;
}

bool Highlight_AddClip(REPLAY_CLIP* clip, PLAYERDATA* player, PLAYERDATA* second, TEAMDATA* team, int32_t rule_index) {
    if (g_package.entry_count >= HIGHLIGHT_MAX_ENTRIES) return false;
    const int32_t index = g_package.entry_count;
    HIGHLIGHT_HOLDER* holder = &g_holders[index];
    *holder = {clip, nullptr, nullptr, 0};
    HIGHLIGHT_ENTRY* entry = &g_package.entries[index];
    *entry = HIGHLIGHT_ENTRY{};
    entry->holder = holder;
    entry->player = player;
    entry->second = second;
    entry->team = team;
    entry->state = IsValid(clip) ? static_cast<int32_t>(clip->state) : 0;
    if (clip && Highlight_GetRule(rule_index)) RecordEventTypes(entry, clip, Highlight_GetRule(rule_index));
    ++g_package.entry_count;
    LogUse(rule_index, clip);
    return true;
}

bool Highlight_FillClipRequest(REPLAY_REQUEST* request, float value, int32_t index) {
    if (!request) return false;
    if (request->kind != 2) {
        HIGHLIGHT_ENTRY* entry = Entry(index);
        if (!entry || !entry->holder) return false;
        if (entry->holder->clip) {
            request->kind = 4;
            request->target = entry->holder->clip->id_words[0];
            request->step = entry->holder->clip->list_kind == 1 ? 30 : 1;
        } else {
            request->kind = 5;
            request->target = entry->holder->event_id;
            request->step = 1;
        }
    }
    const float tail[6] = {0.0f, 100.0f, value, 0.4f, 1.0f, 1.0f};
    std::memcpy(request->values, tail, sizeof tail);
    return true;
}

float Highlight_GetPlaybackRate() { return Teaser_IsPlayerActive() ? Teaser_GetClipPlaybackValue(0) : 1.0f; }
float Highlight_GetPlaybackScale() { return Teaser_IsPlayerActive() ? Teaser_GetClipPlaybackValue(1) : 1.0f; }

int32_t Highlight_PickBestSingleClip(TEAMDATA* team, PLAYERDATA* player, PLAYERDATA* second, int32_t rule,
                                     int32_t mode, int32_t count) {
    REPLAY_CLIP* best = nullptr;
    const bool clips_exist = Highlight_GetClipCount() > 0;
    for (int32_t position = 0; clips_exist && position < REPLAY_MAIN_CLIPS; ++position)
        if (REPLAY_CLIP* clip = ValidClip(position); clip && (!best || HighlightClip_Compare(clip, best, 2) > 0))
            best = clip;
    if (mode == 0) return best ? 1 : 0;
    for (int32_t i = 0; best && i < count; ++i)
        if (!Highlight_AddClip(best, player, second, team, rule)) break;
    return best ? 1 : 0;
}
