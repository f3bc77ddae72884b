// Reading JSON text into a field list: request and reply bodies of the format
// "JSON". Keys become name hashes ("0x" and eight hexadecimal digits, as the
// text form writes unknown names, stand for the hash itself); strings, numbers,
// booleans, arrays and nested objects become items.
#include <charconv>
#include <cstring>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/fieldlist/kzfieldlist.h"
#include "kzlibrary/text/kzstringbuffer.h"

namespace {

// Nesting beyond this is refused: the reader recurses once per level.
constexpr int kMaxDepth = 64;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The hash a key names: the hash written out by the text form, else the key's own.
string_crc KeyHash(const char* key, int32_t length) {
    if (length == 10 && key[0] == '0' && key[1] == 'x') {
        string_crc value = 0;
        int i = 2;
        for (; i < 10 && HexValue(key[i]) >= 0; ++i) value = value << 4 | static_cast<string_crc>(HexValue(key[i]));
        if (i == 10) return value;
    }
    return KZString_CrcNarrow(key, length);
}

// The character a one-letter escape stands for; 0 for letters JSON lacks.
char Unescape(char escape) {
    switch (escape) {
        case '"': return '"';
        case '\\': return '\\';
        case '/': return '/';
        case 'b': return '\b';
        case 'f': return '\f';
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        default: return 0;
    }
}

class JSON_READER {
public:
    JSON_READER(const char* text, uint64_t length, KZFIELDLIST* names, KZHEAPINTERFACE* heap)
        : at_(text), end_(text + length), names_(names), heap_(heap) {}

    bool ReadDocument(KZFIELDLIST* list) {
        SkipSpace();
        if (!Take('{') || !ReadObjectBody(list, 1)) return false;
        SkipSpace();
        return at_ == end_ || *at_ == 0;
    }

private:
    void SkipSpace() {
        while (at_ < end_ && (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\r')) ++at_;
    }
    bool Take(char c) {
        SkipSpace();
        if (at_ >= end_ || *at_ != c) return false;
        ++at_;
        return true;
    }
    bool TakeWord(const char* word) {
        const size_t length = std::strlen(word);
        if (static_cast<size_t>(end_ - at_) < length || std::memcmp(at_, word, length) != 0) return false;
        at_ += length;
        return true;
    }

    bool ReadObjectBody(KZFIELDLIST* list, int depth) {
        if (depth > kMaxDepth) return false;
        if (Take('}')) return true;
        do {
            KZRESIZABLESTRING key(heap_);
            if (!Take('"') || !ReadString(&key) || !Take(':')) return false;
            const char* key_text = key.GetNarrowText();
            const string_crc name = KeyHash(key_text ? key_text : "", key.GetLength());
            KZRESULT result;
            if (names_ && key_text && !names_->FindItem(name)) names_->SetString(&result, name, key_text);
            if (!ReadValue(list, name, list->HasItem(name), depth, true)) return false;
        } while (Take(','));
        return Take('}');
    }

    // The value as element index of the item; an array (allowed only directly
    // under a key) appends its elements. Values of another type than the item
    // already has are dropped by the setters, as in the wire form.
    bool ReadValue(KZFIELDLIST* list, string_crc name, int32_t index, int depth, bool array_allowed) {
        SkipSpace();
        if (at_ >= end_) return false;
        KZRESULT result;
        switch (*at_) {
            case '{': {
                ++at_;
                KZFIELDLIST scratch(heap_);
                KZFIELDLIST* nested = list->AddList(name, index);
                return ReadObjectBody(nested ? nested : &scratch, depth + 1);
            }
            case '[': {
                ++at_;
                if (!array_allowed) return false;
                if (Take(']')) return true;
                int32_t element = index;
                do {
                    if (!ReadValue(list, name, element++, depth + 1, false)) return false;
                } while (Take(','));
                return Take(']');
            }
            case '"': {
                ++at_;
                KZRESIZABLESTRING text(heap_);
                if (!ReadString(&text)) return false;
                const char* narrow = text.GetNarrowText();
                list->SetString(&result, name, narrow ? narrow : "", index);
                return true;
            }
            case 't':
            case 'f': {
                const bool value = *at_ == 't';
                if (!TakeWord(value ? "true" : "false")) return false;
                list->SetBool(&result, name, value ? 1 : 0, index);
                return true;
            }
            case 'n':
                return TakeWord("null");
            default:
                return ReadNumber(list, name, index);
        }
    }

    bool ReadNumber(KZFIELDLIST* list, string_crc name, int32_t index) {
        const char* start = at_;
        const char* digits = at_ < end_ && *at_ == '-' ? at_ + 1 : at_;
        const char* cursor = digits;
        while (cursor < end_ && *cursor >= '0' && *cursor <= '9') ++cursor;
        if (cursor == digits) return false;
        const bool whole = cursor == end_ || (*cursor != '.' && *cursor != 'e' && *cursor != 'E');
        KZRESULT result;
        if (whole) {
            uint64_t magnitude = 0;
            const auto parsed = std::from_chars(digits, cursor, magnitude);
            if (parsed.ec == std::errc() && parsed.ptr == cursor) {
                at_ = cursor;
                if (start == digits) {
                    list->SetInt64(&result, name, magnitude, index);
                    return true;
                }
                if (magnitude <= uint64_t{1} << 63) {
                    list->SetS64(&result, name, static_cast<int64_t>(0 - magnitude), index);
                    return true;
                }
            }
        }
        // Fractions, exponents and integers too large for 64 bits.
        float value = 0.0f;
        const auto parsed = std::from_chars(start, end_, value);
        if (parsed.ptr == start || (parsed.ec != std::errc() && parsed.ec != std::errc::result_out_of_range)) {
            return false;
        }
        at_ = parsed.ptr;
        list->SetFloat(&result, name, value, index);
        return true;
    }

    // The characters after an opening quote up to the closing one, unescaped, as UTF-8.
    bool ReadString(KZRESIZABLESTRING* text) {
        while (at_ < end_) {
            const char c = *at_++;
            if (c == '"') return true;
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                text->AppendNarrow(&c, 1);
                continue;
            }
            if (at_ >= end_) return false;
            const char escape = *at_++;
            if (escape != 'u') {
                const char plain = Unescape(escape);
                if (!plain) return false;
                text->AppendNarrow(&plain, 1);
                continue;
            }
            uint32_t code_point = 0;
            if (!ReadUnit(&code_point)) return false;
            if (code_point >= 0xD800 && code_point < 0xDC00 && end_ - at_ >= 6 && at_[0] == '\\' && at_[1] == 'u') {
                const char* pair = at_;
                at_ += 2;
                uint32_t low = 0;
                if (ReadUnit(&low) && low >= 0xDC00 && low < 0xE000) {
                    code_point = 0x10000 + ((code_point - 0xD800) << 10) + (low - 0xDC00);
                } else {
                    at_ = pair;
                }
            }
            if (code_point == 0) return false;  // texts end at their first zero
            char encoded[KZSTRING_UTF8_MAX_BYTES];
            const char* encoded_end = KZString_EncodeUtf8Char(encoded, code_point);
            text->AppendNarrow(encoded, static_cast<int32_t>(encoded_end - encoded));
        }
        return false;
    }

    bool ReadUnit(uint32_t* unit) {
        if (end_ - at_ < 4) return false;
        *unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexValue(*at_++);
            if (digit < 0) return false;
            *unit = *unit << 4 | static_cast<uint32_t>(digit);
        }
        return true;
    }

    const char* at_;
    const char* end_;
    KZFIELDLIST* names_;
    KZHEAPINTERFACE* heap_;
};

}  // namespace

KZRESULT KZFIELDLIST::ParseJsonObject(const char* text, uint64_t length, KZFIELDLIST* names) {
    if (!text) return KZRESULT_INVALID_PACKET;
    // Read into a list of our own first: a malformed text changes nothing.
    KZFIELDLIST parsed(heap);
    if (!JSON_READER(text, length, names, heap).ReadDocument(&parsed)) return KZRESULT_INVALID_PACKET;
    KZRESULT result;
    return *CopyItemsFrom(&result, &parsed);
}
