// Scene resources: a SCNE record's archive becomes a KZSCENE built from the
// archive's description, with the archive's files at hand while it builds.
#include <cstring>
#include <new>
#include <string>

#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/kzonline/kzjson.h"
#include "kzlibrary/resource/kzscenebinary.h"
#include "kzlibrary/resource/kzsceneresourcehandler.h"
#include "kzlibrary/scene/kzscene.h"
#include "kzlibrary/scene/kzsceneresource.h"
#include "kzlibrary/scene/kzscenedesc.h"

namespace {

// The description parsed afresh from the archive's "metadata.json", so that
// its hash-written keys can be given their hashes: the binary's own tree is
// read-only. The root is the one keyed member of the document.
class DESCRIPTION {
public:
    DESCRIPTION(KZSCENE_RESOURCE* binary, KZHEAPINTERFACE* heap) {
        JsonNode_Init(&document_);
        uint64_t size = 0;
        const void* bytes = binary ? binary->GetFile(KZSCENE_BINARY_METADATA_NAME, &size) : nullptr;
        if (!bytes || !size) return;
        const std::string text(static_cast<const char*>(bytes), size);
        if (!JSON_VALUE_NODE::Parse(&document_, text.c_str(), heap, 1)) return;
        SceneDesc_ApplyHashKeys(&document_);
    }
    ~DESCRIPTION() { document_.Release(0); }
    DESCRIPTION(const DESCRIPTION&) = delete;
    DESCRIPTION& operator=(const DESCRIPTION&) = delete;

    // The scene's node: a keyed root, or the one member of an object.
    const JSON_VALUE_NODE* Root() const {
        if (document_.key && document_.GetType() == JSON_VALUE_NODE::OBJECT) return &document_;
        if (document_.GetType() == JSON_VALUE_NODE::OBJECT && document_.GetChildCount() == 1)
            return document_.GetChild(0);
        return nullptr;
    }

private:
    JSON_VALUE_NODE document_;
};

void* Create(KZSCENE_RESOURCE* binary, KZHEAPINTERFACE* dram, KZHEAPINTERFACE* vram, string_crc file_hash,
             int32_t line) {
    return KZSCENE::CreateFromBinary(binary, dram, vram, file_hash, line);
}

void Destroy(void* object) { KZSCENE::Destroy(static_cast<KZSCENE*>(object)); }

const KZRESOURCE_OBJECT_FACTORY kFactory{Create, Destroy, nullptr, nullptr};

}  // namespace

const KZRESOURCE_OBJECT_FACTORY* KZScene_GetResourceFactory() { return &kFactory; }

KZSCENE* KZSCENE::CreateFromBinary(KZSCENE_RESOURCE* binary, KZHEAPINTERFACE* dram, KZHEAPINTERFACE* vram,
                                   string_crc file_hash, int32_t line) {
    const DESCRIPTION description(binary, nullptr);
    const JSON_VALUE_NODE* root = description.Root();
    if (!root) return nullptr;
    void* block = KZHeap_AllocateFrom(sizeof(KZSCENE), dram ? dram : KZHeap_GetGlobalHeap(), 0, file_hash, line,
                                      alignof(KZSCENE), 0);
    if (!block) return nullptr;
    auto* scene = new (block) KZSCENE();
    if (SceneDesc_BuildScene(scene, root, dram, vram, file_hash, line, binary)) return scene;
    Destroy(scene);
    return nullptr;
}

void KZSCENE::Destroy(KZSCENE* scene) {
    if (!scene) return;
    SceneDesc_DestroyScene(scene);
    scene->~KZSCENE();
    KZHeap_Free(scene);
}

// ---------------------------------------------------------------------------
// The finishing steps, until their systems arrive

void KZScene_Setup(KZSCENE* scene) {
    if (scene) scene->set_up = 1;
}

void KZSceneDataBlock_Prepare(KZSCENE*) {}

void KZSceneDataBlock_Setup(KZSCENE* scene) {
    if (scene) scene->data_block_set_up = 1;
}

void KZSceneAnimation_Prepare(KZSCENE_ANIMATION* animation) {
    if (animation) animation->prepared = 1;
}

void KZSceneAnimation_SetTime(KZSCENE_ANIMATION_STATE* animation, float time, uint32_t flags) {
    if (!animation) return;
    if ((flags & 1) && animation->set_count && animation->time == time) return;
    animation->time = time;
    ++animation->set_count;
}
