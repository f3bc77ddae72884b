#include "platform/rhi/plat_rhi_glsl.h"

#include <gtest/gtest.h>

#include <string>

namespace plat::rhi {
namespace {

TEST(GlslShaderCode, HeaderRoundTripsStageAndInputs) {
    const std::string code = MakeGlslShaderCode(kStageVertex, "#version 450\nvoid main() {}\n", {"POSITION0", "COLOR0"});
    GlslShader shader;
    ASSERT_TRUE(ParseGlslShaderCode(code.data(), code.size(), &shader));
    EXPECT_EQ(shader.stage, kStageVertex);
    EXPECT_EQ(shader.inputs, (std::vector<std::string>{"POSITION0", "COLOR0"}));
    EXPECT_EQ(shader.source, code);
    // A terminating zero is tolerated.
    ASSERT_TRUE(ParseGlslShaderCode(code.c_str(), code.size() + 1, &shader));
    EXPECT_EQ(shader.source, code);
}

TEST(GlslShaderCode, MalformedCodeIsRefused) {
    const std::string cases[] = {
        "",
        "#version 450\n",
        "//kzglsl\n#version 450\n",
        "//kzglsl vertex",                      // no end of the header line
        "//kzglsl fragment\n#version 450\n",    // not a stage name of the device
        "//kzglsl pixel COLOR0\n#version 450\n",  // only vertex shaders list inputs
        std::string("//kzglsl pixel\n#vers\0ion 450\n", 28),
    };
    for (const std::string& code : cases) {
        GlslShader shader;
        shader.stage = kStageCompute;
        EXPECT_FALSE(ParseGlslShaderCode(code.data(), code.size(), &shader)) << code;
        EXPECT_EQ(shader.stage, kStageCompute) << "nothing read";
    }
    GlslShader shader;
    EXPECT_FALSE(ParseGlslShaderCode(nullptr, 20, &shader));
}

TEST(GlslShaderCode, BindingMacrosFollowTheVersionLineAndKeepLineNumbers) {
    const std::string code = MakeGlslShaderCode(kStagePixel, "#version 450\nvoid main() {}\n");
    GlslShader shader;
    ASSERT_TRUE(ParseGlslShaderCode(code.data(), code.size(), &shader));
    EXPECT_EQ(GlslSourceWithBindings(shader),
              "//kzglsl pixel\n#version 450\n"
              "#define KZ_CBUFFER(slot) (56 + (slot))\n"
              "#define KZ_TEXTURE(slot) (64 + (slot))\n"
              "#define KZ_IMAGE(slot) (0 + (slot))\n"
              "#define KZ_STORAGE(slot) (0 + (slot))\n"
              "#define KZ_COUNTER(slot) (0 + (slot))\n"
              "#define KZ_BUFFER(slot) (48 + (slot))\n"
              "#line 3\nvoid main() {}\n");
    // Compute has its own unordered slots; the draw stages share theirs.
    const std::string compute = MakeGlslShaderCode(kStageCompute, "#version 450\n");
    ASSERT_TRUE(ParseGlslShaderCode(compute.data(), compute.size(), &shader));
    EXPECT_NE(GlslSourceWithBindings(shader).find("#define KZ_IMAGE(slot) (8 + (slot))\n"), std::string::npos);
    const std::string no_version = MakeGlslShaderCode(kStagePixel, "void main() {} // #version 450\n");
    ASSERT_TRUE(ParseGlslShaderCode(no_version.data(), no_version.size(), &shader));
    EXPECT_EQ(GlslSourceWithBindings(shader), "");
}

}  // namespace
}  // namespace plat::rhi
