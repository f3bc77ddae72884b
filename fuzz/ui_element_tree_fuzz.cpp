// Element trees from packages are used in place, so their links must never
// lead outside the package or around in a circle. The input rewrites bytes of
// a well-formed written tree (pairs of position and value); the resolver must
// refuse or accept without touching memory outside the tree, and an accepted
// tree must turn back into exactly the bytes it came from.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/kzui/kzuielement.h"
#include "common/kzui/kzuielementresource.h"
#include "common/kzui/kzuielementwriter.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"

namespace {

string_crc Crc(const char* text) { return KZString_CrcNarrow(text, KZSTRING_WHOLE_TEXT); }

std::string SampleTree() {
    KZUIELEMENT_SOURCE root;
    root.name = Crc("Root");
    root.type = Crc("Group");
    KZUIELEMENT_SOURCE child;
    child.name = Crc("Child");
    child.type = Crc("Text");
    root.children = {child, child};
    root.states = {{Crc("START_STATE"),
                    {{Crc("Go"), {{21, {KZUIArg_Crc(1), KZUIArg_Int(2), KZUIArg_Text(6, u"text")}}, {1, {}}}}}}};
    std::string bytes;
    KZUIElement_Write(root, &bytes);
    return bytes;
}

// Touches every record the resolved tree reaches.
int Walk(KZUIELEMENT* e, int depth) {
    int n = 0;
    for (; e && depth < 64; e = e->next) {
        ++n;
        for (int32_t s = 0; s < e->state_count; ++s)
            for (int32_t v = 0; v < e->states[s]->event_count; ++v) n += e->states[s]->events[v]->CommandCount();
        n += Walk(e->first_child, depth + 1);
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string sample = SampleTree();
    std::string bytes = sample;
    for (size_t i = 0; i + 1 < size; i += 2) bytes[data[i] * 4 % bytes.size()] = static_cast<char>(data[i + 1]);
    std::vector<uint64_t> block(bytes.size() / 8);
    std::memcpy(block.data(), bytes.data(), bytes.size());
    auto* root = reinterpret_cast<KZUIELEMENT*>(block.data());
    if (!KZUIElement_ResolveTree(root, block.data(), block.data() + block.size())) return 0;
    Walk(root, 0);
    KZUIElement_UnresolveTree(root);
    if (std::memcmp(block.data(), bytes.data(), bytes.size()) != 0) std::abort();
    return 0;
}
