#include "kzlibrary/text/kzlocalize.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/resource/kzpackagewriter.h"
#include "kzlibrary/resource/kzresource_testing.h"
#include "kzlibrary/resource/kzstaticcontext.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzgametext.h"
#include "kzlibrary/text/kzlocalizewriter.h"
#include "kzlibrary/text/kztext_testing.h"

namespace {

using kzresource_testing::PACKAGE;
using kzresource_testing::TEST_CONTEXT;

std::string TableBytes(std::vector<KZLOCALIZEWRITER_ENTRY> entries, int keys_per_node = 15) {
    std::string bytes;
    EXPECT_TRUE(KZLocalizeWriter_WriteTable(std::move(entries), &bytes, keys_per_node));
    return bytes;
}

// One string table in a package of its own, loaded into a context, linked
// and unlinked through the string-table handler.
class LOADED_TABLE {
public:
    explicit LOADED_TABLE(const std::string& bytes)
        : size_(bytes.size()),
          package_(kzresource_testing::DramOnly(), {{0x1234, KZLOCALIZE_TABLE_TYPE, {bytes}}}),
          context_(&package_) {
        context_.Load(0x77, u"table", nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, nullptr);
    }
    ~LOADED_TABLE() { Unlink(); }

    int Link() { return KZLocalize_GetResourceHandler()->InitInContext(record(), package_.header(), &context_, 0, 0); }
    int Unlink() { return KZLocalize_GetResourceHandler()->DeinitSimple(record(), package_.header()); }
    std::string Data() const { return std::string(package_.block(0), size_); }
    KZSTATICCONTEXT_RESOURCE* record() { return package_.record(0); }

private:
    size_t size_;
    PACKAGE package_;
    TEST_CONTEXT context_;
};

std::unique_ptr<LOADED_TABLE> Load(std::vector<KZLOCALIZEWRITER_ENTRY> entries, int keys_per_node = 15) {
    auto table = std::make_unique<LOADED_TABLE>(TableBytes(std::move(entries), keys_per_node));
    EXPECT_EQ(table->Link(), 1);
    return table;
}

std::u16string Find(uint32_t id) {
    const kzwchar* text = KZLocalize_Get()->FindText(id);
    return text ? std::u16string(text) : u"<null>";
}

std::vector<KZLOCALIZEWRITER_ENTRY> Numbered(std::initializer_list<uint32_t> ids) {
    std::vector<KZLOCALIZEWRITER_ENTRY> entries;
    for (uint32_t id : ids) entries.push_back({id, u"t" + std::u16string(1, char16_t(u'0' + id / 10 % 10))});
    return entries;
}

TEST(LocalizeTables, LaterTableWinsAndEarlierAnswersAfterUnload) {
    auto first = Load({{1, u"one"}, {7, u"seven (first)"}});
    auto second = Load({{7, u"seven (second)"}, {9, u"nine"}});
    EXPECT_EQ(Find(7), u"seven (second)");
    EXPECT_EQ(Find(1), u"one");
    EXPECT_EQ(Find(9), u"nine");

    EXPECT_EQ(second->Unlink(), 1);
    EXPECT_EQ(Find(7), u"seven (first)");
    EXPECT_EQ(Find(9), u"<null>");
    first->Unlink();
    EXPECT_EQ(Find(1), u"<null>");
}

TEST(LocalizeTables, EmptyRootAnswersNullForEveryId) {
    auto table = Load({});
    for (uint32_t id : {0u, 1u, 0x80000000u, 0xFFFFFFFFu}) EXPECT_EQ(Find(id), u"<null>") << id;
}

// With two keys a node, ids 10..50 give a root {20, 40} over three leaves
// (c = k + 1); ids 10..40 give a root {20, 40} over two (c = k).
TEST(LocalizeTables, LookupWalksTheTreeShapes) {
    struct CASE {
        std::vector<KZLOCALIZEWRITER_ENTRY> entries;
        uint32_t id;
        bool found;
    };
    const auto five = Numbered({10, 20, 30, 40, 50});
    const auto four = Numbered({10, 20, 30, 40});
    const CASE cases[] = {
        {five, 10, true},   // smallest key
        {five, 50, true},   // largest key, in the last child
        {five, 20, true},   // a root key
        {five, 5, false},   // below every key of the root and of its first child
        {five, 35, false},  // between keys of a leaf
        {five, 51, false},  // above the largest key
        {four, 40, true},   // largest key, at the root
        {four, 41, false},  // above every key of a node without a last child
        {four, 0xFFFFFFFFu, false},
    };
    for (const CASE& c : cases) {
        auto table = Load(c.entries, 2);
        EXPECT_EQ(Find(c.id) != u"<null>", c.found) << c.id << " among " << c.entries.size();
    }
}

TEST(LocalizeTables, DeepTreesFindEveryIdAndMissTheOthers) {
    std::vector<KZLOCALIZEWRITER_ENTRY> entries;
    for (uint32_t id = 2; id <= 2000; id += 2) entries.push_back({id * 0x9E3779B1u, u"x"});
    for (int keys : {1, 3, 15}) {
        auto table = Load(entries, keys);
        for (const auto& entry : entries) ASSERT_EQ(Find(entry.id), u"x") << keys;
        for (uint32_t id = 3; id <= 2001; id += 2) ASSERT_EQ(Find(id * 0x9E3779B1u), u"<null>") << keys;
    }
}

TEST(LocalizeTables, UnsignedOrderOfIds) {
    auto table = Load({{0x7FFFFFFF, u"low"}, {0x80000000, u"high"}, {0xFFFFFFFF, u"top"}}, 1);
    EXPECT_EQ(Find(0x80000000), u"high");
    EXPECT_EQ(Find(0xFFFFFFFF), u"top");
    EXPECT_EQ(Find(0x7FFFFFFF), u"low");
}

TEST(LocalizeTables, LinkAndUnlinkRoundTripTheSelfRelativeFields) {
    const std::string stored = TableBytes(Numbered({10, 20, 30}));
    LOADED_TABLE table(stored);
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(table.Link(), 1);
        EXPECT_NE(table.Data(), stored);
        EXPECT_EQ(Find(20), u"t2");
        ASSERT_EQ(table.Unlink(), 1);
        // The node and text fields and everything after them are stored as
        // written; the links, left pointing at the table itself, are stored
        // self-relative too (field + v - 1 = the table).
        const std::string data = table.Data();
        EXPECT_EQ(data.substr(16), stored.substr(16));
        int64_t next = 0, previous = 0;
        std::memcpy(&next, data.data(), 8);
        std::memcpy(&previous, data.data() + 8, 8);
        EXPECT_EQ(next, 1);
        EXPECT_EQ(previous, -7);
        EXPECT_EQ(Find(20), u"<null>");
    }
}

TEST(LocalizeTables, RelocationUsesFieldAddressPlusValueMinusOne) {
    alignas(8) unsigned char block[64] = {};
    auto* table = reinterpret_cast<LOCALIZE_TEXT_TABLE*>(block);
    const uint64_t to_node = 32 - 16 + 1, to_text = 40 - 24 + 1;
    std::memcpy(&block[16], &to_node, 8);
    std::memcpy(&block[24], &to_text, 8);
    LocalizeTextTable_Relocate(table);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(table->nodes), block + 32);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(table->texts), block + 40);
    EXPECT_EQ(table->next, nullptr);  // 0 stays "no address"
    LocalizeTextTable_MakeSelfRelative(table);
    uint64_t stored = 0;
    std::memcpy(&stored, &block[16], 8);
    EXPECT_EQ(stored, to_node);
}

TEST(LocalizeTables, LinkingTwiceKeepsTheAddresses) {
    auto table = Load(Numbered({10, 20}));
    EXPECT_EQ(table->Link(), 1);
    EXPECT_EQ(Find(10), u"t1");
    table->Unlink();
    EXPECT_EQ(Find(10), u"<null>");
    EXPECT_EQ(table->Unlink(), 1);  // not linked: nothing to do
}

TEST(LocalizeTables, ResourceWithoutDataIsRefused) {
    PACKAGE package(kzresource_testing::DramOnly(), {{0x1234, KZLOCALIZE_TABLE_TYPE, {std::nullopt}}});
    TEST_CONTEXT context(&package);
    context.Load(0x77, u"x", nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(KZLocalize_GetResourceHandler()->Init(package.record(0), package.header(), &context), 0);
    EXPECT_EQ(KZLocalize_GetResourceHandler()->DeinitSimple(package.record(0), package.header()), 1);
}

// A corrupt tree whose child leads back to the root ends the walk.
TEST(LocalizeTables, CyclicTreeEndsTheLookup) {
    alignas(8) unsigned char block[32 + 2 * 128 + 4] = {};
    auto* table = reinterpret_cast<LOCALIZE_TEXT_TABLE*>(block);
    auto* nodes = reinterpret_cast<LOCALIZE_TEXT_NODE*>(block + 32);
    nodes[0] = {1, 1, 1, 0, {{50, 0}}};
    nodes[1] = {99, 2, 1, 0, {{10, 0}}};  // key count beyond the node (clamped); its first child is itself
    table->nodes = nodes;
    table->texts = reinterpret_cast<const kzwchar*>(block + 32 + 256);
    EXPECT_EQ(LocalizeTextTable_Find(table, 5), nullptr);   // walks into the loop
    EXPECT_EQ(LocalizeTextTable_Find(table, 20), nullptr);  // scans only the node's 15 keys
    EXPECT_EQ(LocalizeTextTable_Find(table, 60), nullptr);
}

TEST(LocalizeText, AppendTextFormatsAgainstThePack) {
    auto table = Load({{5, u"{0} of {1}"}, {6, u"[{0:u}]"}});
    KZRESIZABLESTRING out;
    const int32_t a = 3, b = 4;
    auto pack = KZFormatArgs(a, b);
    pack.cursor = 7;
    EXPECT_EQ(KZLocalize_AppendText(&out, 5, pack), 0);
    EXPECT_EQ(pack.cursor, 0);
    EXPECT_EQ(kztest::WideOf(out), u"3 of 4");
    out.Clear();
    EXPECT_EQ(KZLocalize_AppendText(&out, 99, pack), 0);
    EXPECT_EQ(out.GetLength(), 0);

    // An id parameter: the text under the token's format words; unknown ids empty.
    const uint32_t id = 6, missing = 12345;
    const KZFORMAT_ARGUMENT entries[] = {{&id, KZLocalize_ProcessIdParameter, 4, KZFORMAT_VALUE_UNSIGNED},
                                         {&missing, KZLocalize_ProcessIdParameter, 4, KZFORMAT_VALUE_UNSIGNED}};
    KZFORMAT_ARGUMENT_PACK ids{0, 2, entries};
    EXPECT_EQ(kztest::FormatText(u"<{0:u}|{1}>", &ids), u"<[{0:U}]|>");
}

// ---------------------------------------------------------------------------
// Parameter tokens

TEST(LocalizeTokens, ReadTokenCrcFoldsCaseAndEndsOnTheEmptyText) {
    const kzwchar* cursor = u"player:Name}tail";
    EXPECT_EQ(KZText_ReadTokenCrc(&cursor), KZString_CrcNarrow("PLAYER", 6));
    EXPECT_EQ(KZText_ReadTokenCrc(&cursor), KZString_CrcNarrow("NAME", 4));
    EXPECT_EQ(*cursor, 0);
    EXPECT_EQ(KZText_ReadTokenCrc(&cursor), 0u);

    const kzwchar* at_end = u"last";
    const kzwchar* start = at_end;
    EXPECT_EQ(KZText_ReadTokenCrc(&at_end), KZString_CrcNarrow("LAST", 4));
    EXPECT_EQ(at_end, start + 4);
    EXPECT_EQ(KZText_ReadTokenCrc(nullptr), 0u);
    const kzwchar* empty_word = u":X";
    EXPECT_EQ(KZText_ReadTokenCrc(&empty_word), 0u);
    EXPECT_EQ(KZText_ReadTokenCrc(&empty_word), KZString_CrcNarrow("X", 1));
}

TEST(LocalizeTokens, GameTextReadKeepsCaseAndMovesPastTheBrace) {
    const kzwchar* cursor = u"Name}rest";
    string_crc hash = 1;
    GameText_ReadTokenCrc(&hash, &cursor);
    EXPECT_EQ(hash, KZString_CrcNarrow("Name", 4));
    EXPECT_EQ(std::u16string(cursor), u"rest");
}

TEST(LocalizeTokens, TokenToInteger) {
    const std::pair<const char*, int32_t> cases[] = {{"0", 0},     {"1", 1},     {"100", 100}, {"101", 0},
                                                     {"-1", -1},   {"-10", -10}, {"-11", 0},   {"42", 42},
                                                     {"NAME", 0}};
    for (const auto& [word, value] : cases)
        EXPECT_EQ(GameText_TokenToInteger(KZString_CrcNarrow(word, 8)), value) << word;
}

class RECORDING_PARAMETER_HANDLER : public KZLOCALIZE_PARAMETER_HANDLER {
public:
    explicit RECORDING_PARAMETER_HANDLER(const char* word, const char16_t* writes = u"")
        : KZLOCALIZE_PARAMETER_HANDLER(KZString_CrcNarrowUpper(word, 64)), writes_(writes) {}
    void ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER* list, KZSTRINGBUFFER* buffer, const kzwchar** cursor) override {
        ++calls;
        seen_list = list;
        while (string_crc word = KZText_ReadTokenCrc(cursor)) words.push_back(word);
        buffer->AppendWideString(writes_);
    }
    int calls = 0;
    KZLOCALIZE_PARAMETER_HANDLER* seen_list = nullptr;
    std::vector<string_crc> words;

private:
    const char16_t* writes_;
};

bool InList(const KZLOCALIZE_PARAMETER_HANDLER* handler) {
    auto* head = GameText_GetParameterAnchor();
    for (auto* at = head->next; at != head; at = at->next)
        if (at == handler) return true;
    return false;
}

TEST(LocalizeTokens, RegistrationsAreCounted) {
    RECORDING_PARAMETER_HANDLER handler("PLAYER");
    handler.Register();
    handler.Register();
    handler.Unregister();
    EXPECT_TRUE(InList(&handler));
    handler.Unregister();
    EXPECT_FALSE(InList(&handler));
    EXPECT_FALSE(handler.IsLinked());
    handler.Unregister();
    EXPECT_EQ(handler.registration_count, 0u);
    EXPECT_FALSE(handler.IsLinked());
    EXPECT_EQ(GameText_GetParameterAnchor()->registration_count, 1u);
}

std::u16string Dispatch(const char16_t* format) {
    auto* head = GameText_GetParameterAnchor();
    const KZFORMAT_ARGUMENT entry{head, KZLocalize_DispatchParameter, 8, KZFORMAT_VALUE_OTHER};
    KZFORMAT_ARGUMENT_PACK pack{0, 1, &entry};
    return kztest::FormatText(format, &pack);
}

TEST(LocalizeTokens, DispatchReachesTheNewestHandlerOfTheWord) {
    RECORDING_PARAMETER_HANDLER older("player", u"old");
    RECORDING_PARAMETER_HANDLER newer("PLAYER", u"new");
    RECORDING_PARAMETER_HANDLER team("TEAM", u"team");
    older.Register();
    newer.Register();
    team.Register();
    EXPECT_EQ(Dispatch(u"<{0:Player:name:2}>"), u"<new>");
    EXPECT_EQ(newer.calls, 1);
    EXPECT_EQ(older.calls, 0);
    EXPECT_EQ(newer.seen_list, GameText_GetParameterAnchor());
    EXPECT_EQ(newer.words, (std::vector<string_crc>{KZString_CrcNarrow("NAME", 4), KZString_CrcNarrow("2", 1)}));

    newer.Unregister();
    EXPECT_EQ(Dispatch(u"{0:PLAYER}"), u"old");
    EXPECT_EQ(Dispatch(u"[{0:COACH:NAME}]"), u"[]");  // nobody owns the word
    EXPECT_EQ(Dispatch(u"[{0}]"), u"[]");              // no words at all
    EXPECT_EQ(Dispatch(u"[{0::PLAYER}]"), u"[]");      // empty first word
    older.Unregister();
    team.Unregister();
}

TEST(LocalizeTokens, HandlerWordAloneLeavesTheCursorOnTheEmptyText) {
    RECORDING_PARAMETER_HANDLER handler("PLAYER", u"p");
    handler.Register();
    EXPECT_EQ(Dispatch(u"a{0:PLAYER}b"), u"apb");
    EXPECT_EQ(handler.calls, 1);
    EXPECT_TRUE(handler.words.empty());
    handler.Unregister();
}

TEST(LocalizeTokens, DestroyedHandlerLeavesTheList) {
    {
        RECORDING_PARAMETER_HANDLER handler("SHORTLIVED");
        handler.Register();
    }
    EXPECT_EQ(Dispatch(u"[{0:SHORTLIVED}]"), u"[]");
}

TEST(LocalizeTokens, NamedText) {
    struct RECORD {
        const kzwchar* name;
    } record{u"Ada"}, unnamed{nullptr};
    KZRESIZABLESTRING out;
    const kzwchar* cursor = u"name}";
    GameText_WriteNamedText(&out, &record, &cursor);
    cursor = u"TITLE}";
    GameText_WriteNamedText(&out, &record, &cursor);
    cursor = u"NAME";
    GameText_WriteNamedText(&out, &unnamed, &cursor);
    cursor = u"NAME";
    GameText_WriteNamedText(&out, nullptr, &cursor);
    EXPECT_EQ(kztest::WideOf(out), u"Ada");
}

// ---------------------------------------------------------------------------
// The text form of tables

TEST(LocalizeWriter, ParsesIdsTextsAndEscapes) {
    std::vector<KZLOCALIZEWRITER_ENTRY> entries;
    std::string error;
    ASSERT_TRUE(KZLocalizeWriter_ParseText("# comment\n0x1A\tline\\none\r\n\nMENU_TITLE\tCaf\xC3\xA9 \xF0\x9F\x8F\x80\n",
                                           &entries, &error))
        << error;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].id, 0x1Au);
    EXPECT_EQ(entries[0].text, u"line\none");
    EXPECT_EQ(entries[1].id, KZString_CrcNarrow("MENU_TITLE", 10));
    EXPECT_EQ(entries[1].text, u"Caf\u00e9 \U0001F3C0");
}

TEST(LocalizeWriter, RejectsBadLinesAndDuplicates) {
    std::vector<KZLOCALIZEWRITER_ENTRY> entries;
    std::string error;
    EXPECT_FALSE(KZLocalizeWriter_ParseText("ok\tfine\nno tab here\n", &entries, &error));
    EXPECT_EQ(error, "line 2: no tab between the id and the text");
    EXPECT_FALSE(KZLocalizeWriter_ParseText("0x1\t\xC3(\n", &entries, &error));
    EXPECT_EQ(error, "line 1: malformed UTF-8");
    EXPECT_FALSE(KZLocalizeWriter_ParseText("0xZZ\ttext\n", &entries, &error));
    std::string bytes;
    EXPECT_FALSE(KZLocalizeWriter_WriteTable({{1, u"a"}, {1, u"b"}}, &bytes));
    EXPECT_FALSE(KZLocalizeWriter_WriteTable({{1, u"a"}}, &bytes, 16));
    EXPECT_TRUE(bytes.empty());
}

}  // namespace

namespace {

TEST(LocalizeModule, StartsFromTheInitListAndRegistersTheTableHandler) {
    KZLOCALIZE* module = KZLocalize_Get();
    bool listed = false;
    for (KZLIBRARY::INIT_FUNCTION* node = KZLibrary_FirstInitFunction(); node;
         node = KZLibrary_NextInitFunction(node))
        listed |= node == module;
    EXPECT_TRUE(listed);
    EXPECT_EQ(module->priority, 0);
    EXPECT_EQ(module->ClassIdOf(), KZStringCrcConst("KZLOCALIZE"));
    EXPECT_NE(module->IsKindOf(KZLIBRARY::INIT_FUNCTION::ClassId), nullptr);

    module->Init();
    EXPECT_EQ(KZResource_GetGlobal()->Find(KZLOCALIZE_TABLE_TYPE), KZLocalize_GetResourceHandler());
    EXPECT_EQ(KZLocalize_GetResourceHandler()->IsWorkerSafe(KZLOCALIZE_TABLE_TYPE), 0);
    EXPECT_EQ(KZLocalize_GetResourceHandler()->Deinit(nullptr, nullptr, nullptr), 1);
    KZLocalize_GetResourceHandler()->Unlink();

    auto* sentinel = GameText_GetParameterAnchor();
    EXPECT_EQ(sentinel->token_hash, 0u);
    EXPECT_EQ(sentinel->ClassIdOf(), KZStringCrcConst("KZLOCALIZE_PARAMETER_HANDLER_LIST::SENTINEL"));
    EXPECT_NE(sentinel->IsKindOf(KZLOCALIZE_PARAMETER_HANDLER::ClassId), nullptr);
}

}  // namespace

// The whole road: a package written by the package writer, loaded by a
// static context whose handler list holds the string-table handler.
namespace {

class LocalizePackages : public ::testing::Test {
protected:
    LocalizePackages() : device_("LOCPKG:") {
        KZRESULT result;
        KZFile_Get()->RegisterDevice(&result, &device_);
        kzresource_testing::LinkLoadAllocators(allocators_, &allocator_list_);
        handlers_.RegisterHandler(KZLocalize_GetResourceHandler());
    }
    ~LocalizePackages() override {
        older_.Unload();
        newer_.Unload();
        KZLocalize_GetResourceHandler()->Unlink();
        KZRESULT result;
        KZFile_Get()->UnregisterDevice(&result, KZStringCrcConst("LOCPKG:"));
    }
    int Load(KZSTATICCONTEXT* context, const char* file, std::vector<KZLOCALIZEWRITER_ENTRY> entries) {
        KZPACKAGEWRITER_PACKAGE package;
        package.sections.push_back({KZRESOURCE_SECTION::DRAM, KZRESOURCE_SECTION::DRAM, 8, false});
        package.records.push_back({KZStringCrcConst("english"), KZLOCALIZE_TABLE_TYPE, {TableBytes(entries)}});
        std::string bytes;
        EXPECT_TRUE(KZPackageWriter_Write(package, &bytes));
        device_.files[file] = bytes;
        std::u16string path = u"LOCPKG:";
        for (const char* c = file; *c; ++c) path += static_cast<char16_t>(*c);
        return context->Load(KZStringCrcConst("LOCALIZATION"), path.c_str(), &allocator_list_, nullptr, &handlers_,
                             nullptr, nullptr, 0, -1, 0, __LINE__, nullptr);
    }

    kzfile_testing::LOGGING_DEVICE device_;
    KZRESOURCEGLOBAL_HEAP_ALLOCATOR allocators_[3];
    KZRESOURCEALLOCATOR_SENTINEL allocator_list_;
    KZRESOURCEHANDLER_SENTINEL handlers_;
    KZSTATICCONTEXT older_, newer_;
};

TEST_F(LocalizePackages, LoadingAndUnloadingPackagesLinksAndUnlinksTheirTables) {
    ASSERT_EQ(Load(&older_, "old.iff", {{1, u"old one"}, {2, u"two"}}), 1);
    ASSERT_EQ(Load(&newer_, "new.iff", {{1, u"new one"}}), 1);
    EXPECT_EQ(Find(1), u"new one");
    EXPECT_EQ(Find(2), u"two");
    newer_.Unload();
    EXPECT_EQ(Find(1), u"old one");
    older_.Unload();
    EXPECT_EQ(Find(2), u"<null>");
}

}  // namespace

namespace {

// Damaged copies of a sound table (a root over three leaves) and whether
// each still passes.
TEST(LocalizeTables, DamagedTablesAreNotSound) {
    const std::string sound = TableBytes(Numbered({10, 20, 30, 40, 50}), 2);
    auto node_at = [](std::string& bytes, int index) {
        return reinterpret_cast<LOCALIZE_TEXT_NODE*>(bytes.data() + 32 + 128 * index);
    };
    struct CASE {
        const char* what;
        void (*damage)(std::string& bytes, LOCALIZE_TEXT_NODE* root, LOCALIZE_TEXT_NODE* leaf);
        int64_t room_change;
        bool sound;
    };
    const CASE cases[] = {
        {"as written", [](std::string&, LOCALIZE_TEXT_NODE*, LOCALIZE_TEXT_NODE*) {}, 0, true},
        {"more room after it", [](std::string&, LOCALIZE_TEXT_NODE*, LOCALIZE_TEXT_NODE*) {}, 64, true},
        {"sixteen keys", [](std::string&, LOCALIZE_TEXT_NODE* root, LOCALIZE_TEXT_NODE*) { root->key_count = 16; }, 0,
         false},
        {"children past the end",
         [](std::string&, LOCALIZE_TEXT_NODE* root, LOCALIZE_TEXT_NODE*) { root->first_child = 3; }, 0, false},
        {"children starting at the root",
         [](std::string&, LOCALIZE_TEXT_NODE* root, LOCALIZE_TEXT_NODE*) { root->first_child = 0; }, 0, false},
        {"negative text offset",
         [](std::string&, LOCALIZE_TEXT_NODE*, LOCALIZE_TEXT_NODE* leaf) { leaf->entries[0].text_offset = -1; }, 0,
         false},
        {"text offset past the end",
         [](std::string&, LOCALIZE_TEXT_NODE*, LOCALIZE_TEXT_NODE* leaf) { leaf->entries[0].text_offset = 1000; }, 0,
         false},
        {"last text cut", [](std::string&, LOCALIZE_TEXT_NODE*, LOCALIZE_TEXT_NODE*) {}, -2, false},
        {"no node array", [](std::string& bytes, LOCALIZE_TEXT_NODE*, LOCALIZE_TEXT_NODE*) { std::memset(&bytes[16], 0, 8); },
         0, false},
        {"node array before the table",
         [](std::string& bytes, LOCALIZE_TEXT_NODE*, LOCALIZE_TEXT_NODE*) {
             const int64_t back = -64;
             std::memcpy(&bytes[16], &back, 8);
         },
         0, false},
        {"misaligned node array", [](std::string& bytes, LOCALIZE_TEXT_NODE*, LOCALIZE_TEXT_NODE*) { bytes[16] += 2; },
         0, false},
    };
    for (const CASE& c : cases) {
        std::string bytes = sound;
        bytes.append(64, '\0');
        c.damage(bytes, node_at(bytes, 0), node_at(bytes, 1));
        std::vector<uint64_t> aligned((bytes.size() + 7) / 8);
        std::memcpy(aligned.data(), bytes.data(), bytes.size());
        const uint64_t room = sound.size() + c.room_change;
        EXPECT_EQ(LocalizeTextTable_IsSound(reinterpret_cast<LOCALIZE_TEXT_TABLE*>(aligned.data()), room), c.sound)
            << c.what;
    }
    EXPECT_FALSE(LocalizeTextTable_IsSound(nullptr, 1000));
}

TEST(LocalizeTables, UnsoundTableInAPackageIsNotLinked) {
    std::string bytes = TableBytes(Numbered({10, 20, 30}));
    reinterpret_cast<LOCALIZE_TEXT_NODE*>(bytes.data() + 32)->entries[2].text_offset = 5000;
    LOADED_TABLE table(bytes);
    EXPECT_EQ(table.Link(), 0);
    EXPECT_EQ(Find(10), u"<null>");
    EXPECT_EQ(table.Data(), bytes);  // left as stored
}

}  // namespace
