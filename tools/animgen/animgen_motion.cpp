#include "animgen_motion.h"

#include <map>
#include <sstream>
#include <vector>

#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

std::map<std::string, std::string> MotionKeys(std::istringstream& words) {
    std::map<std::string, std::string> keys;
    std::string word;
    while (words >> word) {
        if (word[0] == '#') break;
        const size_t equals = word.find('=');
        keys[word.substr(0, equals)] = equals == std::string::npos ? "" : word.substr(equals + 1);
    }
    return keys;
}

bool MotionNumber(const std::map<std::string, std::string>& keys, const char* key, double* out) {
    const auto it = keys.find(key);
    if (it == keys.end()) return false;
    *out = it->second.rfind("0x", 0) == 0 ? static_cast<double>(std::stoull(it->second, nullptr, 16)) : std::stod(it->second);
    return true;
}

uint64_t MotionFlags(const std::map<std::string, std::string>& keys) {
    const auto it = keys.find("flags");
    return it == keys.end() ? 0 : std::stoull(it->second, nullptr, 0);
}

struct MOTION_PARSER {
    MVS_MOTION_SOURCE* out = nullptr;
    std::set<std::string>* clips = nullptr;
    std::map<std::string, int32_t> lists;
    std::vector<std::pair<uint64_t, std::string>> models;
    MVS_MOTION_SOURCE_NODE* node = nullptr;
    // The open groups: the list the next candidate joins is the innermost.
    std::vector<std::vector<MVS_MOTION_SOURCE_CANDIDATE>*> open;
    int32_t tree = -1;

    bool Candidate(std::istringstream& words, bool group, std::string* error) {
        int32_t tree_index = -1;
        if (!(words >> tree_index) || tree_index < 0 || tree_index > 5) return *error = "a tree index 0-5 is needed", false;
        if (!node) return *error = "a candidate outside a node", false;
        if (tree_index != tree) {
            if (open.size() > 1) return *error = "a group of another tree is still open", false;
            tree = tree_index;
            open = {&node->trees[tree]};
        }
        const auto keys = MotionKeys(words);
        MVS_MOTION_SOURCE_CANDIDATE c;
        c.flags = MotionFlags(keys);
        double number = 0;
        if (MotionNumber(keys, "kind", &number)) c.kind = static_cast<uint16_t>(number);
        if (MotionNumber(keys, "turn", &number)) c.turn = static_cast<int32_t>(number);
        if (MotionNumber(keys, "rate", &number)) c.rate = static_cast<float>(number);
        if (MotionNumber(keys, "start", &number)) c.start = static_cast<float>(number);
        if (MotionNumber(keys, "end", &number)) c.end = static_cast<float>(number);
        if (MotionNumber(keys, "blend", &number)) c.blend = static_cast<float>(number);
        if (MotionNumber(keys, "angle", &number)) c.angle = static_cast<int32_t>(number);
        if (MotionNumber(keys, "value", &number)) c.value = static_cast<uint32_t>(number);
        if (MotionNumber(keys, "float", &number)) c.floatValue = static_cast<float>(number);
        if (keys.count("anim")) {
            c.animation = keys.at("anim");
            clips->insert(c.animation);
        }
        if (keys.count("state")) c.value = KZStringCrcConst(keys.at("state").c_str());
        if (c.turn % 4 != 0) return *error = "a turn must be a multiple of 4", false;
        open.back()->push_back(c);
        if (group) open.push_back(&open.back()->back().children);
        return true;
    }

    bool Statement(const std::string& line, std::string* error) {
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword) || keyword[0] == '#') return true;
        if (keyword == "model") {
            std::string mask, list;
            if (!(words >> mask >> list)) return *error = "model needs a class mask and a node list", false;
            models.emplace_back(std::stoull(mask, nullptr, 0), list);
            return true;
        }
        if (keyword == "list") {
            std::string name;
            if (!(words >> name)) return *error = "list needs a name", false;
            lists[name] = static_cast<int32_t>(out->nodeLists.size());
            out->nodeLists.emplace_back();
            node = nullptr;
            return true;
        }
        if (keyword == "node") {
            if (out->nodeLists.empty()) return *error = "a node outside a list", false;
            if (open.size() > 1) return *error = "a group is still open", false;
            const auto keys = MotionKeys(words);
            out->nodeLists.back().emplace_back();
            node = &out->nodeLists.back().back();
            double number = 0;
            if (MotionNumber(keys, "min", &number)) node->minSpeed = static_cast<float>(number);
            if (MotionNumber(keys, "max", &number)) node->maxSpeed = static_cast<float>(number);
            node->flags = static_cast<uint32_t>(MotionFlags(keys));
            tree = -1;
            open.clear();
            return true;
        }
        if (keyword == "cand") return Candidate(words, false, error);
        if (keyword == "group") return Candidate(words, true, error);
        if (keyword == "end") {
            if (open.size() < 2) return *error = "end without a group", false;
            if (open.back()->empty()) return *error = "an empty group", false;
            open.pop_back();
            return true;
        }
        return *error = "unknown statement " + keyword, false;
    }
};

}  // namespace

bool AnimGenMotion_Parse(const std::string& text, MVS_MOTION_SOURCE* out, std::set<std::string>* clip_names,
                         std::string* error) {
    MOTION_PARSER parser;
    parser.out = out;
    parser.clips = clip_names;
    std::istringstream lines(text);
    std::string line;
    int32_t number = 0;
    while (std::getline(lines, line)) {
        ++number;
        try {
            if (!parser.Statement(line, error)) return *error = "line " + std::to_string(number) + ": " + *error, false;
        } catch (const std::exception&) {
            return *error = "line " + std::to_string(number) + ": a malformed number", false;
        }
    }
    // Nodes were added by value; the node lists may have moved since, so
    // the parser's pointers are not used past this point.
    for (const auto& [mask, list] : parser.models) {
        const auto it = parser.lists.find(list);
        if (it == parser.lists.end()) return *error = "a model names an unknown list " + list, false;
        out->models.push_back({mask, it->second});
    }
    return true;
}
