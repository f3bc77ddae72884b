// Writes the engine's Unicode tables as a C++ source file:
//   kz_unicode_tables UnicodeData.txt DerivedAge.txt output.cpp
//
// The engine's case rules are those of Unicode 7.0: the text hashes of every
// name and key depend on them, so a newer character database must not change a
// single entry. A mapping is kept only when the character and its image were
// both assigned by 7.0; later characters map to themselves. One entry differs
// from the database on purpose: the upper-case image of U+00DF is U+1E9E, so
// that folding never changes the length of a text.
//
// The composition table pairs every Basic Multilingual Plane character whose
// decomposition (canonical or compatibility) is exactly two characters with
// those two, leaving out the Hangul syllables and the spacing accents whose
// decomposition starts with a space. Restricted to 7.0 as well.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kCodePoints = 0x110000;
constexpr int kMaxMajor = 7;
constexpr int kMaxMinor = 0;

struct Composition {
    uint32_t composed, first, second;
};

std::vector<std::string> SplitFields(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, separator)) fields.push_back(field);
    if (!line.empty() && line.back() == separator) fields.emplace_back();
    return fields;
}

std::string Trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return {};
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

bool ParseHex(const std::string& text, uint32_t* value) {
    if (text.empty() || text.size() > 6) return false;
    char* end = nullptr;
    unsigned long parsed = std::strtoul(text.c_str(), &end, 16);
    if (end != text.c_str() + text.size() || parsed >= kCodePoints) return false;
    *value = static_cast<uint32_t>(parsed);
    return true;
}

// Marks every code point assigned in version 7.0 or earlier.
bool ReadAges(const char* path, std::vector<bool>* assigned) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        std::vector<std::string> fields = SplitFields(line, ';');
        if (fields.size() < 2) return false;
        std::string range = Trim(fields[0]);
        std::string age = Trim(fields[1]);
        int major = 0, minor = 0;
        if (std::sscanf(age.c_str(), "%d.%d", &major, &minor) != 2) return false;
        if (major > kMaxMajor || (major == kMaxMajor && minor > kMaxMinor)) continue;
        uint32_t low = 0, high = 0;
        size_t dots = range.find("..");
        if (dots == std::string::npos) {
            if (!ParseHex(range, &low)) return false;
            high = low;
        } else if (!ParseHex(range.substr(0, dots), &low) || !ParseHex(range.substr(dots + 2), &high) || high < low) {
            return false;
        }
        for (uint32_t c = low; c <= high; ++c) (*assigned)[c] = true;
    }
    return true;
}

struct Tables {
    std::array<uint16_t, 0x10000> upper{};
    std::array<uint16_t, 0x10000> lower{};
    std::vector<Composition> compositions;
};

void ApplyMapping(const std::string& field, uint32_t c, const std::vector<bool>& assigned,
                  std::array<uint16_t, 0x10000>* table) {
    uint32_t image = 0;
    if (field.empty() || !ParseHex(field, &image)) return;
    if (!assigned[c] || !assigned[image] || image > 0xFFFF) return;
    (*table)[c] = static_cast<uint16_t>(image);
}

void AddComposition(const std::string& decomposition, uint32_t c, std::vector<Composition>* compositions) {
    if (decomposition.empty()) return;
    std::vector<std::string> parts;
    std::istringstream in(decomposition);
    for (std::string part; in >> part;) parts.push_back(part);
    if (!parts.empty() && parts[0][0] == '<') parts.erase(parts.begin());
    if (parts.size() != 2) return;
    uint32_t first = 0, second = 0;
    if (!ParseHex(parts[0], &first) || !ParseHex(parts[1], &second)) return;
    if (first == 0x20 || first > 0xFFFF || second > 0xFFFF) return;
    if (c >= 0xAC00 && c <= 0xD7A3) return;
    compositions->push_back({c, first, second});
}

bool ReadCharacters(const char* path, const std::vector<bool>& assigned, Tables* tables) {
    std::ifstream in(path);
    if (!in) return false;
    for (uint32_t c = 0; c < 0x10000; ++c) tables->upper[c] = tables->lower[c] = static_cast<uint16_t>(c);
    std::string line;
    while (std::getline(in, line)) {
        if (Trim(line).empty()) continue;
        std::vector<std::string> fields = SplitFields(Trim(line), ';');
        uint32_t c = 0;
        if (fields.size() < 14 || !ParseHex(fields[0], &c)) return false;
        if (c > 0xFFFF) continue;
        ApplyMapping(fields[12], c, assigned, &tables->upper);
        ApplyMapping(fields[13], c, assigned, &tables->lower);
        if (assigned[c]) AddComposition(fields[5], c, &tables->compositions);
    }
    tables->upper[0x00DF] = 0x1E9E;
    std::sort(tables->compositions.begin(), tables->compositions.end(),
              [](const Composition& a, const Composition& b) { return a.composed < b.composed; });
    return true;
}

void WriteTable(std::FILE* out, const char* name, const std::array<uint16_t, 0x10000>& table) {
    std::fprintf(out, "const uint16_t %s[0x10000] = {\n", name);
    for (uint32_t c = 0; c < 0x10000; c += 16) {
        for (uint32_t i = c; i < c + 16; ++i) std::fprintf(out, "0x%04X,", table[i]);
        std::fputc('\n', out);
    }
    std::fprintf(out, "};\n\n");
}

bool WriteSource(const char* path, const Tables& tables) {
    std::string temporary = std::string(path) + ".tmp";
    std::FILE* out = std::fopen(temporary.c_str(), "w");
    if (!out) return false;
    std::fprintf(out,
                 "// Generated at build time by tools/unicode/kz_unicode_tables from the Unicode\n"
                 "// character database (characters assigned by version 7.0). Do not edit.\n"
                 "#include \"kzlibrary/core/kzunicode_tables.h\"\n\n");
    WriteTable(out, "kzUpperCaseTable", tables.upper);
    WriteTable(out, "kzLowerCaseTable", tables.lower);
    std::fprintf(out, "const KZCOMPOSITION kzCompositionTable[%zu] = {\n", tables.compositions.size() + 1);
    for (const Composition& entry : tables.compositions)
        std::fprintf(out, "{0x%04X,0x%04X,0x%04X},\n", entry.composed, entry.first, entry.second);
    std::fprintf(out, "{0,0,0},\n};\n\nconst int kzCompositionCount = %zu;\n", tables.compositions.size());
    bool written = std::ferror(out) == 0;
    written = std::fclose(out) == 0 && written;
    // Renamed into place only when whole, so an interrupted build never leaves a short table behind.
    return written && std::rename(temporary.c_str(), path) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s UnicodeData.txt DerivedAge.txt output.cpp\n", argv[0]);
        return 2;
    }
    std::vector<bool> assigned(kCodePoints, false);
    if (!ReadAges(argv[2], &assigned)) {
        std::fprintf(stderr, "%s: cannot read the character ages from %s\n", argv[0], argv[2]);
        return 1;
    }
    Tables tables;
    if (!ReadCharacters(argv[1], assigned, &tables)) {
        std::fprintf(stderr, "%s: cannot read the character data from %s\n", argv[0], argv[1]);
        return 1;
    }
    if (!WriteSource(argv[3], tables)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
        return 1;
    }
    return 0;
}
