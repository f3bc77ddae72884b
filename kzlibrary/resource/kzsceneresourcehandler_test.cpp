#include "kzlibrary/resource/kzsceneresourcehandler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kzlibrary/resource/kzresource_testing.h"
#include "kzlibrary/resource/kzscenebinary.h"
#include "kzlibrary/scene/kzscene.h"
#include "kzlibrary/text/kzstringbuffer.h"

namespace {

bool InInitList(const KZLIBRARY::INIT_FUNCTION* node) {
    for (KZLIBRARY::INIT_FUNCTION* at = KZLibrary_FirstInitFunction(); at; at = KZLibrary_NextInitFunction(at))
        if (at == node) return true;
    return false;
}

TEST(SceneResourceHandlerInstance, EntersTheInitListAndLinksItsHandlerAtTheEnd) {
    KZRESOURCEHANDLER_SENTINEL list;
    KZRESOURCEHANDLER earlier(0x1234);
    list.RegisterHandler(&earlier);
    {
        KZSCENE_RESOURCEHANDLER_INSTANCE scenes(KZRESOURCE_TYPE_SCENE, &list);
        KZSCENE_RESOURCEHANDLER_INSTANCE fonts(KZRESOURCE_TYPE_FONT, &list);
        EXPECT_TRUE(InInitList(&scenes));
        EXPECT_EQ(scenes.priority, 0);
        EXPECT_EQ(scenes.handler.type_hash, KZRESOURCE_TYPE_SCENE);
        EXPECT_EQ(list.Find(KZRESOURCE_TYPE_SCENE), nullptr) << "linked before its init ran";
        scenes.Init();
        fonts.Init();
        // Both reachable, in init order, after the handler already there.
        EXPECT_EQ(list.next, &earlier);
        EXPECT_EQ(earlier.next, &scenes.handler);
        EXPECT_EQ(scenes.handler.next, &fonts.handler);
        EXPECT_EQ(fonts.handler.next, &list);
        EXPECT_EQ(list.Find(KZRESOURCE_TYPE_SCENE), &scenes.handler);
        EXPECT_EQ(list.Find(KZRESOURCE_TYPE_FONT), &fonts.handler);
        // A second init pass moves nothing out of order.
        scenes.Init();
        EXPECT_EQ(fonts.handler.next, &scenes.handler);
        EXPECT_EQ(scenes.handler.next, &list);
    }
    // Destroyed: handlers out of the list, the list whole again.
    EXPECT_EQ(list.next, &earlier);
    EXPECT_EQ(earlier.next, &list);
    EXPECT_EQ(list.previous, &earlier);
}

TEST(SceneResourceHandlerInstance, LeavesTheInitListWhenDestroyed) {
    KZRESOURCEHANDLER_SENTINEL list;
    const KZLIBRARY::INIT_FUNCTION* address = nullptr;
    {
        KZSCENE_RESOURCEHANDLER_INSTANCE instance(KZRESOURCE_TYPE_SCENE, &list);
        address = &instance;
        instance.Init();
        EXPECT_EQ(instance.handler.previous, &list);
    }
    EXPECT_FALSE(InInitList(address));
    EXPECT_EQ(list.next, &list);
}

TEST(SceneResourceHandlerInstance, ClassIdentities) {
    KZRESOURCEHANDLER_SENTINEL list;
    KZSCENE_RESOURCEHANDLER_INSTANCE instance(KZRESOURCE_TYPE_SCENE, &list);
    EXPECT_EQ(instance.ClassIdOf(), KZStringCrcConst("KZSCENE_RESOURCEHANDLER_INSTANCE"));
    EXPECT_NE(instance.IsKindOf(KZStringCrcConst("KZLIBRARY::INIT_FUNCTION")), nullptr);
    EXPECT_NE(instance.IsKindOf(KZBASECLASS::ClassId), nullptr);
    EXPECT_EQ(instance.IsKindOf(KZRESOURCEHANDLER::ClassId), nullptr);
    EXPECT_EQ(instance.handler.ClassIdOf(), KZStringCrcConst("KZSCENE_RESOURCEHANDLER"));
    EXPECT_NE(instance.handler.IsKindOf(KZRESOURCEHANDLER::ClassId), nullptr);
    KZRESOURCE_BINARY binary;
    EXPECT_EQ(binary.ClassIdOf(), KZStringCrcConst("KZRESOURCE_BINARY"));
    for (KZCLASSID id : {KZSCENE_BINARY::ClassId, KZSCENE_RESOURCE::ClassId, KZBASECLASS::ClassId})
        EXPECT_NE(binary.IsKindOf(id), nullptr);
}

TEST(SceneResourceHandler, TheProcessHandlerIsHeldByItsStartUpObject) {
    KZSCENE_RESOURCEHANDLER* handler = KZSceneResourceHandler_Get();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->type_hash, KZRESOURCE_TYPE_SCENE);
    bool found = false;
    for (KZLIBRARY::INIT_FUNCTION* at = KZLibrary_FirstInitFunction(); at; at = KZLibrary_NextInitFunction(at)) {
        auto* instance = KZ_Cast<KZSCENE_RESOURCEHANDLER_INSTANCE>(at);
        if (instance && &instance->handler == handler) found = true;
    }
    EXPECT_TRUE(found);
}

TEST(SceneResource, TextureCountNeedsATable) {
    KZSCENE scene;
    EXPECT_EQ(KZSceneResource_TextureCount(nullptr), 0);
    EXPECT_EQ(KZSceneResource_TextureCount(&scene), 0);
    scene.texture_count = 3;
    EXPECT_EQ(KZSceneResource_TextureCount(&scene), 0);
    KZTEXTURE* table[3] = {};
    scene.textures = table;
    EXPECT_EQ(KZSceneResource_TextureCount(&scene), 3);
    scene.texture_count = -2;
    EXPECT_EQ(KZSceneResource_TextureCount(&scene), 0);
}

// --- The dump operation ----------------------------------------------------

std::vector<const void*> g_described;
void RecordDescribe(void* object, KZSTRINGBUFFER*) { g_described.push_back(object); }

class SceneDump : public ::testing::Test {
protected:
    SceneDump() : saved_(KZTextureResourceHandler_Get()->factory) {
        factory_.describe = RecordDescribe;
        KZResourceHandlers_SetTextureFactory(&factory_);
        g_described.clear();
    }
    ~SceneDump() override { KZResourceHandlers_SetTextureFactory(saved_); }

    // A package whose one record keeps the scene's address in its "PTR" cell.
    void Describe(KZSCENE* scene) {
        std::string cell(8, '\0');
        std::memcpy(cell.data(), &scene, sizeof scene);
        kzresource_testing::PACKAGE package({{KZRESOURCE_SECTION::DRAM, KZRESOURCE_SECTION::PTR}},
                                            {{0x5CE9E, KZRESOURCE_TYPE_SCENE, {cell}}});
        KZRESIZABLESTRING report;
        KZSCENE_RESOURCEHANDLER handler;
        handler.Describe(&report, nullptr, 0, 0, package.record(0), package.header());
    }

    const KZRESOURCE_OBJECT_FACTORY* saved_;
    KZRESOURCE_OBJECT_FACTORY factory_{};
};

TEST_F(SceneDump, OneTextureLinePerTextureInTableOrder) {
    int a = 0, b = 0, c = 0;
    KZTEXTURE* table[3] = {reinterpret_cast<KZTEXTURE*>(&b), reinterpret_cast<KZTEXTURE*>(&a),
                           reinterpret_cast<KZTEXTURE*>(&c)};
    KZSCENE scene;
    scene.textures = table;
    scene.texture_count = 3;
    Describe(&scene);
    ASSERT_EQ(g_described.size(), 3u);
    EXPECT_EQ(g_described[0], &b);
    EXPECT_EQ(g_described[1], &a);
    EXPECT_EQ(g_described[2], &c);
}

TEST_F(SceneDump, SceneWithoutTextureTableDumpsNothing) {
    KZSCENE scene;
    scene.texture_count = 4;
    Describe(&scene);
    EXPECT_TRUE(g_described.empty());
    Describe(nullptr);
    EXPECT_TRUE(g_described.empty());
}

}  // namespace
