#include "kzlibrary/kzonline/kzuser.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "kzlibrary/featurecode/kzfeaturecode.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/kzonline/kzjson.h"

namespace {

// Whether the user layer may show the platform's profile page of a user.
class KZFEATURECODE_KZUSER_DISABLE_SHOW_USER_PROFILE : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_KZUSER_DISABLE_SHOW_USER_PROFILE", KZFEATURECODE_INSTANCE)
    KZFEATURECODE_KZUSER_DISABLE_SHOW_USER_PROFILE() {
        ConstructBool(KZStringCrcConst("KZUSER_DISABLE_SHOW_USER_PROFILE"), 0);
    }
};
KZFEATURECODE_KZUSER_DISABLE_SHOW_USER_PROFILE g_disable_show_user_profile;

std::mutex g_document_lock;
JSON_VALUE_NODE* g_document = nullptr;

KZHEAPINTERFACE* UserHeapOf(KZHEAPINTERFACE* heap) { return heap ? heap : KZHeap_GetGlobalHeap(); }

void AppendJsonString(std::string* out, const char* text) {
    out->push_back('"');
    for (const char* c = text; c && *c; ++c) {
        const unsigned char byte = static_cast<unsigned char>(*c);
        if (byte == '"' || byte == '\\') {
            out->push_back('\\');
            out->push_back(static_cast<char>(byte));
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof(escape), "\\u%04x", byte);
            out->append(escape);
        } else {
            out->push_back(static_cast<char>(byte));
        }
    }
    out->push_back('"');
}

}  // namespace

KZUSER* KZUser_Init(KZUSER* user, KZHEAPINTERFACE* heap) {
    std::memset(static_cast<void*>(user), 0, sizeof(*user));
    user->heap = heap;
    user->lock_owner = -1;
    user->item_words[0] = user->item_words[1] = -1;
    user->counter = 0;
    KZCriticalSection_Init(&user->lock);
    user->previous = user->next = user;
    return user;
}

void KZUser_Release(KZUSER* user) {
    if (user->items) {
        KZHeap_Free(user->items);
        user->items = nullptr;
    }
    user->previous->next = user->next;
    user->next->previous = user->previous;
    user->previous = user->next = user;
    KZCriticalSection_Delete(&user->lock);
}

void KZUser_Append(KZUSER* first, KZUSER* user) {
    user->next = first;
    user->previous = first->previous;
    first->previous->next = user;
    first->previous = user;
}

KZUSER* KZUser_Create(KZHEAPINTERFACE* heap) {
    KZHEAPINTERFACE* source = UserHeapOf(heap);
    void* memory = KZHeap_AllocateFrom(sizeof(KZUSER), source, 0, KZ_FILE_HASH, __LINE__, alignof(KZUSER), 1);
    if (!memory) return nullptr;
    return KZUser_Init(static_cast<KZUSER*>(memory), source);
}

void KZUser_ReleaseList(KZUSER* first) {
    while (first->next != first) {
        KZUSER* chained = first->next;
        KZUser_Release(chained);
        KZHeap_Free(chained);
    }
    KZUser_Release(first);
}

JSON_VALUE_NODE* KZUsers_GetInfoDocument() {
    // Concurrent first calls build one document.
    std::lock_guard<std::mutex> hold(g_document_lock);
    if (!g_document) {
        g_document = new (std::nothrow) JSON_VALUE_NODE;
        if (g_document) JsonNode_Init(g_document);
    }
    return g_document;
}

void KZUsers_PublishPrimaryUser(uint64_t id, const char* name) {
    JSON_VALUE_NODE* document = KZUsers_GetInfoDocument();
    if (!document) return;
    std::string text = "{\"PUID\":\"" + std::to_string(id) + "\",\"Name\":";
    AppendJsonString(&text, name ? name : "");
    text += "}";
    std::lock_guard<std::mutex> hold(g_document_lock);
    JSON_VALUE_NODE::Parse(document, text.c_str(), nullptr, 1);
}
