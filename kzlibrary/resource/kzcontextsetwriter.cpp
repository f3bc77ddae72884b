#include "kzlibrary/resource/kzcontextsetwriter.h"

#include <cstring>

#include "kzlibrary/resource/kzcontextset.h"

namespace {

template <class T>
void Put(std::string* bytes, uint64_t at, const T& value) {
    std::memcpy(bytes->data() + at, &value, sizeof value);
}

// A self-relative reference plus one from the field to the target.
uint64_t Reference(uint64_t field_at, uint64_t target_at) { return target_at - field_at + 1; }

}  // namespace

bool KZContextSetWriter_Write(const KZCONTEXTSETWRITER_SET& set, std::string* bytes) {
    if (set.sections.size() > INT32_MAX || set.members.size() > INT32_MAX) return false;
    const uint64_t sections_at = sizeof(KZCONTEXTSET_FILE);
    const uint64_t members_at = sections_at + sizeof(KZSTATICCONTEXT_SECTION) * set.sections.size();
    uint64_t paths_at = members_at + sizeof(KZCONTEXTSET_MEMBER) * set.members.size();
    std::vector<uint64_t> path_offsets;
    for (const KZCONTEXTSETWRITER_MEMBER& member : set.members) {
        path_offsets.push_back(paths_at);
        paths_at += (member.path.size() + 1) * sizeof(char16_t);
    }
    const uint64_t header_size = (paths_at + 7) & ~uint64_t{7};
    if (header_size > UINT32_MAX) return false;

    // The set header extends the package header, so it is not standard layout
    // and offsetof does not apply: the member table follows the member count
    // and its padding word.
    constexpr size_t kMemberTableOffset = sizeof(KZSTATICCONTEXT_FILE) + 8;
    bytes->assign(header_size, '\0');
    KZCONTEXTSET_FILE header{};
    header.magic = KZCONTEXTSET_MAGIC;
    header.header_size = static_cast<uint32_t>(header_size);
    header.section_count = static_cast<int32_t>(set.sections.size());
    if (!set.sections.empty())
        header.section_table = Reference(offsetof(KZSTATICCONTEXT_FILE, section_table), sections_at);
    header.member_count = static_cast<int32_t>(set.members.size());
    if (!set.members.empty()) header.member_table = Reference(kMemberTableOffset, members_at);
    header.member_header_size = set.member_header_size;
    header.member_header_alignment = set.member_header_alignment;
    Put(bytes, 0, header);

    for (size_t i = 0; i < set.sections.size(); ++i) {
        const KZCONTEXTSETWRITER_SECTION& source = set.sections[i];
        KZSTATICCONTEXT_SECTION section{};
        section.allocation_hash = source.allocation_hash;
        section.lookup_hash = source.lookup_hash;
        section.alignment = source.alignment;
        section.size = source.size;
        section.extra = source.extra;
        Put(bytes, sections_at + sizeof(KZSTATICCONTEXT_SECTION) * i, section);
    }
    for (size_t i = 0; i < set.members.size(); ++i) {
        const uint64_t entry_at = members_at + sizeof(KZCONTEXTSET_MEMBER) * i;
        KZCONTEXTSET_MEMBER member{};
        member.name_hash = set.members[i].name_hash;
        member.path = Reference(entry_at + offsetof(KZCONTEXTSET_MEMBER, path), path_offsets[i]);
        Put(bytes, entry_at, member);
        std::memcpy(bytes->data() + path_offsets[i], set.members[i].path.data(),
                    set.members[i].path.size() * sizeof(char16_t));
    }
    return true;
}
