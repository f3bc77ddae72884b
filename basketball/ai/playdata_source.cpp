#include "basketball/ai/playdata_source.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "basketball/ai/playdata.h"
#include "basketball/ai/playdata_resource.h"
#include "basketball/ai/playstep_format.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "qbl/coaching/playdata.h"

namespace {

// A field whose value is a label resolved when the play ends.
struct PLAYSOURCE_FIXUP {
    size_t word;
    PLAY_WORD_FIELD field;
    std::string label;
};

class PLAYSOURCE_PARSER {
public:
    explicit PLAYSOURCE_PARSER(PLAYDATA_SOURCE* source) : m_Source(source) {}

    bool Parse(const std::string& text, std::string* error) {
        std::istringstream lines(text);
        std::string line;
        int number = 0;
        while (std::getline(lines, line)) {
            ++number;
            if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
            std::istringstream words(line);
            std::string keyword;
            if (!(words >> keyword)) continue;
            m_Fields.clear();
            m_Numbers.clear();
            std::string rest;
            std::getline(words >> std::ws, rest);
            if (!Statement(keyword, rest)) {
                *error = "line " + std::to_string(number) + ": " + m_Error;
                return false;
            }
        }
        if (!FinishPlay()) return *error = "at the end: " + m_Error, false;
        return true;
    }

private:
    bool Fail(const std::string& message) {
        m_Error = message;
        return false;
    }

    // Splits "key=value" fields from plain numbers.
    bool ReadFields(const std::string& rest) {
        std::istringstream words(rest);
        std::string word;
        while (words >> word) {
            const size_t equals = word.find('=');
            if (equals != std::string::npos) {
                m_Fields[word.substr(0, equals)] = word.substr(equals + 1);
                continue;
            }
            char* end = nullptr;
            const long value = std::strtol(word.c_str(), &end, 0);
            if (*end != '\0') return Fail("not a number: " + word);
            m_Numbers.push_back(value);
        }
        return true;
    }

    bool Number(const std::string& key, long fallback, long* value) {
        const auto found = m_Fields.find(key);
        if (found == m_Fields.end()) return *value = fallback, true;
        char* end = nullptr;
        *value = std::strtol(found->second.c_str(), &end, 0);
        return *end == '\0' || Fail("not a number: " + key + "=" + found->second);
    }

    bool Seconds(const std::string& key, double scale, long* value) {
        const auto found = m_Fields.find(key);
        *value = 0;
        if (found == m_Fields.end()) return true;
        char* end = nullptr;
        const double seconds = std::strtod(found->second.c_str(), &end);
        if (*end != '\0') return Fail("not a time: " + key + "=" + found->second);
        *value = std::lround(seconds * scale);
        return true;
    }

    // Puts a field's value (number or label) into a word of the play.
    bool Put(size_t word, PLAY_WORD_FIELD field, const std::string& key, bool is_signed, long fallback = 0) {
        const auto found = m_Fields.find(key);
        if (found != m_Fields.end() && !found->second.empty() && !std::isdigit(static_cast<unsigned char>(found->second[0])) &&
            found->second[0] != '-') {
            m_Fixups.push_back({word, field, found->second});
            return true;
        }
        long value = 0;
        if (!Number(key, fallback, &value)) return false;
        return PutValue(word, field, value, is_signed, key);
    }

    bool PutValue(size_t word, PLAY_WORD_FIELD field, long value, bool is_signed, const std::string& what) {
        if (!PlayWord_Fits(field, value, is_signed)) return Fail(what + " out of range");
        Steps()[word] = PlayWord_Put(Steps()[word], field, static_cast<int32_t>(value));
        return true;
    }

    std::vector<uint32_t>& Steps() { return m_Source->plays.back().steps; }

    bool Slot(const std::string& key, size_t word, PLAY_WORD_FIELD field) {
        long slot = -1;
        if (!Number(key, -1, &slot)) return false;
        if (slot < 0 || slot > 4) return Fail(key + " must be a slot 0..4");
        return PutValue(word, field, slot, false, key);
    }

    // Starts a step: its first word, actor and delay.
    bool BeginStep(PLAY_STEP_KIND kind, const std::string& actor_key, PLAY_WORD_FIELD delay_field) {
        if (!m_InPlay) return Fail("a step outside a play");
        m_StepStart = Steps().size();
        m_StepKind = kind;
        m_PathsSeen = 0;
        Steps().push_back(PlayWord_Put(0, PLAY_STEP_KIND_FIELD, kind));
        long delay = 0;
        if (!Seconds("delay", 16.0, &delay) || !PutValue(m_StepStart, delay_field, delay, false, "delay")) return false;
        return actor_key.empty() || Slot(actor_key, m_StepStart, PLAY_STEP_ACTOR);
    }

    bool Point(long x, long z) {
        if (!PlayWord_Fits(PLAY_POINT_X, x, true) || !PlayWord_Fits(PLAY_POINT_Z, z, true))
            return Fail("point out of range");
        uint32_t word = PlayWord_Put(0, PLAY_POINT_X, static_cast<int32_t>(x));
        Steps().push_back(PlayWord_Put(word, PLAY_POINT_Z, static_cast<int32_t>(z)));
        return true;
    }

    bool Spots(int16_t (*spots)[2], size_t first) {
        if (m_Numbers.size() != first + 10) return Fail("five spots need ten numbers");
        for (int i = 0; i < 5; ++i)
            for (int c = 0; c < 2; ++c) {
                const long value = m_Numbers[first + 2 * i + c];
                if (value < INT16_MIN || value > INT16_MAX) return Fail("spot out of range");
                spots[i][c] = static_cast<int16_t>(value);
            }
        return true;
    }

    bool Path() {
        if (!m_InPlay || m_StepKind < 0) return Fail("a path outside a step");
        if (m_Numbers.size() % 2 != 0) return Fail("a path needs x z pairs");
        const long points = static_cast<long>(m_Numbers.size() / 2);
        const size_t header = Steps().size();
        Steps().push_back(0);
        if (!PutValue(header, PLAY_PATH_COUNT, points, true, "point count") ||
            !Put(header, PLAY_PATH_BRANCH, "branch", true) || !Put(header, PLAY_PATH_SCALED_VALUE, "value", true) ||
            !Put(header, PLAY_PATH_STYLE, "style", false))
            return false;
        long owner = 0;
        if (!Number("owner", static_cast<long>(PlayWord_Get(Steps()[m_StepStart], PLAY_STEP_ACTOR)), &owner) ||
            !PutValue(header, PLAY_PATH_OWNER, owner, false, "owner"))
            return false;
        for (long i = 0; i < points; ++i)
            if (!Point(m_Numbers[2 * i], m_Numbers[2 * i + 1])) return false;
        ++m_PathsSeen;
        if (m_StepKind == PLAY_STEP_KIND_PASS_OPTION)
            return PutValue(m_StepStart, PLAY_STEP_OPTION_PATHS, m_PathsSeen, false, "path count");
        return true;
    }

    bool Option(bool keep) {
        if (m_StepKind != PLAY_STEP_KIND_PASS_OPTION) return Fail("an option outside a pass option");
        if (m_PathsSeen > 0) return Fail("options come before the paths");
        const size_t word = Steps().size();
        Steps().push_back(0);
        ++m_Options;
        if (!PutValue(m_StepStart, PLAY_STEP_AMOUNT, m_Options, false, "option count")) return false;
        if (!Put(word, PLAY_OPTION_BRANCH, "branch", true)) return false;
        if (keep) {
            long hold = 0;
            return Seconds("hold", 16.0, &hold) && PutValue(word, PLAY_OPTION_LEAD, hold, true, "hold") &&
                   PutValue(word, PLAY_OPTION_RECEIVER, PLAY_OPTION_KEEP, false, "keep");
        }
        return Slot("to", word, PLAY_OPTION_RECEIVER) && Put(word, PLAY_OPTION_LEAD, "lead", true) &&
               Put(word, PLAY_OPTION_KIND, "kind", true) && Put(word, PLAY_OPTION_FLAG, "flag", false);
    }

    bool Screener() {
        if (m_StepKind != PLAY_STEP_KIND_SCREEN) return Fail("a screener outside a screen");
        if (m_PathsSeen == 0) return Fail("the cutter's path comes first");
        ++m_Screeners;
        if (m_Screeners > 4) return Fail("at most four screeners");
        if (!PutValue(m_StepStart, PLAY_SCREEN_GROUP1, m_Screeners, false, "screener count")) return false;
        const size_t word = Steps().size();
        Steps().push_back(0);
        return Put(word, PLAY_SCREENER_ANGLE, "angle", false) && Put(word, PLAY_SCREENER_ACTION, "action", true) &&
               Put(word, PLAY_SCREENER_STYLE, "style", true) && Put(word, PLAY_SCREENER_VALUE, "value", true);
    }

    bool Play(const std::string& rest) {
        if (!FinishPlay()) return false;
        std::istringstream words(rest);
        int list = 0;
        std::string name;
        if (!(words >> list) || list < 1 || list > 3) return Fail("a play needs its list 1..3");
        std::getline(words >> std::ws, name);
        if (name.empty()) return Fail("a play needs a name");
        PLAYDATA_SOURCE_PLAY play;
        play.name = name;
        play.list = list;
        play.id = KZStringCrcConst(name.c_str());
        for (const PLAYDATA_SOURCE_PLAY& other : m_Source->plays)
            if (other.id == play.id) return Fail("two plays of one id: " + name);
        m_Source->plays.push_back(play);
        m_InPlay = true;
        m_StepKind = -1;
        return true;
    }

    bool Info() {
        if (!m_InPlay) return Fail("info outside a play");
        static const std::pair<const char*, PLAY_WORD_FIELD> kFields[] = {
            {"focus", {PLAY_INFO_FOCUS_SHIFT, 3}}, {"second", {PLAY_INFO_SECOND_SHIFT, 3}},
            {"holder", {PLAY_INFO_HOLDER_SHIFT, 3}}, {"kind", {PLAY_INFO_KIND_SHIFT, 3}},
            {"type", {PLAY_INFO_TYPE_SHIFT, 4}},    {"slots", {PLAY_INFO_SLOTS_SHIFT, 5}}};
        uint32_t& info = m_Source->plays.back().info;
        for (const auto& [key, field] : kFields) {
            long value = 0;
            if (!Number(key, key == std::string("focus") || key == std::string("second") ? 5 : 0, &value)) return false;
            if (!PlayWord_Fits(field, value, false)) return Fail(std::string(key) + " out of range");
            info = PlayWord_Put(info, field, static_cast<int32_t>(value));
        }
        return true;
    }

    bool FinishPlay() {
        if (!m_InPlay) return true;
        m_InPlay = false;
        std::vector<uint32_t>& steps = Steps();
        if (steps.empty() || PlayWord_Get(steps[m_StepStart], PLAY_STEP_KIND_FIELD) != PLAY_STEP_KIND_END)
            return Fail("play " + m_Source->plays.back().name + " does not close with end");
        for (const PLAYSOURCE_FIXUP& fixup : m_Fixups) {
            const auto label = m_Labels.find(fixup.label);
            if (label == m_Labels.end()) return Fail("unknown label " + fixup.label);
            if (!PlayWord_Fits(fixup.field, static_cast<int64_t>(label->second), true))
                return Fail("label " + fixup.label + " out of reach");
            steps[fixup.word] = PlayWord_Put(steps[fixup.word], fixup.field, static_cast<int32_t>(label->second));
        }
        m_Fixups.clear();
        m_Labels.clear();
        return true;
    }

    bool Spacing(const std::string& keyword, const std::string& rest) {
        if (!FinishPlay()) return false;
        std::istringstream words(rest);
        std::string name;
        if (keyword != "reference" && !(words >> name)) return Fail(keyword + " needs a name");
        std::string fields;
        std::getline(words >> std::ws, fields);
        if (!ReadFields(keyword == "reference" ? rest : fields)) return false;
        if (keyword == "shape") {
            PLAYDATA_SOURCE_SHAPE shape;
            shape.id = KZStringCrcConst(name.c_str());
            long handler = 0;
            if (!Number("handler", 0, &handler) || handler < 0 || handler > 4) return Fail("handler must be 0..4");
            shape.handler = static_cast<uint32_t>(handler);
            if (!Spots(shape.spots, 0)) return false;
            m_Source->shapes.push_back(shape);
            return true;
        }
        if (keyword == "reference") {
            long spot = 0, shape = -1;
            if (!Number("spot", 0, &spot) || !Number("shape", -1, &shape)) return false;
            m_Source->references.push_back({static_cast<int32_t>(spot), static_cast<int32_t>(shape)});
            return true;
        }
        PLAYDATA_SOURCE_FORMATION formation;
        formation.id = KZStringCrcConst(name.c_str());
        long first = 0, count = 0;
        if (!Number("references", 0, &first) || !Number("count", 0, &count)) return false;
        if (first < 0 || count < 0 || static_cast<size_t>(first + count) > m_Source->references.size())
            return Fail("the formation's references are not in the table");
        formation.first_reference = static_cast<int32_t>(first);
        formation.reference_count = static_cast<int32_t>(count);
        for (auto [key, list] : {std::pair{"lista", &formation.list_a}, std::pair{"listb", &formation.list_b}}) {
            std::istringstream items(m_Fields[key]);
            std::string item;
            while (std::getline(items, item, ','))
                if (!item.empty()) list->push_back(static_cast<int32_t>(std::strtol(item.c_str(), nullptr, 0)));
        }
        m_Source->formations.push_back(formation);
        return true;
    }

    bool Statement(const std::string& keyword, const std::string& rest) {
        if (keyword == "play") return Play(rest);
        if (keyword == "shape" || keyword == "reference" || keyword == "formation") return Spacing(keyword, rest);
        if (keyword == "label") {
            if (!m_InPlay || rest.empty()) return Fail("a label needs a play and a name");
            m_Labels[rest] = Steps().size();
            return true;
        }
        if (!ReadFields(rest)) return false;
        if (keyword == "info") return Info();
        if (keyword == "spots") return m_InPlay ? Spots(m_Source->plays.back().spots, 0) : Fail("spots outside a play");
        if (keyword == "path") return Path();
        if (keyword == "option") return Option(false);
        if (keyword == "keep") return Option(true);
        if (keyword == "screener") return Screener();
        if (keyword == "spot") {
            if (m_StepKind != PLAY_STEP_KIND_SCREEN || m_Screeners == 0) return Fail("a spot outside a screener");
            return m_Numbers.size() == 2 ? Point(m_Numbers[0], m_Numbers[1]) : Fail("a spot needs x z");
        }
        m_Options = 0;
        m_Screeners = 0;
        if (keyword == "end") return BeginStep(PLAY_STEP_KIND_END, "", PLAY_STEP_DELAY);
        if (keyword == "move") return BeginStep(PLAY_STEP_KIND_MOVE, "slot", PLAY_STEP_DELAY);
        if (keyword == "shoot")
            return BeginStep(PLAY_STEP_KIND_SHOOT, "slot", PLAY_STEP_DELAY) &&
                   Put(m_StepStart, PLAY_STEP_AMOUNT, "value", false);
        if (keyword == "pass")
            return BeginStep(PLAY_STEP_KIND_PASS, "from", PLAY_STEP_DELAY) && Slot("to", m_StepStart, PLAY_STEP_PARTNER) &&
                   Put(m_StepStart, PLAY_STEP_AMOUNT, "lead", false) && Put(m_StepStart, PLAY_STEP_PASS_KIND, "kind", false) &&
                   Put(m_StepStart, PLAY_STEP_RECEIVER_FLAG, "flag", false);
        if (keyword == "passoption") return BeginStep(PLAY_STEP_KIND_PASS_OPTION, "passer", PLAY_STEP_DELAY);
        if (keyword == "handoff") {
            if (!BeginStep(PLAY_STEP_KIND_HANDOFF, "giver", PLAY_STEP_DELAY) ||
                !Slot("receiver", m_StepStart, PLAY_STEP_PARTNER) || !Put(m_StepStart, PLAY_STEP_AMOUNT, "meet", false) ||
                !Put(m_StepStart, PLAY_STEP_PASS_KIND, "kind", false))
                return false;
            Steps().push_back(0);
            return Put(m_StepStart + 1, PLAY_HANDOFF_RECEIVER_BRANCH, "rbranch", true) &&
                   Put(m_StepStart + 1, PLAY_HANDOFF_GIVER_BRANCH, "gbranch", true);
        }
        if (keyword == "screen") {
            long kind = 4;
            if (!Number("kind", 4, &kind)) return false;
            // Kinds 6 and 7 carry a second cutter path and a second screener
            // group, which this source does not describe.
            if (kind != 4 && kind != 5) return Fail("screen kind must be 4 or 5");
            return BeginStep(static_cast<PLAY_STEP_KIND>(kind), "cutter", PLAY_SCREEN_DELAY) &&
                   Put(m_StepStart, PLAY_SCREEN_VARIANT, "variant", true) &&
                   Put(m_StepStart, PLAY_SCREEN_ON_BALL, "onball", false) &&
                   Put(m_StepStart, PLAY_SCREEN_CUTTER_FLAG, "flag", false);
        }
        return Fail("unknown statement " + keyword);
    }

    PLAYDATA_SOURCE* m_Source;
    std::map<std::string, std::string> m_Fields;
    std::vector<long> m_Numbers;
    std::map<std::string, size_t> m_Labels;
    std::vector<PLAYSOURCE_FIXUP> m_Fixups;
    std::string m_Error;
    bool m_InPlay = false;
    int m_StepKind = -1;
    size_t m_StepStart = 0;
    long m_PathsSeen = 0;
    long m_Options = 0;
    long m_Screeners = 0;
};

// Lays the image out in one growing buffer, every block 8-byte aligned.
class PLAYSOURCE_IMAGE_WRITER {
public:
    size_t Reserve(size_t bytes) {
        const size_t at = (m_Bytes.size() + 7) & ~size_t{7};
        m_Bytes.resize(at + bytes, '\0');
        return at;
    }
    template <class T>
    void Write(size_t at, const T& value) {
        std::memcpy(&m_Bytes[at], &value, sizeof(value));
    }
    // A self-relative link (target - field + 1) from the field at `at`.
    void Link(size_t at, size_t target) { Write<uint64_t>(at, static_cast<uint64_t>(target - at + 1)); }
    std::string Take() { return std::move(m_Bytes); }

private:
    std::string m_Bytes;
};

}  // namespace

bool PlayDataSource_Parse(const std::string& text, PLAYDATA_SOURCE* source, std::string* error) {
    *source = {};
    return PLAYSOURCE_PARSER(source).Parse(text, error);
}

bool PlayDataSource_ParseFile(const std::string& path, PLAYDATA_SOURCE* source, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return *error = "cannot read " + path, false;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return PlayDataSource_Parse(text, source, error);
}

std::vector<uint32_t> PlayDataSource_GetPlayIds(const PLAYDATA_SOURCE& source, uint32_t kind) {
    std::vector<uint32_t> ids;
    for (const PLAYDATA_SOURCE_PLAY& play : source.plays)
        if (play.list == 1 && ((play.info >> PLAY_INFO_KIND_SHIFT) & 7u) == kind) ids.push_back(play.id);
    return ids;
}

std::string PlayDataSource_BuildImage(const PLAYDATA_SOURCE& source) {
    PLAYSOURCE_IMAGE_WRITER image;
    const size_t header = image.Reserve(sizeof(PLAYDATA_IMAGE));
    std::vector<const PLAYDATA_SOURCE_PLAY*> lists[PLAYDATA_PLAY_LISTS];
    for (const PLAYDATA_SOURCE_PLAY& play : source.plays) lists[play.list - 1].push_back(&play);
    std::sort(lists[0].begin(), lists[0].end(), [](auto* a, auto* b) { return a->id < b->id; });

    for (uint32_t list = 0; list < PLAYDATA_PLAY_LISTS; ++list) {
        const auto count = static_cast<int32_t>(lists[list].size());
        image.Write(header + offsetof(PLAYDATA_IMAGE, PlayCounts) + 4 * list, count);
        if (count == 0) continue;
        const size_t table = image.Reserve(PLAYDATA_PLAY_SIZE * lists[list].size());
        image.Link(header + offsetof(PLAYDATA_IMAGE, Plays) + 8 * list, table);
        for (size_t i = 0; i < lists[list].size(); ++i) {
            const PLAYDATA_SOURCE_PLAY& play = *lists[list][i];
            const size_t record = table + PLAYDATA_PLAY_SIZE * i;
            image.Write(record + offsetof(PLAY_RECORD, Id), play.id);
            image.Write(record + offsetof(PLAY_RECORD, StepCount), static_cast<uint32_t>(play.steps.size()));
            image.Write(record + offsetof(PLAY_RECORD, Info), play.info);
            image.Write(record + offsetof(PLAY_RECORD, StartSpots), play.spots);
            const size_t name = image.Reserve(2 * (play.name.size() + 1));
            for (size_t c = 0; c < play.name.size(); ++c)
                image.Write(name + 2 * c, static_cast<char16_t>(static_cast<unsigned char>(play.name[c])));
            image.Link(record + offsetof(PLAY_RECORD, Name), name);
            if (play.steps.empty()) continue;
            const size_t steps = image.Reserve(4 * play.steps.size());
            for (size_t w = 0; w < play.steps.size(); ++w) image.Write(steps + 4 * w, play.steps[w]);
            image.Link(record + offsetof(PLAY_RECORD, Steps), steps);
        }
    }

    const auto shape_count = static_cast<int32_t>(source.shapes.size());
    image.Write(header + offsetof(PLAYDATA_IMAGE, ShapeCount), shape_count);
    if (shape_count > 0) {
        const size_t table = image.Reserve(PLAYDATA_SHAPE_SIZE * source.shapes.size());
        image.Link(header + offsetof(PLAYDATA_IMAGE, Shapes), table);
        for (size_t i = 0; i < source.shapes.size(); ++i) {
            const size_t record = table + PLAYDATA_SHAPE_SIZE * i;
            image.Write(record, source.shapes[i].id);
            image.Write(record + 16, source.shapes[i].handler);
            image.Write(record + 20, source.shapes[i].spots);
        }
    }

    const auto reference_count = static_cast<int32_t>(source.references.size());
    image.Write(header + offsetof(PLAYDATA_IMAGE, ReferenceCount), reference_count);
    size_t references = 0;
    if (reference_count > 0) {
        references = image.Reserve(PLAYDATA_REFERENCE_SIZE * source.references.size());
        image.Link(header + offsetof(PLAYDATA_IMAGE, References), references);
        for (size_t i = 0; i < source.references.size(); ++i) {
            image.Write(references + PLAYDATA_REFERENCE_SIZE * i, source.references[i].spot);
            image.Write(references + PLAYDATA_REFERENCE_SIZE * i + 4, source.references[i].shape);
        }
    }

    const auto formation_count = static_cast<int32_t>(source.formations.size());
    image.Write(header + offsetof(PLAYDATA_IMAGE, FormationCount), formation_count);
    if (formation_count > 0) {
        const size_t table = image.Reserve(PLAYDATA_FORMATION_SIZE * source.formations.size());
        image.Link(header + offsetof(PLAYDATA_IMAGE, Formations), table);
        for (size_t i = 0; i < source.formations.size(); ++i) {
            const PLAYDATA_SOURCE_FORMATION& formation = source.formations[i];
            const size_t record = table + PLAYDATA_FORMATION_SIZE * i;
            image.Write(record, formation.id);
            image.Write(record + PLAYDATA_FORMATION_REFERENCE_COUNT, formation.reference_count);
            image.Write(record + PLAYDATA_FORMATION_LIST_A_COUNT, static_cast<int32_t>(formation.list_a.size()));
            image.Write(record + PLAYDATA_FORMATION_LIST_B_COUNT, static_cast<int32_t>(formation.list_b.size()));
            if (formation.reference_count > 0)
                image.Link(record + PLAYDATA_FORMATION_REFERENCES,
                           references + PLAYDATA_REFERENCE_SIZE * static_cast<size_t>(formation.first_reference));
            const std::pair<size_t, const std::vector<int32_t>*> lists_ab[] = {
                {PLAYDATA_FORMATION_LIST_A, &formation.list_a}, {PLAYDATA_FORMATION_LIST_B, &formation.list_b}};
            for (const auto& [field, list] : lists_ab) {
                if (list->empty()) continue;
                const size_t items = image.Reserve(4 * list->size());
                for (size_t k = 0; k < list->size(); ++k) image.Write(items + 4 * k, (*list)[k]);
                image.Link(record + field, items);
            }
        }
    }
    return image.Take();
}
