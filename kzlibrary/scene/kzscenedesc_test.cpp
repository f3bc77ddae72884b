#include "kzlibrary/scene/kzscenedesc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/kzonline/jsonvaluenode.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/scene/kzscene.h"
#include "kzlibrary/text/kzfont.h"
#include "kzlibrary/text/kztext.h"

namespace {

// Builds description trees in memory; every node lives as long as the builder.
class TREE {
public:
    using NODE = SCENE_DESC_NODE;
    NODE Number(const char* key, double value) { return Keyed(key, [&](NODE& n) { n.kind = NODE::NUMBER, n.number = value; }); }
    NODE Number(string_crc key, double value) {
        NODE n;
        n.key = key;
        n.kind = NODE::NUMBER;
        n.number = value;
        return n;
    }
    NODE Text(const char* key, const char* value) {
        return Keyed(key, [&](NODE& n) { n.kind = NODE::TEXT, n.text = Keep(value); });
    }
    NODE Text(string_crc key, const char* value) {
        NODE n;
        n.key = key;
        n.kind = NODE::TEXT;
        n.text = Keep(value);
        return n;
    }
    NODE Vector(const char* key, std::vector<double> values) {
        std::vector<NODE> items;
        for (double v : values) items.push_back(Number(0u, v));
        return Object(key, items, NODE::ARRAY);
    }
    NODE Object(const char* key, std::vector<NODE> children, NODE::KIND kind = NODE::OBJECT) {
        NODE n = Keyed(key, [&](NODE& node) { node.kind = kind; });
        arrays_.push_back(std::move(children));
        n.children = arrays_.back().data();
        n.child_count = static_cast<int32_t>(arrays_.back().size());
        return n;
    }

private:
    template <class SET>
    NODE Keyed(const char* key, SET set) {
        NODE n;
        n.name = Keep(key);
        n.key = KZString_CrcNarrow(key, KZCRC_MAX_TEXT_LENGTH);
        set(n);
        return n;
    }
    const char* Keep(const char* text) { return texts_.emplace_back(text).c_str(); }
    std::deque<std::string> texts_;
    std::deque<std::vector<NODE>> arrays_;
};

std::u16string Wide(const kzwchar* text) { return text ? std::u16string(text) : u"<null>"; }

TEST(SceneDesc, ReadEnumMatchesUpperCaseThenUnderscores) {
    TREE t;
    const uint32_t values[] = {10, 20};
    const string_crc names[] = {KZString_CrcNarrowUpper("TOP_LEFT", 64), KZString_CrcNarrowUpper("MIDDLE", 64)};
    const SCENE_DESC_NODE node = t.Object("n", {t.Text("a", "middle"), t.Text("b", "Top Left"), t.Text("c", "Bottom"),
                                                t.Text("d", ""), t.Number("e", 1)});
    EXPECT_EQ(SceneDesc_ReadEnum(&node, KZStringCrcConst("a"), 5, values, names, 2), 20u);
    EXPECT_EQ(SceneDesc_ReadEnum(&node, KZStringCrcConst("b"), 5, values, names, 2), 10u);
    EXPECT_EQ(SceneDesc_ReadEnum(&node, KZStringCrcConst("c"), 5, values, names, 2), 5u);
    EXPECT_EQ(SceneDesc_ReadEnum(&node, KZStringCrcConst("d"), 5, values, names, 2), 5u);
    EXPECT_EQ(SceneDesc_ReadEnum(&node, KZStringCrcConst("e"), 5, values, names, 2), 5u);
    EXPECT_EQ(SceneDesc_ReadEnum(&node, KZStringCrcConst("zz"), 5, values, names, 2), 5u);
    // A text longer than the 255 characters compared stays unmatched, safely.
    const std::string longer(400, ' ');
    const SCENE_DESC_NODE long_node = t.Object("n", {t.Text("a", longer.c_str())});
    EXPECT_EQ(SceneDesc_ReadEnum(&long_node, KZStringCrcConst("a"), 5, values, names, 2), 5u);
}

TEST(SceneDesc, ColoursRoundAndClamp) {
    const float white[4] = {1, 1, 1, 1};
    const float mixed[4] = {0.5f, -3, 7, 0.001f};
    const float nan_colour[4] = {NAN, 0, 0, 1};
    EXPECT_EQ(SceneDesc_ColourFromFloats(white), 0xFFFFFFFFu);
    EXPECT_EQ(SceneDesc_ColourFromFloats(mixed), 0x00FF0080u);
    EXPECT_EQ(SceneDesc_ColourFromFloats(nan_colour), 0xFF000000u);
}

TEST(SceneDesc, ObjectBaseTransformNameAndAttributes) {
    TREE t;
    const SCENE_DESC_NODE node =
        t.Object("Thing", {t.Vector("Translate", {1, 2, 3}), t.Vector("Scale", {2, 3, 4}), t.Text("Type", "PROP"),
                           t.Object("Attribute", {t.Number("count", 3), t.Number("ratio", 0.5), t.Text("label", "hi"),
                                                  t.Vector("tint", {1, 0, 0, 1})})});
    KZSCENE_OBJECT object;
    ASSERT_EQ(SceneDesc_ReadObjectBase(&object, &node, nullptr), 1);
    EXPECT_EQ(Wide(object.name), u"Thing");
    EXPECT_EQ(object.name_hash, KZStringCrcConst("Thing"));
    EXPECT_EQ(object.type, KZStringCrcConst("PROP"));
    const float expected[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1};
    EXPECT_EQ(std::memcmp(object.local, expected, sizeof expected), 0);
    EXPECT_EQ(std::memcmp(object.rest, expected, sizeof expected), 0);
    ASSERT_NE(object.attributes, nullptr);
    ASSERT_EQ(object.attributes->count, 4);
    const KZSCENE_ATTRIBUTE* a = object.attributes->entries;
    EXPECT_EQ(a[0].kind, KZSCENE_ATTRIBUTE::INTEGER);
    EXPECT_EQ(a[1].kind, KZSCENE_ATTRIBUTE::FLOAT);
    EXPECT_EQ(a[2].kind, KZSCENE_ATTRIBUTE::STRING);
    EXPECT_EQ(a[3].kind, KZSCENE_ATTRIBUTE::VECTOR);
    char* label;
    std::memcpy(&label, a[2].value, sizeof label);
    EXPECT_STREQ(label, "hi");
    EXPECT_EQ(a[2].key, KZStringCrcConst("label"));
    SceneDesc_FreeObjectBase(&object);
}

TEST(SceneDesc, RotationTurnsTheAxes) {
    TREE t;
    const SCENE_DESC_NODE node = t.Object("r", {t.Vector("Rotate", {0, 0, 3.14159265358979 / 2})});
    KZSCENE_OBJECT object;
    ASSERT_EQ(SceneDesc_ReadObjectBase(&object, &node, nullptr), 1);
    EXPECT_NEAR(object.local[0], 0, 1e-5);
    EXPECT_NEAR(std::fabs(object.local[1]), 1, 1e-5);
    EXPECT_EQ(object.local[15], 1.0f);
    SceneDesc_FreeObjectBase(&object);
}

TEST(SceneDesc, SiteTextReadsItsFieldsFromTheAttributeChild) {
    TREE t;
    const SCENE_DESC_NODE node = t.Object(
        "Title", {t.Text("Type", "KZSITETEXT"),
                  t.Object("Attribute", {t.Number(0xBF045BDBu, 77), t.Number(0x1C8D4EDDu, 320),
                                         t.Number(0xA66EE134u, 40), t.Text(0x475FDC6Cu, "center"),
                                         t.Text(0xD00AA7EDu, "Upper"), t.Number(0xAD770756u, 1),
                                         t.Number(0xC0AAE3BDu, 0), t.Number(0xB0C01732u, 0),
                                         t.Number(0x0CED9417u, 0.5), t.Number(0x3C08A24Fu, 0),
                                         t.Number(0xB545803Bu, 1), t.Number(0x5891A9C1u, 1),
                                         t.Number(0x3D644460u, 1), t.Number(0x97522092u, 2.5),
                                         t.Number(0x32C76369u, 9)})});
    KZSITETEXT text;
    ASSERT_EQ(SceneDesc_ReadSiteText(&text, &node, nullptr), 1);
    EXPECT_EQ(Wide(text.owned_text), u"Title");
    EXPECT_EQ(text.font_style_id, 77u);
    EXPECT_EQ(text.rect_right, 320);
    EXPECT_EQ(text.rect_bottom, 40);
    EXPECT_EQ(text.rect_left, 0);
    EXPECT_EQ(text.horizontal_alignment, 2u);
    EXPECT_EQ(text.case_mode, 1u);
    EXPECT_EQ(text.colour, 0x800000FFu);
    EXPECT_EQ(text.shadow_colour, 0xFF000000u);
    EXPECT_EQ(text.flags, KZTEXT_FLAG::DepthAlways | KZTEXT_FLAG::Italic | KZTEXT_FLAG::StencilReferenceZero);
    EXPECT_EQ(text.effect_parameters_set, 1u);
    EXPECT_EQ(text.effect_values[1], 2.5f);
    EXPECT_EQ(text.palette_id, 9u);
    EXPECT_EQ(text.layout_after_case, 1u);
    KZHeap_Free(const_cast<kzwchar*>(text.owned_text));
}

TEST(SceneDesc, BuildSceneGroupsObjectsByType) {
    TREE t;
    const SCENE_DESC_NODE tree = t.Object(
        "Arena", {t.Object("Font", {t.Object("ui", {})}),
                  t.Object("Light", {t.Object("sun", {t.Text("Type", "Spot"), t.Number("Intensity", 2),
                                                      t.Vector("Color", {1, 0.5, 0, 1})})}),
                  t.Object("Camera", {t.Object("cam", {t.Number("FocalLength", 35)})}),
                  t.Object("Object", {t.Object("m1", {t.Text("Type", "MARKER"), t.Vector("Rotate", {0, 0.5, 0})}),
                                      t.Object("label", {t.Text("Type", "KZSITETEXT")}),
                                      t.Object("hoop", {t.Text("Type", "PROP"), t.Number("Billboard", 1)}),
                                      t.Object("m2", {t.Text("Type", "MARKER")})}),
                  t.Object("Attribute", {t.Number("seats", 18000)}), t.Number("StartTime", 1.5),
                  t.Number("EndTime", 9)});
    KZSCENE scene;
    ASSERT_EQ(SceneDesc_BuildScene(&scene, &tree, nullptr, nullptr, 0, 0), 1);
    EXPECT_EQ(Wide(scene.name), u"Arena");
    EXPECT_EQ(scene.flags, 16u);
    EXPECT_EQ(scene.next, &scene);
    ASSERT_EQ(scene.font_count, 1);
    EXPECT_EQ(scene.fonts[0].scale, 1.0f);
    ASSERT_EQ(scene.light_count, 1);
    EXPECT_EQ(scene.lights[0].kind, 3u);
    EXPECT_EQ(scene.lights[0].type, KZStringCrcConst("LIGHT"));
    EXPECT_EQ(scene.lights[0].intensity, 2.0f);
    EXPECT_EQ(scene.lights[0].colour, 0xFF0080FFu);
    ASSERT_EQ(scene.camera_count, 1);
    EXPECT_EQ(scene.cameras[0].focal_length, 35.0f);
    EXPECT_EQ(scene.cameras[0].second_lens_value, 30.0f);
    EXPECT_EQ(scene.cameras[0].type, KZStringCrcConst("CAMERA"));
    ASSERT_EQ(scene.marker_count, 2);
    EXPECT_EQ(Wide(scene.markers[1].name), u"m2");
    EXPECT_EQ(scene.markers[0].angles16[1], std::round(0.5 * 65536 / (2 * 3.14159265358979)));
    ASSERT_EQ(scene.site_text_count, 1);
    EXPECT_EQ(Wide(scene.site_texts[0].owned_text), u"label");
    ASSERT_EQ(scene.object_count, 1);
    EXPECT_EQ(scene.objects[0].flags, 0x20u);
    ASSERT_NE(scene.attributes, nullptr);
    EXPECT_EQ(scene.attributes->count, 1);
    EXPECT_EQ(scene.start_time, 1.5f);
    EXPECT_EQ(scene.current_time, 1.5f);
    EXPECT_EQ(scene.end_time, 9.0f);
    SceneDesc_DestroyScene(&scene);
    EXPECT_EQ(scene.marker_count, 0);
    EXPECT_EQ(scene.name, nullptr);
}

TEST(SceneDesc, FailedAllocationUndoesTheBuild) {
    TREE t;
    const SCENE_DESC_NODE tree =
        t.Object("S", {t.Object("Light", {t.Object("a", {}), t.Object("b", {})}),
                       t.Object("Object", {t.Object("m", {t.Text("Type", "MARKER")})})});
    // A heap that hands out blocks of the global heap until its allowance is
    // spent; whatever a failed build leaves behind shows as a leak.
    class LIMITED_HEAP : public KZHEAPINTERFACE {
    public:
        void* AllocateBlock(uint64_t size, uint32_t alignment, uint32_t flags, string_crc file, int line) override {
            if (left <= 0) return nullptr;
            --left;
            ++allocations;
            return KZHeap_GetGlobalHeap()->Allocate(size, alignment, flags, file, line);
        }
        void FreeBlock(void* block, string_crc file, int line) override { KZHeap_GetGlobalHeap()->Free(block, file, line); }
        int left = 0;
        int allocations = 0;
    };
    int failures = 0;
    for (int allowed = 0; allowed < 12; ++allowed) {
        LIMITED_HEAP heap;
        heap.left = allowed;
        KZSCENE scene;
        if (SceneDesc_BuildScene(&scene, &tree, &heap, nullptr, 0, 0)) {
            EXPECT_EQ(scene.light_count, 2);
            EXPECT_EQ(scene.marker_count, 1);
            SceneDesc_DestroyScene(&scene);
        } else {
            ++failures;
            EXPECT_EQ(scene.name, nullptr) << allowed;
            EXPECT_EQ(scene.light_count, 0) << allowed;
            EXPECT_EQ(scene.next, &scene) << allowed;
        }
    }
    EXPECT_GT(failures, 3);
}

}  // namespace
