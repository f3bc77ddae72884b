#include "common/kzui/kzuielementwriter.h"

#include <algorithm>
#include <cstring>

#include "common/kzui/kzuielement.h"

namespace {

class WRITER {
public:
    explicit WRITER(std::string* out) : out_(out) {}

    bool Write(const KZUIELEMENT_SOURCE& root) {
        // Element records first, in pre-order, so the root starts the data.
        std::vector<const KZUIELEMENT_SOURCE*> order;
        Order(root, &order);
        out_->assign(order.size() * sizeof(KZUIELEMENT), '\0');
        size_t index = 0;
        return Place(root, &index, SIZE_MAX);
    }

private:
    static void Order(const KZUIELEMENT_SOURCE& e, std::vector<const KZUIELEMENT_SOURCE*>* order) {
        order->push_back(&e);
        for (const KZUIELEMENT_SOURCE& child : e.children) Order(child, order);
    }

    static size_t Offset(size_t index) { return index * sizeof(KZUIELEMENT); }

    void Link(size_t field, size_t target) {
        const uint64_t value = target - field + 1;
        std::memcpy(&(*out_)[field], &value, 8);
    }
    template <class T>
    void Put(size_t at, T value) {
        std::memcpy(&(*out_)[at], &value, sizeof value);
    }
    size_t Append(size_t bytes) {
        const size_t at = (out_->size() + 7) & ~size_t{7};
        out_->resize(at + bytes, '\0');
        return at;
    }

    // Writes e at element index *index (advanced past its subtree); answers
    // false for a malformed command.
    bool Place(const KZUIELEMENT_SOURCE& e, size_t* index, size_t parent) {
        const size_t self = Offset((*index)++);
        Put<uint32_t>(self + 0, e.name);
        Put<uint32_t>(self + 4, e.base_name ? e.base_name : e.name);
        Put<uint32_t>(self + 8, e.type);
        Put<int8_t>(self + 40, e.priority);
        if (parent != SIZE_MAX) Link(self + 72, parent);
        if (!PlaceStates(e, self)) return false;
        size_t previous = SIZE_MAX;
        for (const KZUIELEMENT_SOURCE& child : e.children) {
            const size_t at = Offset(*index);
            if (previous == SIZE_MAX)
                Link(self + 48, at);
            else {
                Link(previous + 56, at);
                Link(at + 64, previous);
            }
            if (!Place(child, index, self)) return false;
            previous = at;
        }
        return true;
    }

    bool PlaceStates(const KZUIELEMENT_SOURCE& e, size_t self) {
        std::vector<KZUIELEMENT_SOURCE_STATE> states = e.states;
        std::sort(states.begin(), states.end(), [](auto& a, auto& b) { return a.state < b.state; });
        Put<int32_t>(self + 24, static_cast<int32_t>(states.size()));
        if (states.empty()) return true;
        const size_t table = Append(8 * states.size());
        Link(self + 32, table);
        for (size_t i = 0; i < states.size(); ++i) {
            const size_t entry = Append(16);
            Link(table + 8 * i, entry);
            if (!PlaceEvents(states[i], entry)) return false;
        }
        return true;
    }

    bool PlaceEvents(KZUIELEMENT_SOURCE_STATE state, size_t entry) {
        std::sort(state.events.begin(), state.events.end(), [](auto& a, auto& b) { return a.event < b.event; });
        Put<uint32_t>(entry, state.state);
        Put<int32_t>(entry + 4, static_cast<int32_t>(state.events.size()));
        if (state.events.empty()) return true;
        const size_t slots = Append(8 * state.events.size());
        Link(entry + 8, slots);
        for (size_t i = 0; i < state.events.size(); ++i) {
            const size_t event = Append(16);
            Link(slots + 8 * i, event);
            if (!PlaceCommands(state.events[i], event)) return false;
        }
        return true;
    }

    bool PlaceCommands(const KZUIELEMENT_SOURCE_EVENT& event, size_t entry) {
        Put<uint32_t>(entry, event.event);
        Put<uint32_t>(entry + 4, static_cast<uint32_t>(event.commands.size()) << 1);
        if (event.commands.empty()) return true;
        size_t bytes = 0;
        for (const auto& command : event.commands) {
            if (command.arguments.size() > 3 || command.opcode < 0 || command.opcode > 63) return false;
            bytes += 8 + 8 * command.arguments.size();
        }
        const size_t list = Append(bytes);
        Link(entry + 8, list);
        size_t at = list;
        for (const auto& command : event.commands) {
            const auto n = static_cast<uint8_t>(command.arguments.size());
            Put<uint8_t>(at, static_cast<uint8_t>(command.opcode | (n << 6)));
            for (size_t j = 0; j < n; ++j) {
                const KZUIELEMENT_SOURCE_ARGUMENT& argument = command.arguments[j];
                if (argument.code < 0 || argument.code > 6 || argument.code == 3) return false;
                Put<uint8_t>(at + 1 + j, static_cast<uint8_t>(argument.code));
                const size_t payload = at + 8 + 8 * j;
                if (argument.code <= 2) {
                    Put<uint32_t>(payload, argument.plain);
                    continue;
                }
                const size_t text = Append(2 * (argument.text.size() + 1));
                std::memcpy(&(*out_)[text], argument.text.data(), 2 * argument.text.size());
                Link(payload, text);
            }
            at += 8 + 8 * n;
        }
        return true;
    }

    std::string* out_;
};

}  // namespace

KZUIELEMENT_SOURCE_ARGUMENT KZUIArg_Int(int32_t value) {
    KZUIELEMENT_SOURCE_ARGUMENT a;
    a.code = 1;
    a.plain = static_cast<uint32_t>(value);
    return a;
}
KZUIELEMENT_SOURCE_ARGUMENT KZUIArg_Float(float value) {
    KZUIELEMENT_SOURCE_ARGUMENT a;
    a.code = 0;
    std::memcpy(&a.plain, &value, 4);
    return a;
}
KZUIELEMENT_SOURCE_ARGUMENT KZUIArg_Crc(string_crc value) {
    KZUIELEMENT_SOURCE_ARGUMENT a;
    a.code = 2;
    a.plain = value;
    return a;
}
KZUIELEMENT_SOURCE_ARGUMENT KZUIArg_Text(int code, const std::u16string& text) {
    KZUIELEMENT_SOURCE_ARGUMENT a;
    a.code = code;
    a.text = text;
    return a;
}

bool KZUIElement_Write(const KZUIELEMENT_SOURCE& root, std::string* out) {
    std::string bytes;
    WRITER writer(&bytes);
    if (!writer.Write(root)) return false;
    bytes.resize((bytes.size() + 7) & ~size_t{7}, '\0');
    *out = std::move(bytes);
    return true;
}
