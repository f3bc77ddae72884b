// Builds a scene from its parsed description: textures, effects, materials,
// models, fonts, animations, lights, cameras, markers, placed texts and
// placed objects, the scene data block and the scene's attribute table, then
// finishes it (set-up, font binding, start time). Keys are name hashes;
// enumerations are read by name.
#pragma once

#include "kzlibrary/core/kztypes.h"

class KZEFFECT;
class KZHEAPINTERFACE;
class KZSCENE_RESOURCE;
class KZSITETEXT;
struct KZMODEL;
struct KZSCENE_ANIMATION;
struct KZSCENE_TEXTURE_BINDINGS;
struct JSON_VALUE_NODE;
struct KZSCENE;
struct KZSCENE_ATTRIBUTES;
struct KZSCENE_CAMERA;
struct KZSCENE_LIGHT;
struct KZSCENE_MARKER;
struct KZSCENE_OBJECT;
struct KZSCENE_PLACED_OBJECT;

// 1 when the whole scene was built; 0 at the first failure, with everything
// built so far released again (the scene is left empty). The files are where
// textures, shaders, animation data and the data block are found by name
// (null: a description that names any file fails). A description naming a
// texture, effect, material or model the scene lacks fails the build.
int SceneDesc_BuildScene(KZSCENE* scene, const JSON_VALUE_NODE* tree, KZHEAPINTERFACE* heap,
                         KZHEAPINTERFACE* second_heap, string_crc file_hash, int line,
                         KZSCENE_RESOURCE* files = nullptr);
// Keys known only by their name hash are written "0x" and eight hex digits in
// descriptions: gives every such key of the tree that hash.
void SceneDesc_ApplyHashKeys(JSON_VALUE_NODE* tree);
// Releases everything a build allocated and empties the scene.
void SceneDesc_DestroyScene(KZSCENE* scene);

// The value whose name matches the node's text under the key: compared
// upper-case folded, then again with spaces as "_"; the default otherwise.
uint32_t SceneDesc_ReadEnum(const JSON_VALUE_NODE* node, string_crc key, uint32_t fallback, const uint32_t* values,
                            const string_crc* name_hashes, int32_t count);
// A colour word (0xAABBGGRR) from four floats in 0..1.
uint32_t SceneDesc_ColourFromFloats(const float rgba[4]);

int SceneDesc_ReadObjectBase(KZSCENE_OBJECT* object, const JSON_VALUE_NODE* node, KZHEAPINTERFACE* heap);
void SceneDesc_FreeObjectBase(KZSCENE_OBJECT* object);
KZSCENE_ATTRIBUTES* SceneDesc_ReadAttributes(const JSON_VALUE_NODE* node, KZHEAPINTERFACE* heap);
void SceneDesc_FreeAttributes(KZSCENE_ATTRIBUTES* attributes);
int SceneDesc_ReadSiteText(KZSITETEXT* text, const JSON_VALUE_NODE* node, KZHEAPINTERFACE* heap);
int SceneDesc_ReadMarker(KZSCENE_MARKER* marker, const JSON_VALUE_NODE* node, KZHEAPINTERFACE* heap);
int SceneDesc_ReadLight(KZSCENE_LIGHT* light, const JSON_VALUE_NODE* node, KZHEAPINTERFACE* heap);
int SceneDesc_ReadCamera(KZSCENE_CAMERA* camera, const JSON_VALUE_NODE* node, KZHEAPINTERFACE* heap);
// The object's "Target" names one of the scene's models; 0 when it names none
// the scene has.
int SceneDesc_ReadObject(KZSCENE_PLACED_OBJECT* object, const JSON_VALUE_NODE* node, KZHEAPINTERFACE* heap,
                         KZSCENE* scene = nullptr);
void SceneDesc_FreeObject(KZSCENE_PLACED_OBJECT* object);
// Texture slots: each member of the node is one slot named by its key. 0 when
// a slot has no name or no known kind ("Type"), or memory runs out.
int SceneDesc_ReadTextureBindings(KZSCENE_TEXTURE_BINDINGS* list, const JSON_VALUE_NODE* node, KZHEAPINTERFACE* heap);
// An animation record; 0 when its data resource is missing.
int SceneDesc_ReadAnimation(KZSCENE_ANIMATION* animation, const JSON_VALUE_NODE* node, KZHEAPINTERFACE* heap,
                            KZSCENE_RESOURCE* files);

// Arrays with their count in front of the elements: the deleting
// destructors destroy the elements from the last to the first, then free the
// block. Site texts share the texture array's form.
void KZEffect_DeleteArray(KZEFFECT* effects);
void KZModel_DeleteArray(KZMODEL* models);
void KZSiteText_DeleteArray(KZSITETEXT* texts);
// The count in front of a counted array (0 for null).
int32_t SceneDesc_CountedArraySize(const void* items);
