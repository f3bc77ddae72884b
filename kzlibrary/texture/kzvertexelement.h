// Vertex elements: a semantic ("POSITION", "TEXCOORD" ...) with its index and
// the format its components are stored in. The element is a texel format key
// whose first word is the element's name hash (semantic name continued with
// the index), whose second word is the semantic's hash and whose flags carry
// the semantic index in their top byte.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

struct KZTEXEL_FORMAT_KEY;

// Generic ids that stand for a family, resolved per element.
enum : uint32_t {
    KZVERTEX_DATA_FLOAT32 = 1,
    KZVERTEX_DATA_FLOAT16 = 2,
    KZVERTEX_DATA_SIGNED_PACKED = 4,
};

// The semantic's name text, or null; index_limit (when given) gets the
// highest index the semantic takes, 0 when not found.
const char* KZVertexSemantic_Find(string_crc name_hash, int* index_limit);

// component_count 0 takes the semantic's default. A data kind (1, 2, 4) is
// resolved by KZVertexElement_ChooseFormat and may be substituted by the
// nearest format; any other generic id is used as given, substituted only
// with substitute set. packed keeps the generic id (kind 5).
void KZVertexElement_Init(KZTEXEL_FORMAT_KEY* element, uint32_t id_or_data_kind, string_crc semantic_hash,
                          uint8_t semantic_index, bool normalized, int component_count, bool substitute,
                          bool packed);

// Turns a data kind into a generic id for the semantic; may change normalized.
// Any other id comes back unchanged.
uint32_t KZVertexElement_ChooseFormat(uint32_t data_kind, bool* normalized, string_crc semantic_hash,
                                      uint8_t semantic_index, int component_count);
