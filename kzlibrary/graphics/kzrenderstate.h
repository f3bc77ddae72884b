// Render state and sampler settings as numbered properties: effects name a
// state by number (render state 91, sampler property 8) and these functions
// map the number onto its bit field in the packed records.
#pragma once

#include <cstdint>

#include "kzlibrary/graphics/kzstaterecords.h"

// Groups of the render-state properties.
enum : uint32_t
{
    KZRENDERSTATE_GROUP_BLEND = 20,
    KZRENDERSTATE_GROUP_DEPTHSTENCIL = 21,
    KZRENDERSTATE_GROUP_RASTERIZER = 22,
};
// Value types of the render-state properties.
enum : uint32_t
{
    KZRENDERSTATE_TYPE_RAW = 0,
    KZRENDERSTATE_TYPE_BYTE = 2,
    KZRENDERSTATE_TYPE_BOOLEAN = 3,
    KZRENDERSTATE_TYPE_COLOR = 4,
    KZRENDERSTATE_TYPE_ENUMERATION = 5,
};
constexpr uint32_t KZRENDERSTATE_COUNT = 106;
constexpr uint32_t KZSAMPLERPROPERTY_COUNT = 16;

// How one render-state number is stored: the 32-bit word at `offset` of its
// group's record, `bits` wide from `shift`.
struct KZRENDERSTATE_PROPERTY
{
    uint32_t group;
    uint32_t component_count;
    uint32_t type;
    uint16_t offset;
    uint8_t shift;
    uint8_t bits;
};
// The entry of a number, or null past the table.
const KZRENDERSTATE_PROPERTY* KZRenderState_GetProperty(uint32_t number);

// The value of a render state (0 for an unknown number).
uint32_t KZRenderState_Get(const KZSTATE_RECORDS* records, uint32_t number);
// Sets a render state; true when the stored value changed. A change drops the
// group record's cached state objects, except for the blend factor (72),
// which reaches the device beside the state object.
bool KZRenderState_Set(KZSTATE_RECORDS* records, uint32_t number, uint32_t value);

// Sampler properties 0-15 of a binding record (0 for an unknown number).
uint32_t KZBindingRecord_GetProperty(const KZBINDING_RECORD* record, uint32_t number);
// A change drops the record's cached sampler state and shader-resource view.
bool KZBindingRecord_SetProperty(KZBINDING_RECORD* record, uint32_t number, uint32_t value);

// Vertices of a number of primitives of a topology (0 for no primitives).
uint32_t KZTopology_VertexCount(uint32_t topology, uint32_t primitives);
