#include "common/kzui/kzscripthost.h"

#include <angelscript.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/input/controllerassign.h"
#include "common/kzui/kzangelscriptresourcehandler.h"
#include "common/kzui/kzscriptnatives.h"
#include "common/kzui/kzscriptstring.h"
#include "common/kzui/kzscripttypes.h"
#include "common/kzui/kzui.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/heap/kzgeneralheap.h"
#include "kzlibrary/heap/kzheap.h"

// The script library is built without this program's type information, so
// the sanitizer cannot check the dynamic types of its objects: the helpers
// that call into the engine are marked.
#define SCRIPT_CALLS __attribute__((no_sanitize("vptr")))

namespace {

class BYTES final : public asIBinaryStream {
public:
    int Read(void*, asUINT) override { return -1; }
    int Write(const void* ptr, asUINT size) override {
        const auto* bytes = static_cast<const unsigned char*>(ptr);
        data.insert(data.end(), bytes, bytes + size);
        return 0;
    }
    std::vector<unsigned char> data;
};

// A compiled module as a package would hold it once set up.
struct MODULE {
    std::string name;
    std::vector<unsigned char> code;
    KZANGELSCRIPT_RESOURCE resource{};
    void Point() {
        resource.name = reinterpret_cast<uint64_t>(name.c_str());
        resource.code = reinterpret_cast<uint64_t>(code.data());
        resource.size = static_cast<uint32_t>(code.size());
    }
};

KZANGELSCRIPT_HOST* g_host_for_nesting = nullptr;
int g_nest_depth = 0;
int g_deepest = 0;

// "int Nest(int)": calls the script function "int Down(int)" again, one level deeper.
int Nest(int) {
    ++g_nest_depth;
    g_deepest = g_nest_depth > g_deepest ? g_nest_depth : g_deepest;
    uint64_t result = 0;
    KZAngelScript_CallFunction(g_host_for_nesting, "nest", "int Down(int)", &result, nullptr);
    --g_nest_depth;
    return static_cast<int>(result);
}

SCRIPT_CALLS asUINT FunctionCount(asIScriptEngine* engine) { return engine->GetGlobalFunctionCount(); }
SCRIPT_CALLS asPWORD Property(asIScriptEngine* engine, asEEngineProp property) {
    return engine->GetEngineProperty(property);
}
// A second engine registered like the game's plus one native the game lacks.
SCRIPT_CALLS asIScriptEngine* EngineWithAnExtraNative() {
    asIScriptEngine* other = asCreateScriptEngine(ANGELSCRIPT_VERSION);
    ScriptTypes_Register(other);
    if (!Script_RegisterGlobalFunctions(other)) return other;
    other->RegisterGlobalFunction("void NotInTheGame()", asFUNCTION(+[] {}), asCALL_CDECL);
    return other;
}
SCRIPT_CALLS void Release(asIScriptEngine* engine) { engine->ShutDownAndRelease(); }

class ScriptHostTest : public ::testing::Test {
protected:
    SCRIPT_CALLS ScriptHostTest() : memory_(24u << 20) {
        heap_.ConstructNamed(0, nullptr, 0, u"script host test");
        heap_.AddMemory(memory_.data(), memory_.size(), KZ_FILE_HASH, __LINE__, 0);
        host_ = KZAngelScript_GetHost();
        // A host another test (or the boot) left running belongs to another heap.
        KZAngelScript_Shutdown(host_);
        EXPECT_TRUE(KZAngelScript_Init(host_, &heap_));
        registered_ = Script_RegisterGlobalFunctions(host_->engine);
        host_->engine->RegisterGlobalFunction("int Nest(int)", asFUNCTION(Nest), asCALL_CDECL);
        g_host_for_nesting = host_;
    }
    ~ScriptHostTest() override {
        KZAngelScript_Shutdown(host_);
        heap_.RemoveMemory(memory_.data(), memory_.size());
    }
    // Compiles source into byte code with the host's engine, as the compiler tool does.
    SCRIPT_CALLS MODULE Compile(const std::string& name, const char* source, asIScriptEngine* engine = nullptr) {
        if (!engine) engine = host_->engine;
        MODULE module;
        module.name = name;
        asIScriptModule* scratch = engine->GetModule("scratch", asGM_ALWAYS_CREATE);
        EXPECT_GE(scratch->AddScriptSection(name.c_str(), source), 0);
        EXPECT_GE(scratch->Build(), 0) << source;
        BYTES bytes;
        EXPECT_GE(scratch->SaveByteCode(&bytes, true), 0);
        scratch->Discard();
        module.code = bytes.data;
        module.Point();
        return module;
    }
    bool Call(const char* module, const char* declaration, uint64_t* result = nullptr, std::string* error = nullptr) {
        return KZAngelScript_CallFunction(host_, module, declaration, result, error);
    }

    std::vector<unsigned char> memory_;
    KZHEAP heap_;
    KZANGELSCRIPT_HOST* host_ = nullptr;
    bool registered_ = false;
};

TEST_F(ScriptHostTest, EveryDeclarationRegistersAndTheTypesBringTheRest) {
    EXPECT_TRUE(registered_);
    // 771 natives, 7 from the types, and the test's own "Nest".
    EXPECT_EQ(FunctionCount(host_->engine), 771u + 7u + 1u);
    EXPECT_EQ(Property(host_->engine, asEP_INIT_GLOBAL_VARS_AFTER_BUILD), 1u);  // engine left at its defaults
}

TEST_F(ScriptHostTest, ModulesLiveByTheirLoadCounts) {
    MODULE module = Compile("counted", "int One() { return 1; }");
    ASSERT_TRUE(KZAngelScript_LoadModule(host_, &module.resource));
    ASSERT_TRUE(KZAngelScript_LoadModule(host_, &module.resource));
    EXPECT_EQ(KZAngelScript_GetLoadCount("counted"), 2u);
    EXPECT_TRUE(KZAngelScript_UnloadModule(host_, &module.resource));
    uint64_t result = 0;
    EXPECT_TRUE(Call("counted", "int One()", &result));
    EXPECT_EQ(result, 1u);
    EXPECT_TRUE(KZAngelScript_UnloadModule(host_, &module.resource));
    EXPECT_FALSE(Call("counted", "int One()"));
    EXPECT_FALSE(KZAngelScript_UnloadModule(host_, &module.resource));
    MODULE never = Compile("never", "void F() {}");
    EXPECT_FALSE(KZAngelScript_UnloadModule(host_, &never.resource));
}

TEST_F(ScriptHostTest, ByteCodeThatEndsEarlyOrNamesAMissingNativeFailsToLoad) {
    MODULE whole = Compile("short", "int One() { return 1; }");
    MODULE cut = whole;
    cut.code.resize(cut.code.size() / 2);
    cut.Point();
    EXPECT_FALSE(KZAngelScript_LoadModule(host_, &cut.resource));

    // Compiled against a native the game does not offer.
    asIScriptEngine* other = EngineWithAnExtraNative();
    MODULE foreign = Compile("foreign", "void F() { NotInTheGame(); }", other);
    MODULE fine = Compile("fine", "void F() { CallNative(1, 2); }", other);
    Release(other);
    EXPECT_FALSE(KZAngelScript_LoadModule(host_, &foreign.resource));
    EXPECT_TRUE(KZAngelScript_LoadModule(host_, &fine.resource));
    KZAngelScript_UnloadModule(host_, &fine.resource);
    KZAngelScript_UnloadModule(host_, &foreign.resource);
}

TEST_F(ScriptHostTest, CallsFailCleanlyAndNestFiveDeep) {
    MODULE module = Compile("calls",
                            "int TestKZUI() { return 7; }\n"
                            "int Throw() { int zero = 0; return 5 / zero; }\n"
                            "int Wrap() { return CallNative(0x7FFFFFFF, 1); }\n");
    ASSERT_TRUE(KZAngelScript_LoadModule(host_, &module.resource));
    EXPECT_FALSE(Call("calls", "TestKZUI"));  // no return type: no match
    EXPECT_FALSE(Call("missing", "int TestKZUI()"));
    uint64_t result = 0;
    ASSERT_TRUE(Call("calls", "int Wrap()", &result));
    EXPECT_EQ(static_cast<int32_t>(result), INT32_MIN);
    for (int i = 0; i < 3; ++i) {
        std::string error;
        EXPECT_FALSE(Call("calls", "int Throw()", nullptr, &error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(host_->next_context, 0);

    MODULE nest = Compile("nest", "int Down(int level) { return Nest(level + 1) + 1; }");
    // Each level calls the native, which calls "Down" again: levels run while a context is free.
    nest.name = "nest";
    ASSERT_TRUE(KZAngelScript_LoadModule(host_, &nest.resource));
    g_deepest = 0;
    EXPECT_TRUE(Call("nest", "int Down(int)"));
    EXPECT_EQ(g_deepest, 5);  // the sixth call found no context
    EXPECT_EQ(host_->next_context, 0);
    KZAngelScript_UnloadModule(host_, &nest.resource);
    KZAngelScript_UnloadModule(host_, &module.resource);
}

TEST_F(ScriptHostTest, TheControllerAssignmentNativesOpenAndCloseTheScreen) {
    MODULE module = Compile("assign", "void Open() { ControllerAssign_Init(); ControllerAssign_Update(); }\n"
                                      "void Close() { ControllerAssign_Left(); ControllerAssign_Deinit(); }\n");
    ASSERT_TRUE(KZAngelScript_LoadModule(host_, &module.resource));
    ASSERT_TRUE(Call("assign", "void Open()"));
    EXPECT_EQ(ControllerAssign_GetState()->open, 1);
    ASSERT_TRUE(Call("assign", "void Close()"));
    EXPECT_EQ(ControllerAssign_GetState()->open, 0);
    KZAngelScript_UnloadModule(host_, &module.resource);
}

TEST_F(ScriptHostTest, TheUiFormCutsNamesAt256Characters) {
    const std::string long_name(300, 'm');
    MODULE module = Compile(long_name, "void Go() {}");
    ASSERT_TRUE(KZAngelScript_LoadModule(host_, &module.resource));
    EXPECT_TRUE(Call(long_name.c_str(), "void Go()"));
    const std::u16string wide(long_name.begin(), long_name.end());
    EXPECT_FALSE(KZUI_CallScriptFunction(nullptr, wide.c_str(), u"void Go()"));
    KZAngelScript_UnloadModule(host_, &module.resource);
}

TEST_F(ScriptHostTest, MessagesReadSectionRowColumnAndKind) {
    asSMessageInfo message{"sec", 3, 7, asMSGTYPE_ERROR, "text"};
    EXPECT_EQ(KZAngelScript_FormatMessage(message), "sec:3:7  Error: text\n");
    message.type = asMSGTYPE_INFORMATION;
    EXPECT_EQ(KZAngelScript_FormatMessage(message), "sec:3:7  Info: text\n");
}

TEST_F(ScriptHostTest, ScriptsReadAndWriteUiValuesThroughHandles) {
    KZUIELEMENT element{};
    KZUIELEMENTVALUEDATABASE db;
    element.values = &db;
    db.owner = &element;
    KZUI_Get()->current_element = &element;
    MODULE module = Compile("values",
                            "int Go() {\n"
                            "  KZUIDATABASE@ db = GetCurrentElement().GetValues();\n"
                            "  db.SetBool(string_crc(\"Flag\"), true);\n"
                            "  if (db.GetFloat(string_crc(\"Missing\")) != 0) return -1;\n"
                            "  return db.GetInt(string_crc(\"Flag\"));\n"
                            "}\n"
                            "uint Hash() { string s = \"SUCC\"; s += \"ESS\"; string_crc c = s; return GetHash(c); }\n"
                            "uint GetHash(string_crc c) { return c == string_crc(\"SUCCESS\") ? 1 : 0; }\n");
    ASSERT_TRUE(KZAngelScript_LoadModule(host_, &module.resource));
    uint64_t result = 0;
    std::string error;
    ASSERT_TRUE(Call("values", "int Go()", &result, &error)) << error;
    EXPECT_EQ(result, 1u);
    KZUIVALUE stored;
    ASSERT_TRUE(db.GetValue(KZString_CrcNarrow("Flag", 4), &stored));
    EXPECT_EQ(stored.type, KZUIVALUE_INT);
    ASSERT_TRUE(Call("values", "uint Hash()", &result));
    EXPECT_EQ(result, 1u);
    KZUI_Get()->current_element = nullptr;
    KZAngelScript_UnloadModule(host_, &module.resource);
}

TEST_F(ScriptHostTest, RandomNumbersStayInRangeAndAnEmptyRangeAnswersLo) {
    for (int i = 0; i < 50; ++i) {
        const int32_t n = Script_GetRandomNumber(1, 6);
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 6);
    }
    EXPECT_EQ(Script_GetRandomNumber(4, 4), 4);
    EXPECT_EQ(Script_GetRandomNumber(5, 4), 5);
}

TEST(ScriptStrings, BlocksFillCompactAndRefuseOversizedTexts) {
    EXPECT_EQ(KZString_CrcNarrow("SUCCESS", 7), 0x504521A8u);
    SCRIPT_STRING full{nullptr, 0, 0};
    const std::string text(2031, 'x');
    ScriptString_Assign(&full, text.c_str(), 2031);
    ASSERT_NE(full.text, nullptr);
    SCRIPT_STRING_BLOCK* block = ScriptStringHeap_FirstBlock();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->free, 0u);
    ScriptString_Release(&full);
    EXPECT_EQ(ScriptStringHeap_FirstBlock(), nullptr);  // an emptied block goes back

    SCRIPT_STRING too_long{nullptr, 0, 0};
    const std::string longer(2032, 'y');
    ScriptString_Assign(&too_long, longer.c_str(), 2032);
    EXPECT_EQ(too_long.text, nullptr);
    EXPECT_EQ(too_long.length, 0);

    // Three strings; the first is freed; a fourth that needs more than the
    // tail moves the survivors to the start with their texts intact.
    SCRIPT_STRING s[4] = {};
    const std::string big(600, 'a'), b(600, 'b'), c(600, 'c'), d(700, 'd');
    ScriptString_Assign(&s[0], big.c_str(), 600);
    ScriptString_Assign(&s[1], b.c_str(), 600);
    ScriptString_Assign(&s[2], c.c_str(), 600);
    const char* first_address = s[0].text;
    ScriptString_Release(&s[0]);
    ScriptString_Assign(&s[3], d.c_str(), 700);
    EXPECT_EQ(ScriptStringHeap_BlockCount(), 1);
    EXPECT_EQ(s[1].text, first_address);
    EXPECT_EQ(std::string(s[1].text), b);
    EXPECT_EQ(std::string(s[2].text), c);
    EXPECT_EQ(std::string(s[3].text), d);
    for (SCRIPT_STRING& str : s) ScriptString_Release(&str);
    EXPECT_EQ(ScriptStringHeap_BlockCount(), 0);
}

TEST(ScriptStrings, AFreedChunkBetweenTwoFreeOnesMergesIntoOne) {
    SCRIPT_STRING s[4] = {};
    for (SCRIPT_STRING& str : s) ScriptString_Assign(&str, "0123456789", 10);
    SCRIPT_STRING_BLOCK* block = ScriptStringHeap_FirstBlock();
    ScriptString_Release(&s[0]);
    ScriptString_Release(&s[2]);
    const uint32_t before = block->free;
    ScriptString_Release(&s[1]);
    auto* first = reinterpret_cast<SCRIPT_STRING_CHUNK*>(block + 1);
    EXPECT_EQ(first->owner, nullptr);
    EXPECT_EQ(first->size & 0x3FFFFFFFu, 3 * 32u);
    EXPECT_EQ(block->free, before + 32u);
    ScriptString_Release(&s[3]);
    EXPECT_EQ(ScriptStringHeap_BlockCount(), 0);
}

}  // namespace
