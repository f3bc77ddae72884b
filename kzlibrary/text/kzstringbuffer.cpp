#include "kzlibrary/text/kzstringbuffer.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzprintf.h"

namespace {

template <class CHAR>
int32_t CountText(const CHAR* text) {
    int32_t count = 0;
    if (text)
        while (text[count] && count < KZSTRINGBUFFER::MaxCapacity) ++count;
    return count;
}

template <class TARGET, class SOURCE>
TARGET ConvertChar(SOURCE character) {
    // Narrow text widens as unsigned bytes; wide text narrows to its low byte.
    if constexpr (sizeof(TARGET) == 1)
        return static_cast<TARGET>(static_cast<uint8_t>(character));
    else
        return static_cast<TARGET>(static_cast<std::make_unsigned_t<SOURCE>>(character));
}

bool IsWordStart(uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsWordChar(uint32_t c) { return IsWordStart(c) || (c >= '0' && c <= '9'); }

template <class CHAR>
const CHAR* FindWord(const CHAR* text, const CHAR* word, int32_t word_length) {
    if (!text || !word) return nullptr;
    if (word_length < 0) word_length = CountText(word);
    if (word_length == 0) return nullptr;
    const CHAR* at = text;
    while (*at) {
        if (!IsWordStart(static_cast<std::make_unsigned_t<CHAR>>(*at))) {
            ++at;
            continue;
        }
        int32_t i = 0;
        while (i < word_length && at[i] && at[i] == word[i]) ++i;
        if (i == word_length && !IsWordChar(static_cast<std::make_unsigned_t<CHAR>>(at[i]))) return at;
        while (*at && IsWordChar(static_cast<std::make_unsigned_t<CHAR>>(*at))) ++at;
    }
    return nullptr;
}

// Index of a search result in the string's text; -1 for none. Empty strings,
// empty needles and the character 0 find nothing.
template <class CHAR, class NEEDLE>
int32_t IndexOf(const CHAR* text, int32_t length, NEEDLE needle, const CHAR* (*find)(const CHAR*, NEEDLE)) {
    if (!text || length == 0) return -1;
    if constexpr (std::is_pointer_v<NEEDLE>) {
        if (!needle || !needle[0]) return -1;
    } else {
        if (!needle) return -1;
    }
    const CHAR* at = find(text, needle);
    return at ? static_cast<int32_t>(at - text) : -1;
}

constexpr int kStringLine = 1;  // heap bookkeeping line of the string module's blocks

}  // namespace

// ---------------------------------------------------------------------------
// KZSTRINGBUFFER

KZSTRINGBUFFER::KZSTRINGBUFFER(kzwchar* storage, int32_t capacity, int32_t length) {
    if (length < 0) {
        length = 0;
        if (storage)
            while (length < capacity - 1 && storage[length]) ++length;
    }
    AttachWide(storage, capacity, length);
}

void KZSTRINGBUFFER::Attach(void* storage, int32_t capacity, int32_t length, bool wide) {
    wide_ = wide ? 1 : 0;
    overflow_ = 0;
    storage_ = storage;
    capacity_ = storage && capacity > 0 ? std::min(capacity, MaxCapacity) : 0;
    // A length the storage cannot hold would put the terminator out of bounds.
    length_ = std::clamp(length, 0, std::max(capacity_ - 1, 0));
    Terminate();
}

void KZSTRINGBUFFER::AttachWide(kzwchar* storage, int32_t capacity, int32_t length) {
    Attach(storage, capacity, length, true);
}

void KZSTRINGBUFFER::AttachNarrow(char* storage, int32_t capacity, int32_t length) {
    Attach(storage, capacity, length, false);
}

void KZSTRINGBUFFER::Terminate() {
    if (!storage_ || capacity_ <= 0) return;
    if (wide_)
        static_cast<kzwchar*>(storage_)[length_] = 0;
    else
        static_cast<char*>(storage_)[length_] = 0;
}

void KZSTRINGBUFFER::Reserve(int32_t, int32_t, int32_t) {}

void KZSTRINGBUFFER::SetLength(int32_t length) {
    length_ = std::clamp(length, 0, std::max(capacity_ - 1, 0));
    Terminate();
}

void KZSTRINGBUFFER::Clear() { SetLength(0); }

char* KZSTRINGBUFFER::GetNarrowText() {
    if (wide_) return nullptr;
    Terminate();
    return static_cast<char*>(storage_);
}

kzwchar* KZSTRINGBUFFER::GetWideText() {
    if (!wide_) return nullptr;
    Terminate();
    return static_cast<kzwchar*>(storage_);
}

template <class SOURCE>
void KZSTRINGBUFFER::AppendCharacters(const SOURCE* characters, int32_t count) {
    if (!characters) return;
    while (count > 0) {
        int64_t needed = int64_t{length_} + count + 1;
        if (capacity_ < needed) {
            Reserve(static_cast<int32_t>(std::min<int64_t>(needed, INT32_MAX)), length_, count);
            needed = int64_t{length_} + count + 1;
        }
        int32_t room = count;
        if (capacity_ < needed) {
            overflow_ = 1;
            room = capacity_ > length_ + 1 ? std::min(capacity_ - length_ - 1, count) : 0;
        }
        if (room == 0 || !storage_) return;
        if (wide_ && sizeof(SOURCE) == sizeof(kzwchar)) {
            std::memcpy(static_cast<kzwchar*>(storage_) + length_, characters, size_t(room) * sizeof(kzwchar));
        } else if (!wide_ && sizeof(SOURCE) == 1) {
            std::memcpy(static_cast<char*>(storage_) + length_, characters, size_t(room));
        } else if (wide_) {
            kzwchar* out = static_cast<kzwchar*>(storage_) + length_;
            for (int32_t i = 0; i < room; ++i) out[i] = ConvertChar<kzwchar>(characters[i]);
        } else {
            char* out = static_cast<char*>(storage_) + length_;
            for (int32_t i = 0; i < room; ++i) out[i] = ConvertChar<char>(characters[i]);
        }
        length_ += room;
        Terminate();
        characters += room;
        count -= room;
    }
}

void KZSTRINGBUFFER::AppendNarrow(const char* characters, int32_t count) { AppendCharacters(characters, count); }

void KZSTRINGBUFFER::AppendWide(const kzwchar* characters, int32_t count) { AppendCharacters(characters, count); }

KZSTRINGBUFFER* KZSTRINGBUFFER::AppendBuffer(const KZSTRINGBUFFER* other) {
    if (!other || other == this || !other->storage_) return this;
    if (other->wide_)
        AppendWide(static_cast<const kzwchar*>(other->storage_), other->length_);
    else
        AppendNarrow(static_cast<const char*>(other->storage_), other->length_);
    return this;
}

KZSTRINGBUFFER* KZSTRINGBUFFER::AppendNarrowString(const char* text) {
    AppendNarrow(text, CountText(text));
    return this;
}

KZSTRINGBUFFER* KZSTRINGBUFFER::AppendWideString(const kzwchar* text) {
    AppendWide(text, CountText(text));
    return this;
}

KZSTRINGBUFFER* KZSTRINGBUFFER::AppendNarrowChar(char character) {
    AppendNarrow(&character, 1);
    return this;
}

KZSTRINGBUFFER* KZSTRINGBUFFER::AppendWideChar(kzwchar character) {
    AppendWide(&character, 1);
    return this;
}

int32_t KZSTRINGBUFFER::AppendUtf8(const uint8_t* bytes, int32_t count, int stop_at_zero) {
    static constexpr uint32_t kOffsets[6] = {0, 0x3080, 0xE2080, 0x3C82080, 0xFA082080u, 0x82082080u};
    if (!bytes) return 0;
    int32_t at = 0;
    while (at < count) {
        uint8_t lead = bytes[at];
        if (stop_at_zero && lead == 0) break;
        int trail = lead < 0xC0 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF8 ? 3 : lead < 0xFC ? 4 : 5;
        if (at + trail >= count) break;
        uint32_t value = 0;
        bool broken = false;
        for (int k = 0; k <= trail; ++k) {
            if (k > 0 && !(bytes[at + k] & 0x80)) {
                broken = true;
                break;
            }
            value = (value << 6) + bytes[at + k];
        }
        value -= kOffsets[trail];
        at += broken ? 1 : trail + 1;
        kzwchar out[2];
        int32_t units = 1;
        if (broken || value > 0x10FFFF)
            out[0] = u'?';
        else if (value == 0)
            out[0] = 0xE000;  // keeps a zero byte from ending the text
        else if (value <= 0xFFFF)
            out[0] = static_cast<kzwchar>(value);
        else {
            out[0] = static_cast<kzwchar>(0xD800 + (value - 0x10000) / 1024);
            out[1] = static_cast<kzwchar>(0xDC00 + (value - 0x10000) % 1024);
            units = 2;
        }
        AppendWide(out, units);
        if (overflow_) break;
    }
    return at;
}

int KZSTRINGBUFFER::Format(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) { return FormatV(format, pack); }

int KZSTRINGBUFFER::FormatList(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) { return FormatV(format, pack); }

int32_t KZSTRINGBUFFER::Printf(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) { return PrintfV(format, pack); }

int32_t KZSTRINGBUFFER::PrintfV(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) {
    return KZStringBuffer_Printf(this, format, pack);
}

void KZSTRINGBUFFER::PrintfNarrow(const char* format, KZFORMAT_ARGUMENT_PACK* pack) {
    KZStringBuffer_PrintfNarrowList(this, format, pack);
}

// ---------------------------------------------------------------------------
// KZRESIZABLESTRING

KZRESIZABLESTRING::~KZRESIZABLESTRING() { ReleaseStorage(); }

KZRESIZABLESTRING::KZRESIZABLESTRING(KZHEAPINTERFACE* heap) : heap_(heap ? heap : KZHeap_GetGlobalHeap()) {}

void* KZRESIZABLESTRING::ResizeStorage(uint64_t bytes, uint32_t alignment, string_crc file_hash, int line) {
    if (!heap_) return nullptr;
    return storage_ ? heap_->Reallocate(storage_, bytes, alignment, 0, file_hash, line)
                    : heap_->Allocate(bytes, alignment, 0, file_hash, line);
}

void KZRESIZABLESTRING::UseHeap(KZHEAPINTERFACE* heap) {
    if (!heap) heap = KZHeap_GetGlobalHeap();
    // Storage goes back to the heap it came from before the switch.
    if (heap != heap_) ReleaseStorage();
    heap_ = heap;
}

bool KZRESIZABLESTRING::Reallocate(int32_t new_capacity) {
    uint64_t unit = wide_ ? 2 : 1;
    void* block = ResizeStorage(uint64_t(new_capacity) * unit, 0, KZ_FILE_HASH, kStringLine);
    if (!block) return false;
    Attach(block, new_capacity, std::min(length_, new_capacity - 1), wide_ != 0);
    return true;
}

void KZRESIZABLESTRING::Reserve(int32_t needed_capacity, int32_t, int32_t) {
    int64_t capacity = length_ == 0 ? std::max<int64_t>(needed_capacity, 1) : std::max<int64_t>(2 * int64_t{needed_capacity}, 32);
    capacity = std::min<int64_t>(capacity, MaxCapacity);
    if (capacity <= capacity_) return;
    // A refused block leaves the old text in place: appends then truncate.
    Reallocate(static_cast<int32_t>(capacity));
}

int KZRESIZABLESTRING::Grow(int32_t count, int32_t* room) {
    int64_t needed = int64_t{length_} + count + 1;
    if (capacity_ < needed) Reserve(static_cast<int32_t>(std::min<int64_t>(needed, INT32_MAX)), length_, count);
    if (capacity_ < int64_t{length_} + count + 1) {
        overflow_ = 1;
        if (room) *room = std::clamp(capacity_ - length_ - 1, 0, std::max(count, 0));
        return 0;
    }
    if (room) *room = count;
    return 1;
}

void KZRESIZABLESTRING::Clear() {
    SetLength(0);
    GetNarrowText();
}

char* KZRESIZABLESTRING::GetNarrowText() {
    if (!storage_) {
        wide_ = 0;
        Reserve(2, 0, 1);
    } else if (wide_) {
        // The same block holds twice as many narrow characters.
        auto* wide = static_cast<kzwchar*>(storage_);
        auto* narrow = static_cast<char*>(storage_);
        for (int32_t i = 0; i < length_; ++i) narrow[i] = ConvertChar<char>(wide[i]);
        wide_ = 0;
        capacity_ = std::min(capacity_ * 2, MaxCapacity);
    }
    return KZSTRINGBUFFER::GetNarrowText();
}

kzwchar* KZRESIZABLESTRING::GetWideText() {
    if (!storage_) {
        wide_ = 1;
        Reserve(2, 0, 1);
    } else if (!wide_) {
        if (length_ + 1 >= capacity_ / 2) {
            // Too small for the wide text: the block grows to exactly the text.
            int32_t length = length_;
            void* block = ResizeStorage(uint64_t(length + 1) * 2, 0, KZ_FILE_HASH, kStringLine);
            if (!block) return nullptr;
            auto* narrow = static_cast<char*>(block);
            auto* wide = static_cast<kzwchar*>(block);
            for (int32_t i = length - 1; i >= 0; --i) wide[i] = ConvertChar<kzwchar>(narrow[i]);
            Attach(block, length + 1, length, true);
        } else {
            // Widen in place from the last character so nothing is overwritten unread.
            auto* narrow = static_cast<char*>(storage_);
            auto* wide = static_cast<kzwchar*>(storage_);
            for (int32_t i = length_ - 1; i >= 0; --i) wide[i] = ConvertChar<kzwchar>(narrow[i]);
            wide_ = 1;
            capacity_ /= 2;
        }
    }
    return KZSTRINGBUFFER::GetWideText();
}

void KZRESIZABLESTRING::AppendNarrow(const char* characters, int32_t count) {
    KZSTRINGBUFFER::AppendNarrow(characters, count);
}

bool KZRESIZABLESTRING::NeedsWidening(const kzwchar* characters, int32_t count) const {
    if (wide_ || !characters || count <= 0) return false;
    if (count > 64) return true;
    for (int32_t i = 0; i < count; ++i)
        if (characters[i] > 255) return true;
    return false;
}

void KZRESIZABLESTRING::AppendWide(const kzwchar* characters, int32_t count) {
    if (NeedsWidening(characters, count)) GetWideText();
    KZSTRINGBUFFER::AppendWide(characters, count);
}

template <class CHAR>
void KZRESIZABLESTRING::InsertCharacters(int32_t index, const CHAR* characters, int32_t count) {
    if (count <= 0 || !characters) return;
    index = std::clamp(index, 0, length_);
    int32_t room = 0;
    if (!Grow(count, &room)) return;
    int32_t tail = length_ - index;
    if (wide_) {
        auto* text = static_cast<kzwchar*>(storage_);
        std::memmove(text + index + count, text + index, size_t(tail) * 2);
        for (int32_t i = 0; i < count; ++i) text[index + i] = ConvertChar<kzwchar>(characters[i]);
    } else {
        auto* text = static_cast<char*>(storage_);
        std::memmove(text + index + count, text + index, size_t(tail));
        for (int32_t i = 0; i < count; ++i) text[index + i] = ConvertChar<char>(characters[i]);
    }
    SetLength(length_ + count);
}

void KZRESIZABLESTRING::InsertNarrow(int32_t index, const char* characters, int32_t count) {
    InsertCharacters(index, characters, count);
}

void KZRESIZABLESTRING::InsertWide(int32_t index, const kzwchar* characters, int32_t count) {
    if (NeedsWidening(characters, count)) GetWideText();
    InsertCharacters(index, characters, count);
}

void KZRESIZABLESTRING::Remove(int32_t index, int32_t count) {
    if (count <= 0 || index < 0 || index >= length_) return;
    count = std::min(count, length_ - index);
    size_t unit = wide_ ? 2 : 1;
    char* text = static_cast<char*>(storage_);
    std::memmove(text + size_t(index) * unit, text + size_t(index + count) * unit, size_t(length_ - index - count) * unit);
    SetLength(length_ - count);
}

template <class CHAR>
CHAR* KZRESIZABLESTRING::Detach(CHAR* text, string_crc file_hash, int line) {
    if (!text) return nullptr;
    int32_t length = length_;
    void* block = ResizeStorage(uint64_t(length + 1) * sizeof(CHAR), sizeof(CHAR), file_hash, line);
    if (!block) return nullptr;
    static_cast<CHAR*>(block)[length] = 0;
    // The block now belongs to the caller.
    Attach(nullptr, 0, 0, wide_ != 0);
    return static_cast<CHAR*>(block);
}

kzwchar* KZRESIZABLESTRING::DetachWide(string_crc file_hash, int line) { return Detach(GetWideText(), file_hash, line); }

char* KZRESIZABLESTRING::DetachNarrow(string_crc file_hash, int line) {
    return Detach(GetNarrowText(), file_hash, line);
}

void KZRESIZABLESTRING::ReleaseStorage() {
    if (storage_ && heap_) heap_->Free(storage_, KZ_FILE_HASH, kStringLine);
    Attach(nullptr, 0, 0, wide_ != 0);
}

int32_t KZRESIZABLESTRING::FindChar(kzwchar c) { return IndexOf(GetWideText(), length_, c, KZString_WideFindChar); }
int32_t KZRESIZABLESTRING::FindLastChar(kzwchar c) {
    return IndexOf(GetWideText(), length_, c, KZString_WideFindLastChar);
}
int32_t KZRESIZABLESTRING::FindCharNoCase(kzwchar c) {
    return IndexOf(GetWideText(), length_, c, KZString_WideFindCharNoCase);
}
int32_t KZRESIZABLESTRING::FindLastCharNoCase(kzwchar c) {
    return IndexOf(GetWideText(), length_, c, KZString_WideFindLastCharNoCase);
}
int32_t KZRESIZABLESTRING::FindNarrow(const char* t) { return IndexOf(GetNarrowText(), length_, t, KZString_NarrowFind); }
int32_t KZRESIZABLESTRING::FindWide(const kzwchar* t) { return IndexOf(GetWideText(), length_, t, KZString_WideFind); }
int32_t KZRESIZABLESTRING::FindLastNarrow(const char* t) {
    return IndexOf(GetNarrowText(), length_, t, KZString_NarrowFindLast);
}
int32_t KZRESIZABLESTRING::FindLastWide(const kzwchar* t) {
    return IndexOf(GetWideText(), length_, t, KZString_WideFindLast);
}
int32_t KZRESIZABLESTRING::FindNarrowNoCase(const char* t) {
    return IndexOf(GetNarrowText(), length_, t, KZString_NarrowFindNoCase);
}
int32_t KZRESIZABLESTRING::FindWideNoCase(const kzwchar* t) {
    return IndexOf(GetWideText(), length_, t, KZString_WideFindNoCase);
}
int32_t KZRESIZABLESTRING::FindLastNarrowNoCase(const char* t) {
    return IndexOf(GetNarrowText(), length_, t, KZString_NarrowFindLastNoCase);
}
int32_t KZRESIZABLESTRING::FindLastWideNoCase(const kzwchar* t) {
    return IndexOf(GetWideText(), length_, t, KZString_WideFindLastNoCase);
}

namespace {
const char* FindWholeWordNarrow(const char* text, const char* word) { return KZString_FindWordNarrow(text, word, -1); }
const kzwchar* FindWholeWordWide(const kzwchar* text, const kzwchar* word) {
    return KZString_FindWordWide(text, word, -1);
}
}  // namespace

int32_t KZRESIZABLESTRING::FindWordNarrow(const char* word) {
    return IndexOf(GetNarrowText(), length_, word, FindWholeWordNarrow);
}

int32_t KZRESIZABLESTRING::FindWordWide(const kzwchar* word) {
    return IndexOf(GetWideText(), length_, word, FindWholeWordWide);
}

void KZRESIZABLESTRING::ToLower() {
    if (wide_)
        KZString_WideToLowerInPlace(GetWideText());
    else
        KZString_NarrowToLowerInPlace(GetNarrowText());
}

void KZRESIZABLESTRING::ToUpper() {
    if (wide_)
        KZString_WideToUpperInPlace(GetWideText());
    else
        KZString_NarrowToUpperInPlace(GetNarrowText());
}

bool KZRESIZABLESTRING::Equals(KZRESIZABLESTRING* other) {
    if (!other) return false;
    if (other == this) return true;
    const kzwchar* mine = GetWideText();
    const kzwchar* theirs = other->GetWideText();
    return length_ == other->length_ && KZString_WideEqual(mine, theirs);
}

bool KZRESIZABLESTRING::NotEquals(KZRESIZABLESTRING* other) { return !Equals(other); }

int KZRESIZABLESTRING::CompareNatural(KZRESIZABLESTRING* other) {
    const kzwchar* mine = GetWideText();
    const kzwchar* theirs = other && other != this ? other->GetWideText() : mine;
    return KZString_WideCompareNatural(mine, theirs);
}

bool KZRESIZABLESTRING::Less(KZRESIZABLESTRING* other) { return CompareNatural(other) < 0; }
bool KZRESIZABLESTRING::LessOrEqual(KZRESIZABLESTRING* other) { return CompareNatural(other) <= 0; }
bool KZRESIZABLESTRING::Greater(KZRESIZABLESTRING* other) { return CompareNatural(other) > 0; }
bool KZRESIZABLESTRING::GreaterOrEqual(KZRESIZABLESTRING* other) { return CompareNatural(other) >= 0; }

void KZRESIZABLESTRING::PrependText(KZRESIZABLESTRING* formatted) {
    if (formatted->IsWide())
        InsertWide(0, formatted->PeekWide(), formatted->GetLength());
    else
        InsertNarrow(0, formatted->PeekNarrow(), formatted->GetLength());
}

void KZRESIZABLESTRING::PrependPrintf(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) {
    PrependPrintfList(format, pack);
}

void KZRESIZABLESTRING::PrependPrintfList(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) {
    KZRESIZABLESTRING formatted;
    KZStringBuffer_PrintfList(&formatted, format, pack);
    PrependText(&formatted);
}

void KZRESIZABLESTRING::PrependFormat(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) {
    PrependFormatList(format, pack);
}

void KZRESIZABLESTRING::PrependFormatList(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) {
    KZRESIZABLESTRING formatted;
    formatted.FormatList(format, pack);
    PrependText(&formatted);
}

kzwchar KZRESIZABLESTRING::GetCharAt(int32_t index) {
    const kzwchar* text = GetWideText();
    return text && index >= 0 && index < length_ ? text[index] : 0;
}

const kzwchar* KZRESIZABLESTRING::GetWideTextAt(int32_t index) {
    const kzwchar* text = GetWideText();
    return text && index >= 0 && index <= length_ ? text + index : nullptr;
}

void KZRESIZABLESTRING::AssignNarrow(const char* text) {
    UseHeap(nullptr);
    Clear();
    AppendNarrowString(text);
}

void KZRESIZABLESTRING::AssignWide(const kzwchar* text) {
    UseHeap(nullptr);
    Clear();
    AppendWideString(text);
}

void KZRESIZABLESTRING::Assign(const KZRESIZABLESTRING* other) {
    if (!other || other == this) return;
    UseHeap(other->heap_);
    Clear();
    AppendBuffer(other);
}

// ---------------------------------------------------------------------------

namespace {

template <class CHAR>
void AttachStorage(KZSTRINGBUFFER* buffer, CHAR* storage, int32_t capacity, bool append) {
    int32_t offset = 0;
    if (append && storage)
        while (offset < capacity && storage[offset]) ++offset;
    if constexpr (sizeof(CHAR) == 1)
        buffer->AttachNarrow(storage ? storage + offset : nullptr, capacity - offset, 0);
    else
        buffer->AttachWide(storage ? storage + offset : nullptr, capacity - offset, 0);
}

}  // namespace

void KZStringBuffer_AttachStorage(KZSTRINGBUFFER* buffer, kzwchar* storage, int32_t capacity, bool append) {
    AttachStorage(buffer, storage, capacity, append);
}

void KZStringBuffer_AttachStorage(KZSTRINGBUFFER* buffer, char* storage, int32_t capacity, bool append) {
    AttachStorage(buffer, storage, capacity, append);
}

const char* KZString_FindWordNarrow(const char* text, const char* word, int32_t word_length) {
    return FindWord(text, word, word_length);
}

const kzwchar* KZString_FindWordWide(const kzwchar* text, const kzwchar* word, int32_t word_length) {
    return FindWord(text, word, word_length);
}

int32_t KZString_EncodeUtf8(KZRESIZABLESTRING* string, const kzwchar* characters, int32_t count, int stop_at_zero) {
    if (!string || !characters || count <= 0) return count > 0 ? count : 0;
    int32_t i = 0;
    for (; i < count; ++i) {
        kzwchar c = characters[i];
        if (c == 0 && stop_at_zero) break;
        char bytes[3];
        int32_t n;
        if (c == 0xE000 || c < 0x80) {
            bytes[0] = c == 0xE000 ? 0 : static_cast<char>(c);
            n = 1;
        } else if (c < 0x800) {
            bytes[0] = static_cast<char>(0xC0 | (c >> 6));
            bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
            n = 2;
        } else {
            bytes[0] = static_cast<char>(0xE0 | (c >> 12));
            bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
            n = 3;
        }
        int32_t room = 0;
        if (!string->Grow(n, &room)) break;
        string->AppendNarrow(bytes, n);
    }
    return count - i;
}
