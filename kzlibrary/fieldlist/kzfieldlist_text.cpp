// The text form of field lists: a JSON-like listing, one line per item, for
// debug dumps and (escaped) for request bodies of the format "JSON".
#include <cstring>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/fieldlist/kzfieldlist.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/text/kzformat.h"

namespace {

template <class T>
T ReadTextAs(const void* element) {
    T value;
    std::memcpy(&value, element, sizeof value);
    return value;
}

class TEXT_WRITER {
public:
    TEXT_WRITER(KZSTRINGBUFFER* buffer, const KZFIELDLIST_READ_ONLY* names, KZFIELDLIST_TEXT_STYLE style)
        : buffer_(buffer), names_(names), style_(style) {}

    void WriteItems(const KZFIELDLIST_READ_ONLY& list, int depth) {
        for (int32_t position = 0; position < list.GetCount(); ++position) {
            const KZFIELDLIST_ITEM* item = list.GetItemAt(position);
            Tabs(depth);
            QuotedName(item->name);
            Narrow(" : ");
            const bool bracketed = item->Count() != 1;
            if (bracketed) Narrow("[ ");
            for (int32_t i = 0; i < item->Count(); ++i) {
                if (i) Narrow(",");
                Element(item->Type(), item->Element(i), depth);
            }
            if (bracketed) Narrow(" ]");
            if (position + 1 < list.GetCount()) Narrow(",");
            Narrow("\n");
        }
    }

private:
    void Narrow(const char* text) { buffer_->AppendNarrow(text, static_cast<int32_t>(std::strlen(text))); }

    void Tabs(int depth) {
        for (int i = 0; i < depth; ++i) Narrow("\t");
    }

    template <class T>
    void Formatted(const T& value) {
        buffer_->Format(u"{0}", KZFormatArgs(value));
    }

    // The text the names list gives for the hash, else the hash in hexadecimal.
    void QuotedName(string_crc name) {
        Narrow("\"");
        const KZFIELDLIST_ITEM* named = names_ ? names_->FindStringItem(name) : nullptr;
        const char* text = named && named->Count() > 0 ? ReadTextAs<const char*>(named->Element(0)) : nullptr;
        if (text) {
            Text(text);
        } else {
            buffer_->Format(u"0x{0:x8}", KZFormatArgs(name));
        }
        Narrow("\"");
    }

    // Texts stand as they are in dumps; in JSON quotes, backslashes and
    // control characters are escaped so that no text can break the structure.
    bool NeedsEscape(uint32_t c) const {
        return style_ == KZFIELDLIST_TEXT_JSON && (c < 0x20 || c == '"' || c == '\\');
    }

    void Text(const char* text) {
        const char* run = text;
        for (const char* at = text;; ++at) {
            const auto c = static_cast<unsigned char>(*at);
            if (c != 0 && !NeedsEscape(c)) continue;
            buffer_->AppendNarrow(run, static_cast<int32_t>(at - run));
            if (c == 0) return;
            Escape(c);
            run = at + 1;
        }
    }

    // Wide texts are written as UTF-8 (pairs joined), so that dumps and bodies
    // stay narrow whatever the text holds.
    void Text(const kzwchar* text) {
        for (const kzwchar* at = text; *at; ++at) {
            uint32_t code_point = *at;
            if (code_point >= 0xD800 && code_point < 0xDC00 && at[1] >= 0xDC00 && at[1] < 0xE000) {
                code_point = 0x10000 + ((code_point - 0xD800) << 10) + (at[1] - 0xDC00);
                ++at;
            }
            if (NeedsEscape(code_point)) {
                Escape(code_point);
                continue;
            }
            char encoded[KZSTRING_UTF8_MAX_BYTES];
            const char* end = KZString_EncodeUtf8Char(encoded, code_point);
            buffer_->AppendNarrow(encoded, static_cast<int32_t>(end - encoded));
        }
    }

    void Escape(uint32_t c) {
        switch (c) {
            case '"': Narrow("\\\""); return;
            case '\\': Narrow("\\\\"); return;
            case '\n': Narrow("\\n"); return;
            case '\r': Narrow("\\r"); return;
            case '\t': Narrow("\\t"); return;
            default: buffer_->Format(u"\\u{0:x4}", KZFormatArgs(c)); return;
        }
    }

    template <class CHAR>
    void QuotedText(const CHAR* text) {
        Narrow("\"");
        if (text) Text(text);
        Narrow("\"");
    }

    void Element(KZFIELDLIST_TYPE type, const void* element, int depth) {
        switch (type) {
            case KZFIELDLIST_TYPE_U8: Formatted(uint32_t{ReadTextAs<uint8_t>(element)}); break;
            case KZFIELDLIST_TYPE_S8: Formatted(int32_t{ReadTextAs<int8_t>(element)}); break;
            case KZFIELDLIST_TYPE_U16: Formatted(uint32_t{ReadTextAs<uint16_t>(element)}); break;
            case KZFIELDLIST_TYPE_S16: Formatted(int32_t{ReadTextAs<int16_t>(element)}); break;
            case KZFIELDLIST_TYPE_U32: Formatted(ReadTextAs<uint32_t>(element)); break;
            case KZFIELDLIST_TYPE_S32: Formatted(ReadTextAs<int32_t>(element)); break;
            case KZFIELDLIST_TYPE_U64: Formatted(ReadTextAs<uint64_t>(element)); break;
            case KZFIELDLIST_TYPE_S64: Formatted(ReadTextAs<int64_t>(element)); break;
            case KZFIELDLIST_TYPE_U128: Formatted(ReadTextAs<kzuint128>(element)); break;
            case KZFIELDLIST_TYPE_S128: Formatted(ReadTextAs<kzint128>(element)); break;
            case KZFIELDLIST_TYPE_VECTOR4: {
                const auto vector = ReadTextAs<KZVECTOR4>(element);
                const float lanes[4] = {vector.x, vector.y, vector.z, vector.w};
                buffer_->Format(u"{0:f6}", KZFormatArgs(KZArgVector4(lanes)));
                break;
            }
            case KZFIELDLIST_TYPE_BOOL: {
                const int32_t flag = ReadTextAs<uint8_t>(element) != 0;
                Formatted(KZArgBool(flag));
                break;
            }
            case KZFIELDLIST_TYPE_STRINGCRC: QuotedName(ReadTextAs<string_crc>(element)); break;
            case KZFIELDLIST_TYPE_F32: {
                const float value = ReadTextAs<float>(element);
                buffer_->Format(u"{0:f6}", KZFormatArgs(value));
                break;
            }
            case KZFIELDLIST_TYPE_DATETIME: {
                const int64_t time = ReadTextAs<int64_t>(element);
                buffer_->Format(u"\"{0}\"", KZFormatArgs(KZArgTime(time)));
                break;
            }
            case KZFIELDLIST_TYPE_ADDRESS: {
                const auto address = ReadTextAs<KZFIELDLIST_ADDRESS>(element);
                const uint32_t a = address.ipv4 >> 24, b = (address.ipv4 >> 16) & 0xFF, c = (address.ipv4 >> 8) & 0xFF,
                               d = address.ipv4 & 0xFF, port = address.port, second = address.second;
                buffer_->Format(u"\"{0}.{1}.{2}.{3}:{4}:{5}\"", KZFormatArgs(a, b, c, d, port, second));
                break;
            }
            case KZFIELDLIST_TYPE_STRING: QuotedText(ReadTextAs<const char*>(element)); break;
            case KZFIELDLIST_TYPE_STRING16: QuotedText(ReadTextAs<const kzwchar*>(element)); break;
            case KZFIELDLIST_TYPE_BINARY: {
                const auto binary = ReadTextAs<KZFIELDLIST_BINARY>(element);
                Narrow("[ ");
                if (binary.data) {
                    const uint32_t crc = KZCrc32_Compute(binary.data, binary.length);
                    buffer_->Format(u"\\{{0:X8},{1}\\}", KZFormatArgs(crc, binary.length));
                } else {
                    Narrow("{null,0}");
                }
                Narrow(" ]");
                break;
            }
            case KZFIELDLIST_TYPE_FIELDLIST: {
                const KZFIELDLIST* nested = ReadTextAs<const KZFIELDLIST*>(element);
                if (!nested || nested->GetCount() == 0) {
                    Narrow("null\n");
                    break;
                }
                Narrow("{\n");
                WriteItems(*nested, depth + 1);
                Tabs(depth);
                Narrow("}");
                break;
            }
            default:  // a type code no type has: its elements cannot be read
                Narrow("null");
                break;
        }
    }

    KZSTRINGBUFFER* buffer_;
    const KZFIELDLIST_READ_ONLY* names_;
    KZFIELDLIST_TEXT_STYLE style_;
};

}  // namespace

void KZFIELDLIST::WriteText(KZSTRINGBUFFER* buffer, const KZFIELDLIST_READ_ONLY* names,
                            KZFIELDLIST_TEXT_STYLE style) const {
    if (!buffer) return;
    buffer->AppendNarrow("{\n", 2);
    TEXT_WRITER(buffer, names, style).WriteItems(*this, 1);
    buffer->AppendNarrow("\n}", 2);
}

KZRESULT* KZFIELDLIST::Serialize(KZRESULT* result, string_crc format, void** buffer, uint64_t* size,
                                 const KZFIELDLIST_READ_ONLY* names, KZHEAPINTERFACE* buffer_heap) const {
    if (format == KZFIELDLIST_FORMAT_BINARY) return WriteWire(result, buffer, size, buffer_heap);
    *buffer = nullptr;
    *size = 0;
    if (format != KZFIELDLIST_FORMAT_JSON) return KZResult_Set(result, KZRESULT_UNSUPPORTED_FORMAT);
    KZRESIZABLESTRING text(buffer_heap ? buffer_heap : heap);
    WriteText(&text, names, KZFIELDLIST_TEXT_JSON);
    if (text.HasOverflowed()) return KZResult_Set(result, KZRESULT_OUT_OF_MEMORY);
    const int32_t length = text.GetLength();
    char* detached = text.DetachNarrow(KZ_FILE_HASH, __LINE__);
    if (!detached) return KZResult_Set(result, KZRESULT_OUT_OF_MEMORY);
    *buffer = detached;
    *size = static_cast<uint64_t>(length);
    return KZResult_Set(result, KZRESULT_SUCCESS);
}

KZRESULT* KZFIELDLIST::Deserialize(KZRESULT* result, string_crc format, const void* bytes, uint64_t size) {
    if (format == KZFIELDLIST_FORMAT_BINARY) return ReadWire(result, bytes, size);
    if (format == KZFIELDLIST_FORMAT_JSON) {
        return KZResult_Set(result, ParseJsonObject(static_cast<const char*>(bytes), bytes ? size : 0));
    }
    return KZResult_Set(result, KZRESULT_UNSUPPORTED_FORMAT);
}
