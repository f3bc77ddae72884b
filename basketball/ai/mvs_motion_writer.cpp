#include "basketball/ai/mvs_motion_writer.h"

#include <cmath>
#include <cstring>

#include "basketball/ai/mvs_motion_resource.h"
#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

struct WRITER_CANDIDATE {
    const MVS_MOTION_SOURCE_CANDIDATE* source;  // null for a group closer
    uint16_t kind;
    int32_t first_child;                        // groups only
};

// Candidates in table order: a group's children sit together, closed by a
// kind-18 entry; nested groups' children follow later in the table.
class WRITER_LAYOUT {
public:
    int32_t AddRootGroup(const std::vector<MVS_MOTION_SOURCE_CANDIDATE>& list) {
        const int32_t root = static_cast<int32_t>(entries_.size());
        entries_.push_back({nullptr, MVS_KIND_GROUP, -1});
        entries_[root].first_child = AddBlock(list);
        return root;
    }
    const std::vector<WRITER_CANDIDATE>& Entries() const { return entries_; }

private:
    int32_t AddBlock(const std::vector<MVS_MOTION_SOURCE_CANDIDATE>& list) {
        const int32_t first = static_cast<int32_t>(entries_.size());
        for (const MVS_MOTION_SOURCE_CANDIDATE& c : list)
            entries_.push_back({&c, c.children.empty() ? c.kind : static_cast<uint16_t>(MVS_KIND_GROUP), -1});
        entries_.push_back({nullptr, MVS_KIND_END_GROUP, -1});
        for (size_t i = 0; i < list.size(); ++i)
            if (!list[i].children.empty()) entries_[first + static_cast<int32_t>(i)].first_child = AddBlock(list[i].children);
        return first;
    }
    std::vector<WRITER_CANDIDATE> entries_;
};

constexpr uint64_t kWriterVariantRecord = 24;

uint64_t WriterAlign(uint64_t offset) { return (offset + 7u) & ~uint64_t{7}; }

template <typename T>
T* WriterAt(std::vector<uint8_t>* bytes, uint64_t offset) {
    return reinterpret_cast<T*>(bytes->data() + offset);
}

// Stores the self-relative form of a pointer from `field_offset` to `target`.
void WriterLink(std::vector<uint8_t>* bytes, uint64_t field_offset, uint64_t target) {
    *WriterAt<uint64_t>(bytes, field_offset) = target - field_offset + 1;
}

int32_t WriterTicks(float seconds, float per_second, int32_t limit) {
    const long ticks = std::lround(seconds * per_second);
    return static_cast<int32_t>(ticks < 0 ? 0 : (ticks > limit ? limit : ticks));
}

void WriterFillRecord(MVS_MOTION_NODE_RECORD* record, const MVS_MOTION_SOURCE_CANDIDATE& c) {
    record->animation = c.animation.empty() ? 0 : KZStringCrcConst(c.animation.c_str());
    const int32_t rate = WriterTicks(c.rate, 100.0f, 0xffff);
    record->turnAndRate = static_cast<int32_t>(static_cast<uint32_t>(c.turn / 4) << 17) | rate;
    record->timing = (static_cast<uint32_t>(WriterTicks(c.start, 300.0f, 0x3fff)) << 2) |
                     (static_cast<uint32_t>(WriterTicks(c.end, 300.0f, 0xffff)) << 16);
    record->blend = static_cast<uint32_t>(WriterTicks(c.blend, 15.0f, 15)) | (c.layerFlags << 4);
}

}  // namespace

bool MvsMotionWriter_Write(const MVS_MOTION_SOURCE& source, std::vector<uint8_t>* out, std::string* error) {
    if (source.models.size() < static_cast<size_t>(MVS_MOTION_MIN_MODELS)) return *error = "fewer than three models", false;
    int32_t node_count = 0;
    for (const auto& list : source.nodeLists) {
        if (list.empty()) return *error = "an empty node list", false;
        node_count += static_cast<int32_t>(list.size());
    }
    for (const MVS_MOTION_SOURCE_MODEL& m : source.models)
        if (m.nodeList < 0 || m.nodeList >= static_cast<int32_t>(source.nodeLists.size()))
            return *error = "a model names no node list", false;

    WRITER_LAYOUT layout;
    std::vector<int32_t> roots;  // per node, six roots (-1 none)
    for (const auto& list : source.nodeLists)
        for (const MVS_MOTION_SOURCE_NODE& node : list)
            for (const auto& tree : node.trees) roots.push_back(tree.empty() ? -1 : layout.AddRootGroup(tree));
    const std::vector<WRITER_CANDIDATE>& entries = layout.Entries();
    const uint64_t n = entries.size();
    if (n > 0xffffu) return *error = "too many candidates", false;

    const uint64_t models = WriterAlign(sizeof(MVS_MOTION_HEADER));
    const uint64_t lists = WriterAlign(models + 24 * source.models.size());
    const uint64_t nodes = WriterAlign(lists + 16 * source.nodeLists.size());
    const uint64_t candidates = WriterAlign(nodes + 64 * static_cast<uint64_t>(node_count));
    const uint64_t records = candidates + 32 * n;
    const uint64_t user = records + 32 * n;
    const uint64_t floats = user + 8 * n;
    const uint64_t refs = WriterAlign(floats + 4 * n);
    const uint64_t values = WriterAlign(refs + 4 * n);
    const uint64_t angles = WriterAlign(values + 4 * n);
    const uint64_t unread = WriterAlign(angles + 4 * n);
    // Variant tables follow, 24 bytes a clip, the clip's hash first.
    uint64_t variant_bytes = 0;
    for (const WRITER_CANDIDATE& e : entries)
        if (e.source && e.source->variant != 0) variant_bytes += kWriterVariantRecord * e.source->variants.size();
    const uint64_t variant_tables = unread + 8;
    out->assign(variant_tables + variant_bytes, 0);

    auto* h = WriterAt<MVS_MOTION_HEADER>(out, 0);
    h->candidateCount = static_cast<int32_t>(n);
    h->nodeCount = node_count;
    h->nodeListCount = static_cast<int32_t>(source.nodeLists.size());
    h->modelCount = static_cast<int32_t>(source.models.size());
    const uint64_t targets[11] = {models, lists, nodes, candidates, records, user, floats, refs, unread, values, angles};
    for (uint64_t i = 0; i < 11; ++i) WriterLink(out, i * 8, targets[i]);

    std::vector<uint64_t> list_first_node;
    uint64_t node_offset = nodes;
    size_t root_index = 0;
    for (size_t l = 0; l < source.nodeLists.size(); ++l) {
        const uint64_t list_offset = lists + 16 * l;
        WriterLink(out, list_offset + 8, node_offset);
        for (size_t k = 0; k < source.nodeLists[l].size(); ++k, node_offset += 64) {
            const MVS_MOTION_SOURCE_NODE& node = source.nodeLists[l][k];
            auto* written = WriterAt<MVS_MOTION_NODE>(out, node_offset);
            written->minSpeed = node.minSpeed;
            written->maxSpeed = node.maxSpeed;
            written->flags = node.flags & ~MVS_NODE_LAST;
            if (k + 1 == source.nodeLists[l].size()) written->flags |= MVS_NODE_LAST;
            for (int32_t t = 0; t < 6; ++t, ++root_index)
                if (roots[root_index] >= 0)
                    WriterLink(out, node_offset + 8 * static_cast<uint64_t>(t),
                               candidates + 32 * static_cast<uint64_t>(roots[root_index]));
        }
    }
    for (size_t m = 0; m < source.models.size(); ++m) {
        const uint64_t model_offset = models + 24 * m;
        WriterLink(out, model_offset + 8, lists + 16 * static_cast<uint64_t>(source.models[m].nodeList));
        WriterAt<MVS_MOTION_MODEL_ENTRY>(out, model_offset)->classMask = source.models[m].classMask;
    }
    // One slot of every side table per candidate: the candidate's index.
    uint64_t next_table = variant_tables;
    for (uint64_t i = 0; i < n; ++i) {
        const WRITER_CANDIDATE& e = entries[i];
        auto* c = WriterAt<MVS_MOTION_CANDIDATE>(out, candidates + 32 * i);
        c->kind = e.kind;
        const uint16_t index = static_cast<uint16_t>(i);
        c->floatIndex = c->valueIndex = c->angleIndex = c->refIndex = c->userIndex = c->recordIndex = index;
        *WriterAt<int32_t>(out, refs + 4 * i) = e.first_child;
        if (!e.source) continue;
        c->flags = e.source->flags;
        WriterFillRecord(WriterAt<MVS_MOTION_NODE_RECORD>(out, records + 32 * i), *e.source);
        if (e.source->variant != 0) {
            if (e.source->variant > 3 || e.source->variant >= e.source->variants.size())
                return *error = "a variant index names no clip of its table", false;
            for (size_t v = 0; v < e.source->variants.size(); ++v)
                *WriterAt<uint64_t>(out, next_table + kWriterVariantRecord * v) = KZStringCrcConst(e.source->variants[v].c_str());
            WriterLink(out, records + 32 * i + 8, next_table);
            WriterAt<MVS_MOTION_NODE_RECORD>(out, records + 32 * i)->timing |= e.source->variant;
            next_table += kWriterVariantRecord * e.source->variants.size();
        }
        *WriterAt<float>(out, floats + 4 * i) = e.source->floatValue;
        *WriterAt<uint32_t>(out, values + 4 * i) = e.source->value;
        *WriterAt<uint32_t>(out, angles + 4 * i) = static_cast<uint32_t>(e.source->angle) & 0xffffu;
    }
    return true;
}
