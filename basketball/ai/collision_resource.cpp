#include "basketball/ai/collision_resource.h"

#include <cstring>
#include <sstream>

namespace {

constexpr uint64_t kNull = ~uint64_t{0};
constexpr uint32_t kLinkOffsets[4] = {88, 104, 120, 200};
constexpr uint32_t kArrayLinkOffset = 8;
constexpr uint32_t kRelocatedWordOffset = 4;
// The header's padding word marks a relocated block.
constexpr uint32_t kRelocatedMark = 0x52454c4fu;  // "RELO"
constexpr uint32_t kBoxValuesOffset = 16;

int64_t ReadLink(const uint8_t* at) {
    int64_t value = 0;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

// The block offset a self-relative link at link_offset stands for (the
// pointer is the link's address plus the value minus one); false when it
// leaves the block or is not 8-byte aligned. A zero link is null.
bool Resolve(const uint8_t* bytes, uint64_t size, uint64_t link_offset, uint64_t need, uint64_t* target) {
    const int64_t link = ReadLink(bytes + link_offset);
    if (link == 0) {
        *target = kNull;
        return true;
    }
    const int64_t offset = static_cast<int64_t>(link_offset) + link - 1;
    if (offset < 0 || static_cast<uint64_t>(offset) > size || size - static_cast<uint64_t>(offset) < need) return false;
    if (offset % 8 != 0) return false;
    *target = static_cast<uint64_t>(offset);
    return true;
}

void StorePointer(uint8_t* bytes, uint64_t link_offset, uint64_t target) {
    const uint8_t* pointer = target == kNull ? nullptr : bytes + target;
    std::memcpy(bytes + link_offset, &pointer, sizeof(pointer));
}

}  // namespace

bool CollisionResource_IsRelocated(const uint8_t* bytes) {
    uint32_t mark = 0;
    std::memcpy(&mark, bytes + kRelocatedWordOffset, sizeof(mark));
    return mark == kRelocatedMark;
}

bool CollisionResource_Relocate(uint8_t* bytes, uint64_t size) {
    if (!bytes || size < COLLISION_HEADER_SIZE || CollisionResource_IsRelocated(bytes)) return false;
    int32_t count = 0;
    std::memcpy(&count, bytes, sizeof(count));
    if (count < 0) return false;
    const uint64_t array_bytes = static_cast<uint64_t>(count) * COLLISION_PRIMITIVE_SIZE;
    uint64_t array = kNull;
    if (!Resolve(bytes, size, kArrayLinkOffset, array_bytes, &array)) return false;
    if (count > 0 && array == kNull) return false;
    // Check every link first: a damaged block stays as it was.
    std::vector<std::pair<uint64_t, uint64_t>> links;
    for (int32_t n = 0; n < count; ++n) {
        for (uint32_t offset : kLinkOffsets) {
            const uint64_t link_offset = array + static_cast<uint64_t>(n) * COLLISION_PRIMITIVE_SIZE + offset;
            uint64_t target = 0;
            if (!Resolve(bytes, size, link_offset, 1, &target)) return false;
            links.push_back({link_offset, target});
        }
    }
    StorePointer(bytes, kArrayLinkOffset, array);
    for (const auto& [link_offset, target] : links) StorePointer(bytes, link_offset, target);
    std::memcpy(bytes + kRelocatedWordOffset, &kRelocatedMark, sizeof(kRelocatedMark));
    return true;
}

int32_t CollisionResource_GetPrimitiveCount(const uint8_t* bytes) {
    if (!bytes || !CollisionResource_IsRelocated(bytes)) return 0;
    int32_t count = 0;
    std::memcpy(&count, bytes, sizeof(count));
    return count;
}

const uint8_t* CollisionResource_GetPrimitive(const uint8_t* bytes, int32_t n) {
    if (n < 0 || n >= CollisionResource_GetPrimitiveCount(bytes)) return nullptr;
    const uint8_t* array = nullptr;
    std::memcpy(&array, bytes + kArrayLinkOffset, sizeof(array));
    return array + static_cast<uint64_t>(n) * COLLISION_PRIMITIVE_SIZE;
}

bool CollisionResource_GetBox(const uint8_t* primitive, COLLISION_BOX* box) {
    if (!primitive) return false;
    uint32_t kind = 0;
    std::memcpy(&kind, primitive, sizeof(kind));
    if ((kind & 31u) != COLLISION_PRIMITIVE_BOX) return false;
    std::memcpy(box->min, primitive + kBoxValuesOffset, sizeof(box->min));
    std::memcpy(box->max, primitive + kBoxValuesOffset + sizeof(box->min), sizeof(box->max));
    return true;
}

std::string CollisionResource_BuildBoxes(const std::vector<COLLISION_BOX>& boxes) {
    std::string bytes(COLLISION_HEADER_SIZE + boxes.size() * COLLISION_PRIMITIVE_SIZE, '\0');
    auto* out = reinterpret_cast<uint8_t*>(bytes.data());
    const auto count = static_cast<int32_t>(boxes.size());
    std::memcpy(out, &count, sizeof(count));
    // The array follows the header: link value = distance + 1.
    const int64_t link = boxes.empty() ? 0 : static_cast<int64_t>(COLLISION_HEADER_SIZE - kArrayLinkOffset) + 1;
    std::memcpy(out + kArrayLinkOffset, &link, sizeof(link));
    for (size_t n = 0; n < boxes.size(); ++n) {
        uint8_t* record = out + COLLISION_HEADER_SIZE + n * COLLISION_PRIMITIVE_SIZE;
        std::memcpy(record, &COLLISION_PRIMITIVE_BOX, sizeof(COLLISION_PRIMITIVE_BOX));
        std::memcpy(record + kBoxValuesOffset, boxes[n].min, sizeof(boxes[n].min));
        std::memcpy(record + kBoxValuesOffset + sizeof(boxes[n].min), boxes[n].max, sizeof(boxes[n].max));
    }
    return bytes;
}

bool CollisionResource_ParseBoxes(const std::string& text, std::vector<COLLISION_BOX>* boxes, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int32_t number = 0;
    boxes->clear();
    while (std::getline(lines, line)) {
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword)) continue;
        COLLISION_BOX box{};
        if (keyword != "box" || !(words >> box.min[0] >> box.min[1] >> box.min[2] >> box.max[0] >> box.max[1] >>
                                  box.max[2])) {
            if (error) *error = "line " + std::to_string(number) + ": expected box MINX MINY MINZ MAXX MAXY MAXZ";
            return false;
        }
        boxes->push_back(box);
    }
    return true;
}
