#include "common/kzui/kzuilayoutsource.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"

namespace {

struct OPCODE_NAME {
    const char* name;
    int opcode;
};
constexpr OPCODE_NAME kOpcodes[] = {
    {"ClearValues", 0},       {"SetValue", 1},         {"IncrementValue", 2}, {"DecrementValue", 3},
    {"PostEvent", 4},         {"SendEvent", 5},        {"PushLayout", 6},     {"PopRoot", 8},
    {"ReplaceRoot", 10},      {"GameEvent", 11},       {"SelectBinding", 12}, {"SetBindingFloat", 13},
    {"SetBindingTexture", 14}, {"SendToChildren", 15}, {"SendToNext", 16},    {"SendToPrevious", 17},
    {"PostToDescendants", 18}, {"PostToNext", 19},     {"PostToPrevious", 20}, {"SetChildValue", 21},
    {"SetBindingColour", 22}, {"SendToParent", 23},    {"SendToChild", 25},   {"PostToChild", 26},
    {"CallScript", 27},       {"PlaySection", 29},     {"PostDelayed", 30},
};

// A name, or a name hash written as "0x" and eight hex digits (for names
// whose text is not known, only their hash).
string_crc Hash(const std::string& text) {
    if (text.size() == 10 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
        text.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos)
        return static_cast<string_crc>(std::stoul(text.substr(2), nullptr, 16));
    return KZString_CrcNarrow(text.c_str(), KZSTRING_WHOLE_TEXT);
}

// Words of a line; a quoted word keeps its blanks (without the quotes).
bool Split(const std::string& line, std::vector<std::string>* words) {
    words->clear();
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string::npos) return false;
            word = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word.push_back(line[i++]);
        }
        words->push_back(word);
    }
    return true;
}

bool Argument(const std::string& kind, const std::string& value, KZUIELEMENT_SOURCE_ARGUMENT* out) {
    char* end = nullptr;
    if (kind == "int") {
        const long long v = std::strtoll(value.c_str(), &end, 0);
        if (*end || v < INT32_MIN || v > UINT32_MAX) return false;
        *out = KZUIArg_Int(static_cast<int32_t>(static_cast<uint32_t>(v)));
        return true;
    }
    if (kind == "float") {
        const float v = std::strtof(value.c_str(), &end);
        if (*end) return false;
        *out = KZUIArg_Float(v);
        return true;
    }
    if (kind == "crc") {
        *out = KZUIArg_Crc(Hash(value));
        return true;
    }
    const int code = kind == "expr" ? 4 : kind == "text" ? 5 : kind == "string" ? 6 : -1;
    if (code < 0) return false;
    *out = KZUIArg_Text(code, std::u16string(value.begin(), value.end()));
    return true;
}

void AddCommand(KZUIELEMENT_SOURCE* element, string_crc state, string_crc event, KZUIELEMENT_SOURCE_COMMAND command) {
    for (auto& s : element->states) {
        if (s.state != state) continue;
        for (auto& e : s.events) {
            if (e.event != event) continue;
            e.commands.push_back(std::move(command));
            return;
        }
        s.events.push_back({event, {std::move(command)}});
        return;
    }
    element->states.push_back({state, {{event, {std::move(command)}}}});
}

class PARSER {
public:
    bool Run(const std::string& text, std::vector<KZUIELEMENT_SOURCE>* layouts, std::string* error) {
        std::istringstream in(text);
        std::string line;
        std::vector<std::string> words;
        for (int number = 1; std::getline(in, line); ++number) {
            if (!Split(line, &words)) return Fail(error, number, "unclosed quote");
            if (words.empty()) continue;
            if (!Statement(words, layouts)) return Fail(error, number, problem_);
        }
        if (!open_.empty()) return Fail(error, 0, "an element is not closed with \"end\"");
        return true;
    }

private:
    bool Fail(std::string* error, int line, const std::string& what) {
        if (error) *error = "line " + std::to_string(line) + ": " + what;
        return false;
    }

    bool Statement(const std::vector<std::string>& w, std::vector<KZUIELEMENT_SOURCE>* layouts) {
        if (w[0] == "element") {
            if (w.size() != 3 && w.size() != 4) return Problem("element NAME TYPE [BASE_NAME]");
            open_.push_back(KZUIELEMENT_SOURCE{});
            open_.back().name = Hash(w[1]);
            open_.back().type = Hash(w[2]);
            if (w.size() == 4) open_.back().base_name = Hash(w[3]);
            has_list_ = false;
            return true;
        }
        if (w[0] == "end") {
            if (open_.empty()) return Problem("\"end\" without an element");
            KZUIELEMENT_SOURCE done = std::move(open_.back());
            open_.pop_back();
            (open_.empty() ? *layouts : open_.back().children).push_back(std::move(done));
            has_list_ = false;
            return true;
        }
        if (open_.empty()) return Problem("a statement outside an element");
        if (w[0] == "value") {
            KZUIELEMENT_SOURCE_ARGUMENT value;
            if (w.size() != 4 || !Argument(w[2], w[3], &value)) return Problem("value KEY TYPE VALUE");
            AddCommand(&open_.back(), Hash("START_STATE"), Hash("Init"), {1, {KZUIArg_Crc(Hash(w[1])), value}});
            return true;
        }
        if (w[0] == "on") {
            if (w.size() != 3) return Problem("on STATE EVENT");
            state_ = Hash(w[1]);
            event_ = Hash(w[2]);
            has_list_ = true;
            return true;
        }
        const int opcode = KZUILayout_OpcodeOf(w[0]);
        if (opcode < 0) return Problem("unknown command \"" + w[0] + "\"");
        if (!has_list_) return Problem("a command before \"on STATE EVENT\"");
        if (w.size() % 2 == 0 || w.size() > 7) return Problem("a command takes up to three TYPE VALUE pairs");
        KZUIELEMENT_SOURCE_COMMAND command{opcode, {}};
        for (size_t i = 1; i < w.size(); i += 2) {
            KZUIELEMENT_SOURCE_ARGUMENT argument;
            if (!Argument(w[i], w[i + 1], &argument)) return Problem("bad argument \"" + w[i] + " " + w[i + 1] + "\"");
            command.arguments.push_back(argument);
        }
        AddCommand(&open_.back(), state_, event_, std::move(command));
        return true;
    }

    bool Problem(const std::string& what) {
        problem_ = what;
        return false;
    }

    std::vector<KZUIELEMENT_SOURCE> open_;
    string_crc state_ = 0, event_ = 0;
    bool has_list_ = false;
    std::string problem_;
};

}  // namespace

int KZUILayout_OpcodeOf(const std::string& name) {
    for (const OPCODE_NAME& entry : kOpcodes)
        if (name == entry.name) return entry.opcode;
    return -1;
}

bool KZUILayout_Parse(const std::string& text, std::vector<KZUIELEMENT_SOURCE>* layouts, std::string* error) {
    PARSER parser;
    return parser.Run(text, layouts, error);
}
