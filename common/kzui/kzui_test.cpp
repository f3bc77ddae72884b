#include <angelscript.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/kzui/kzscripthost.h"
#include "common/kzui/kzui.h"
#include "kzlibrary/heap/kzgeneralheap.h"
#include "kzlibrary/heap/kzheap.h"

TEST(UiCanvas, WideScreenOnlyWhenNotTallerThanWide) {
    struct CASE {
        bool wide, narrow;
        int32_t width;
    } cases[] = {{false, false, 960}, {true, false, 1280}, {true, true, 960}, {false, true, 960}};
    for (const CASE& c : cases) {
        int32_t width = 0, height = 0;
        KZUI_ComputeCanvas(c.wide, c.narrow, &width, &height);
        EXPECT_EQ(width, c.width) << c.wide << c.narrow;
        EXPECT_EQ(height, 720);
    }
}

TEST(UiSystem, StartNeedsAHeapAndKeepsCanvasAndCapacities) {
    KZUI_Reset();
    EXPECT_FALSE(KZUI_Start(nullptr, 960, 720));
    KZHEAP heap;
    heap.ConstructNamed(0, nullptr, 0, u"ui test");
    ASSERT_TRUE(KZUI_Start(&heap, 1280, 720));
    KZUI_SetCapacities(131072, 131072);
    KZUI_Update(2.5f);
    const KZUI_SYSTEM* ui = KZUI_GetSystem();
    EXPECT_EQ(ui->heap, &heap);
    EXPECT_EQ(ui->canvas_width, 1280);
    EXPECT_EQ(ui->item_capacity, 131072);
    EXPECT_EQ(ui->value_capacity, 131072);
    EXPECT_FLOAT_EQ(ui->time, 2.5f);
    // Passing allocations use the UI's own heap until another is given.
    EXPECT_EQ(KZUI_GetAllocationHeap(), &heap);
    KZHEAP other;
    other.ConstructNamed(0, nullptr, 0, u"ui passing");
    KZUI_SetAllocationHeap(&other);
    EXPECT_EQ(KZUI_GetAllocationHeap(), &other);
    KZUI_Reset();
    EXPECT_EQ(KZUI_GetAllocationHeap(), nullptr);
}

namespace {
// The script library is built without this program's type information, so
// the sanitizer cannot check the dynamic types of its objects.
__attribute__((no_sanitize("vptr"))) uint32_t RunTwice(asIScriptEngine* engine, uint32_t value) {
    asIScriptModule* module = engine->GetModule("test", asGM_ALWAYS_CREATE);
    if (module->AddScriptSection("s", "int twice(int v) { return v * 2; }") < 0 || module->Build() < 0) return 0;
    asIScriptContext* context = engine->CreateContext();
    context->Prepare(module->GetFunctionByDecl("int twice(int)"));
    context->SetArgDWord(0, value);
    const uint32_t result = context->Execute() == asEXECUTION_FINISHED ? context->GetReturnDWord() : 0;
    context->Release();
    module->Discard();
    return result;
}
}  // namespace

TEST(ScriptHost, EngineRunsOnTheScriptHeapAndStartsOnce) {
    std::vector<unsigned char> memory(4u << 20);
    KZHEAP heap;
    heap.ConstructNamed(0, nullptr, 0, u"script test");
    heap.AddMemory(memory.data(), memory.size(), KZ_FILE_HASH, __LINE__, 0);
    EXPECT_FALSE(ScriptHost_Start(nullptr));
    ASSERT_TRUE(ScriptHost_Start(&heap));
    asIScriptEngine* engine = ScriptHost_GetEngine();
    ASSERT_NE(engine, nullptr);
    EXPECT_GT(heap.GetUsedBytes(), 0u);
    EXPECT_TRUE(ScriptHost_Start(&heap));
    EXPECT_EQ(ScriptHost_GetEngine(), engine);

    // The engine compiles and runs script code with its memory on the heap.
    EXPECT_EQ(RunTwice(engine, 21), 42u);
    ScriptHost_Stop();
    EXPECT_EQ(ScriptHost_GetEngine(), nullptr);
    EXPECT_EQ(heap.GetUsedBytes(), 0u);
    heap.RemoveMemory(memory.data(), memory.size());
}

TEST(ScriptHost, LinksBecomeAddressesOnlyInsideTheData) {
    alignas(8) unsigned char data[64] = {};
    uint64_t links[2] = {32 + 1, 0};  // first link at +32, second none
    std::memcpy(data, links, sizeof links);
    ASSERT_TRUE(ScriptHost_ResolveLinks(data, sizeof data));
    std::memcpy(links, data, sizeof links);
    EXPECT_EQ(links[0], reinterpret_cast<uint64_t>(data + 32));
    EXPECT_EQ(links[1], 0u);

    uint64_t outside[2] = {0, 64 - 8 + 1};  // second link lands on the end
    std::memcpy(data, outside, sizeof outside);
    EXPECT_FALSE(ScriptHost_ResolveLinks(data, sizeof data));
    EXPECT_FALSE(ScriptHost_ResolveLinks(data, 8));
    EXPECT_FALSE(ScriptHost_ResolveLinks(nullptr, 64));
}
