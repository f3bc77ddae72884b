// Text buffers: every piece of text the engine builds, formats, prints or
// hashes is appended through the virtual slots of KZSTRINGBUFFER, so that one
// formatter fills a stack array, a growing string, a checksum or the screen.
#pragma once

#include "kzlibrary/core/kzbaseclass.h"

class KZHEAPINTERFACE;
struct KZFORMAT_ARGUMENT_PACK;

// A buffer over caller-owned storage of 8-bit ("narrow") or 16-bit ("wide")
// characters. It never allocates: text beyond the capacity is dropped and the
// overflow flag set. Subclasses change only what Reserve does when it is full.
class KZSTRINGBUFFER : public KZBASECLASS {
    KZ_CLASS("KZSTRINGBUFFER", KZBASECLASS)

    static constexpr int32_t MaxCapacity = 0x3FFFFFFF;

    KZSTRINGBUFFER() = default;
    // Wide caller storage; a negative length counts the text already there.
    KZSTRINGBUFFER(kzwchar* storage, int32_t capacity, int32_t length);
    KZSTRINGBUFFER(const KZSTRINGBUFFER&) = delete;
    KZSTRINGBUFFER& operator=(const KZSTRINGBUFFER&) = delete;

    void AttachWide(kzwchar* storage, int32_t capacity, int32_t length);
    void AttachNarrow(char* storage, int32_t capacity, int32_t length);

    // Called by the appends before they truncate, so that a subclass can grow
    // or flush. Does nothing here.
    virtual void Reserve(int32_t needed_capacity, int32_t old_length, int32_t added_count);
    virtual void SetLength(int32_t length);
    virtual void Clear();
    // Null when the buffer holds the other width.
    virtual char* GetNarrowText();
    virtual kzwchar* GetWideText();
    // The only two slots that write the storage.
    virtual void AppendNarrow(const char* characters, int32_t count);
    virtual void AppendWide(const kzwchar* characters, int32_t count);
    virtual KZSTRINGBUFFER* AppendBuffer(const KZSTRINGBUFFER* other);
    virtual KZSTRINGBUFFER* AppendNarrowString(const char* text);
    virtual KZSTRINGBUFFER* AppendWideString(const kzwchar* text);
    virtual KZSTRINGBUFFER* AppendNarrowChar(char character);
    virtual KZSTRINGBUFFER* AppendWideChar(kzwchar character);

    // Decodes UTF-8 and appends it; returns the number of bytes consumed.
    int32_t AppendUtf8(const uint8_t* bytes, int32_t count, int stop_at_zero);

    // Placeholder formatting ("{0}", "{1:x8}" ...) appended to this buffer.
    int Format(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
    int FormatV(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
    int FormatList(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
    // printf-style formatting appended to this buffer; the wide forms return
    // the index reached in the format.
    int32_t Printf(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
    int32_t PrintfV(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
    void PrintfNarrow(const char* format, KZFORMAT_ARGUMENT_PACK* pack);

    bool IsWide() const { return wide_ != 0; }
    bool HasOverflowed() const { return overflow_ != 0; }
    int32_t GetLength() const { return length_; }
    int32_t GetCapacity() const { return capacity_; }
    // The storage in its own width, without touching the terminator.
    const char* PeekNarrow() const { return wide_ ? nullptr : static_cast<const char*>(storage_); }
    const kzwchar* PeekWide() const { return wide_ ? static_cast<const kzwchar*>(storage_) : nullptr; }

protected:
    void Attach(void* storage, int32_t capacity, int32_t length, bool wide);
    void Terminate();
    // The shared copy loop of slots 12 and 13.
    template <class SOURCE>
    void AppendCharacters(const SOURCE* characters, int32_t count);

    uint8_t wide_ = 0;
    uint8_t overflow_ = 0;
    int32_t capacity_ = 0;
    int32_t length_ = 0;
    void* storage_ = nullptr;
};

// A string that owns its storage on a heap and grows it. Starts narrow, empty
// and without storage; becomes wide only when wide text needs it.
class KZRESIZABLESTRING : public KZSTRINGBUFFER {
    KZ_CLASS("KZRESIZABLESTRING", KZSTRINGBUFFER)

    // Null heap: the global heap.
    explicit KZRESIZABLESTRING(KZHEAPINTERFACE* heap = nullptr);
    ~KZRESIZABLESTRING() override;

    void Reserve(int32_t needed_capacity, int32_t old_length, int32_t added_count) override;
    void Clear() override;
    char* GetNarrowText() override;
    kzwchar* GetWideText() override;
    void AppendNarrow(const char* characters, int32_t count) override;
    void AppendWide(const kzwchar* characters, int32_t count) override;

    virtual void InsertNarrow(int32_t index, const char* characters, int32_t count);
    virtual void InsertWide(int32_t index, const kzwchar* characters, int32_t count);
    virtual void Remove(int32_t index, int32_t count);
    // The caller owns the returned block (free it with KZHeap_Free); the string
    // is left without storage.
    virtual kzwchar* DetachWide(string_crc file_hash, int line);
    virtual char* DetachNarrow(string_crc file_hash, int line);
    virtual void ReleaseStorage();
    virtual int32_t FindChar(kzwchar character);
    virtual int32_t FindLastChar(kzwchar character);
    // No-case forms: wide through the case tables, narrow by ASCII letters.
    virtual int32_t FindCharNoCase(kzwchar character);
    virtual int32_t FindLastCharNoCase(kzwchar character);
    virtual int32_t FindNarrow(const char* text);
    virtual int32_t FindWide(const kzwchar* text);
    virtual int32_t FindLastNarrow(const char* text);
    virtual int32_t FindLastWide(const kzwchar* text);
    virtual int32_t FindNarrowNoCase(const char* text);
    virtual int32_t FindWideNoCase(const kzwchar* text);
    virtual int32_t FindLastNarrowNoCase(const char* text);
    virtual int32_t FindLastWideNoCase(const kzwchar* text);
    virtual int32_t FindWordNarrow(const char* word);
    virtual int32_t FindWordWide(const kzwchar* word);
    virtual void ToLower();
    virtual void ToUpper();
    virtual void PrependPrintf(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
    virtual void PrependPrintfList(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
    virtual void PrependFormat(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
    virtual void PrependFormatList(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
    virtual kzwchar GetCharAt(int32_t index);
    virtual const kzwchar* GetWideTextAt(int32_t index);
    // Compared as wide texts; ordering is natural (digit runs as numbers).
    virtual bool Equals(KZRESIZABLESTRING* other);
    virtual bool NotEquals(KZRESIZABLESTRING* other);
    virtual bool Less(KZRESIZABLESTRING* other);
    virtual bool LessOrEqual(KZRESIZABLESTRING* other);
    virtual bool Greater(KZRESIZABLESTRING* other);
    virtual bool GreaterOrEqual(KZRESIZABLESTRING* other);
    virtual void AssignNarrow(const char* text);
    virtual void AssignWide(const kzwchar* text);
    virtual void Assign(const KZRESIZABLESTRING* other);

    // Makes room for count more characters; reports the room there is (never
    // negative, at most count) and returns 0 when it is less than count.
    int Grow(int32_t count, int32_t* room);

private:
    int CompareNatural(KZRESIZABLESTRING* other);
    // Reallocates the storage (allocates it when there is none); null when the heap refuses.
    void* ResizeStorage(uint64_t bytes, uint32_t alignment, string_crc file_hash, int line);
    void UseHeap(KZHEAPINTERFACE* heap);
    template <class CHAR>
    CHAR* Detach(CHAR* text, string_crc file_hash, int line);
    // Resizes the block to the capacity in the current width; keeps the old
    // block when the heap refuses.
    bool Reallocate(int32_t new_capacity);
    bool NeedsWidening(const kzwchar* characters, int32_t count) const;
    template <class CHAR>
    void InsertCharacters(int32_t index, const CHAR* characters, int32_t count);
    // Inserts a formatted string at the start, in its own width.
    void PrependText(KZRESIZABLESTRING* formatted);

    KZHEAPINTERFACE* heap_;
};

// Attaches a buffer to caller storage, from its start or (append) just after
// the text already there, with the capacity that is left.
void KZStringBuffer_AttachStorage(KZSTRINGBUFFER* buffer, kzwchar* storage, int32_t capacity, bool append);
void KZStringBuffer_AttachStorage(KZSTRINGBUFFER* buffer, char* storage, int32_t capacity, bool append);

// Whole-word search: the word must start an identifier (a letter or "_") and
// not be followed by a letter, digit or "_". Word length -1 counts the word.
const char* KZString_FindWordNarrow(const char* text, const char* word, int32_t word_length);
const kzwchar* KZString_FindWordWide(const kzwchar* text, const kzwchar* word, int32_t word_length);

// Appends wide text as UTF-8 bytes; returns the number of characters not written.
int32_t KZString_EncodeUtf8(KZRESIZABLESTRING* string, const kzwchar* characters, int32_t count, int stop_at_zero);
