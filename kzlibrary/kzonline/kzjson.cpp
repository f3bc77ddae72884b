#include "kzlibrary/kzonline/kzjson.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"

namespace {

KZHEAPINTERFACE* HeapOf(KZHEAPINTERFACE* heap) { return heap ? heap : KZHeap_GetGlobalHeap(); }

char* CopyText(KZHEAPINTERFACE* heap, const std::string& text) {
    auto* copy = static_cast<char*>(HeapOf(heap)->Allocate(text.size() + 1, 1, 0, KZ_FILE_HASH, __LINE__));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

void AppendUtf8(std::string* out, uint32_t code_point) {
    if (code_point < 0x80) {
        out->push_back(static_cast<char>(code_point));
    } else if (code_point < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (code_point >> 6)));
        out->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else if (code_point < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (code_point >> 12)));
        out->push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (code_point >> 18)));
        out->push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    }
}

class PARSER {
public:
    PARSER(KZHEAPINTERFACE* heap, bool keep_keys) : heap_(heap), keep_keys_(keep_keys) {}

    const char* SkipSpace(const char* at) const {
        while (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r') ++at;
        return at;
    }

    // After the opening quote; null on a bad string.
    const char* ReadString(const char* at, std::string* out) const {
        out->clear();
        while (*at != '"') {
            unsigned char c = static_cast<unsigned char>(*at);
            if (c == 0 || c < 0x20) return nullptr;
            if (c != '\\') {
                out->push_back(static_cast<char>(c));
                ++at;
                continue;
            }
            ++at;
            switch (*at) {
                case '"': case '\\': case '/': out->push_back(*at); break;
                case 'b': out->push_back('\b'); break;
                case 'f': out->push_back('\f'); break;
                case 'n': out->push_back('\n'); break;
                case 'r': out->push_back('\r'); break;
                case 't': out->push_back('\t'); break;
                case 'u': {
                    uint32_t code_point = 0;
                    if (!ReadHex4(at + 1, &code_point)) return nullptr;
                    at += 4;
                    uint32_t low = 0;
                    if (code_point >= 0xD800 && code_point < 0xDC00 && at[1] == '\\' && at[2] == 'u' &&
                        ReadHex4(at + 3, &low) && low >= 0xDC00 && low < 0xE000) {
                        code_point = 0x10000 + ((code_point - 0xD800) << 10) + (low - 0xDC00);
                        at += 6;
                    }
                    AppendUtf8(out, code_point);
                    break;
                }
                default: return nullptr;
            }
            ++at;
        }
        return at + 1;
    }

    const char* ParseValue(JSON_VALUE_NODE* node, const char* at, int depth) {
        at = SkipSpace(at);
        if (depth > JSON_VALUE_NODE::MaximumDepth) return nullptr;
        switch (*at) {
            case '{': return ParseContainer(node, at + 1, '}', JSON_VALUE_NODE::OBJECT, depth);
            case '[': return ParseContainer(node, at + 1, ']', JSON_VALUE_NODE::ARRAY, depth);
            case '"': {
                std::string text;
                const char* end = ReadString(at + 1, &text);
                if (!end) return nullptr;
                node->text = CopyText(heap_, text);
                if (!node->text) return nullptr;
                node->type_and_count = JSON_VALUE_NODE::STRING;
                return end;
            }
            default: break;
        }
        if (std::strncmp(at, "true", 4) == 0) return SetNumber(node, 1.0, at + 4);
        if (std::strncmp(at, "false", 5) == 0) return SetNumber(node, 0.0, at + 5);
        if (std::strncmp(at, "null", 4) == 0) return at + 4;
        char* end = nullptr;
        const double value = std::strtod(at, &end);
        if (end == at || !(*at == '-' || (*at >= '0' && *at <= '9'))) return nullptr;
        return SetNumber(node, value, end);
    }

    // A member: "key" : value. Null when the text is not one.
    const char* ParseMember(JSON_VALUE_NODE* node, const char* at, int depth) {
        at = SkipSpace(at);
        if (*at != '"') return nullptr;
        std::string key;
        at = ReadString(at + 1, &key);
        if (!at) return nullptr;
        at = SkipSpace(at);
        if (*at != ':') return nullptr;
        node->key_hash = KZString_CrcNarrow(key.c_str(), KZSTRING_WHOLE_TEXT);
        if (keep_keys_ && !(node->key = CopyText(heap_, key))) return nullptr;
        return ParseValue(node, at + 1, depth);
    }

    KZHEAPINTERFACE* heap() const { return heap_; }

private:
    static bool ReadHex4(const char* at, uint32_t* out) {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            char c = at[i];
            uint32_t digit = c >= '0' && c <= '9' ? c - '0'
                             : c >= 'a' && c <= 'f' ? c - 'a' + 10
                             : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                    : 16;
            if (digit > 15) return false;
            value = value * 16 + digit;
        }
        *out = value;
        return true;
    }

    static const char* SetNumber(JSON_VALUE_NODE* node, double value, const char* end) {
        node->number = value;
        node->type_and_count = JSON_VALUE_NODE::NUMBER;
        return end;
    }

    const char* ParseContainer(JSON_VALUE_NODE* node, const char* at, char close, uint32_t type, int depth) {
        std::vector<JSON_VALUE_NODE> children;
        bool ok = true;
        for (;;) {
            at = SkipSpace(at);
            if (*at == close) break;
            JSON_VALUE_NODE child;
            JsonNode_Init(&child);
            child.heap = heap_;
            const char* end = type == JSON_VALUE_NODE::OBJECT ? ParseMember(&child, at, depth + 1)
                                                              : ParseValue(&child, at, depth + 1);
            children.push_back(child);
            if (!end) {
                ok = false;
                break;
            }
            at = SkipSpace(end);
            if (*at == ',') ++at;
        }
        if (ok && children.size() < (1u << 27)) {
            node->type_and_count = type | static_cast<uint32_t>(children.size()) << 4;
            if (children.empty()) return at + 1;
            void* block = HeapOf(heap_)->Allocate(children.size() * sizeof(JSON_VALUE_NODE), 8, 0,
                                                       KZ_FILE_HASH, __LINE__);
            if (block) {
                node->children = static_cast<JSON_VALUE_NODE*>(block);
                std::memcpy(block, children.data(), children.size() * sizeof(JSON_VALUE_NODE));
                return at + 1;
            }
            node->type_and_count = JSON_VALUE_NODE::NONE;
        }
        for (JSON_VALUE_NODE& child : children) child.Release(0);
        return nullptr;
    }

    KZHEAPINTERFACE* heap_;
    bool keep_keys_;
};

double TextToNumber(const char* text, double default_value) {
    char* end = nullptr;
    double value = std::strtod(text, &end);
    return end == text ? default_value : value;
}

// Saturating, so that a negative, huge or NaN number is never undefined
// behaviour.
uint64_t TruncateUnsigned(double value) {
    if (!(value > 0)) return 0;
    if (value >= 18446744073709551616.0) return UINT64_MAX;
    return static_cast<uint64_t>(value);
}

uint32_t LowWordOf(const JSON_VALUE_NODE* element) {
    while (element->GetType() == JSON_VALUE_NODE::ARRAY && element->GetChildCount() > 0) element = element->GetChild(0);
    return element->GetType() == JSON_VALUE_NODE::NUMBER ? static_cast<uint32_t>(TruncateUnsigned(element->number))
                                                          : 0u;
}

int32_t RoundHalfAway(double value) {
    if (std::isnan(value)) return 0;
    double rounded = std::round(value);
    if (rounded >= 2147483647.0) return INT32_MAX;
    if (rounded <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(rounded);
}

}  // namespace

void JsonNode_Init(JSON_VALUE_NODE* node) {
    std::memset(static_cast<void*>(node), 0, sizeof *node);
}

JSON_VALUE_NODE* JSON_VALUE_NODE::GetChild(int32_t index) const {
    const TYPE type = GetType();
    if ((type != OBJECT && type != ARRAY) || index < 0 || index >= GetChildCount()) return nullptr;
    return &children[index];
}

const char* JSON_VALUE_NODE::Parse(JSON_VALUE_NODE* node, const char* text, KZHEAPINTERFACE* heap, int keep_keys) {
    if (!node) return nullptr;
    node->Release(0);
    node->heap = heap;
    if (!text) return nullptr;
    PARSER parser(heap, keep_keys != 0);
    const char* at = parser.SkipSpace(text);
    const char* end = *at == '"' ? parser.ParseMember(node, at, 0) : nullptr;
    if (!end) {
        node->Release(0);
        end = parser.ParseValue(node, at, 0);
    }
    if (!end) node->Release(0);
    return end;
}

void JSON_VALUE_NODE::Release(int keep_key) {
    KZHEAPINTERFACE* from = HeapOf(heap);
    const TYPE type = GetType();
    if (type == OBJECT || type == ARRAY) {
        for (int32_t i = 0; i < GetChildCount(); ++i) children[i].Release(0);
        if (GetChildCount()) from->Free(children, KZ_FILE_HASH, __LINE__);
    } else if (type == STRING && text) {
        from->Free(text, KZ_FILE_HASH, __LINE__);
    }
    type_and_count = NONE;
    number = 0;
    if (!keep_key) {
        if (key) from->Free(key, KZ_FILE_HASH, __LINE__);
        key = nullptr;
        key_hash = 0;
    }
}

int32_t JSON_VALUE_NODE::FindChildIndex(string_crc hash) const {
    if (GetType() != OBJECT) return -1;
    for (int32_t i = 0; i < GetChildCount(); ++i)
        if (children[i].key_hash == hash) return i;
    return -1;
}

JSON_VALUE_NODE* JSON_VALUE_NODE::FindChild(string_crc hash) const {
    const int32_t index = FindChildIndex(hash);
    return index < 0 ? nullptr : &children[index];
}

const char* JSON_VALUE_NODE::GetStringByKey(string_crc hash, const char* default_value) const {
    const JSON_VALUE_NODE* child = FindChild(hash);
    return child && child->GetType() == STRING && child->text ? child->text : default_value;
}

double JSON_VALUE_NODE::GetNumber(double default_value) const {
    if (GetType() == NUMBER) return number;
    if (GetType() == STRING) return TextToNumber(text, default_value);
    return default_value;
}

bool JSON_VALUE_NODE::GetBoolByKey(string_crc hash, bool default_value) const {
    const JSON_VALUE_NODE* child = FindChild(hash);
    if (!child) return default_value;
    if (child->GetType() == STRING) {
        if (KZString_CrcNarrowUpper(child->text, KZSTRING_WHOLE_TEXT) == KZString_CrcNarrowUpper("true", 4))
            return true;
        if (KZString_CrcNarrowUpper(child->text, KZSTRING_WHOLE_TEXT) == KZString_CrcNarrowUpper("false", 5))
            return false;
    }
    const double value = child->GetNumber(std::nan(""));
    return std::isnan(value) ? default_value : value != 0.0;
}

float JSON_VALUE_NODE::GetFloatByKey(string_crc hash, float default_value) const {
    const JSON_VALUE_NODE* child = FindChild(hash);
    return child ? static_cast<float>(child->GetNumber(default_value)) : default_value;
}

string_crc* JSON_VALUE_NODE::GetHashByKey(string_crc* out, string_crc hash, string_crc default_value) const {
    const JSON_VALUE_NODE* child = FindChild(hash);
    *out = child && child->GetType() == STRING ? KZString_CrcNarrow(child->text, KZSTRING_WHOLE_TEXT) : default_value;
    return out;
}

int32_t JSON_VALUE_NODE::GetIntByKey(string_crc hash, int32_t default_value) const {
    const JSON_VALUE_NODE* child = FindChild(hash);
    if (!child) return default_value;
    const double value = child->GetNumber(std::nan(""));
    return std::isnan(value) ? default_value : RoundHalfAway(value);
}

void JSON_VALUE_NODE::GetVector4(float out[4], const float default_value[4]) const {
    for (int i = 0; i < 4; ++i) out[i] = default_value[i];
    const TYPE type = GetType();
    if (type == NUMBER || type == STRING) {
        out[0] = static_cast<float>(GetNumber(default_value[0]));
        return;
    }
    if (type != OBJECT && type != ARRAY) return;
    for (int32_t i = 0; i < GetChildCount() && i < 4; ++i)
        out[i] = static_cast<float>(children[i].GetNumber(default_value[i]));
}

uint64_t JSON_VALUE_NODE::GetUInt64(uint64_t default_value) const {
    const TYPE type = GetType();
    if (type == NUMBER) return std::isnan(number) ? default_value : TruncateUnsigned(number);
    if (type != ARRAY) return default_value;
    const uint64_t low = GetChildCount() > 0 ? LowWordOf(GetChild(0)) : 0;
    const uint64_t high = GetChildCount() > 1 ? LowWordOf(GetChild(1)) : 0;
    return high << 32 | low;
}

uint64_t JSON_VALUE_NODE::GetUInt64ByKey(string_crc hash, uint64_t default_value) const {
    const JSON_VALUE_NODE* child = FindChild(hash);
    return child ? child->GetUInt64(default_value) : default_value;
}

void JSON_VALUE_NODE::GetVectorByKey(string_crc hash, float out[4], const float default_value[4]) const {
    static constexpr float kZeros[4] = {0, 0, 0, 0};
    const float* defaults = default_value ? default_value : kZeros;
    if (const JSON_VALUE_NODE* child = FindChild(hash)) {
        child->GetVector4(out, defaults);
        return;
    }
    for (int i = 0; i < 4; ++i) out[i] = defaults[i];
}
