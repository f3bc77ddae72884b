#include "kzlibrary/text/kztextref.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/report/kzdebugmessage.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzlocalize.h"
#include "kzlibrary/text/kzstringbuffer.h"

namespace {

// ---------------------------------------------------------------------------
// The pool

struct POOL {
    TEXT_NODE* nodes = nullptr;
    int32_t node_count = 0;
    TEXT_NODE* free_list = nullptr;  // linked through `first`
    int32_t free_count = 0;
    int32_t saturated = 0;
};
POOL g_pool;

void EnsurePool() {
    if (!g_pool.nodes) TextRef_InitPool(TEXTREF_POOL_NODES, nullptr);
}

TEXT_NODE* NewNode(uint8_t type, uint64_t value) {
    EnsurePool();
    TEXT_NODE* node = g_pool.free_list;
    if (!node) return nullptr;
    g_pool.free_list = node->first;
    --g_pool.free_count;
    *node = TEXT_NODE{nullptr, value, type, 1, 0, 0};
    return node;
}

void FreeNode(TEXT_NODE* node) {
    node->first = g_pool.free_list;
    node->type = 0;
    g_pool.free_list = node;
    ++g_pool.free_count;
}

bool IsNode(TEXT_REFERENCE reference) { return reference && !(reference & 1u); }
TEXT_NODE* AsNode(TEXT_REFERENCE reference) {
    return IsNode(reference) ? reinterpret_cast<TEXT_NODE*>(static_cast<uintptr_t>(reference)) : nullptr;
}
TEXT_REFERENCE AsReference(TEXT_NODE* node) { return static_cast<TEXT_REFERENCE>(reinterpret_cast<uintptr_t>(node)); }

// A saturated count stays: the node leaks instead of being freed while a
// reference beyond the count still holds it.
void AddOne(TEXT_NODE* node) {
    if (node->reference_count == TEXTREF_SATURATED) return;
    if (++node->reference_count == TEXTREF_SATURATED) {
        ++g_pool.saturated;
        KZReport_Printf(0, u"text reference count saturated; the node is kept\n");
    }
}

void AddReference(TEXT_NODE* node) {
    if (!node) return;
    AddOne(node);
    if (node->type == TEXT_NODE_NESTED) AddReference(reinterpret_cast<TEXT_NODE*>(node->value));
    for (TEXT_NODE* parameter = node->first; parameter; parameter = parameter->first) {
        AddOne(parameter);
        if (parameter->type == TEXT_NODE_NESTED) AddReference(reinterpret_cast<TEXT_NODE*>(parameter->value));
    }
}

void ReleaseOne(TEXT_NODE* node) {
    if (node->reference_count == TEXTREF_SATURATED) return;
    if (--node->reference_count == 0) FreeNode(node);
}

void Release(TEXT_NODE* node) {
    if (!node) return;
    if (node->type == TEXT_NODE_NESTED) Release(reinterpret_cast<TEXT_NODE*>(node->value));
    for (TEXT_NODE* parameter = node->first; parameter;) {
        TEXT_NODE* next = parameter->first;  // read before the node may go back to the pool
        if (parameter->type == TEXT_NODE_NESTED) Release(reinterpret_cast<TEXT_NODE*>(parameter->value));
        ReleaseOne(parameter);
        parameter = next;
    }
    ReleaseOne(node);
}

bool AppendParameter(TEXT_NODE* text, TEXT_NODE* parameter) {
    if (!parameter) return false;
    TEXT_NODE** link = &text->first;
    while (*link) link = &(*link)->first;
    *link = parameter;
    return true;
}

}  // namespace

void TextRef_InitPool(int32_t node_count, KZHEAPINTERFACE* parent) {
    if (g_pool.nodes || node_count <= 0) return;
    const uint64_t bytes = uint64_t(node_count) * sizeof(TEXT_NODE);
    void* memory = parent ? parent->Allocate(bytes, 8, 0, 0, __LINE__) : ::operator new(bytes);
    if (!memory) return;
    g_pool.nodes = static_cast<TEXT_NODE*>(memory);
    g_pool.node_count = node_count;
    for (int32_t i = node_count - 1; i >= 0; --i) {
        g_pool.nodes[i] = TEXT_NODE{};
        FreeNode(&g_pool.nodes[i]);
    }
    // One node taken and given back: the pool works.
    if (TEXT_NODE* check = NewNode(TEXT_NODE_EMPTY, 0)) FreeNode(check);
}

int32_t TextRef_GetFreeNodeCount() {
    EnsurePool();
    return g_pool.free_count;
}

int32_t TextRef_GetSaturatedCount() { return g_pool.saturated; }

// ---------------------------------------------------------------------------
// Building

bool TextRef_AddReferenceParameter(TEXT_NODE* text, const void* value) {
    const TEXT_REFERENCE reference = *static_cast<const TEXT_REFERENCE*>(value);
    if (!reference) return false;
    if (!IsNode(reference)) return AppendParameter(text, NewNode(TEXT_NODE_TEXT_ID, reference >> 32));
    TEXT_NODE* nested = AsNode(reference);
    TEXT_NODE* parameter = NewNode(TEXT_NODE_NESTED, reinterpret_cast<uintptr_t>(nested));
    if (!parameter) return false;
    AddReference(nested);
    return AppendParameter(text, parameter);
}

bool TextRef_AddTextIdParameter(TEXT_NODE* text, const void* value) {
    return AppendParameter(text, NewNode(TEXT_NODE_TEXT_ID, *static_cast<const uint32_t*>(value)));
}

bool TextRef_AddIntegerParameter(TEXT_NODE* text, const void* value) {
    const int32_t number = *static_cast<const int32_t*>(value);
    return AppendParameter(text, NewNode(TEXT_NODE_INT32, static_cast<uint32_t>(number)));
}

bool TextRef_AddStringParameter(TEXT_NODE* text, const void* value) {
    const kzwchar* string = *static_cast<const kzwchar* const*>(value);
    if (!string) return false;
    TEXT_NODE* node = NewNode(TEXT_NODE_STRING, reinterpret_cast<uintptr_t>(string));
    if (node) node->count = -1;
    return AppendParameter(text, node);
}

void TextRef_Create(TEXT_REFERENCE* out, TEXT_REFERENCE source, const TEXTREF_PARAMETERS* parameters) {
    if (!out) return;
    *out = 0;
    if (!source) return;
    TEXT_NODE* text = IsNode(source) ? NewNode(TEXT_NODE_NESTED, reinterpret_cast<uintptr_t>(AsNode(source)))
                                     : NewNode(TEXT_NODE_TEXT_ID, source >> 32);
    if (!text) return;
    if (text->type == TEXT_NODE_NESTED) AddReference(AsNode(source));
    for (int32_t i = 0; parameters && i < parameters->count; ++i) {
        const TEXTREF_PARAMETER& entry = parameters->entries[i];
        const bool added = entry.value && entry.adder && entry.adder(text, entry.value);
        if (!added) AppendParameter(text, NewNode(TEXT_NODE_EMPTY, 0));
    }
    *out = AsReference(text);
}

void TextRef_Assign(TEXT_REFERENCE* reference, TEXT_REFERENCE source, const TEXTREF_PARAMETERS* parameters) {
    if (!reference) return;
    const TEXT_REFERENCE old = *reference;
    TextRef_Create(reference, source, parameters);
    Release(AsNode(old));
}

void TextRef_Copy(TEXT_REFERENCE* destination, TEXT_REFERENCE source, bool release_old) {
    if (!destination) return;
    if (release_old) Release(AsNode(*destination));
    AddReference(AsNode(source));
    *destination = source;
}

void TextRef_FromString(TEXT_REFERENCE* out, const kzwchar* string, int32_t length) {
    if (!out) return;
    *out = 0;
    if (!string) return;
    int32_t measured = length;
    if (measured < 0)
        for (measured = 0; string[measured] && measured < 0x7FFF; ++measured) {}
    TEXT_NODE* node = NewNode(TEXT_NODE_STRING, reinterpret_cast<uintptr_t>(string));
    if (!node) return;
    node->count = static_cast<int16_t>(measured > 0x7FFF ? 0x7FFF : measured);
    *out = AsReference(node);
}

void GameText_ReleaseTreeRef(TEXT_REFERENCE* reference) {
    if (!reference) return;
    Release(AsNode(*reference));
    *reference = 0;
}

// ---------------------------------------------------------------------------
// Rendering

namespace {

constexpr int32_t kLevelCharacters = 1500;
constexpr int32_t kMaxLevels = 16;
constexpr int32_t kMaxParameters = 1024 / sizeof(KZFORMAT_ARGUMENT);

void WriteTimeStamp(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    const auto* node = static_cast<const TEXT_NODE*>(value);
    const int64_t milliseconds =
        static_cast<int64_t>((uint64_t{static_cast<uint16_t>(node->count)} << 32) | (node->value & 0xFFFFFFFFu));
    KZString_ProcessTimeParameter(buffer, &milliseconds, cursor);
}

void Evaluate(const TEXT_NODE* node, KZSTRINGBUFFER* out, int32_t level);

void WriteNested(KZSTRINGBUFFER* buffer, const void* value, const kzwchar*);

// The level's own copy of the text: the parameters' writers may reuse the
// localisation's scratch while it is formatted.
struct LEVEL {
    kzwchar text[kLevelCharacters + 1] = {};
    KZFORMAT_ARGUMENT arguments[kMaxParameters];
    uint32_t ids[kMaxParameters];
    const kzwchar* strings[kMaxParameters];
};

int32_t g_level_depth = 0;

void CollectParameter(const TEXT_NODE* parameter, LEVEL* level, int32_t index) {
    KZFORMAT_ARGUMENT& argument = level->arguments[index];
    switch (parameter->type) {
    case TEXT_NODE_EMPTY: argument = {nullptr, [](KZSTRINGBUFFER*, const void*, const kzwchar*) {}, 0, KZFORMAT_VALUE_OTHER}; break;
    case TEXT_NODE_NESTED: argument = {parameter, WriteNested, 8, KZFORMAT_VALUE_OTHER}; break;
    case TEXT_NODE_TEXT_ID:
    case TEXT_NODE_TEXT_ID_B:
        level->ids[index] = static_cast<uint32_t>(parameter->value);
        argument = {&level->ids[index], KZLocalize_ProcessIdParameter, 4, KZFORMAT_VALUE_UNSIGNED};
        break;
    case TEXT_NODE_STRING:
        level->strings[index] = reinterpret_cast<const kzwchar*>(static_cast<uintptr_t>(parameter->value));
        argument = {&level->strings[index], KZString_ProcessWideStringParameter, 8, KZFORMAT_VALUE_WIDE_TEXT};
        break;
    case TEXT_NODE_FLOAT: argument = {&parameter->value, KZString_ProcessFloatParameter, 4, KZFORMAT_VALUE_FLOAT}; break;
    case TEXT_NODE_DOUBLE: argument = {&parameter->value, KZString_ProcessDoubleParameter, 8, KZFORMAT_VALUE_FLOAT}; break;
    case 7: case 9: case 12:
        argument = {&parameter->value, KZString_ProcessInt32Parameter, 4, KZFORMAT_VALUE_SIGNED};
        break;
    case 8: case 10: case 11:
        argument = {&parameter->value, KZString_ProcessUInt32Parameter, 4, KZFORMAT_VALUE_UNSIGNED};
        break;
    case 13: case 14: argument = {parameter, WriteTimeStamp, 8, KZFORMAT_VALUE_OTHER}; break;
    default: argument = {nullptr, [](KZSTRINGBUFFER*, const void*, const kzwchar*) {}, 0, KZFORMAT_VALUE_OTHER}; break;
    }
}

// The text of a node before its parameters are filled in.
const kzwchar* NodeText(const TEXT_NODE* node, LEVEL* level, int32_t depth) {
    switch (node->type) {
    case TEXT_NODE_NESTED: {
        KZSTRINGBUFFER nested(level->text, kLevelCharacters + 1, 0);
        Evaluate(reinterpret_cast<const TEXT_NODE*>(node->value), &nested, depth + 1);
        return level->text;
    }
    case TEXT_NODE_TEXT_ID:
    case TEXT_NODE_TEXT_ID_B: return KZLocalize_Get()->FindText(static_cast<uint32_t>(node->value));
    case TEXT_NODE_STRING: {
        const kzwchar* string = reinterpret_cast<const kzwchar*>(static_cast<uintptr_t>(node->value));
        if (node->count < 1) return string;
        const int32_t length = node->count < kLevelCharacters ? node->count : kLevelCharacters;
        std::memcpy(level->text, string, size_t(length) * sizeof(kzwchar));
        level->text[length] = 0;
        return level->text;
    }
    default: return nullptr;
    }
}

void Evaluate(const TEXT_NODE* node, KZSTRINGBUFFER* out, int32_t depth) {
    // A tree deeper than the scratch allows is cut rather than overrun.
    if (!node || depth >= kMaxLevels) return;
    auto level = std::make_unique<LEVEL>();
    const kzwchar* text = NodeText(node, level.get(), depth);
    if (!text) return;
    int32_t count = 0;
    for (const TEXT_NODE* parameter = node->first; parameter && count < kMaxParameters; parameter = parameter->first)
        CollectParameter(parameter, level.get(), count++);
    if (count == 0) {
        out->AppendWideString(text);
        return;
    }
    KZFORMAT_ARGUMENT_PACK pack{0, count, level->arguments};
    out->FormatV(text, &pack);
}

void WriteNested(KZSTRINGBUFFER* buffer, const void* value, const kzwchar*) {
    const auto* parameter = static_cast<const TEXT_NODE*>(value);
    ++g_level_depth;
    Evaluate(reinterpret_cast<const TEXT_NODE*>(parameter->value), buffer, g_level_depth);
    --g_level_depth;
}

// Latin-1 simple case mapping: letters only; ß and ÿ have no single Latin-1 partner.
kzwchar UpperOf(kzwchar c) {
    if (c >= u'a' && c <= u'z') return static_cast<kzwchar>(c - 32);
    if (c >= 224 && c <= 254 && c != 247) return static_cast<kzwchar>(c - 32);
    return c;
}
kzwchar LowerOf(kzwchar c) {
    if (c >= u'A' && c <= u'Z') return static_cast<kzwchar>(c + 32);
    if (c >= 192 && c <= 222 && c != 215) return static_cast<kzwchar>(c + 32);
    return c;
}

template <class MAP>
int32_t ConvertOutsideTags(kzwchar* destination, const kzwchar* source, MAP map) {
    bool in_tag = false;
    int32_t at = 0;
    for (; source[at]; ++at) {
        const kzwchar c = source[at];
        if (c == u'|') in_tag = !in_tag;
        destination[at] = (in_tag || c == u'|') ? c : map(c);
    }
    destination[at] = 0;
    return at;
}

bool StartsWith(const kzwchar* text, int32_t length, int32_t at, std::u16string_view marker) {
    if (at + static_cast<int32_t>(marker.size()) > length) return false;
    return std::equal(marker.begin(), marker.end(), text + at);
}

}  // namespace

int32_t TextRef_UpperCase(kzwchar* destination, const kzwchar* source) {
    return ConvertOutsideTags(destination, source, UpperOf);
}

int32_t TextRef_LowerCase(kzwchar* destination, const kzwchar* source) {
    return ConvertOutsideTags(destination, source, LowerOf);
}

int32_t TextRef_ApplyCaseMarkers(kzwchar* text, int32_t length) {
    struct MARKER {
        std::u16string_view compared;
        int32_t removed;
        int32_t (*convert)(kzwchar*, const kzwchar*);
    };
    static const MARKER markers[2] = {{u"|UPPER_CASE", 12, TextRef_UpperCase},
                                      {u"|MAKE_LOWERCASE", 16, TextRef_LowerCase}};
    bool flags[2] = {false, false};
    for (int32_t at = 0; at < length; ++at) {
        for (int32_t m = 0; m < 2; ++m) {
            if (at >= length || text[at] != u'|') continue;
            const MARKER& marker = markers[m];
            if (!flags[m] && StartsWith(text, length, at, marker.compared)) {
                const int32_t removed = std::min(marker.removed, length - at);
                std::memmove(text + at, text + at + removed, size_t(length - at - removed + 1) * sizeof(kzwchar));
                length -= removed;
                marker.convert(text + at, text + at);
            }
            flags[m] = !flags[m];
        }
    }
    return length;
}

void TextRef_Render(TEXT_REFERENCE reference, KZSTRINGBUFFER* buffer) {
    if (!buffer) return;
    buffer->Clear();
    if (!reference) return;
    if (!IsNode(reference)) {
        if (const kzwchar* text = KZLocalize_Get()->FindText(static_cast<uint32_t>(reference >> 32)))
            buffer->AppendWideString(text);
        return;
    }
    g_level_depth = 0;
    Evaluate(AsNode(reference), buffer, 0);
    kzwchar* text = buffer->GetWideText();
    if (!text) return;
    buffer->SetLength(TextRef_ApplyCaseMarkers(text, buffer->GetLength()));
}

void GameText_ProcessCaseTag(KZSTRINGBUFFER* buffer, TEXT_REFERENCE reference) { TextRef_Render(reference, buffer); }
