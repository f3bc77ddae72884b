#include "kzlibrary/text/kzlocalizewriter.h"

#include <algorithm>
#include <cstring>
#include <deque>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/text/kzlocalize.h"

namespace {

struct RANGE {
    size_t node;
    size_t begin;
    size_t end;
};

void FillKey(LOCALIZE_TEXT_NODE* node, int slot, const KZLOCALIZEWRITER_ENTRY& entry,
             const std::vector<int32_t>& offsets, size_t entry_index) {
    node->entries[slot] = {entry.id, offsets[entry_index]};
    node->key_count = static_cast<uint16_t>(slot + 1);
}

// Lays the nodes out breadth first, so that the children of every node are
// consecutive.
bool BuildNodes(const std::vector<KZLOCALIZEWRITER_ENTRY>& entries, const std::vector<int32_t>& offsets,
                size_t keys_per_node, std::vector<LOCALIZE_TEXT_NODE>* nodes) {
    nodes->assign(1, LOCALIZE_TEXT_NODE{});
    std::deque<RANGE> work{{0, 0, entries.size()}};
    while (!work.empty()) {
        const RANGE range = work.front();
        work.pop_front();
        const size_t count = range.end - range.begin;
        LOCALIZE_TEXT_NODE node{};
        if (count <= keys_per_node) {
            for (size_t i = 0; i < count; ++i) FillKey(&node, static_cast<int>(i), entries[range.begin + i], offsets, range.begin + i);
            (*nodes)[range.node] = node;
            continue;
        }
        const size_t groups = keys_per_node + 1;
        const size_t share = (count - keys_per_node) / groups;
        const size_t extra = (count - keys_per_node) % groups;
        const size_t first_child = nodes->size();
        std::vector<RANGE> children;
        size_t at = range.begin;
        for (size_t g = 0; g < groups; ++g) {
            const size_t size = share + (g < extra ? 1 : 0);
            if (size) children.push_back({first_child + g, at, at + size});
            at += size;
            if (g < keys_per_node) {
                FillKey(&node, static_cast<int>(g), entries[at], offsets, at);
                ++at;
            }
        }
        if (first_child + children.size() > 0x10000) return false;
        node.first_child = static_cast<uint16_t>(first_child);
        node.child_count = static_cast<uint16_t>(children.size());
        nodes->resize(first_child + children.size(), LOCALIZE_TEXT_NODE{});
        (*nodes)[range.node] = node;
        for (const RANGE& child : children) work.push_back(child);
    }
    return true;
}

void WriteSelfRelative(std::string* out, size_t field_at, size_t target_at) {
    const uint64_t value = static_cast<uint64_t>(target_at) - field_at + 1;
    std::memcpy(out->data() + field_at, &value, sizeof value);
}

}  // namespace

bool KZLocalizeWriter_WriteTable(std::vector<KZLOCALIZEWRITER_ENTRY> entries, std::string* out, int keys_per_node) {
    if (!out || keys_per_node < 1 || keys_per_node > LOCALIZE_TEXT_NODE::MaxKeys) return false;
    std::stable_sort(entries.begin(), entries.end(),
                     [](const KZLOCALIZEWRITER_ENTRY& a, const KZLOCALIZEWRITER_ENTRY& b) { return a.id < b.id; });
    for (size_t i = 1; i < entries.size(); ++i)
        if (entries[i].id == entries[i - 1].id) return false;

    std::u16string texts;
    std::vector<int32_t> offsets;
    for (const KZLOCALIZEWRITER_ENTRY& entry : entries) {
        if (texts.size() > static_cast<size_t>(INT32_MAX)) return false;
        offsets.push_back(static_cast<int32_t>(texts.size()));
        texts += entry.text;
        texts += u'\0';
    }
    std::vector<LOCALIZE_TEXT_NODE> nodes;
    if (!BuildNodes(entries, offsets, static_cast<size_t>(keys_per_node), &nodes)) return false;

    const size_t nodes_at = sizeof(LOCALIZE_TEXT_TABLE);
    const size_t texts_at = nodes_at + nodes.size() * sizeof(LOCALIZE_TEXT_NODE);
    std::string bytes(texts_at + texts.size() * sizeof(kzwchar), '\0');
    std::memcpy(bytes.data() + nodes_at, nodes.data(), nodes.size() * sizeof(LOCALIZE_TEXT_NODE));
    std::memcpy(bytes.data() + texts_at, texts.data(), texts.size() * sizeof(kzwchar));
    WriteSelfRelative(&bytes, offsetof(LOCALIZE_TEXT_TABLE, nodes), nodes_at);
    WriteSelfRelative(&bytes, offsetof(LOCALIZE_TEXT_TABLE, texts), texts_at);
    *out = std::move(bytes);
    return true;
}

namespace {

// Appends one UTF-8 sequence's UTF-16 form; false when malformed.
bool AppendUtf8(const std::string& line, size_t* at, std::u16string* out) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(line[i]); };
    const uint8_t lead = byte(*at);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (!length || *at + length > line.size()) return false;
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((byte(*at + i) & 0xC0) != 0x80) return false;
        code = code << 6 | (byte(*at + i) & 0x3F);
    }
    static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return false;
    if (code >= 0x10000) {
        code -= 0x10000;
        out->push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
        out->push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
        out->push_back(static_cast<char16_t>(code));
    }
    *at += length;
    return true;
}

bool ParseId(const std::string& word, uint32_t* id) {
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        if (word.size() > 10 || word.find_first_not_of("0123456789abcdefABCDEF", 2) != std::string::npos) return false;
        *id = static_cast<uint32_t>(std::stoul(word.substr(2), nullptr, 16));
        return true;
    }
    if (word.empty()) return false;
    *id = KZString_CrcNarrow(word.c_str(), static_cast<int>(word.size()));
    return true;
}

}  // namespace

bool KZLocalizeWriter_ParseText(const std::string& text, std::vector<KZLOCALIZEWRITER_ENTRY>* entries,
                                std::string* error) {
    size_t line_start = 0;
    for (int line_number = 1; line_start < text.size(); ++line_number) {
        size_t line_end = text.find('\n', line_start);
        if (line_end == std::string::npos) line_end = text.size();
        std::string line = text.substr(line_start, line_end - line_start);
        line_start = line_end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const auto fail = [&](const char* why) {
            if (error) *error = "line " + std::to_string(line_number) + ": " + why;
            return false;
        };
        const size_t tab = line.find('\t');
        KZLOCALIZEWRITER_ENTRY entry{};
        if (tab == std::string::npos) return fail("no tab between the id and the text");
        if (!ParseId(line.substr(0, tab), &entry.id)) return fail("bad id");
        for (size_t at = tab + 1; at < line.size();) {
            if (line[at] == '\\' && at + 1 < line.size() && !(line[at + 1] & 0x80)) {
                const char escaped = line[at + 1];
                entry.text.push_back(escaped == 'n' ? u'\n' : escaped == 't' ? u'\t' : static_cast<char16_t>(escaped));
                at += 2;
            } else if (!AppendUtf8(line, &at, &entry.text)) {
                return fail("malformed UTF-8");
            }
        }
        entries->push_back(std::move(entry));
    }
    return true;
}
