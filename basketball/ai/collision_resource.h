// The arena's static collision geometry as stored in a package: a header
// with the primitive count and a self-relative link to an array of 208-byte
// primitive records, each of which may link four further blocks. The bytes
// come from a file: every link is checked against the block before the
// block is relocated, and a block is relocated once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t COLLISION_RESOURCE_TYPE = 0x6622AD0Au;
constexpr uint32_t COLLISION_RESOURCE_ITEM = 0xBB05A9C1u;
constexpr uint32_t COLLISION_PRIMITIVE_SIZE = 208;
constexpr uint32_t COLLISION_HEADER_SIZE = 16;
// The primitive kind of a floor box (the low five bits of a record's first word).
constexpr uint32_t COLLISION_PRIMITIVE_BOX = 3;

struct COLLISION_BOX {
    float min[3];
    float max[3];
};

// Replaces the links by pointers. False, with the bytes unchanged, when the
// block is too small, a count is negative or too large for the bytes, a link
// points outside the block or is misaligned, or the block was relocated
// already.
bool CollisionResource_Relocate(uint8_t* bytes, uint64_t size);
bool CollisionResource_IsRelocated(const uint8_t* bytes);
int32_t CollisionResource_GetPrimitiveCount(const uint8_t* bytes);
// The relocated block's primitive n, null outside the count.
const uint8_t* CollisionResource_GetPrimitive(const uint8_t* bytes, int32_t n);
// A box primitive's corners.
bool CollisionResource_GetBox(const uint8_t* primitive, COLLISION_BOX* box);

// The stored form of a resource of floor boxes, as the content tool writes it.
std::string CollisionResource_BuildBoxes(const std::vector<COLLISION_BOX>& boxes);
// Boxes from text: one "box MINX MINY MINZ MAXX MAXY MAXZ" a line, '#' comments.
bool CollisionResource_ParseBoxes(const std::string& text, std::vector<COLLISION_BOX>* boxes, std::string* error);
