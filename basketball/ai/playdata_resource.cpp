#include "basketball/ai/playdata_resource.h"

#include <cstring>

#include "basketball/ai/playdata.h"
#include "common/media/rawdataresourcehandler.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcecontext_bytype.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "qbl/coaching/playdata.h"

namespace {

// One walk over the image's links. The first walk only checks (nothing is
// written, so a refused image stays as it was); the second rewrites every
// link with the target the first walk checked. Both read the stored values,
// which the second walk changes only behind the reading position: every link
// field is read once, just before it is rewritten.
class PLAYDATA_RELOCATOR {
public:
    PLAYDATA_RELOCATOR(const void* begin, const void* end, bool write)
        : m_Begin(reinterpret_cast<uint64_t>(begin)), m_End(reinterpret_cast<uint64_t>(end)), m_Write(write) {}

    bool Run(PLAYDATA_IMAGE* image) {
        const auto header = reinterpret_cast<uint64_t>(image);
        if (!Holds(header, sizeof(PLAYDATA_IMAGE), 8)) return false;
        // Tables: plays 1..3, shapes, references, formations.
        uint64_t* links[6] = {&image->Plays[0], &image->Plays[1], &image->Plays[2],
                              &image->Shapes, &image->References, &image->Formations};
        const int32_t counts[6] = {image->PlayCounts[0], image->PlayCounts[1], image->PlayCounts[2],
                                   image->ShapeCount,    image->ReferenceCount, image->FormationCount};
        const uint32_t sizes[6] = {PLAYDATA_PLAY_SIZE,  PLAYDATA_PLAY_SIZE,      PLAYDATA_PLAY_SIZE,
                                   PLAYDATA_SHAPE_SIZE, PLAYDATA_REFERENCE_SIZE, PLAYDATA_FORMATION_SIZE};
        uint64_t tables[6] = {};
        for (int t = 0; t < 6; ++t)
            if (!Table(links[t], counts[t], sizes[t], &tables[t])) return false;
        if (!Disjoint(header, tables, counts, sizes)) return false;
        if (!Link(&image->Extra, 1, 1)) return false;
        for (int list = 0; list < 3; ++list)
            for (int32_t i = 0; i < counts[list]; ++i)
                if (!Play(reinterpret_cast<PLAY_RECORD*>(tables[list]) + i)) return false;
        for (int32_t i = 0; i < counts[3]; ++i)
            if (!Link(Field(tables[3], i, PLAYDATA_SHAPE_SIZE, PLAYDATA_SHAPE_LINK), 1, 1)) return false;
        for (int32_t i = 0; i < counts[5]; ++i)
            if (!Formation(tables[5] + static_cast<uint64_t>(i) * PLAYDATA_FORMATION_SIZE, tables[4], counts[4]))
                return false;
        for (int32_t i = 0; i < counts[4]; ++i)
            for (size_t offset : PLAYDATA_REFERENCE_LINKS)
                if (!Link(Field(tables[4], i, PLAYDATA_REFERENCE_SIZE, offset), 1, 1)) return false;
        return true;
    }

private:
    static uint64_t* Field(uint64_t table, int32_t index, uint32_t size, size_t offset) {
        return reinterpret_cast<uint64_t*>(table + static_cast<uint64_t>(index) * size + offset);
    }

    // [address, address + bytes) inside the block, aligned.
    bool Holds(uint64_t address, uint64_t bytes, uint64_t alignment) const {
        return address >= m_Begin && address <= m_End && bytes <= m_End - address && address % alignment == 0;
    }

    // The target a stored link names (0 for none); false when it leaves the block.
    bool Target(const uint64_t* link, uint64_t bytes, uint64_t alignment, uint64_t* target) const {
        *target = 0;
        if (*link == 0) return true;
        // Unsigned arithmetic wraps exactly as the stored two's-complement
        // offset means; Holds rejects every wrapped result.
        *target = reinterpret_cast<uint64_t>(link) + *link - 1;
        return Holds(*target, bytes, alignment);
    }

    bool Link(uint64_t* link, uint64_t bytes, uint64_t alignment, uint64_t* out = nullptr) {
        uint64_t target = 0;
        if (!Target(link, bytes, alignment, &target)) return false;
        if (out) *out = target;
        if (m_Write) *link = target;
        return true;
    }

    bool Table(uint64_t* link, int32_t count, uint32_t size, uint64_t* table) {
        if (count < 0) return false;
        if (!Link(link, static_cast<uint64_t>(count) * size, 8, table)) return false;
        return count == 0 || *table != 0;
    }

    // No record table may overlap the header or another table: relocating one
    // table's links must never rewrite a count or a link of another.
    static bool Disjoint(uint64_t header, const uint64_t* tables, const int32_t* counts, const uint32_t* sizes) {
        uint64_t first[7] = {header}, last[7] = {header + sizeof(PLAYDATA_IMAGE)};
        int ranges = 1;
        for (int t = 0; t < 6; ++t) {
            if (counts[t] == 0) continue;
            first[ranges] = tables[t];
            last[ranges] = tables[t] + static_cast<uint64_t>(counts[t]) * sizes[t];
            ++ranges;
        }
        for (int a = 0; a < ranges; ++a)
            for (int b = a + 1; b < ranges; ++b)
                if (first[a] < last[b] && first[b] < last[a]) return false;
        return true;
    }

    bool Play(PLAY_RECORD* play) {
        uint64_t name = 0;
        if (!Link(&play->Name, sizeof(char16_t), sizeof(char16_t), &name)) return false;
        if (name && !Terminated(name)) return false;
        uint64_t steps = 0;
        if (!Link(&play->Steps, static_cast<uint64_t>(play->StepCount) * 4, 4, &steps)) return false;
        return steps != 0 || play->StepCount == 0;
    }

    bool Terminated(uint64_t text) const {
        for (uint64_t at = text; m_End - at >= sizeof(char16_t); at += sizeof(char16_t)) {
            char16_t c;
            std::memcpy(&c, reinterpret_cast<const void*>(at), sizeof(c));
            if (c == 0) return true;
        }
        return false;
    }

    bool Formation(uint64_t record, uint64_t references, int32_t reference_count) {
        int32_t counts[3];
        std::memcpy(&counts[0], reinterpret_cast<const void*>(record + PLAYDATA_FORMATION_REFERENCE_COUNT), 4);
        std::memcpy(&counts[1], reinterpret_cast<const void*>(record + PLAYDATA_FORMATION_LIST_A_COUNT), 4);
        std::memcpy(&counts[2], reinterpret_cast<const void*>(record + PLAYDATA_FORMATION_LIST_B_COUNT), 4);
        for (int32_t count : counts)
            if (count < 0) return false;
        uint64_t first = 0;
        if (!Link(reinterpret_cast<uint64_t*>(record + PLAYDATA_FORMATION_REFERENCES),
                  static_cast<uint64_t>(counts[0]) * PLAYDATA_REFERENCE_SIZE, 8, &first))
            return false;
        // A formation's references are records of the reference table, whose
        // own links this walk relocates.
        if (counts[0] > 0) {
            const uint64_t table_end = references + static_cast<uint64_t>(reference_count) * PLAYDATA_REFERENCE_SIZE;
            if (first < references || (first - references) % PLAYDATA_REFERENCE_SIZE != 0 ||
                static_cast<uint64_t>(counts[0]) * PLAYDATA_REFERENCE_SIZE > table_end - first)
                return false;
        }
        return Link(reinterpret_cast<uint64_t*>(record + PLAYDATA_FORMATION_LIST_A), static_cast<uint64_t>(counts[1]) * 4,
                    4) &&
               Link(reinterpret_cast<uint64_t*>(record + PLAYDATA_FORMATION_LIST_B), static_cast<uint64_t>(counts[2]) * 4,
                    4);
    }

    uint64_t m_Begin;
    uint64_t m_End;
    bool m_Write;
};

}  // namespace

bool PlayData_RelocateImage(PLAYDATA_IMAGE* image, const void* begin, const void* end) {
    if (!image || !begin || end < begin) return false;
    if (!PLAYDATA_RELOCATOR(begin, end, false).Run(image)) return false;
    return PLAYDATA_RELOCATOR(begin, end, true).Run(image);
}

int PLAYDATARESOURCEHANDLER::Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package,
                                  KZRESOURCECONTEXT* context) {
    auto* image = static_cast<PLAYDATA_IMAGE*>(context ? ResourceContext_FindByType(record, context, PLAYDATA_RESOURCE_ITEM)
                                                       : ResourceContext_FindByType(record, package, PLAYDATA_RESOURCE_ITEM));
    if (!image) return 0;
    // Relocated once per load: asked again, the image is ready as it is.
    if (!record->initialised && image != PlayData_GetCurrentImage()) {
        const void* begin = nullptr;
        const void* end = nullptr;
        if (!ResourceItem_GetSection(image, sizeof(PLAYDATA_IMAGE), package, context, &begin, &end)) return 0;
        if (!PlayData_RelocateImage(image, begin, end)) return 0;
    }
    if (record->name_hash != PLAYDATA_PRIVATE_NAME) PlayData_SetCurrentImage(image);
    return 1;
}

int PLAYDATARESOURCEHANDLER::Deinit(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE*, KZRESOURCECONTEXT*) {
    if (record->name_hash != PLAYDATA_PRIVATE_NAME) PlayData_SetCurrentImage(nullptr);
    return 1;
}

PLAYDATARESOURCEHANDLER* PlayData_GetHandler() {
    static PLAYDATARESOURCEHANDLER handler;
    return &handler;
}

void PlayData_RegisterHandler() { KZResource_GetGlobal()->RegisterHandler(PlayData_GetHandler()); }

namespace {
[[maybe_unused]] const bool g_PlayDataHandlerRegistered = (PlayData_RegisterHandler(), true);
}  // namespace
