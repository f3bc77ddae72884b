#include "kzlibrary/scene/kzscenedesc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cmath>
#include <string>
#include <vector>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/kzonline/kzjson.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/scene/kzscene.h"
#include "kzlibrary/text/kzfont.h"
#include "kzlibrary/text/kztext.h"

namespace {

// A description parsed from JSON text, released with the test.
class DOC {
public:
    explicit DOC(const std::string& text) : text_(text) {
        JsonNode_Init(&root_);
        parsed_ = JSON_VALUE_NODE::Parse(&root_, text_.c_str(), nullptr, 1) != nullptr;
    }
    ~DOC() { root_.Release(0); }
    DOC(const DOC&) = delete;
    DOC& operator=(const DOC&) = delete;

    bool parsed() const { return parsed_; }
    const JSON_VALUE_NODE* root() const { return &root_; }
    JSON_VALUE_NODE* Find(string_crc key) { return root_.FindChild(key); }

private:
    std::string text_;
    JSON_VALUE_NODE root_;
    bool parsed_ = false;
};

// Some keys are known only by their name hash: the text names a stand-in
// ("#1", "#2", ...) and the table gives each its real hash.
void Rekey(JSON_VALUE_NODE* parent, const std::vector<string_crc>& hashes) {
    for (size_t i = 0; i < hashes.size(); ++i) {
        const std::string stand_in = "#" + std::to_string(i + 1);
        JSON_VALUE_NODE* child = parent->FindChild(KZString_CrcNarrow(stand_in.c_str(), KZCRC_MAX_TEXT_LENGTH));
        ASSERT_NE(child, nullptr) << stand_in;
        child->key_hash = hashes[i];
    }
}

std::u16string Wide(const kzwchar* text) { return text ? std::u16string(text) : u"<null>"; }

TEST(SceneDesc, ReadEnumMatchesUpperCaseThenUnderscores) {
    const uint32_t values[] = {10, 20};
    const string_crc names[] = {KZString_CrcNarrowUpper("TOP_LEFT", 64), KZString_CrcNarrowUpper("MIDDLE", 64)};
    DOC doc(R"({"a": "middle", "b": "Top Left", "c": "Bottom", "d": "", "e": 1})");
    ASSERT_TRUE(doc.parsed());
    const JSON_VALUE_NODE* node = doc.root();
    EXPECT_EQ(SceneDesc_ReadEnum(node, KZStringCrcConst("a"), 5, values, names, 2), 20u);
    EXPECT_EQ(SceneDesc_ReadEnum(node, KZStringCrcConst("b"), 5, values, names, 2), 10u);
    EXPECT_EQ(SceneDesc_ReadEnum(node, KZStringCrcConst("c"), 5, values, names, 2), 5u);
    EXPECT_EQ(SceneDesc_ReadEnum(node, KZStringCrcConst("d"), 5, values, names, 2), 5u);
    EXPECT_EQ(SceneDesc_ReadEnum(node, KZStringCrcConst("e"), 5, values, names, 2), 5u);
    EXPECT_EQ(SceneDesc_ReadEnum(node, KZStringCrcConst("zz"), 5, values, names, 2), 5u);
    EXPECT_EQ(SceneDesc_ReadEnum(nullptr, KZStringCrcConst("a"), 5, values, names, 2), 5u);
    // A text longer than the 255 characters compared stays unmatched, safely.
    DOC long_doc("{\"a\": \"" + std::string(400, ' ') + "\"}");
    ASSERT_TRUE(long_doc.parsed());
    EXPECT_EQ(SceneDesc_ReadEnum(long_doc.root(), KZStringCrcConst("a"), 5, values, names, 2), 5u);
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
    DOC doc(R"("Thing": {
        "Translate": [1, 2, 3], "Scale": [2, 3, 4], "Type": "PROP",
        "Attribute": {"count": 3, "ratio": 0.5, "label": "hi", "tint": [1, 0, 0, 1]}
    })");
    ASSERT_TRUE(doc.parsed());
    const JSON_VALUE_NODE& node = *doc.root();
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
    DOC doc(R"("r": {"Rotate": [0, 0, 1.5707963267948966]})");
    ASSERT_TRUE(doc.parsed());
    const JSON_VALUE_NODE& node = *doc.root();
    KZSCENE_OBJECT object;
    ASSERT_EQ(SceneDesc_ReadObjectBase(&object, &node, nullptr), 1);
    EXPECT_NEAR(object.local[0], 0, 1e-5);
    EXPECT_NEAR(std::fabs(object.local[1]), 1, 1e-5);
    EXPECT_EQ(object.local[15], 1.0f);
    SceneDesc_FreeObjectBase(&object);
}

TEST(SceneDesc, SiteTextReadsItsFieldsFromTheAttributeChild) {
    DOC doc(R"("Title": {"Type": "KZSITETEXT", "Attribute": {
        "#1": 77, "#2": 320, "#3": 40, "#4": "center", "#5": "Upper",
        "#6": 1, "#7": 0, "#8": 0, "#9": 0.5,
        "#10": 0, "#11": 1, "#12": 1, "#13": 1, "#14": 2.5, "#15": 9
    }})");
    ASSERT_TRUE(doc.parsed());
    Rekey(doc.Find(KZStringCrcConst("Attribute")),
          {0xBF045BDBu, 0x1C8D4EDDu, 0xA66EE134u, 0x475FDC6Cu, 0xD00AA7EDu, 0xAD770756u, 0xC0AAE3BDu, 0xB0C01732u,
           0x0CED9417u, 0x3C08A24Fu, 0xB545803Bu, 0x5891A9C1u, 0x3D644460u, 0x97522092u, 0x32C76369u});
    const JSON_VALUE_NODE& node = *doc.root();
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
    DOC doc(R"("Arena": {
        "Font": {"ui": {}},
        "Light": {"sun": {"Type": "Spot", "Intensity": 2, "Color": [1, 0.5, 0, 1]}},
        "Camera": {"cam": {"FocalLength": 35}},
        "Object": {
            "m1": {"Type": "MARKER", "Rotate": [0, 0.5, 0]},
            "label": {"Type": "KZSITETEXT"},
            "hoop": {"Type": "PROP", "Billboard": 1},
            "m2": {"Type": "MARKER"}
        },
        "Attribute": {"seats": 18000},
        "StartTime": 1.5,
        "EndTime": 9
    })");
    ASSERT_TRUE(doc.parsed());
    const JSON_VALUE_NODE& tree = *doc.root();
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
    DOC doc(R"("S": {"Light": {"a": {}, "b": {}}, "Object": {"m": {"Type": "MARKER"}}})");
    ASSERT_TRUE(doc.parsed());
    const JSON_VALUE_NODE& tree = *doc.root();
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
