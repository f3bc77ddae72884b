#include <gtest/gtest.h>

#include <cstring>

#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffectbinding_testing.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzrenderstate.h"
#include "kzlibrary/graphics/kztexture.h"

namespace {

using kzeffect_testing::H;

constexpr const char* kEffect = R"("fx": {
    "Sampler": {"Diffuse": {"MAGFILTER": "POINT", "MAXMIPLEVEL": 3},
                "DiffuseToo": {"Texture": "Diffuse"},
                "Normal": {"MINFILTER": "POINT"}},
    "Parameter": {"Color": {"Offset": 0}, "Gloss": {"Type": "float", "Offset": 16},
                  "Count": {"Type": "int", "Offset": 32}, "World": {"Type": "float4x4", "Offset": 48},
                  "Pair": {"Type": "float2", "Offset": 112, "ArrayCount": 3}},
    "Technique": {"Main": {"Pass": {"P0": {}, "P1": {}}}, "Shadow": {"Pass": {"S0": {}}},
                  "Glow": {"Pass": {"G0": {}}}}})";

class EffectBinding : public kzeffect_testing::EffectBindingFixture {
protected:
    void SetUp() override { ASSERT_EQ(Create(kEffect), 1); }
};

// ---------------------------------------------------------------- values

TEST_F(EffectBinding, SettingTheHeldValueReportsNoChangeByHandleButFoundByName) {
    KZEFFECT_BINDING* binding = Bind();
    const float colour[4] = {1, 2, 3, 4};
    KZEFFECT_HANDLE handle = Parameter(binding, "Color");
    EXPECT_EQ(KZEffectHandle_SetValues(&handle, 0, 1, colour, 4), 1);
    EXPECT_EQ(FloatAt(binding, handle.Parameter(), 3), 4.0f);
    ClearChanges(binding);
    EXPECT_EQ(KZEffectHandle_SetValues(&handle, 0, 1, colour, 4), 0);
    EXPECT_EQ(KZEffectBinding_SetParameterByName(binding, H("Color"), 0, 1, colour, 4), 1);
    EXPECT_EQ(binding->values_changed, 0);
    const float other[4] = {1, 2, 3, 5};
    EXPECT_EQ(KZEffectHandle_SetValues(&handle, 0, 1, other, 4), 1);
    EXPECT_EQ(binding->values_changed, 1);
}

TEST_F(EffectBinding, UnknownNamesAndBindingsWithoutAnEffectFindNothing) {
    KZEFFECT_BINDING* binding = Bind();
    const float value = 1;
    const int32_t word = 1;
    EXPECT_EQ(KZEffectBinding_SetParameterByName(binding, H("Nothing"), 0, 1, &value, 1), 0);
    EXPECT_EQ(KZEffectBinding_WriteParameter(binding, H("Nothing"), 0, 1, &word, 1), 0);
    KZEFFECT_BINDING waiting;
    KZEffectBinding_Init(&waiting, nullptr, 0, 0, 0);
    EXPECT_EQ(waiting.effect, nullptr);
    EXPECT_EQ(waiting.flags, KZEFFECT_BINDING_IN_PLACE);
    EXPECT_EQ(waiting.technique_mask, -1);
    EXPECT_EQ(KZEffectBinding_SetParameterByName(&waiting, H("Color"), 0, 1, &value, 1), 0);
    EXPECT_EQ(KZEffectBinding_SetTextureByName(&waiting, H("Diffuse"), nullptr), 0);
    KZEFFECT_HANDLE handle;
    EXPECT_EQ(KZEffectBinding_FindParameter(&waiting, H("Color"), &handle), 0);
    EXPECT_EQ(handle.entry, nullptr);
    EXPECT_EQ(KZEffectHandle_SetValues(&handle, 0, 1, &value, 1), 0);
}

TEST_F(EffectBinding, ColoursPackAndUnpackPerByte) {
    KZEFFECT_BINDING* binding = Bind();
    KZEFFECT_HANDLE handle = Parameter(binding, "Color");
    const float colour[4] = {1.0f, 0.5f, 0.0f, 2.0f};
    KZEffectHandle_SetValues(&handle, 0, 1, colour, 4);
    uint32_t packed = 0;
    EXPECT_EQ(KZEffectHandle_GetColors(&handle, 0, 1, &packed), 1);
    EXPECT_EQ(packed, 0xFF0080FFu);
    const float negative[4] = {-0.5f, 0, 0, 0};
    KZEffectHandle_SetValues(&handle, 0, 1, negative, 4);
    KZEffectHandle_GetColors(&handle, 0, 1, &packed);
    EXPECT_EQ(packed & 0xFF, 0u);

    const uint32_t word = 0xFF0080FFu;
    EXPECT_EQ(KZEffectHandle_SetColors(&handle, 0, 1, &word), 1);
    EXPECT_EQ(FloatAt(binding, handle.Parameter(), 0), 1.0f);
    EXPECT_NEAR(FloatAt(binding, handle.Parameter(), 1), 0.50196f, 1e-5f);
    EXPECT_EQ(FloatAt(binding, handle.Parameter(), 2), 0.0f);
    EXPECT_EQ(FloatAt(binding, handle.Parameter(), 3), 1.0f);
    EXPECT_EQ(KZEffectBinding_SetParameterWords(binding, H("Color"), 0, 1, &word), 1);
    // A scalar lacks the other components: they read as 0.
    KZEFFECT_HANDLE gloss = Parameter(binding, "Gloss");
    const float one = 1;
    KZEffectHandle_SetValues(&gloss, 0, 1, &one, 1);
    KZEffectHandle_GetColors(&gloss, 0, 1, &packed);
    EXPECT_EQ(packed, 0x000000FFu);
}

TEST_F(EffectBinding, SettersConvertToTheParameterTypeAndWalkElementsByStride) {
    KZEFFECT_BINDING* binding = Bind();
    const int32_t ints[2] = {7, 99};
    EXPECT_EQ(KZEffectBinding_WriteParameter(binding, H("Count"), 0, 1, ints, 1), 1);
    int32_t count;
    std::memcpy(&count, binding->data + Parameter(binding, "Count").Parameter()->offset, 4);
    EXPECT_EQ(count, 7);
    const int32_t flags[1] = {5};
    KZEffectBinding_SetParameterBoolsByName(binding, H("Count"), 0, 1, flags, 1);
    std::memcpy(&count, binding->data + Parameter(binding, "Count").Parameter()->offset, 4);
    EXPECT_EQ(count, 1);
    // Elements 1 and 2 of a float2 array from every third float of the source.
    const float source[6] = {1, 2, -1, 3, 4, -1};
    KZEFFECT_HANDLE pair = Parameter(binding, "Pair");
    EXPECT_EQ(KZEffectHandle_SetValues(&pair, 1, 2, source, 3), 1);
    float read[4] = {};
    EXPECT_EQ(KZEffectHandle_GetValues(&pair, 1, 2, read, 2), 1);
    EXPECT_EQ(read[0], 1.0f);
    EXPECT_EQ(read[1], 2.0f);
    EXPECT_EQ(read[2], 3.0f);
    EXPECT_EQ(read[3], 4.0f);
    // A float2 is a column: its second component is row 1.
    EXPECT_EQ(KZEffectHandle_SetElement(&pair, 9.0, 1, 0, 2), 1);
    EXPECT_EQ(KZEffectHandle_SetElement(&pair, 9.0, 0, 1, 2), 0);
    KZEffectHandle_GetValues(&pair, 2, 1, read, 2);
    EXPECT_EQ(read[1], 9.0f);
    float matrix[16];
    for (int i = 0; i < 16; ++i) matrix[i] = float(i);
    EXPECT_EQ(KZEffectBinding_SetParameterMatricesByName(binding, H("World"), 0, 1, matrix), 1);
    KZEFFECT_HANDLE world = Parameter(binding, "World");
    EXPECT_EQ(KZEffectHandle_SetMatrices(&world, 0, 1, matrix), 0);
}

TEST_F(EffectBinding, CopyValueTakesTheSmallerShapeAndMarksOnlyChanges) {
    KZEFFECT_BINDING* a = Bind();
    KZEFFECT_BINDING* b = Bind();
    KZEFFECT_HANDLE from = Parameter(a, "Color"), to = Parameter(b, "Color");
    const float colour[4] = {4, 3, 2, 1};
    KZEffectHandle_SetValues(&from, 0, 1, colour, 4);
    ClearChanges(b);
    KZEffectHandle_CopyValue(&to, &from);
    EXPECT_EQ(FloatAt(b, to.Parameter(), 2), 2.0f);
    EXPECT_EQ(b->values_changed, 1);
    ClearChanges(b);
    KZEffectHandle_CopyValue(&to, &from);
    EXPECT_EQ(b->values_changed, 0);
    const KZEFFECT_HANDLE missing{nullptr, a};
    KZEffectHandle_CopyValue(&to, &missing);
}

// ---------------------------------------------------------------- lists and sources

TEST_F(EffectBinding, ASharedListWritesEveryMemberInJoinOrder) {
    KZEFFECT_BINDING* a = Bind();
    KZEFFECT_BINDING* b = Bind();
    KZEFFECT_PARAMETER_LIST list;
    KZEffectParameterList_Init(&list);
    EXPECT_EQ(KZEffectBinding_AttachParameterToList(a, H("Color"), &list), 1);
    EXPECT_EQ(KZEffectBinding_AttachParameterToList(b, H("Color"), &list), 1);
    EXPECT_EQ(KZEffectBinding_AttachParameterToList(b, H("Nothing"), &list), 0);
    ClearChanges(a);
    ClearChanges(b);
    const float colour[4] = {1, 1, 1, 1};
    EXPECT_EQ(KZEffectParameterList_SetValues(&list, 0, 1, colour, 4), 1);
    EXPECT_EQ(FloatAt(a, Parameter(a, "Color").Parameter(), 0), 1.0f);
    EXPECT_EQ(FloatAt(b, Parameter(b, "Color").Parameter(), 0), 1.0f);
    EXPECT_EQ(a->values_changed, 1);
    EXPECT_EQ(b->values_changed, 1);
    EXPECT_EQ(KZEffectParameterList_SetValues(&list, 0, 1, colour, 4), 0);
    KZEFFECT_HANDLE handle = Parameter(a, "Color");
    EXPECT_TRUE(KZEffectHandle_IsShared(&handle));
    EXPECT_EQ(KZEffectHandle_GetExternalSource(&handle), nullptr);  // in a list: no source
    KZEffectParameterList_Clear(&list);
    EXPECT_EQ(list.next, &list);
    EXPECT_FALSE(KZEffectHandle_IsShared(&handle));
    EXPECT_EQ(KZEffectParameterList_SetValues(&list, 0, 1, colour, 4), 0);
}

TEST_F(EffectBinding, ReleasingAMemberLeavesTheList) {
    KZEFFECT_BINDING* a = Bind();
    KZEFFECT_BINDING* b = Bind();
    KZEFFECT_PARAMETER_LIST list;
    KZEffectParameterList_Init(&list);
    KZEffectBinding_AttachParameterToList(a, H("Gloss"), &list);
    KZEffectBinding_AttachParameterToList(b, H("Gloss"), &list);
    KZEffectBinding_Release(a);
    const float value = 3;
    EXPECT_EQ(KZEffectParameterList_SetValues(&list, 0, 1, &value, 1), 1);
    EXPECT_EQ(FloatAt(b, Parameter(b, "Gloss").Parameter()), 3.0f);
    KZEffectParameterList_Clear(&list);
}

TEST_F(EffectBinding, ExternalSourcesAreReadAtEachCommitAsTheirType) {
    KZEFFECT_BINDING* binding = Bind();
    float gloss_source = 0.25f;
    int32_t count_source = 12;
    KZEFFECT_HANDLE gloss = Parameter(binding, "Gloss"), count = Parameter(binding, "Count");
    EXPECT_EQ(KZEffectHandle_SetExternalSource(&gloss, &gloss_source), 1);
    EXPECT_EQ(KZEffectHandle_SetExternalSource(&count, &count_source), 1);
    EXPECT_EQ(KZEffectHandle_GetExternalSource(&gloss), &gloss_source);
    EXPECT_NE(binding->flags & KZEFFECT_BINDING_HAS_EXTERNAL_SOURCES, 0);
    EXPECT_EQ(KZEffect_ReadExternalSources(binding), 1);
    EXPECT_EQ(FloatAt(binding, gloss.Parameter()), 0.25f);
    int32_t stored;
    std::memcpy(&stored, binding->data + count.Parameter()->offset, 4);
    EXPECT_EQ(stored, 12);
    EXPECT_EQ(KZEffect_ReadExternalSources(binding), 0);
    gloss_source = 0.5f;
    EXPECT_EQ(KZEffect_ReadExternalSources(binding), 1);
    // Joining a list drops the source; the flag stays.
    KZEFFECT_PARAMETER_LIST list;
    KZEffectParameterList_Init(&list);
    KZEffectHandle_AttachToList(&gloss, &list);
    EXPECT_EQ(KZEffectHandle_GetExternalSource(&gloss), nullptr);
    EXPECT_NE(binding->flags & KZEFFECT_BINDING_HAS_EXTERNAL_SOURCES, 0);
    KZEffectParameterList_Clear(&list);
}

// ---------------------------------------------------------------- samplers

TEST_F(EffectBinding, BindingATextureReachesEverySamplerOfTheSameTextureOnce) {
    KZEFFECT_BINDING* binding = Bind();
    KZTEXTURE texture;
    KZEFFECT_HANDLE diffuse = KZEffectBinding_GetSamplerHandle(binding, H("Diffuse"));
    ASSERT_NE(diffuse.entry, nullptr);
    EXPECT_EQ(KZEffect_SetSamplerTexture(diffuse.Sampler(), binding->data, &texture), 1);
    EXPECT_EQ(KZEffect_SetSamplerTexture(diffuse.Sampler(), binding->data, &texture), 0);
    KZEFFECT_SAMPLER_SLOT* first = KZEffectBinding_GetSamplerBlock(binding, 0);
    KZEFFECT_SAMPLER_SLOT* second = KZEffectBinding_GetSamplerBlock(binding, 1);
    KZEFFECT_SAMPLER_SLOT* normal = KZEffectBinding_GetSamplerBlock(binding, 2);
    EXPECT_EQ(first->texture, &texture);
    EXPECT_EQ(second->texture, &texture);
    EXPECT_EQ(normal->texture, nullptr);
    // Both slots are the texture's users; a destroyed texture drops them.
    EXPECT_NE(texture.effect_slots, nullptr);
    ClearChanges(binding);
    texture.Destroy();
    EXPECT_EQ(first->texture, nullptr);
    EXPECT_EQ(second->texture, nullptr);
    EXPECT_EQ(texture.effect_slots, nullptr);
    EXPECT_EQ(binding->samplers_changed, 1);
    // Binding a destroyed texture is binding none.
    EXPECT_EQ(KZEffect_SetSamplerTexture(diffuse.Sampler(), binding->data, &texture), 0);
    EXPECT_EQ(KZEffect_SetSamplerTexture(nullptr, binding->data, &texture), 0);
}

TEST_F(EffectBinding, SlotsTakeTheTexturesDefaultsForUndeclaredStates) {
    KZEFFECT_BINDING* binding = Bind();
    KZTEXTURE texture;
    texture.SetMinFilter(1);
    texture.SetMagFilter(1);
    KZEffectBinding_SetTextureByName(binding, H("Diffuse"), &texture);
    KZEFFECT_SAMPLER_SLOT* slot = KZEffectBinding_GetSamplerBlock(binding, 0);
    KZEFFECT_HANDLE diffuse = KZEffectBinding_GetSamplerHandle(binding, H("Diffuse"));
    KZEffectSamplerHandle_SetMagFilter(&diffuse, 2);  // declared: the sampler's own
    const uint32_t min_filter = slot->states[5];
    EXPECT_EQ(min_filter, KZBindingRecord_GetProperty(&texture.sampler_defaults, 5));
    // A change of the texture's defaults reaches the undeclared states only.
    ClearChanges(binding);
    texture.SetMinFilter(2);
    texture.SetMagFilter(2);
    EXPECT_EQ(slot->states[5], KZBindingRecord_GetProperty(&texture.sampler_defaults, 5));
    EXPECT_NE(slot->states[5], min_filter);
    EXPECT_EQ(slot->states[4], 2u);
    EXPECT_EQ(binding->samplers_changed, 1);
}

TEST_F(EffectBinding, ASlotNeverInitialisedIsMadeWithItsRingOnFirstBinding) {
    KZEFFECT_BINDING* binding = Bind();
    std::memset(KZEffectBinding_GetSamplerBlock(binding, 0), 0, sizeof(KZEFFECT_SAMPLER_SLOT));
    std::memset(KZEffectBinding_GetSamplerBlock(binding, 1), 0, sizeof(KZEFFECT_SAMPLER_SLOT));
    KZTEXTURE texture;
    EXPECT_EQ(KZEffect_SetSamplerTexture(&effect_.slots[1], binding->data, &texture), 1);
    EXPECT_EQ(KZEffectBinding_GetSamplerBlock(binding, 0)->sampler, &effect_.slots[0]);
    EXPECT_EQ(KZEffectBinding_GetSamplerBlock(binding, 0)->texture, &texture);
    EXPECT_EQ(KZEffectBinding_GetSamplerBlock(binding, 1)->texture, &texture);
}

TEST_F(EffectBinding, UnbindingAdvancesTheTexturesLastUseToTheBindingsFrame) {
    KZEFFECT_BINDING* binding = Bind();
    KZTEXTURE texture;
    texture.fence = 5;
    EXPECT_EQ(KZEffectBinding_SetTextureByName(binding, H("Normal"), &texture), 1);
    binding->frame_stamp = 9;
    EXPECT_EQ(KZEffectBinding_SetTextureByName(binding, H("Normal"), nullptr), 1);
    EXPECT_EQ(texture.fence.load(), 9);
    // An earlier frame leaves the stamp; stamps compare by signed difference,
    // so one just after the wrap is later than one just before.
    KZEffectBinding_SetTextureByName(binding, H("Normal"), &texture);
    binding->frame_stamp = 4;
    KZEffectBinding_SetTextureByName(binding, H("Normal"), nullptr);
    EXPECT_EQ(texture.fence.load(), 9);
    texture.fence = INT32_MAX - 1;
    KZEffectBinding_SetTextureByName(binding, H("Normal"), &texture);
    binding->frame_stamp = INT32_MIN + 1;
    KZEffectBinding_SetTextureByName(binding, H("Normal"), nullptr);
    EXPECT_EQ(texture.fence.load(), INT32_MIN + 1);
}

// A texture ended while a binding still holds it must outlive the frames
// that drew the binding: its last use moves up to the binding's frame first
// (a frame never issued is not waited for).
TEST_F(EffectBinding, EndingABoundTextureFirstTakesTheBindingsFrameAsItsLastUse) {
    KZEFFECT_BINDING* binding = Bind();
    KZTEXTURE texture;
    texture.fence = 5;
    ASSERT_EQ(KZEffectBinding_SetTextureByName(binding, H("Normal"), &texture), 1);
    binding->frame_stamp = 9;
    KZEffectBindingNode_DropTexture(texture.effect_slots, &texture);  // what ending the texture does
    EXPECT_EQ(texture.fence.load(), 9);
    EXPECT_EQ(texture.effect_slots, nullptr);

}

TEST_F(EffectBinding, SamplerStatesAreSetOnlyWhereDeclared) {
    KZEFFECT_BINDING* binding = Bind();
    KZEFFECT_HANDLE diffuse = KZEffectBinding_GetSamplerHandle(binding, H("Diffuse"));
    ClearChanges(binding);
    EXPECT_EQ(KZEffectSamplerHandle_SetMinFilter(&diffuse, 3), 0);
    EXPECT_EQ(binding->samplers_changed, 0);
    EXPECT_EQ(KZEffectSamplerHandle_SetMagFilter(&diffuse, 3), 1);
    EXPECT_EQ(KZEffectSamplerHandle_GetState(&diffuse, 4), 3u);
    EXPECT_EQ(binding->samplers_changed, 1);
    EXPECT_EQ(KZEffectBinding_SetMaxMipLevelByName(binding, H("Diffuse"), 2), 1);
    EXPECT_EQ(KZEffectBinding_SetMinMipLevelByName(binding, H("Diffuse"), 2), 0);
    EXPECT_EQ(KZEffectBinding_SetMaxMipLevelByName(binding, H("Nothing"), 2), 0);
    EXPECT_EQ(KZEffectBinding_SetSamplerStateAll(binding, 5, 1), 1);  // Normal declares it
    EXPECT_EQ(KZEffectBinding_SetSamplerStateAll(binding, 13, 1), 0);
    EXPECT_EQ(KZEffectSamplerHandle_SetState(&diffuse, 99, 1), 0);
}

TEST_F(EffectBinding, SamplerCopyTakesDeclaredStatesAndTheTexture) {
    KZEFFECT_BINDING* a = Bind();
    KZEFFECT_BINDING* b = Bind();
    KZTEXTURE texture;
    KZEFFECT_HANDLE from = KZEffectBinding_GetSamplerHandle(a, H("Diffuse"));
    KZEFFECT_HANDLE to = KZEffectBinding_GetSamplerHandle(b, H("Diffuse"));
    KZEffectSamplerHandle_SetMagFilter(&from, 1);
    KZEffect_SetSamplerTexture(from.Sampler(), a->data, &texture);
    KZEffectSamplerHandle_CopyFrom(&to, &from, 0, 0);
    EXPECT_EQ(KZEffectSamplerHandle_GetState(&to, 4), 1u);
    EXPECT_EQ(KZEffectBinding_GetSamplerBlock(b, 0)->texture, &texture);
    KZEffectSamplerHandle_SetMagFilter(&from, 2);
    KZEffectSamplerHandle_CopyFrom(&to, &from, 1, 0);  // the source's declared states excluded
    EXPECT_EQ(KZEffectSamplerHandle_GetState(&to, 4), 1u);
    KZEffectBinding_Release(a);
    KZEffectBinding_Release(b);
    EXPECT_EQ(texture.effect_slots, nullptr);
}

TEST(EffectBindingStart, SlotsWithoutATextureWaitForTheDevice) {
    kzeffect_testing::FILES files;
    JSON_VALUE_NODE node;
    JsonNode_Init(&node);
    const char* text = R"("fx": {"Sampler": {"s": {}}, "Technique": {"T": {"Pass": {"P": {}}}}})";
    ASSERT_NE(JSON_VALUE_NODE::Parse(&node, text, nullptr, 1), nullptr);
    KZEFFECT effect;
    ASSERT_EQ(effect.Create(&node, &files, nullptr, nullptr), 1);
    alignas(16) unsigned char data[4096] = {};
    ASSERT_LE(effect.block_size, sizeof data);
    KZEFFECT_BINDING binding{};
    KZEffectBinding_InitInPlace(&binding, 0, effect.name_hash, &effect, data, nullptr, 0);
    binding.flags |= KZEFFECT_BINDING_BORROWED_STORAGE;
    KZEFFECT_SAMPLER_SLOT* slot = KZEffectBinding_GetSamplerBlock(&binding, 0);
    EXPECT_EQ(slot->sampler, &effect.slots[0]);
    EXPECT_FALSE(KZEffect_HasDeviceStarted());
    binding.samplers_changed = 0;
    KZEffect_CreateDeviceObjects();
    EXPECT_TRUE(KZEffect_HasDeviceStarted());
    EXPECT_EQ(binding.samplers_changed, 1);
    EXPECT_EQ(slot->next, slot);
    KZEffectBinding_Release(&binding);
    KZEffect_ShutdownModule();
    effect.Destroy();
    node.Release(0);
}

// ---------------------------------------------------------------- techniques and passes

TEST_F(EffectBinding, SelectingAnUnknownTechniqueLeavesTheFirstPassOfTechniqueZero) {
    KZEFFECT_BINDING* binding = Bind();
    KZEffectBinding_SelectTechnique(binding, H("Glow"));
    EXPECT_EQ(binding->low_technique, 2);
    EXPECT_EQ(binding->high_technique, 2);
    EXPECT_EQ(KZEffectBinding_SelectPass(binding, nullptr), &effect_.techniques[2].passes[0]);
    KZEffectBinding_SelectTechnique(binding, H("Nothing"));
    EXPECT_EQ(binding->low_technique, 0);
    EXPECT_EQ(binding->high_technique, 0);
    ASSERT_NE(binding->active_passes, nullptr);
    EXPECT_EQ(binding->active_passes->next, nullptr);
    EXPECT_EQ(KZEffectBinding_SelectPass(binding, nullptr), &effect_.techniques[0].passes[0]);
    KZEFFECT_HANDLE current = KZEffectBinding_GetCurrentTechniqueHandle(binding);
    EXPECT_EQ(current.entry, &effect_.techniques[0]);
}

TEST_F(EffectBinding, SelectingTheOnlyEnabledTechniqueAgainDoesNotRebuild) {
    KZEFFECT_BINDING* binding = Bind();
    KZEffectBinding_SelectTechnique(binding, H("Main"));
    ASSERT_NE(binding->active_passes, nullptr);
    ASSERT_NE(binding->active_passes->next, nullptr);  // P0 then P1
    // Switch P1 off behind the list's back: only a rebuild would notice.
    KZEffectBinding_GetPassStates(binding, &effect_.techniques[0].passes[1])->pass_mask = 0;
    KZEffectBinding_SelectTechnique(binding, H("Main"));
    EXPECT_NE(binding->active_passes->next, nullptr);
    KZEffectBinding_RebuildActivePasses(binding);
    EXPECT_EQ(binding->active_passes->next, nullptr);
}

TEST_F(EffectBinding, SelectingTechniqueZeroWhenNoneIsEnabledRebuilds) {
    KZEFFECT_BINDING* binding = Bind();
    KZEffectBinding_SelectTechnique(binding, H("Nothing"));
    ASSERT_EQ(binding->active_passes->technique_enable, 0);
    KZEffectBinding_SelectTechnique(binding, H("Main"));
    EXPECT_EQ(binding->active_passes->technique_enable, -1);
    KZDISPLAYLIST list;
    EXPECT_EQ(KZEffectBinding_SelectPass(binding, &list), &effect_.techniques[0].passes[0]);
    KZEffectBinding_SelectTechnique(binding, H("Nothing"));
    KZEffectBinding_SelectTechniqueByIndex(binding, 0);
    EXPECT_EQ(binding->active_passes->technique_enable, -1);
}

TEST_F(EffectBinding, PassSelectionAndDisplayListMasks) {
    KZEFFECT_BINDING* binding = Bind();
    KZEFFECT_HANDLE main;
    ASSERT_EQ(KZEffectBinding_FindTechnique(binding, H("Main"), &main), 1);
    KZEffectTechniqueHandle_SelectPass(&main, H("P1"));
    KZDISPLAYLIST list;
    EXPECT_EQ(KZEffectBinding_SelectPass(binding, &list), &effect_.techniques[0].passes[1]);
    EXPECT_EQ(KZEffectBinding_GetPassHandleForDisplayList(binding, &list).entry, &effect_.techniques[0].passes[1]);
    binding->technique_mask = 2;
    list.technique_mask = 1;
    EXPECT_EQ(KZEffectBinding_SelectPass(binding, &list), nullptr);
    list.technique_mask = -1;
    KZEffectBinding_GetPassStates(binding, &effect_.techniques[0].passes[1])->pass_mask = 4;
    list.pass_bits = 3;
    EXPECT_EQ(KZEffectBinding_SelectPass(binding, &list), nullptr);
    list.pass_bits = 4;
    EXPECT_EQ(KZEffectBinding_SelectPass(binding, &list), &effect_.techniques[0].passes[1]);
    list.technique_bits = 0;
    EXPECT_EQ(KZEffectBinding_SelectPass(binding, &list), nullptr);
    KZEFFECT_HANDLE pass;
    EXPECT_EQ(KZEffectTechniqueHandle_FindPass(&main, H("P0"), &pass), 1);
    EXPECT_EQ(KZEffectTechniqueHandle_FindPass(&main, H("S0"), &pass), 0);
    EXPECT_EQ(KZEffectTechniqueHandle_GetPassHandleByIndex(&main, 1).entry, &effect_.techniques[0].passes[1]);
}

TEST_F(EffectBinding, BlendModesSetTheirFourStates) {
    struct CASE {
        int32_t mode;
        uint32_t enable, op, source, destination;
    };
    const CASE cases[] = {{0, 0, 1, 2, 1}, {1, 1, 1, 5, 6}, {2, 1, 1, 2, 2}, {3, 1, 2, 2, 2}};
    KZEFFECT_BINDING* binding = Bind();
    KZEFFECT_HANDLE pass{&effect_.passes[0], binding};
    for (const CASE& c : cases) {
        EXPECT_EQ(KZEffectPassHandle_SetBlendMode(&pass, c.mode), 1);
        int flag = 0;
        EXPECT_EQ(KZEffectPassHandle_GetState(&pass, 0, &flag), c.enable) << c.mode;
        EXPECT_EQ(flag, 1);
        EXPECT_EQ(KZEffectPassHandle_GetState(&pass, 8, nullptr), c.op) << c.mode;
        EXPECT_EQ(KZEffectPassHandle_GetState(&pass, 56, nullptr), c.source) << c.mode;
        EXPECT_EQ(KZEffectPassHandle_GetState(&pass, 32, nullptr), c.destination) << c.mode;
    }
    ClearChanges(binding);
    EXPECT_EQ(KZEffectPassHandle_SetBlendMode(&pass, 7), 1);
    EXPECT_EQ(binding->states_changed, 0);
    EXPECT_EQ(KZEffectBinding_SetBlendPresetAll(binding, 1), 1);
    EXPECT_EQ(KZEffectPassHandle_GetState(&pass, 56, nullptr), 5u);
    const KZEFFECT_HANDLE glow{&effect_.techniques[2].passes[0], binding};
    EXPECT_EQ(KZEffectPassHandle_GetState(&glow, 56, nullptr), 5u);
    const KZEFFECT_HANDLE none{nullptr, binding};
    EXPECT_EQ(KZEffectPassHandle_SetState(&none, 0, 1), 0);
}

TEST_F(EffectBinding, StateChangesDropThePassDeviceStatesAndMarkTheBinding) {
    KZEFFECT_BINDING* binding = Bind();
    KZEFFECT_PASS_DATA* area = KZEffectBinding_GetPassStates(binding, &effect_.passes[1]);
    area->device_states[KZEFFECT_DEVICE_STATE_BLEND] = 77;
    ClearChanges(binding);
    EXPECT_EQ(KZEffectBinding_SetStateAll(binding, 91, 5), 1);
    EXPECT_EQ(area->states[91], 5u);
    EXPECT_EQ(area->device_states[KZEFFECT_DEVICE_STATE_BLEND], 0u);
    EXPECT_EQ(binding->states_changed, 1);
}

TEST_F(EffectBinding, ColourWriteChannelsAboveThreeChangeNothing) {
    KZEFFECT_BINDING* binding = Bind();
    const KZEFFECT_HANDLE pass{&effect_.passes[0], binding};
    KZEffectPassHandle_SetState(&pass, 24, 15);
    ClearChanges(binding);
    EXPECT_EQ(KZEffectBinding_SetColorWriteAll(binding, 4, 0), 1);
    EXPECT_EQ(KZEffectPassHandle_GetState(&pass, 24, nullptr), 15u);
    EXPECT_EQ(binding->states_changed, 0);
    EXPECT_EQ(KZEffectBinding_SetColorWriteAll(binding, 1, 0), 1);
    EXPECT_EQ(KZEffectPassHandle_GetState(&pass, 24, nullptr), 13u);
    EXPECT_EQ(KZEffectBinding_SetColorWriteAll(binding, 1, 1), 1);
    EXPECT_EQ(KZEffectPassHandle_GetState(&pass, 24, nullptr), 15u);
}

// ---------------------------------------------------------------- copies, clones, references

TEST_F(EffectBinding, InitInPlaceStartsChangedInPlaceWithActivePasses) {
    KZEFFECT_BINDING* binding = Bind(H("b"));
    EXPECT_EQ(binding->id, H("b"));
    EXPECT_EQ(binding->flags, KZEFFECT_BINDING_IN_PLACE);
    EXPECT_EQ(binding->values_changed + binding->samplers_changed + binding->states_changed, 3);
    EXPECT_EQ(binding->technique_mask, -1);
    KZEFFECT_BINDING* owner;
    std::memcpy(&owner, binding->data, sizeof owner);
    EXPECT_EQ(owner, binding);
    EXPECT_EQ(KZEffectBinding_SelectPass(binding, nullptr), &effect_.techniques[0].passes[0]);
}

TEST_F(EffectBinding, CloneCopiesTheBlockAndRejoinsListsAndTextures) {
    KZEFFECT_BINDING* source = Bind();
    KZTEXTURE texture;
    KZEffectBinding_SetTextureByName(source, H("Normal"), &texture);
    KZEFFECT_PARAMETER_LIST list;
    KZEffectParameterList_Init(&list);
    KZEffectBinding_AttachParameterToList(source, H("Gloss"), &list);
    const float colour[4] = {1, 2, 3, 4};
    KZEffectBinding_SetParameterByName(source, H("Color"), 0, 1, colour, 4);
    source->frame_stamp = 8;
    source->snapshot_offset = 64;

    auto* clone = new KZEFFECT_BINDING{};
    auto* data = static_cast<unsigned char*>(KZ_ALLOCATE_ALIGNED(effect_.block_size, 16));
    bindings_.push_back(clone);
    KZEffectBinding_Clone(source, clone, data);
    EXPECT_EQ(clone->data, data);
    EXPECT_EQ(clone->frame_stamp, 0);
    EXPECT_EQ(clone->snapshot_offset, 0u);
    EXPECT_EQ(FloatAt(clone, Parameter(clone, "Color").Parameter(), 3), 4.0f);
    EXPECT_EQ(KZEffectBinding_GetSamplerBlock(clone, 2)->texture, &texture);
    const float gloss = 6;
    EXPECT_EQ(KZEffectParameterList_SetValues(&list, 0, 1, &gloss, 1), 1);
    EXPECT_EQ(FloatAt(clone, Parameter(clone, "Gloss").Parameter()), 6.0f);
    ASSERT_NE(clone->active_passes, nullptr);
    EXPECT_GE(reinterpret_cast<unsigned char*>(clone->active_passes), data);
    KZEffectBinding_Release(source);
    EXPECT_EQ(KZEffectBinding_GetSamplerBlock(clone, 2)->texture, &texture);
    KZEffectParameterList_Clear(&list);
}

TEST_F(EffectBinding, CopyFromTakesValuesSamplersAndTechniques) {
    KZEFFECT_BINDING* source = Bind();
    KZEFFECT_BINDING* target = Bind();
    const float colour[4] = {1, 2, 3, 4};
    KZEffectBinding_SetParameterByName(source, H("Color"), 0, 1, colour, 4);
    KZEffectBinding_SelectTechnique(source, H("Shadow"));
    source->technique_mask = 6;
    source->flags = static_cast<uint8_t>((source->flags & ~KZEFFECT_BINDING_IN_PLACE) | KZEFFECT_BINDING_SCENE_FLAG);
    KZTEXTURE texture;
    KZEffectBinding_SetTextureByName(source, H("Normal"), &texture);
    KZEffectBinding_CopyFrom(target, source, 0, 0, 1, 1, 1);
    EXPECT_EQ(FloatAt(target, Parameter(target, "Color").Parameter(), 1), 2.0f);
    EXPECT_EQ(KZEffectBinding_GetSamplerBlock(target, 2)->texture, &texture);
    EXPECT_EQ(target->technique_mask, 6);
    EXPECT_EQ(target->flags & (KZEFFECT_BINDING_IN_PLACE | KZEFFECT_BINDING_SCENE_FLAG), KZEFFECT_BINDING_SCENE_FLAG);
    EXPECT_EQ(KZEffectBinding_SelectPass(target, nullptr), &effect_.techniques[1].passes[0]);
}

struct RESOLVED {
    KZEFFECT* effect;
    KZTEXTURE* texture;
    float source;
    int asked;
};

void* Resolve(string_crc type, string_crc name, string_crc, void* context) {
    auto* resolved = static_cast<RESOLVED*>(context);
    ++resolved->asked;
    if (type == KZEFFECT::ClassId) return name == H("fx") ? resolved->effect : nullptr;
    if (type == KZTEXTURE::ClassId) return name == H("Diffuse") ? resolved->texture : nullptr;
    return name == H("Obj") ? &resolved->source : nullptr;
}

TEST_F(EffectBinding, ResolvingReferencesFindsSourcesAndTexturesAndClearsTheRest) {
    KZEFFECT_BINDING* binding = Bind();
    KZTEXTURE texture, coded;
    RESOLVED resolved{&effect_, &texture, 0.75f, 0};
    auto* link = reinterpret_cast<KZEFFECT_PARAMETER_LINK*>(binding->data +
                                                            Parameter(binding, "Gloss").Parameter()->binding_offset);
    link->references[0] = H("Obj");
    // Normal is made to name no texture: a texture bound by code goes.
    KZEffectBinding_SetTextureByName(binding, H("Normal"), &coded);
    KZEffectBinding_GetSamplerBlock(binding, 2)->texture_hash = 0;
    KZEffectBinding_ResolveReferences(binding, Resolve, &resolved);
    EXPECT_EQ(link->source, &resolved.source);
    EXPECT_NE(binding->flags & KZEFFECT_BINDING_HAS_EXTERNAL_SOURCES, 0);
    EXPECT_EQ(KZEffectBinding_GetSamplerBlock(binding, 0)->texture, &texture);
    EXPECT_EQ(KZEffectBinding_GetSamplerBlock(binding, 1)->texture, &texture);
    EXPECT_EQ(KZEffectBinding_GetSamplerBlock(binding, 2)->texture, nullptr);
    EXPECT_EQ(coded.effect_slots, nullptr);
    KZEffect_ReadExternalSources(binding);
    EXPECT_EQ(FloatAt(binding, Parameter(binding, "Gloss").Parameter()), 0.75f);
    // A sampler that names a texture keeps one bound by code.
    KZEffectBinding_GetSamplerBlock(binding, 2)->texture_hash = H("Normal");
    KZEffectBinding_SetTextureByName(binding, H("Normal"), &coded);
    KZEffectBinding_ResolveReferences(binding, Resolve, &resolved);
    EXPECT_EQ(KZEffectBinding_GetSamplerBlock(binding, 2)->texture, &coded);
}

TEST_F(EffectBinding, ReleaseFreesOwnedStorageOnceAndResetZeroesTheRecord) {
    KZEFFECT_BINDING* binding = Bind();
    auto* annotations = static_cast<KZEFFECT_ANNOTATIONS*>(KZ_ALLOCATE(sizeof(KZEFFECT_ANNOTATIONS) + 48));
    std::memset(annotations, 0, sizeof(KZEFFECT_ANNOTATIONS) + 48);
    annotations->count = 2;
    annotations->entries[0].name_hash = H("Title");
    annotations->entries[0].kind = KZEFFECT_ANNOTATION_TEXT;
    annotations->entries[0].value.text = static_cast<char*>(KZ_ALLOCATE(6));
    std::memcpy(annotations->entries[0].value.text, "hello", 6);
    annotations->entries[1].name_hash = H("Scale");
    annotations->entries[1].value.floats[0] = 2;
    binding->annotations = annotations;
    ASSERT_NE(KZEffectBinding_FindAnnotation(binding, H("Scale")), nullptr);
    EXPECT_EQ(KZEffectBinding_FindAnnotation(binding, H("Scale"))->value.floats[0], 2.0f);
    EXPECT_EQ(KZEffectBinding_FindAnnotation(binding, H("None")), nullptr);
    KZEffectBinding_Release(binding);
    EXPECT_EQ(binding->data, nullptr);
    EXPECT_EQ(binding->effect, &effect_);  // the record is otherwise kept
    KZEffectBinding_Release(binding);      // a second release frees nothing twice

    KZEFFECT_BINDING* kept = Bind();
    KZTEXTURE texture;
    KZEffectBinding_SetTextureByName(kept, H("Normal"), &texture);
    unsigned char* data = kept->data;
    KZEffectBinding_Reset(kept);
    EXPECT_EQ(kept->effect, nullptr);
    EXPECT_EQ(kept->data, nullptr);
    EXPECT_EQ(texture.effect_slots, nullptr);
    KZHeap_Free(data);
}

// ---------------------------------------------------------------- packages

std::string Package() {
    return kzeffect_testing::StoredZip(
        {{"metadata.json", R"({"pkg": {"Parameter": {"Tint": {"Offset": 0}},
                              "Technique": {"T": {"Pass": {"P": {"VS": {"Binary": "vs.bin"}}}}}}})"},
         {"vs.bin", "vertex code"}});
}

TEST(EffectBindingPackage, ABindingMadeBeforeTheDeviceGetsItsEffectWhenItStarts) {
    const std::string package = Package();
    KZEFFECT_BINDING first, second;
    KZEffectBinding_Init(&first, package.data(), uint32_t(package.size()), 0, 0);
    KZEffectBinding_Init(&second, package.data(), uint32_t(package.size()), 0, 0);
    EXPECT_EQ(first.effect, nullptr);
    const float early[4] = {1, 1, 1, 1};
    EXPECT_EQ(KZEffectBinding_SetParameterByName(&first, H("Tint"), 0, 1, early, 4), 0);
    KZEffect_CreateDeviceObjects();
    ASSERT_NE(first.effect, nullptr);
    ASSERT_NE(second.effect, nullptr);
    EXPECT_NE(first.effect, second.effect);
    EXPECT_EQ(first.effect_name, H("pkg"));
    EXPECT_EQ(first.flags & KZEFFECT_BINDING_IN_PLACE, 0);
    EXPECT_NE(first.effect->passes[0].stages[0].code, nullptr);
    const float tint[4] = {1, 0, 0, 1};
    EXPECT_EQ(KZEffectBinding_SetParameterByName(&first, H("Tint"), 0, 1, tint, 4), 1);
    // Made after the start: built at once.
    KZEFFECT_BINDING third;
    KZEffectBinding_Init(&third, package.data(), uint32_t(package.size()), 0, 0);
    EXPECT_NE(third.effect, nullptr);
    for (KZEFFECT_BINDING* binding : {&first, &second, &third}) KZEffectBinding_Release(binding);
    KZEffect_ShutdownModule();
}

TEST(EffectBindingPackage, ABadPackageLeavesTheBindingWithoutAnEffect) {
    KZEffect_CreateDeviceObjects();
    const std::string junk = "not an archive at all";
    const std::string no_metadata = kzeffect_testing::StoredZip({{"other.json", "{}"}});
    for (const std::string* bytes : {&junk, &no_metadata}) {
        KZEFFECT_BINDING binding;
        KZEffectBinding_Init(&binding, bytes->data(), uint32_t(bytes->size()), 0, 0);
        EXPECT_EQ(binding.effect, nullptr);
        KZEffectBinding_Release(&binding);
    }
    KZEffect_ShutdownModule();
}

}  // namespace
