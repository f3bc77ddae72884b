// Test helpers: element trees written in their stored form and resolved in
// place, as a loaded package would hold them.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "common/kzui/kzuielement.h"
#include "common/kzui/kzuielementresource.h"
#include "common/kzui/kzuielementwriter.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"

namespace kzui_testing {

inline string_crc Crc(const char* text) { return KZString_CrcNarrow(text, KZSTRING_WHOLE_TEXT); }

// A resolved tree in an aligned block of its own.
class TREE {
public:
    explicit TREE(const KZUIELEMENT_SOURCE& source) {
        std::string bytes;
        ok_ = KZUIElement_Write(source, &bytes);
        words_.assign(bytes.size() / 8 + 1, 0);
        std::memcpy(words_.data(), bytes.data(), bytes.size());
        stored_ = bytes;
        ok_ = ok_ && KZUIElement_ResolveTree(Root(), words_.data(), words_.data() + words_.size());
    }
    TREE(const TREE&) = delete;
    TREE& operator=(const TREE&) = delete;

    bool ok() const { return ok_; }
    KZUIELEMENT* Root() { return reinterpret_cast<KZUIELEMENT*>(words_.data()); }
    KZUIELEMENT* Find(const char* name) {
        const string_crc hash = Crc(name);
        return Root()->name == hash ? Root() : Root()->FindChild(hash);
    }
    const std::string& Stored() const { return stored_; }
    std::string Bytes() const { return std::string(reinterpret_cast<const char*>(words_.data()), stored_.size()); }

private:
    std::vector<uint64_t> words_;
    std::string stored_;
    bool ok_ = false;
};

inline KZUIELEMENT_SOURCE Element(const char* name, const char* type = "Group",
                                  std::vector<KZUIELEMENT_SOURCE> children = {}) {
    KZUIELEMENT_SOURCE e;
    e.name = Crc(name);
    e.type = Crc(type);
    e.children = std::move(children);
    return e;
}

// Adds a command list for (state, event).
inline void On(KZUIELEMENT_SOURCE* e, const char* state, const char* event,
               std::vector<KZUIELEMENT_SOURCE_COMMAND> commands) {
    for (auto& s : e->states) {
        if (s.state != Crc(state)) continue;
        s.events.push_back({Crc(event), std::move(commands)});
        return;
    }
    e->states.push_back({Crc(state), {{Crc(event), std::move(commands)}}});
}

inline KZUIELEMENT_SOURCE_COMMAND Command(int opcode, std::vector<KZUIELEMENT_SOURCE_ARGUMENT> arguments = {}) {
    return {opcode, std::move(arguments)};
}
// SetValue(key, value).
inline KZUIELEMENT_SOURCE_COMMAND Set(const char* key, KZUIELEMENT_SOURCE_ARGUMENT value) {
    return Command(1, {KZUIArg_Crc(Crc(key)), value});
}

}  // namespace kzui_testing
