#include "kzlibrary/resource/kzcontextset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/resource/kzcontextsetwriter.h"
#include "kzlibrary/resource/kzpackagewriter.h"
#include "kzlibrary/resource/kzresource_testing.h"
#include "kzlibrary/resource/kzstaticcontext.h"

namespace {

using kzresource_testing::COUNTING_HANDLER;
using kzresource_testing::RECORDING_HEAP;


constexpr string_crc kText = KZStringCrcConst("TEXT");
constexpr string_crc kSetDram = KZRESOURCE_SECTION::DRAM;
constexpr string_crc kVram = KZRESOURCE_SECTION::VRAM;
constexpr string_crc kSetTemp = KZRESOURCE_SECTION::TEMP;
constexpr string_crc kContextData = KZRESOURCE_SECTION::CONTEXT_DATA;

string_crc ContextSetName(const char* text) { return KZStringCrcConst(text); }

// A member package: one record per (name, DRAM text).
std::string MemberPackage(std::vector<std::pair<const char*, std::string>> records, uint32_t alignment = 1) {
    KZPACKAGEWRITER_PACKAGE package{{{kSetDram, kSetDram, alignment, false}}, {}};
    for (auto& [name, text] : records) package.records.push_back({ContextSetName(name), kText, {text}});
    std::string bytes;
    EXPECT_TRUE(KZPackageWriter_Write(package, &bytes));
    return bytes;
}

// Two members, "english" and "french", a DRAM reservation of 64 bytes.
KZCONTEXTSETWRITER_SET TwoMemberSet() {
    KZCONTEXTSETWRITER_SET set;
    set.sections = {{kSetDram, kSetDram, 8, 64, 0}};
    set.members = {{ContextSetName("english"), u"SET:english.iff"}, {ContextSetName("french"), u"SET:french.iff"}};
    set.member_header_size = 512;
    set.member_header_alignment = 8;
    return set;
}

std::string WriteSet(const KZCONTEXTSETWRITER_SET& set) {
    std::string bytes;
    EXPECT_TRUE(KZContextSetWriter_Write(set, &bytes));
    return bytes;
}

template <class T>
void PutAt(std::string* bytes, size_t at, T value) {
    std::memcpy(bytes->data() + at, &value, sizeof value);
}

// Refuses what no real heap would grant, as heaps do, instead of asking the
// C library for it.
class BOUNDED_HEAP : public RECORDING_HEAP {
public:
    void* AllocateBlock(uint64_t size, uint32_t alignment, uint32_t flags, string_crc file_hash, int line) override {
        return size > (1u << 24) ? nullptr : RECORDING_HEAP::AllocateBlock(size, alignment, flags, file_hash, line);
    }
};

class ContextSet : public ::testing::Test {
protected:
    ContextSet() : device_("SET:") {
        KZRESULT result;
        KZFile_Get()->RegisterDevice(&result, &device_);
        const string_crc hashes[4] = {kContextData, kSetDram, kVram, kSetTemp};
        for (int k = 0; k < 4; ++k) {
            allocators_[k].section_hash = hashes[k];
            allocators_[k].temporary = hashes[k] == kSetTemp;
            allocators_[k].heap = &heap_;
            allocator_list_.LinkBack(&allocators_[k]);
        }
        handlers_.RegisterHandler(&handler_);
        device_.files["english.iff"] = MemberPackage({{"hello", "hello, world"}, {"bye", "goodbye"}});
        device_.files["french.iff"] = MemberPackage({{"bonjour", "bonjour"}});
    }
    ~ContextSet() override {
        set_.Unload();
        member_.Unload();
        KZRESULT result;
        KZFile_Get()->UnregisterDevice(&result, KZStringCrcConst("SET:"));
    }

    int Load(const std::string& bytes, void* scratch = nullptr, uint64_t scratch_size = 0) {
        device_.files["text.set"] = bytes;
        return set_.Load(ContextSetName("FRONTEND_TEXT"), u"SET:text.set", &allocator_list_, nullptr, &handlers_, nullptr,
                         scratch, scratch_size, 0, 0, __LINE__, nullptr);
    }
    std::string Text(const char* name, size_t length) {
        KZRESOURCECONTEXT* holder = nullptr;
        KZSTATICCONTEXT_RESOURCE* record = set_.FindResourceSimple(ContextSetName(name), kText, &holder);
        if (!record) return "<none>";
        void* data = holder->GetResourceSection(record, kSetDram, nullptr, nullptr);
        return data ? std::string(static_cast<const char*>(data), length) : "<null>";
    }
    uint64_t DramBlock(KZRESOURCECONTEXT* context) { return context->package->GetSection(0)->memory_block; }

    kzfile_testing::LOGGING_DEVICE device_;
    BOUNDED_HEAP heap_;
    KZRESOURCEGLOBAL_HEAP_ALLOCATOR allocators_[4];
    KZRESOURCEALLOCATOR_SENTINEL allocator_list_;
    KZRESOURCEHANDLER_SENTINEL handlers_;
    COUNTING_HANDLER handler_{kText};
    KZCONTEXTSET set_;
    KZSTATICCONTEXT member_;
};

TEST_F(ContextSet, MemberAfterMemberReusesTheSameReservations) {
    ASSERT_EQ(Load(WriteSet(TwoMemberSet())), 1);
    ASSERT_NE(set_.overrides, nullptr);
    const uint64_t reserved = DramBlock(&set_);
    ASSERT_NE(reserved, 0u);

    ASSERT_EQ(set_.LoadMember(ContextSetName("english"), &member_, 1), 1);
    EXPECT_EQ(set_.current_member, &member_);
    EXPECT_EQ(member_.package, set_.member_header_block);
    EXPECT_EQ(DramBlock(&member_), reserved);
    EXPECT_EQ(Text("hello", 12), "hello, world");
    EXPECT_EQ(member_.allocation_file_hash, 0xCB048090u);
    EXPECT_EQ(member_.allocation_line, 369u);

    ASSERT_EQ(set_.LoadMember(ContextSetName("french"), &member_, 1), 1);
    EXPECT_EQ(member_.package, set_.member_header_block);
    EXPECT_EQ(DramBlock(&member_), reserved);
    EXPECT_EQ(Text("bonjour", 7), "bonjour");
    EXPECT_EQ(Text("hello", 12), "<none>");
    EXPECT_EQ(handler_.deinit_count, 2) << "the first member's resources were released";
}

TEST_F(ContextSet, MemberQueriesGoThroughTheChildListOnlyOnceLinked) {
    ASSERT_EQ(Load(WriteSet(TwoMemberSet())), 1);
    ASSERT_EQ(set_.LoadMember(ContextSetName("english"), &member_, 0), 1);
    EXPECT_EQ(Text("hello", 12), "<none>");
    set_.LinkMember();
    EXPECT_EQ(Text("hello", 12), "hello, world");
    KZRESOURCECONTEXT* holder = nullptr;
    KZSTATICCONTEXT_RESOURCE* record = set_.FindResourceSimple(ContextSetName("hello"), kText, &holder);
    EXPECT_EQ(holder, &member_);
    EXPECT_EQ(set_.GetResourceSection(record, kSetDram, nullptr, nullptr), nullptr);
    EXPECT_EQ(set_.QueryResource(ContextSetName("hello"), kText, kSetDram, nullptr, nullptr), nullptr);
}

TEST_F(ContextSet, UnknownMemberAnswersZeroAndKeepsTheCurrentOne) {
    ASSERT_EQ(Load(WriteSet(TwoMemberSet())), 1);
    ASSERT_EQ(set_.LoadMember(ContextSetName("english"), &member_, 1), 1);
    EXPECT_EQ(set_.LoadMember(ContextSetName("german"), &member_, 1), 0);
    EXPECT_EQ(set_.current_member, &member_);
    EXPECT_EQ(Text("hello", 12), "hello, world");
}

TEST_F(ContextSet, MemberThatDoesNotFitItsReservationFailsItsLoad) {
    device_.files["english.iff"] = MemberPackage({{"big", std::string(65, 'x')}});
    ASSERT_EQ(Load(WriteSet(TwoMemberSet())), 1);
    EXPECT_EQ(set_.LoadMember(ContextSetName("english"), &member_, 1), 0);
    EXPECT_EQ(member_.package, nullptr);
    EXPECT_EQ(Text("big", 1), "<none>");
    // A member that fits still loads afterwards.
    EXPECT_EQ(set_.LoadMember(ContextSetName("french"), &member_, 1), 1);
}

TEST_F(ContextSet, MemberHeaderLargerThanItsReservationFailsTheMemberOnly) {
    KZCONTEXTSETWRITER_SET set = TwoMemberSet();
    set.member_header_size = 0x30;
    ASSERT_EQ(Load(WriteSet(set)), 1);
    EXPECT_EQ(set_.LoadMember(ContextSetName("english"), &member_, 1), 0);
    EXPECT_EQ(member_.package, nullptr);
    EXPECT_FALSE(set_.HasChildren());
    EXPECT_NE(set_.package, nullptr) << "the set stays loaded";
}

TEST_F(ContextSet, LaterSectionOfTheSameHashWins) {
    KZCONTEXTSETWRITER_SET set = TwoMemberSet();
    set.sections = {{kSetDram, kSetDram, 8, 64, 0}, {kSetDram, kSetDram, 8, 64, 0}};
    ASSERT_EQ(Load(WriteSet(set)), 1);
    ASSERT_EQ(set_.LoadMember(ContextSetName("english"), &member_, 1), 1);
    EXPECT_EQ(DramBlock(&member_), set_.package->GetSection(1)->memory_block);
    EXPECT_EQ(set_.own_allocators.Find(kContextData), &set_.overrides[2]) << "member headers are found first";
}

TEST_F(ContextSet, TemporarySectionLoadsTheHeaderAndReservesNothing) {
    const size_t allocations_before = heap_.allocations.size();
    KZCONTEXTSETWRITER_SET set = TwoMemberSet();
    set.sections = {{kSetDram, kSetDram, 8, 64, 0}, {kSetTemp, kSetTemp, 8, 4096, 0}};
    ASSERT_EQ(Load(WriteSet(set)), 1);
    EXPECT_NE(set_.package, nullptr);
    EXPECT_EQ(set_.overrides, nullptr);
    EXPECT_EQ(set_.member_header_block, nullptr);
    EXPECT_EQ(DramBlock(&set_), 0u);
    EXPECT_EQ(heap_.allocations.size(), allocations_before + 1) << "only the header block";
    // Members then load through the set's own allocators.
    ASSERT_EQ(set_.LoadMember(ContextSetName("english"), &member_, 1), 1);
    EXPECT_EQ(Text("hello", 12), "hello, world");
}

TEST_F(ContextSet, ScratchBufferRoundsReservationsToSixteen) {
    KZCONTEXTSETWRITER_SET set = TwoMemberSet();
    set.sections = {{kSetDram, kSetDram, 4, 40, 100}, {kVram, kVram, 0, 17, 0}};
    std::vector<unsigned char> scratch(4096);
    ASSERT_EQ(Load(WriteSet(set), scratch.data(), scratch.size()), 1);
    // Header block, then the two reservations.
    ASSERT_GE(heap_.allocations.size(), 3u);
    for (size_t k = 1; k <= 2; ++k) {
        EXPECT_EQ(heap_.allocations[k].size % 16, 0u) << k;
        EXPECT_EQ(heap_.allocations[k].alignment % 16, 0u) << k;
    }
    EXPECT_EQ(heap_.allocations[1].size, 48u);
    EXPECT_EQ(heap_.allocations[2].size, 32u);
    EXPECT_EQ(set_.package->GetSection(0)->alignment, 16u);
    EXPECT_EQ(set_.package->GetSection(1)->alignment, 16u) << "no alignment still lands on sixteen";
    EXPECT_EQ(set_.overrides[0].capacity, 48u);
    ASSERT_EQ(set_.LoadMember(ContextSetName("english"), &member_, 1), 1);
    EXPECT_EQ(member_.package, set_.member_header_block);
}

TEST_F(ContextSet, CapacityNeverExceedsTheReservedBlock) {
    KZCONTEXTSETWRITER_SET set = TwoMemberSet();
    set.sections = {{kSetDram, kSetDram, 1, 20, 0}};
    ASSERT_EQ(Load(WriteSet(set)), 1);
    EXPECT_EQ(heap_.allocations[1].size, 20u);
    EXPECT_EQ(set_.overrides[0].capacity, 20u);
}

TEST_F(ContextSet, LoadingALoadedSetAnswersZeroWithoutTouchingIt) {
    ASSERT_EQ(Load(WriteSet(TwoMemberSet())), 1);
    KZSTATICCONTEXT_FILE* package = set_.package;
    auto* overrides = set_.overrides;
    const size_t allocations = heap_.allocations.size();
    EXPECT_EQ(Load(WriteSet(TwoMemberSet())), 0);
    EXPECT_EQ(set_.package, package);
    EXPECT_EQ(set_.overrides, overrides);
    EXPECT_EQ(heap_.allocations.size(), allocations);
    EXPECT_EQ(set_.LoadMember(ContextSetName("english"), &member_, 1), 1);
}

TEST_F(ContextSet, UnloadReturnsEveryBlockAndEmptiesTheSet) {
    std::vector<unsigned char> scratch(256);
    ASSERT_EQ(Load(WriteSet(TwoMemberSet()), scratch.data(), scratch.size()), 1);
    ASSERT_EQ(set_.LoadMember(ContextSetName("english"), &member_, 1), 1);
    EXPECT_EQ(set_.Unload(), 1);
    EXPECT_EQ(heap_.frees.size(), heap_.allocations.size());
    EXPECT_TRUE(set_.IsEmpty());
    EXPECT_EQ(set_.current_member, nullptr);
    EXPECT_EQ(set_.overrides, nullptr);
    EXPECT_EQ(set_.member_header_block, nullptr);
    EXPECT_EQ(set_.scratch_buffer, nullptr);
    EXPECT_EQ(set_.own_allocators.next, &set_.own_allocators);
    EXPECT_EQ(member_.package, nullptr);
    EXPECT_FALSE(set_.HasChildren());
    // And loads again.
    EXPECT_EQ(Load(WriteSet(TwoMemberSet())), 1);
}

TEST_F(ContextSet, MissingAllocatorsFailTheLoad) {
    KZCONTEXTSETWRITER_SET set = TwoMemberSet();
    set.sections = {{ContextSetName("NOWHERE"), kSetDram, 8, 64, 0}};
    EXPECT_EQ(Load(WriteSet(set)), 0);
    EXPECT_TRUE(set_.IsEmpty());
    EXPECT_EQ(heap_.frees.size(), heap_.allocations.size());

    allocators_[0].Unlink();
    EXPECT_EQ(Load(WriteSet(TwoMemberSet())), 0);
    EXPECT_TRUE(set_.IsEmpty());
}

// Set files that must be refused: each breaks one rule.
struct BAD_SET {
    const char* what;
    void (*spoil)(std::string* bytes);
};

const BAD_SET kBadSets[] = {
    {"the magic of a resource package", [](std::string* b) { PutAt<uint32_t>(b, 0, KZSTATICCONTEXT_MAGIC); }},
    {"header smaller than the set header", [](std::string* b) { PutAt<uint32_t>(b, 4, 0x30); }},
    {"header larger than the file", [](std::string* b) { PutAt<uint32_t>(b, 4, 0x100000); }},
    {"already relocated", [](std::string* b) { PutAt<uint32_t>(b, 0x0C, 1); }},
    {"negative member count", [](std::string* b) { PutAt<int32_t>(b, 0x30, -1); }},
    {"member count beyond the block", [](std::string* b) { PutAt<int32_t>(b, 0x30, 1000); }},
    {"member table outside the block", [](std::string* b) { PutAt<uint64_t>(b, 0x38, 0x10000); }},
    {"member table missing", [](std::string* b) { PutAt<uint64_t>(b, 0x38, 0); }},
    {"member table over the section table", [](std::string* b) { PutAt<uint64_t>(b, 0x38, 0x50 - 0x38 + 1); }},
    {"member table reaching back over the header",
     [](std::string* b) { PutAt<uint64_t>(b, 0x38, uint64_t{0x20} - 0x38 + 1); }},
    {"section table over the set header", [](std::string* b) { PutAt<uint64_t>(b, 0x18, 0x30 - 0x18 + 1); }},
    {"section count beyond the block", [](std::string* b) { PutAt<int32_t>(b, 0x10, 1000); }},
    {"unterminated member path",
     [](std::string* b) {
         // The last path's terminator overwritten up to the block's end.
         for (size_t at = b->size() - 8; at < b->size(); ++at) (*b)[at] = 'x';
     }},
    {"member path outside the block", [](std::string* b) { PutAt<uint64_t>(b, 0x50 + 56 + 8, 0x10000); }},
    {"member path missing", [](std::string* b) { PutAt<uint64_t>(b, 0x50 + 56 + 8, 0); }},
    {"member header alignment not a power of two", [](std::string* b) { PutAt<uint32_t>(b, 0x48, 3); }},
    {"section alignment not a power of two", [](std::string* b) { PutAt<uint32_t>(b, 0x50 + 8, 24); }},
    {"section with a memory block", [](std::string* b) { PutAt<uint64_t>(b, 0x50 + 48, 8); }},
    {"truncated file", [](std::string* b) { b->resize(0x40); }},
    {"empty file", [](std::string* b) { b->clear(); }},
};

TEST_F(ContextSet, CorruptSetFilesAreRefusedCleanly) {
    const std::string good = WriteSet(TwoMemberSet());
    for (const BAD_SET& bad : kBadSets) {
        SCOPED_TRACE(bad.what);
        std::string bytes = good;
        bad.spoil(&bytes);
        EXPECT_EQ(Load(bytes), 0);
        EXPECT_TRUE(set_.IsEmpty());
        EXPECT_EQ(set_.overrides, nullptr);
        EXPECT_EQ(heap_.frees.size(), heap_.allocations.size());
    }
    EXPECT_EQ(Load(good), 1) << "the unspoilt file loads";
}

TEST_F(ContextSet, PathOverTheMemberTableIsRefused) {
    // The first member's path pointing at the second member's entry, whose
    // path reference relocation rewrites.
    std::string bytes = WriteSet(TwoMemberSet());
    const uint64_t field_at = 0x50 + 56 + 8;
    PutAt<uint64_t>(&bytes, field_at, 8 + 1);
    EXPECT_EQ(Load(bytes), 0);
    EXPECT_TRUE(set_.IsEmpty());
}

TEST_F(ContextSet, EveryByteFlipLoadsOrFailsCleanly) {
    const std::string good = WriteSet(TwoMemberSet());
    for (size_t at = 0; at < good.size(); ++at) {
        for (unsigned char mask : {0x01, 0x80, 0xFF}) {
            std::string bytes = good;
            bytes[at] = static_cast<char>(bytes[at] ^ mask);
            if (Load(bytes)) {
                set_.LoadMember(ContextSetName("english"), &member_, 1);
                set_.Unload();
            }
            ASSERT_TRUE(set_.IsEmpty()) << at;
            ASSERT_EQ(heap_.frees.size(), heap_.allocations.size()) << at;
        }
    }
}

// ---------------------------------------------------------------------------
// The bump allocator

TEST(ContextSetOverrideAllocator, BumpsFromTheBaseWithinItsCapacity) {
    alignas(16) unsigned char block[64];
    KZCONTEXTSET::OVERRIDE_ALLOCATOR bump;
    bump.base = block;
    bump.capacity = 48;
    // Before a member load resets it the cursor is nowhere: nothing is handed out.
    EXPECT_EQ(bump.Allocate(8, 8, 0, 0), nullptr);
    bump.cursor = block;

    struct STEP {
        uint64_t size;
        uint32_t alignment;
        long expected;  // offset from the base, -1 for null
    };
    const STEP steps[] = {
        {3, 1, 0}, {8, 8, 8}, {1, 0, 16}, {16, 16, 32}, {1, 1, -1}, {0, 1, 48}, {0, 16, 48}, {UINT64_MAX, 1, -1},
    };
    for (const STEP& step : steps) {
        void* got = bump.Allocate(step.size, step.alignment, 0, 0);
        EXPECT_EQ(got, step.expected < 0 ? nullptr : block + step.expected)
            << step.size << " aligned " << step.alignment;
    }
    EXPECT_EQ(bump.Free(block), 1);
    EXPECT_EQ(bump.GetHeap(), nullptr);
}

TEST(ContextSetOverrideAllocator, IdentifiesItselfAsAResourceAllocator) {
    KZCONTEXTSET::OVERRIDE_ALLOCATOR bump;
    EXPECT_EQ(bump.ClassIdOf(), KZStringCrcConst("KZCONTEXTSET::OVERRIDE_ALLOCATOR"));
    EXPECT_EQ(bump.IsKindOf(KZRESOURCEALLOCATOR::ClassId), &bump);
    EXPECT_EQ(bump.IsKindOf(KZBASECLASS::ClassId), &bump);
    EXPECT_EQ(bump.IsKindOf(KZRESOURCEALLOCATOR_SENTINEL::ClassId), nullptr);
    KZCONTEXTSET set;
    EXPECT_EQ(set.ClassIdOf(), 0xA375045Bu);
    EXPECT_EQ(set.IsKindOf(KZRESOURCECONTEXT::ClassId), &set);
    EXPECT_EQ(set.IsKindOf(KZSTATICCONTEXT::ClassId), nullptr);
}

TEST(ContextSetHeader, RelocationTurnsMemberReferencesIntoAddressesOnce) {
    std::string bytes = WriteSet(TwoMemberSet());
    std::vector<uint64_t> storage((bytes.size() + 7) / 8);
    std::memcpy(storage.data(), bytes.data(), bytes.size());
    auto* header = reinterpret_cast<KZCONTEXTSET_FILE*>(storage.data());
    ASSERT_TRUE(KZContextSet_ValidateHeader(header, bytes.size()));
    ASSERT_EQ(KZContextSet_RelocateHeader(header), 1);
    KZCONTEXTSET_MEMBER* french = header->FindMember(ContextSetName("french"));
    ASSERT_NE(french, nullptr);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(french->path)), u"SET:french.iff");
    EXPECT_EQ(header->GetSection(0)->size, 64u);
    const uint64_t path = french->path;
    EXPECT_EQ(KZContextSet_RelocateHeader(header), 0);
    EXPECT_EQ(french->path, path);
    EXPECT_EQ(header->FindMember(ContextSetName("german")), nullptr);
}

}  // namespace
