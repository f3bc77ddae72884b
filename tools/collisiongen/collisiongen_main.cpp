// kz_collisiongen BOXES OUTPUT: writes the stored form of a collision
// resource of floor boxes from its text description, after checking that
// the written bytes relocate the way the game will relocate them.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "basketball/ai/collision_resource.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kz_collisiongen BOXES OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "kz_collisiongen: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<COLLISION_BOX> boxes;
    std::string error;
    if (!CollisionResource_ParseBoxes(text, &boxes, &error)) {
        std::fprintf(stderr, "kz_collisiongen: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const std::string bytes = CollisionResource_BuildBoxes(boxes);
    std::vector<uint64_t> check((bytes.size() + 7) / 8);
    std::memcpy(check.data(), bytes.data(), bytes.size());
    if (!CollisionResource_Relocate(reinterpret_cast<uint8_t*>(check.data()), bytes.size()) ||
        CollisionResource_GetPrimitiveCount(reinterpret_cast<uint8_t*>(check.data())) !=
            static_cast<int32_t>(boxes.size())) {
        std::fprintf(stderr, "kz_collisiongen: the written resource does not relocate\n");
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "kz_collisiongen: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %zu boxes, %zu bytes\n", argv[2], boxes.size(), bytes.size());
    return 0;
}
