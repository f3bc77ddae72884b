// Builds a scene from its parsed description: fonts, lights, cameras, markers,
// placed texts and placed objects, and the scene's attribute table. Keys are
// name hashes; enumerations are read by name.
#pragma once

#include "kzlibrary/core/kztypes.h"

class KZHEAPINTERFACE;
class KZSITETEXT;
struct JSON_VALUE_NODE;
struct KZSCENE;
struct KZSCENE_ATTRIBUTES;
struct KZSCENE_CAMERA;
struct KZSCENE_LIGHT;
struct KZSCENE_MARKER;
struct KZSCENE_OBJECT;
struct KZSCENE_PLACED_OBJECT;

// 1 when the whole scene was built; 0 at the first failure, with everything
// built so far released again (the scene is left empty).
int SceneDesc_BuildScene(KZSCENE* scene, const JSON_VALUE_NODE* tree, KZHEAPINTERFACE* heap,
                         KZHEAPINTERFACE* second_heap, string_crc file_hash, int line);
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
int SceneDesc_ReadObject(KZSCENE_PLACED_OBJECT* object, const JSON_VALUE_NODE* node, KZHEAPINTERFACE* heap);
