// The handlers of texture, scene and font resources: each record's archive
// becomes a runtime object whose pointer the record's "PTR" cell keeps until
// the package unloads. The objects themselves are the graphics and scene
// layers' own: they register a factory that builds one from a binary.
#pragma once

#include "kzlibrary/resource/kzresourcehandler.h"

class KZSCENE_RESOURCE;
class KZHEAPINTERFACE;
struct KZSCENE;

constexpr string_crc KZRESOURCE_TYPE_TEXTURE = 0x5C369069u;  // "TXTR"
constexpr string_crc KZRESOURCE_TYPE_SCENE = 0xE26C9B5Du;    // "SCNE"
constexpr string_crc KZRESOURCE_TYPE_FONT = 0xBEE27B85u;     // "FONT2"

// How a layer builds, releases and reports its objects.
struct KZRESOURCE_OBJECT_FACTORY {
    // The object built from the binary (records from dram, device memory
    // from vram), or null.
    void* (*create)(KZSCENE_RESOURCE* binary, KZHEAPINTERFACE* dram, KZHEAPINTERFACE* vram, string_crc file_hash,
                    int32_t line);
    void (*destroy)(void* object);
    // True while the render thread may still use the object.
    bool (*is_in_use)(void* object);
    // Appends the object's report line; may be null.
    void (*describe)(void* object, KZSTRINGBUFFER* report);
};

// Base of the handlers: the archive of a record is opened, the factory of the
// handler's type builds the object, Deinit releases it unless an
// asynchronous context unloads it while it is still in use.
class KZBINARY_RESOURCEHANDLER : public KZRESOURCEHANDLER {
    KZ_CLASS("KZBINARY_RESOURCEHANDLER", KZRESOURCEHANDLER)

    explicit KZBINARY_RESOURCEHANDLER(string_crc type) : KZRESOURCEHANDLER(type) {}

    int IsWorkerSafe(string_crc) override { return 1; }
    int Init(KZSTATICCONTEXT_RESOURCE*, KZSTATICCONTEXT_FILE*, KZRESOURCECONTEXT*) override { return 0; }
    int InitInContext(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context,
                      int reserved0, int reserved1) override;
    int Deinit(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context) override;
    void Describe(KZSTRINGBUFFER* report, KZSTATICCONTEXT_SECTION* section, int32_t section_index,
                  int32_t detail_level, KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package) override;

    // The factory for this handler's objects (null: records fail to load).
    const KZRESOURCE_OBJECT_FACTORY* factory = nullptr;
};

class KZTEXTURE_RESOURCEHANDLER : public KZBINARY_RESOURCEHANDLER {
    KZ_CLASS("KZTEXTURE_RESOURCEHANDLER", KZBINARY_RESOURCEHANDLER)
    KZTEXTURE_RESOURCEHANDLER() : KZBINARY_RESOURCEHANDLER(KZRESOURCE_TYPE_TEXTURE) {}
};

class KZSCENE_RESOURCEHANDLER : public KZBINARY_RESOURCEHANDLER {
    KZ_CLASS("KZSCENE_RESOURCEHANDLER", KZBINARY_RESOURCEHANDLER)
    explicit KZSCENE_RESOURCEHANDLER(string_crc type = KZRESOURCE_TYPE_SCENE) : KZBINARY_RESOURCEHANDLER(type) {}

    // One texture line per texture of the scene's table, in table order,
    // written by the texture handler's own description of a texture.
    void Describe(KZSTRINGBUFFER* report, KZSTATICCONTEXT_SECTION* section, int32_t section_index,
                  int32_t detail_level, KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package) override;
};

// The start-up object of the scene handler: built by a static initialiser,
// it enters the init list at priority 0; its Init links the handler at the
// end of the handler list (the global one unless another is given), so that
// handlers registered this way stay in init order. Destroyed, it takes the
// handler out of the list and itself out of the init list.
class KZSCENE_RESOURCEHANDLER_INSTANCE : public KZLIBRARY::INIT_FUNCTION {
    KZ_CLASS("KZSCENE_RESOURCEHANDLER_INSTANCE", KZLIBRARY::INIT_FUNCTION)

    explicit KZSCENE_RESOURCEHANDLER_INSTANCE(string_crc type = KZRESOURCE_TYPE_SCENE,
                                              KZRESOURCEHANDLER_SENTINEL* list = nullptr);
    ~KZSCENE_RESOURCEHANDLER_INSTANCE() override;
    void Init() override;

    KZSCENE_RESOURCEHANDLER handler;
    KZRESOURCEHANDLER_SENTINEL* list;
};

// The textures of a scene's table; 0 without a table (or without a scene).
int32_t KZSceneResource_TextureCount(const KZSCENE* scene);

// A font is a scene archive whose object is a scene.
class KZFONT_RESOURCEHANDLER : public KZSCENE_RESOURCEHANDLER {
    KZ_CLASS("KZFONT_RESOURCEHANDLER", KZSCENE_RESOURCEHANDLER)
    KZFONT_RESOURCEHANDLER() : KZSCENE_RESOURCEHANDLER(KZRESOURCE_TYPE_FONT) {}
};

// The start-up objects of the texture and font handlers: as the scene's, each
// holds its handler and links it into the handler list when the init list runs.
class KZTEXTURE_RESOURCEHANDLER_INSTANCE : public KZRESOURCEHANDLER_REGISTRATION {
    KZ_CLASS("KZTEXTURE_RESOURCEHANDLER_INSTANCE", KZRESOURCEHANDLER_REGISTRATION)
    explicit KZTEXTURE_RESOURCEHANDLER_INSTANCE(KZRESOURCEHANDLER_SENTINEL* list_value = nullptr)
        : KZRESOURCEHANDLER_REGISTRATION(&handler, list_value) {}
    // The handler goes out of its list while it still exists.
    ~KZTEXTURE_RESOURCEHANDLER_INSTANCE() override {
        handler.Unlink();
        KZRESOURCEHANDLER_REGISTRATION::handler = nullptr;
    }
    KZTEXTURE_RESOURCEHANDLER handler;
};

class KZFONT_RESOURCEHANDLER_INSTANCE : public KZRESOURCEHANDLER_REGISTRATION {
    KZ_CLASS("KZFONT_RESOURCEHANDLER_INSTANCE", KZRESOURCEHANDLER_REGISTRATION)
    explicit KZFONT_RESOURCEHANDLER_INSTANCE(KZRESOURCEHANDLER_SENTINEL* list_value = nullptr)
        : KZRESOURCEHANDLER_REGISTRATION(&handler, list_value) {}
    // The handler goes out of its list while it still exists.
    ~KZFONT_RESOURCEHANDLER_INSTANCE() override {
        handler.Unlink();
        KZRESOURCEHANDLER_REGISTRATION::handler = nullptr;
    }
    KZFONT_RESOURCEHANDLER handler;
};

// The process's handlers; the init list links them into the global handler
// list at priority 0.
KZTEXTURE_RESOURCEHANDLER* KZTextureResourceHandler_Get();
KZSCENE_RESOURCEHANDLER* KZSceneResourceHandler_Get();
KZFONT_RESOURCEHANDLER* KZFontResourceHandler_Get();
// Scenes and fonts share one factory.
void KZResourceHandlers_SetTextureFactory(const KZRESOURCE_OBJECT_FACTORY* factory);
void KZResourceHandlers_SetSceneFactory(const KZRESOURCE_OBJECT_FACTORY* factory);
