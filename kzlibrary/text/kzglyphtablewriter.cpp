#include "kzlibrary/text/kzglyphtablewriter.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <vector>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/text/kztext.h"

namespace {

string_crc NameHash(const std::string& word) {
    if (word.rfind("0x", 0) == 0) return static_cast<string_crc>(std::stoul(word, nullptr, 16));
    return KZString_CrcNarrow(word.c_str(), static_cast<int>(word.size()));
}

template <class RECORD>
std::string Table(const std::vector<RECORD>& records, size_t reserved) {
    std::string bytes(4 + reserved + records.size() * sizeof(RECORD), '\0');
    const int32_t count = static_cast<int32_t>(records.size());
    std::memcpy(bytes.data(), &count, 4);
    if (!records.empty()) std::memcpy(bytes.data() + 4 + reserved, records.data(), records.size() * sizeof(RECORD));
    return bytes;
}

}  // namespace

bool KZGlyphTableWriter_Write(const std::string& text, std::string* icon_table, std::string* font_table,
                              std::string* error) {
    std::vector<KZUITEXT_ICON> icons;
    std::vector<KZUITEXT_FONT_STYLE> styles;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind)) continue;
        std::string name, second, third;
        bool ok = false;
        if (kind == "icon") {
            KZUITEXT_ICON icon{};
            std::string flag;
            ok = static_cast<bool>(words >> name >> second >> icon.scale >> icon.left >> icon.top >> icon.right >> icon.bottom);
            words >> flag;
            icon.id = NameHash(name);
            icon.texture_name = NameHash(second);
            icon.tinted = flag == "tinted" ? 1 : 0;
            if (ok) icons.push_back(icon);
        } else if (kind == "style") {
            KZUITEXT_FONT_STYLE style{};
            ok = static_cast<bool>(words >> name >> second >> third >> style.size);
            style.id = NameHash(name);
            style.context_name = NameHash(second);
            style.font_name = NameHash(third);
            if (ok) styles.push_back(style);
        }
        if (!ok) {
            if (error) *error = "line " + std::to_string(number) + ": " + line;
            return false;
        }
    }
    std::sort(icons.begin(), icons.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    for (size_t i = 1; i < icons.size(); ++i)
        if (icons[i].id == icons[i - 1].id) {
            if (error) *error = "two icons of one name";
            return false;
        }
    if (icon_table) *icon_table = Table(icons, 4);
    if (font_table) *font_table = Table(styles, 12);
    return true;
}
