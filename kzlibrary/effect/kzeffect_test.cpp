#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffect_testing.h"
#include "kzlibrary/effect/kzeffecthandle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/kzonline/kzjson.h"

namespace {

constexpr string_crc EffectCrc(const char* text) { return KZStringCrcConst(text); }

using kzeffect_testing::FILES;

// One unlinked program: store(value, row, column, element) into the named
// parameter, then the end record.
std::string StoreProgram(string_crc parameter, double value, double row = 0, double column = 0,
                         double element = 0, uint8_t flag = 1) {
    std::string bytes(120, '\0');
    auto put = [&](size_t at, auto v) { std::memcpy(bytes.data() + at, &v, sizeof v); };
    bytes[0] = static_cast<char>(flag);
    put(4, uint16_t{0});
    put(8, int64_t{120 - 8 + 1});
    put(16, uint64_t{0x2872073Fu});
    put(24, uint64_t{parameter});
    bytes[32] = 1;  // the variable is external
    put(36, int16_t{64});
    put(38, uint16_t{96});
    put(40, uint16_t{4});
    const double arguments[4] = {value, row, column, element};
    std::memcpy(bytes.data() + 48, arguments, sizeof arguments);
    put(80, uint64_t{0});
    put(100, int16_t{40});
    put(102, uint16_t{40});
    put(104, uint16_t{1});
    return bytes;
}

std::string Padded(std::string program) {
    program.resize((program.size() + 7) / 8 * 8, '\0');
    return program;
}

class Effect : public ::testing::Test {
protected:
    Effect() {
        JsonNode_Init(&node_);
        JsonNode_Init(&material_);
        files_.files["vs.bin"] = "vertex code";
        files_.files["ps.bin"] = "pixel code";
    }
    ~Effect() override {
        KZEffectBinding_Release(&binding_);
        effect_.Destroy();
        node_.Release(0);
        material_.Release(0);
    }
    int Create(const std::string& json) {
        text_ = json;
        EXPECT_NE(JSON_VALUE_NODE::Parse(&node_, text_.c_str(), nullptr, 1), nullptr) << json;
        return effect_.Create(&node_, &files_, nullptr, nullptr);
    }
    int Bind(const std::string& json) {
        material_text_ = json;
        EXPECT_NE(JSON_VALUE_NODE::Parse(&material_, material_text_.c_str(), nullptr, 1), nullptr) << json;
        KZEFFECT* effects[1] = {&effect_};
        const JSON_VALUE_NODE* nodes[1] = {&node_};
        KZEFFECT_LIST list{effects, 1, nodes};
        return KZEffectBinding_InitFromDescription(&binding_, &material_, nullptr, &list);
    }
    const KZEFFECT_PARAMETER& Parameter(const char* name) { return *effect_.FindParameter(EffectCrc(name)); }
    float FloatAt(uint32_t offset) {
        float value;
        std::memcpy(&value, binding_.data + offset, 4);
        return value;
    }

    FILES files_;
    std::string text_, material_text_;
    JSON_VALUE_NODE node_, material_;
    KZEFFECT effect_;
    KZEFFECT_BINDING binding_{};
};

TEST_F(Effect, ParameterTypes) {
    ASSERT_EQ(Create(R"("fx": {"Parameter": {
        "m": {"Type": "float4x4", "RowMajor": true, "ArrayCount": 2},
        "v": {},
        "s": {"Type": "int", "ArrayCount": 0},
        "h": {"Type": "HALF2", "Usage": "Position3"},
        "d": {"Type": "double3x2"}
    }})"), 1);
    const KZEFFECT_PARAMETER& m = Parameter("m");
    EXPECT_EQ(m.rows, 4);
    EXPECT_EQ(m.columns, 4);
    EXPECT_EQ(m.element_size, 4u);
    EXPECT_EQ(m.array_stride, 64u);
    EXPECT_EQ(m.array_count, 2);
    EXPECT_EQ(m.type_hash, EffectCrc("float4x4"));
    EXPECT_EQ(m.base_type_hash, EffectCrc("float"));
    EXPECT_EQ(Parameter("v").rows, 4);  // "float4" by default
    EXPECT_EQ(Parameter("v").columns, 1);
    EXPECT_EQ(Parameter("s").array_count, 1);
    EXPECT_EQ(Parameter("s").log2_element_size, 2);
    EXPECT_EQ(Parameter("h").element_size, 2u);
    EXPECT_EQ(Parameter("h").usage_hash, EffectCrc("Position"));
    EXPECT_EQ(Parameter("h").usage_index, 3u);
    EXPECT_EQ(Parameter("d").element_size, 8u);
    EXPECT_EQ(Parameter("d").array_stride, 3u * 8 * 4);
}

TEST_F(Effect, UnknownTypesHaveNoElementSizeAndFailTheEffect) {
    for (const char* type : {"float3x", "float4y", "quad4", "float4x4x4", "float0"}) {
        EXPECT_EQ(Create(std::string(R"("fx": {"Parameter": {"p": {"Type": ")") + type + R"("}}})"), 0) << type;
        EXPECT_EQ(Parameter("p").element_size, 0u) << type;
        EXPECT_EQ(Parameter("p").rows, 1) << type;
        EXPECT_EQ(Parameter("p").columns, 1) << type;
    }
}

TEST_F(Effect, AnEffectWithoutANameFails) {
    EXPECT_EQ(Create(R"({"Parameter": {"p": {}}})"), 0);
    EXPECT_EQ(effect_.parameter_count, 0);
}

TEST_F(Effect, SlotsAndAutomaticParameters) {
    ASSERT_EQ(Create(R"("fx": {
        "Sampler": {
            "Diffuse": {"Type": "TextureCube", "Samples": 600, "ADDRESSU": "CLAMP", "MAXANISOTROPY": 4},
            "Normal": {"Texture": "NormalMap", "Samples": -3}
        },
        "Parameter": {
            "a": {"Usage": "Diffuse_WIDTH"},
            "b": {"Usage": "NormalMap_scale"},
            "c": {"Usage": "Nothing_WIDTH"},
            "t": {"Usage": "scenetime"}
        }})"), 1);
    const KZEFFECT_TEXTURE_SLOT& diffuse = effect_.slots[0];
    EXPECT_EQ(diffuse.texture_hash, EffectCrc("Diffuse"));
    EXPECT_EQ(diffuse.result_type_hash, EffectCrc("float4"));
    EXPECT_EQ((diffuse.packed >> 1) & 0x1F, 9u);
    EXPECT_EQ(diffuse.packed >> 7, 600u & 0x1FF);
    EXPECT_EQ(diffuse.state_mask, (1u << 0) | (1u << 12));
    EXPECT_EQ(diffuse.automatic_mask, 1u << 1);
    const KZEFFECT_TEXTURE_SLOT& normal = effect_.slots[1];
    EXPECT_EQ(normal.texture_hash, EffectCrc("NormalMap"));
    EXPECT_EQ((normal.packed >> 1) & 0x1F, 4u);
    EXPECT_EQ(normal.packed >> 7, 1u);
    EXPECT_EQ(normal.automatic_mask, 1u << 6);
    EXPECT_EQ(Parameter("t").usage_hash, KZString_CrcNarrowUpper("SCENETIME", KZSTRING_WHOLE_TEXT));
}

TEST_F(Effect, PassesStagesAndBindings) {
    ASSERT_EQ(Create(R"("fx": {
        "Sampler": {"s0": {}, "s1": {}},
        "Parameter": {"World": {"Type": "float4x4"}, "Inst": {}},
        "Technique": {"Main": {"Pass": {
            "P0": {
                "VS": {"Binary": "vs.bin", "Profile": "vs_5_1",
                       "Input": {"POSITION": {"Type": "float3"}, "BLENDWEIGHT": {"Type": "float3"},
                                 "BLENDINDICES": {"Type": "uint4"}},
                       "Cbuffer": [[0, 0]]},
                "PS": {"Binary": "ps.bin", "Profile": "ps_4_0",
                       "Output": {"SV_Target0": {}, "COLOR2": {}},
                       "Texture": [[1, 3], [0, -1], [7, 2]], "Sampler": [1, 0]},
                "GeometryType": "triangle_strip",
                "InstanceParameter": "Inst"
            },
            "P1": {"PS": {"Binary": "missing.bin"}}
        }}}})"), 0);  // the missing binary fails the effect; the rest is read
    ASSERT_EQ(effect_.pass_count, 2);
    const KZEFFECT_PASS& pass = effect_.passes[0];
    EXPECT_EQ(pass.stage_mask, (1 << 0) | (1 << 4));
    EXPECT_EQ(pass.geometry_type, 5);
    EXPECT_EQ(effect_.passes[1].geometry_type, KZEFFECT_GEOMETRY_UNSET);
    EXPECT_EQ(pass.stages[0].shader_model, 0x51);
    EXPECT_EQ(pass.stages[4].shader_model, 0x40);
    EXPECT_EQ(pass.stages[0].skinning_weight_count, 3);
    EXPECT_EQ(pass.stages[4].render_target_mask, (1u << 0) | (1u << 2));
    EXPECT_EQ(pass.stages[4].list_masks[1], (1u << 1) | (1u << 0) | (1u << 7));
    ASSERT_NE(pass.stages[0].code, nullptr);
    EXPECT_EQ(pass.stages[0].code_size, 11u);
    // Entries, stage by stage and list by list: cbuffer slot 0 (VS), sampler
    // slot 1 (PS), texture slot 1 (PS); texture slot 7 names no slot and is
    // dropped, register -1 adds nothing.
    ASSERT_EQ(pass.binding_count, 3);
    EXPECT_EQ(pass.bindings[0].kind, 2);
    EXPECT_EQ(pass.bindings[0].slot, effect_.slots[0].block_offset);
    EXPECT_EQ(pass.bindings[1].kind, 12);
    EXPECT_EQ(pass.bindings[1].shader_register, 0);
    EXPECT_EQ(pass.bindings[2].kind, 13);
    EXPECT_EQ(pass.bindings[2].shader_register, 3);
    EXPECT_EQ(pass.bindings[2].slot, effect_.slots[1].block_offset);
    EXPECT_EQ(pass.instance_parameters[1], Parameter("Inst").offset);
    EXPECT_EQ(pass.instance_parameters[0], 0u);
}

TEST_F(Effect, BlockLayout) {
    ASSERT_EQ(Create(R"("fx": {
        "Sampler": {"s0": {}},
        "Parameter": {"a": {"Offset": 0}, "b": {"Type": "float", "Offset": 64, "ArrayCount": 3}},
        "Technique": {"T0": {"Pass": {"P": {}}}, "T1": {"Pass": {"P": {}, "Q": {}}}}})"), 1);
    EXPECT_EQ(effect_.technique_words_offset, 8u);
    EXPECT_EQ(effect_.techniques[0].enable_offset, 8u);
    EXPECT_EQ(effect_.techniques[1].enable_offset, 12u);
    // Pass areas lie one after another from a 16-byte boundary, so an area's
    // position names its pass.
    uint32_t offset = 16;
    EXPECT_EQ(effect_.pass_data_offset, offset);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(effect_.passes[p].state_offset, offset);
        offset += sizeof(KZEFFECT_PASS_DATA);
    }
    offset = (offset + 7) / 8 * 8;
    EXPECT_EQ(effect_.slots[0].block_offset, offset);
    offset += sizeof(KZEFFECT_SAMPLER_SLOT);
    const uint32_t area = (offset + 15) / 16 * 16;
    EXPECT_EQ(effect_.parameter_area_offset, area);
    EXPECT_EQ(Parameter("a").offset, area);
    EXPECT_EQ(Parameter("b").offset, area + 64);
    // The area ends at b: 64 + 3 * 16.
    EXPECT_EQ(Parameter("a").binding_offset, area + 112);
    EXPECT_EQ(Parameter("b").binding_offset, area + 112 + sizeof(KZEFFECT_PARAMETER_LINK));
    EXPECT_EQ(effect_.block_size, (area + 112 + 2 * sizeof(KZEFFECT_PARAMETER_LINK) + 15) / 16 * 16);
}

const char* kFiveParameters = R"("fx": {"Expressions": %d, "Script": "fx.expr", "Parameter": {
    "p0": {"Type": "float", "Offset": 0}, "p1": {"Type": "float", "Offset": 16},
    "p2": {"Type": "float", "Offset": 32}, "p3": {"Type": "float", "Offset": 48},
    "p4": {"Type": "float", "Offset": 64}}})";

std::string FiveParameters(int expressions) {
    char text[512];
    std::snprintf(text, sizeof text, kFiveParameters, expressions);
    return text;
}

TEST_F(Effect, ExpressionParametersAreTheLastOnes) {
    const struct {
        int expressions;
        int first;
    } cases[] = {{3, 2}, {7, 0}, {0, 5}, {-2, 5}};
    for (const auto& c : cases) {
        std::string script;
        for (int p = 0; p < 5; ++p) script += Padded(StoreProgram(EffectCrc("p0"), p));
        files_.files["fx.expr"] = script;
        ASSERT_EQ(Create(FiveParameters(c.expressions)), 1) << c.expressions;
        EXPECT_EQ(effect_.expression_count, 5 - c.first);
        for (int p = 0; p < 5; ++p) {
            const bool driven = p >= c.first;
            EXPECT_EQ(effect_.parameters[p].program != nullptr, driven) << p;
            EXPECT_EQ(effect_.parameters[p].usage_hash == KZEFFECT_EXPRESSION_USAGE, driven) << p;
            EXPECT_EQ(effect_.parameters[p].binding_offset != 0, !driven) << p;
        }
    }
}

TEST_F(Effect, ExpressionsStoreIntoTheBindingBlock) {
    files_.files["fx.expr"] = Padded(StoreProgram(EffectCrc("p0"), 2.5)) + StoreProgram(EffectCrc("p1"), 7);
    ASSERT_EQ(Create(FiveParameters(2)), 1);
    EXPECT_TRUE(Parameter("p0").flags & KZEFFECT_PARAMETER_EXPRESSION_DRIVEN);
    EXPECT_TRUE(Parameter("p1").flags & KZEFFECT_PARAMETER_EXPRESSION_DRIVEN);
    ASSERT_EQ(Bind(R"("mat": {"Effect": "fx"})"), 1);
    EXPECT_TRUE(KZEffectBinding_EvaluateExpressions(&binding_));
    EXPECT_EQ(FloatAt(Parameter("p0").offset), 2.5f);
    EXPECT_EQ(FloatAt(Parameter("p1").offset), 7.0f);
    // Storing the same values again changes nothing.
    EXPECT_FALSE(KZEffectBinding_EvaluateExpressions(&binding_));
}

TEST_F(Effect, ExpressionFilesThatCannotBeTrustedFailTheEffect) {
    // Missing file.
    EXPECT_EQ(Create(FiveParameters(1)), 0);
    // A program claiming to be linked already.
    files_.files["fx.expr"] = StoreProgram(EffectCrc("p0"), 1, 0, 0, 0, 0);
    EXPECT_EQ(Create(FiveParameters(1)), 0);
    EXPECT_EQ(effect_.parameters[4].program, nullptr);
    // Fewer programs than expression parameters.
    files_.files["fx.expr"] = StoreProgram(EffectCrc("p0"), 1);
    EXPECT_EQ(Create(FiveParameters(2)), 0);
    // A truncated program.
    files_.files["fx.expr"] = StoreProgram(EffectCrc("p0"), 1).substr(0, 100);
    EXPECT_EQ(Create(FiveParameters(1)), 0);
}

TEST_F(Effect, MaterialDefaultsAndValues) {
    ASSERT_EQ(Create(R"("fx": {
        "Sampler": {"Diffuse": {}},
        "Parameter": {"Color": {"Offset": 0}, "World": {"Type": "float2x2", "Offset": 64},
                      "Count": {"Type": "int", "Offset": 128}},
        "Technique": {"T0": {"Pass": {"P0": {}}}, "T1": {"Pass": {"P0": {}}}},
        "EnableMask": 5})"), 1);
    ASSERT_EQ(Bind(R"("mat": {"Effect": "fx",
        "Parameter": {"Color": [1, 0.5], "World": {"Value": [1, 2, 3, 4], "ObjectBinding": "Obj"},
                      "Count": 2.5},
        "Sampler": {"Diffuse": {"ADDRESSU": "mirror", "BORDERCOLOR": [1, 0, 0.5, 2], "MINFILTER": "POINT",
                                "COMPAREFUNC": "LEQUAL", "MIPMAPLODBIAS": -1.5, "ADDRESSV": "SIDEWAYS"}},
        "Technique": {"T1": {"Pass": {"P0": {"CULLMODE": "CW", "ZFUNC": "greaterequal", "SRCBLEND3": "SRCALPHA",
                                             "BLENDFACTOR": [0, 0, 0, 1], "EnableMask": 3}}}}})"), 1);
    EXPECT_EQ(binding_.id, EffectCrc("mat"));
    EXPECT_EQ(binding_.effect, &effect_);
    EXPECT_EQ(binding_.technique_mask, 5);  // from the effect node
    EXPECT_EQ(binding_.flags, KZEFFECT_BINDING_IN_PLACE);
    const uint32_t color = Parameter("Color").offset;
    EXPECT_EQ(FloatAt(color), 1.0f);
    EXPECT_EQ(FloatAt(color + 4), 0.5f);
    EXPECT_EQ(FloatAt(color + 8), 0.0f);
    EXPECT_EQ(FloatAt(color + 12), 0.0f);
    // A 2x2 matrix keeps one register per row.
    const uint32_t world = Parameter("World").offset;
    EXPECT_EQ(FloatAt(world), 1.0f);
    EXPECT_EQ(FloatAt(world + 4), 2.0f);
    EXPECT_EQ(FloatAt(world + 16), 3.0f);
    EXPECT_EQ(FloatAt(world + 20), 4.0f);
    auto* link = reinterpret_cast<KZEFFECT_PARAMETER_LINK*>(binding_.data + Parameter("World").binding_offset);
    EXPECT_EQ(link->references[0], EffectCrc("Obj"));
    int32_t count;
    std::memcpy(&count, binding_.data + Parameter("Count").offset, 4);
    EXPECT_EQ(count, 3);

    int32_t words[2];
    std::memcpy(words, binding_.data + effect_.technique_words_offset, 8);
    EXPECT_EQ(words[0], -1);
    EXPECT_EQ(words[1], 0);

    const KZEFFECT_DEFAULT_STATES& defaults = KZEffect_GetDefaultStates();
    KZEFFECT_SAMPLER_SLOT* sampler = KZEffectBinding_GetSamplerBlock(&binding_, 0);
    EXPECT_EQ(sampler->sampler, &effect_.slots[0]);
    EXPECT_EQ(sampler->states[0], 2u);
    EXPECT_EQ(sampler->states[1], defaults.sampler[1]);  // unknown name: left alone
    EXPECT_EQ(sampler->states[3], 0xFF8000FFu);  // 0.5 * 255 + 0.5 rounds to 128
    EXPECT_EQ(sampler->states[5], 1u);
    EXPECT_EQ(sampler->states[13], 4u);
    float bias;
    std::memcpy(&bias, &sampler->states[7], 4);
    EXPECT_EQ(bias, -1.5f);

    KZEFFECT_PASS_DATA* untouched = KZEffectBinding_GetPassStates(&binding_, &effect_.passes[0]);
    EXPECT_EQ(untouched->pass_mask, -1);
    EXPECT_EQ(std::memcmp(untouched->states, defaults.render, sizeof defaults.render), 0);
    KZEFFECT_PASS_DATA* pass = KZEffectBinding_GetPassStates(&binding_, &effect_.passes[1]);
    EXPECT_EQ(pass->pass_mask, 3);
    EXPECT_EQ(pass->states[81], 2u);
    EXPECT_EQ(pass->states[92], 7u);
    EXPECT_EQ(pass->states[59], 5u);
    EXPECT_EQ(pass->states[72], 0xFF000000u);
}

TEST_F(Effect, MaterialNamingNoKnownEffectFails) {
    ASSERT_EQ(Create(R"("fx": {"Parameter": {"p": {}}})"), 1);
    EXPECT_EQ(Bind(R"("mat": {"Effect": "other"})"), 0);
    EXPECT_EQ(binding_.data, nullptr);
    EXPECT_EQ(Bind(R"("mat": {})"), 0);
}

TEST_F(Effect, MaterialSettingsWinOverTheEffectsAndFlags) {
    ASSERT_EQ(Create(R"("fx": {"Parameter": {"p": {"Type": "float"}},
                               "Parameter2": 0, "EnableMask": 5})"), 1);
    ASSERT_EQ(Bind(R"("mat": {"Effect": "fx", "EnableMask": 9, "Parameter": {"p": 4}})"), 1);
    EXPECT_EQ(binding_.technique_mask, 9);
    EXPECT_EQ(FloatAt(Parameter("p").offset), 4.0f);
}

TEST_F(Effect, ParameterBlocksBeyondAnyRealEffectAreRefused) {
    EXPECT_EQ(Create(R"("fx": {"Parameter": {"p": {"Offset": 2000000000}}})"), 0);
    EXPECT_EQ(effect_.block_size, 0u);
    EXPECT_EQ(Bind(R"("mat": {"Effect": "fx"})"), 0);
    EXPECT_EQ(Create(R"("fx": {"Parameter": {"p": {"Type": "float4x4", "ArrayCount": 1000000}}})"), 0);
    EXPECT_EQ(Create(R"("fx": {"Parameter": {"p": {"Type": "float4x4", "ArrayCount": 1000}}})"), 1);
}

// Array areas whose size only fits in 64 bits once wrapped the 32-bit layout
// to a small block, and a binding then wrote parameter links gigabytes past
// it. Each must be refused whole, however the sum wraps.
TEST_F(Effect, ParameterAreasPastTheLimitAreRefusedBeforeAnyOffsetNarrows) {
    const char* descriptions[] = {
        // The fuzzer's find: the middle array's count is clamped to 2^31 - 1.
        R"("f":{"Parameter":{"":{},"":{"ArrayCount":9900000000},"":0}})",
        // 2^28 elements of 16 bytes: exactly 4 GiB, a wrap to zero.
        R"("fx": {"Parameter": {"p": {"ArrayCount": 268435456}, "q": {"Type": "float"}}})",
        // The furthest offset plus an array that reaches past 4 GiB.
        R"("fx": {"Parameter": {"p": {"Offset": 2147483647, "Type": "float4x4", "ArrayCount": 33554432}}})",
        // Many parameters each under the limit, their links after a huge area.
        R"("fx": {"Parameter": {"a": {"Offset": 16777000}, "b": {}, "c": {}, "d": {}, "e": {}, "g": {}}})",
    };
    for (const char* description : descriptions) {
        SCOPED_TRACE(description);
        EXPECT_EQ(Create(description), 0);
        EXPECT_EQ(effect_.block_size, 0u);
        KZEFFECT* effects[1] = {&effect_};
        const JSON_VALUE_NODE* nodes[1] = {&node_};
        KZEFFECT_LIST list{effects, 1, nodes};
        EXPECT_EQ(KZEffectBinding_InitFromDescription(&binding_, &node_, nullptr, &list), 0);
        EXPECT_EQ(binding_.data, nullptr);
        effect_.Destroy();
        node_.Release(0);
        JsonNode_Init(&node_);
    }
}

TEST_F(Effect, ABlockUpToTheLimitStillLaysOut) {
    // 16 MiB less the room for the block's head and one link.
    ASSERT_EQ(Create(R"("fx": {"Parameter": {"p": {"Type": "float", "Offset": 16776000}}})"), 1);
    const KZEFFECT_PARAMETER& p = Parameter("p");
    EXPECT_EQ(p.offset, effect_.parameter_area_offset + 16776000u);
    EXPECT_GE(p.binding_offset, p.offset + p.array_stride);
    EXPECT_LE(uint64_t{p.binding_offset} + sizeof(KZEFFECT_PARAMETER_LINK), effect_.block_size);
    EXPECT_LE(effect_.block_size, 1u << 24);
    ASSERT_EQ(Bind(R"("mat": {"Effect": "fx", "Parameter": {"p": {"Value": 3, "ObjectBinding": "o"}}})"), 1);
    EXPECT_EQ(FloatAt(p.offset), 3.0f);
}

TEST_F(Effect, VertexInputElements) {
    ASSERT_EQ(Create(R"("fx": {"VertexFormat": {
        "POSITION": {"Format": "r32g32b32_float"},
        "TEXCOORD0": {"Format": "R16G16_UNORM", "Offset": 12, "Scale": [2, 4], "Flags": 3}}})"), 1);
    ASSERT_EQ(effect_.vertex_element_count, 2);
    EXPECT_EQ(effect_.vertex_elements[0].name_hash, EffectCrc("POSITION"));
    EXPECT_EQ(effect_.vertex_elements[0].format, 6u);
    EXPECT_EQ(effect_.vertex_elements[0].scale[3], 1.0f);
    EXPECT_EQ(effect_.vertex_elements[1].format, 35u);
    EXPECT_EQ(effect_.vertex_elements[1].offset, 12u);
    EXPECT_EQ(effect_.vertex_elements[1].flags, 3u);
    EXPECT_EQ(effect_.vertex_elements[1].scale[1], 4.0f);
    EXPECT_EQ(effect_.vertex_elements[1].scale[2], 1.0f);
    EXPECT_EQ(Create(R"("fx": {"VertexFormat": {"POSITION": {"Format": "NOT_A_FORMAT"}}})"), 0);
}

TEST(EffectElements, OffsetsFollowTheLayout) {
    KZEFFECT_PARAMETER vector{};
    vector.element_size = 4;
    vector.rows = 4;
    vector.columns = 1;
    vector.array_count = 2;
    vector.array_stride = 64;
    uint32_t offset = 0;
    ASSERT_TRUE(KZEffect_GetElementOffset(&vector, 3, 0, 1, &offset));
    EXPECT_EQ(offset, 64u + 12);
    EXPECT_FALSE(KZEffect_GetElementOffset(&vector, 4, 0, 0, &offset));
    EXPECT_FALSE(KZEffect_GetElementOffset(&vector, 0, 1, 0, &offset));
    EXPECT_FALSE(KZEffect_GetElementOffset(&vector, 0, 0, 2, &offset));
    KZEFFECT_PARAMETER matrix = vector;
    matrix.columns = 3;
    matrix.row_major = 1;
    ASSERT_TRUE(KZEffect_GetElementOffset(&matrix, 1, 2, 0, &offset));
    EXPECT_EQ(offset, (2u * 4 + 1) * 4);
}

}  // namespace
