// Telling the observers of the file module about an operation.
#include <cstring>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/fieldlist/kzfieldlist.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_events.h"
#include "kzlibrary/heap/kzgeneralheap.h"

namespace {

constexpr uint64_t kEventRoom = 2048;
constexpr uint64_t kLocalRoom = 6144;

// The name hash of an access word's name (0 for a word without one).
string_crc AccessName(const char* const* names, int32_t count, int32_t word) {
    return word >= 0 && word < count && names[word] ? KZString_CrcNarrow(names[word], KZSTRING_WHOLE_TEXT) : 0;
}

const char* const kReadNames[] = {"INVALID", "READ", "STREAM_READ", "NO_READ", "SHARE_READ"};
const char* const kWriteNames[] = {"INVALID", "WRITE", nullptr, "APPEND_WRITE", "STREAM_WRITE", "NO_WRITE"};
const char* const kCreateNames[] = {"INVALID", "CREATE_IF_NOT_EXIST", "CREATE_NEW_ALWAYS", "NO_CREATE"};

uint64_t TextBytes(const char* text) { return text ? std::strlen(text) + 1 : 0; }

void AddText(KZFIELDLIST* list, const char* key, const char* text) {
    KZRESULT ignored;
    if (key && text) list->SetString(&ignored, KZString_CrcNarrow(key, KZSTRING_WHOLE_TEXT), text);
}

void AddHash(KZFIELDLIST* list, const char* key, string_crc value) {
    KZRESULT ignored;
    list->SetInt32(&ignored, KZString_CrcNarrow(key, KZSTRING_WHOLE_TEXT), value);
}

}  // namespace

void KZFILE::AddEventHandler(EVENT_HANDLER* handler) {
    handler->Unlink();
    handler->next = &event_handlers;
    handler->previous = event_handlers.previous;
    event_handlers.previous->next = handler;
    event_handlers.previous = handler;
}

void KZFILE::Tell(const KZFILE_EVENT& event) {
    if (event_handlers.next == &event_handlers) return;
    // The event's list lives on a heap over stack memory: nothing of it
    // outlives the call.
    uint64_t bytes = TextBytes(event.first) + TextBytes(event.second) + kEventRoom;
    alignas(16) unsigned char local[kLocalRoom];
    auto* memory = bytes <= sizeof local ? local : static_cast<unsigned char*>(KZ_ALLOCATE_ALIGNED(bytes, 16));
    if (!memory) return;
    if (memory == local) bytes = sizeof local;
    {
        kzwchar heap_name[48] = u"KZFILE::";
        for (size_t i = 0; event.operation[i] && i + 9 < 48; ++i) heap_name[8 + i] = event.operation[i];
        KZHEAP heap;
        heap.ConstructNamed(0, nullptr, 0, heap_name);
        heap.AddMemory(memory, bytes, KZ_FILE_HASH, __LINE__, 0);
        KZFIELDLIST fields(&heap);
        AddText(&fields, event.first_key, event.first);
        AddText(&fields, event.second_key, event.second);
        AddHash(&fields, "DeviceName", event.device);
        if (event.modes) {
            AddHash(&fields, "ReadMode", AccessName(kReadNames, 5, event.modes[0]));
            AddHash(&fields, "WriteMode", AccessName(kWriteNames, 6, event.modes[1]));
            AddHash(&fields, "CreateMode", AccessName(kCreateNames, 4, event.modes[2]));
        }
        AddHash(&fields, "RESULT", event.result);
        const string_crc name = KZString_CrcNarrow(event.operation, KZSTRING_WHOLE_TEXT);
        for (EVENT_HANDLER* handler = event_handlers.next; handler != &event_handlers;) {
            EVENT_HANDLER* next = handler->next;
            handler->HandleEvent(name, &fields);
            handler = next;
        }
        fields.Clear();
    }
    if (memory != local) KZHeap_Free(memory);
}
