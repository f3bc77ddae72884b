// The play library as a package resource: one contiguous image whose links
// are self-relative (target - field + 1, 0 for none) until it is relocated.
// The image comes from a file, so every link and every record array is
// checked against the package section holding it before anything is
// rewritten; a damaged image is refused whole and never becomes current.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/resource/kzresourcehandler.h"

constexpr string_crc PLAYDATA_RESOURCE_TYPE = KZStringCrcConst("PLAYDATA");
// The section holding a resource's data item ("DRAM").
constexpr string_crc PLAYDATA_RESOURCE_ITEM = 0xBB05A9C1u;
// A play-data resource that is relocated but never made current.
constexpr string_crc PLAYDATA_PRIVATE_NAME = 0xEA733EAFu;
// The package context of "playdata.iff".
constexpr string_crc PLAYDATA_CONTEXT = 0x3EB91A56u;

constexpr uint32_t PLAYDATA_PLAY_LISTS = 3;
constexpr uint32_t PLAYDATA_PLAY_SIZE = 48;
constexpr uint32_t PLAYDATA_SHAPE_SIZE = 40;
constexpr uint32_t PLAYDATA_REFERENCE_SIZE = 40;
constexpr uint32_t PLAYDATA_FORMATION_SIZE = 48;

// The image's 80-byte header.
struct PLAYDATA_IMAGE {
    uint64_t Plays[PLAYDATA_PLAY_LISTS];  // PLAY_RECORD arrays; list 1 sorted by id
    uint64_t Shapes;                      // spacing shapes, 40-byte records
    uint64_t References;                  // spacing references, 40-byte records
    uint64_t Formations;                  // spacing formations, 48-byte records
    uint64_t Extra;                       // a block only relocated
    int32_t PlayCounts[PLAYDATA_PLAY_LISTS];
    int32_t ShapeCount;
    int32_t ReferenceCount;
    int32_t FormationCount;
};
static_assert(sizeof(PLAYDATA_IMAGE) == 80);

// Field offsets of the spacing records whose links the loader relocates. A
// formation holds its id, then the count of its references and of its shape
// lists A and B, with links to the first reference (in the reference table)
// and to the two lists of 32-bit shape indices.
constexpr size_t PLAYDATA_SHAPE_LINK = 8;
constexpr size_t PLAYDATA_REFERENCE_LINKS[2] = {24, 32};
constexpr size_t PLAYDATA_FORMATION_REFERENCE_COUNT = 4;
constexpr size_t PLAYDATA_FORMATION_LIST_A_COUNT = 8;
constexpr size_t PLAYDATA_FORMATION_LIST_B_COUNT = 12;
constexpr size_t PLAYDATA_FORMATION_REFERENCES = 24;
constexpr size_t PLAYDATA_FORMATION_LIST_A = 32;
constexpr size_t PLAYDATA_FORMATION_LIST_B = 40;

// Relocates an image lying in the block [begin, end) in place. False, with
// the bytes unchanged, when a count is negative, a record array or a link
// leaves the block, tables overlap each other or the header, a play's name
// has no terminator inside the block or its step words leave it.
bool PlayData_RelocateImage(PLAYDATA_IMAGE* image, const void* begin, const void* end);

class PLAYDATARESOURCEHANDLER final : public KZRESOURCEHANDLER {
    KZ_CLASS("PLAYDATARESOURCEHANDLER", KZRESOURCEHANDLER)

    PLAYDATARESOURCEHANDLER() : KZRESOURCEHANDLER(PLAYDATA_RESOURCE_TYPE) {}
    int IsWorkerSafe(string_crc) override { return 0; }
    // Relocates the image once per load and makes it current (unless it is
    // the private one). 0 without a data item or for a damaged image, which
    // leaves the current image as it was.
    int Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context) override;
    int DeinitSimple(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package) override {
        return Deinit(record, package, nullptr);
    }
    // Clears the current image (unless the resource is the private one).
    int Deinit(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context) override;
};

PLAYDATARESOURCEHANDLER* PlayData_GetHandler();
// Links the handler into the global handler list (done at start-up).
void PlayData_RegisterHandler();
