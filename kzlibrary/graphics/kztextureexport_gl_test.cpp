// A render target on the OpenGL device, which keeps no processor copy, exported
// as DDS and as PNG through a temporary read-back copy, and loaded back.
#include <gtest/gtest.h>

#include <vector>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/graphics/kzdrawprim_gl_testing.h"
#include "kzlibrary/graphics/kztextureresource.h"
#include "kzlibrary/graphics/kztextureresource_testing.h"
#include "kzlibrary/resource/kzresourcedata.h"
#include "kzlibrary/resource/kzscenebinary.h"
#include "kzlibrary/resource/kzsceneresourcehandler.h"

namespace {

using kztextureresource_testing::ONE_FILE;

class TextureExportOnGl : public KZDrawPrimOnGlTest {
protected:
    void SetUp() override {
        KZDrawPrimOnGlTest::SetUp();
        if (HasFatalFailure()) return;
        KZTexture_InitModule();
    }
    void TearDown() override {
        KZTexture_ShutdownModule();
        KZDrawPrimOnGlTest::TearDown();
    }

    // The file loaded back as a texture through the texture resource factory;
    // every pixel must be the colour.
    void ExpectLoadsBackAs(const char* name, const KZMEMORYSTREAM& file, const Rgba& colour) {
        ONE_FILE archive(name, std::vector<uint8_t>(file.buffer, file.buffer + file.size));
        const KZRESOURCE_OBJECT_FACTORY* factory = KZTextureResourceHandler_Get()->factory;
        auto* loaded = static_cast<KZTEXTURE*>(factory->create(&archive, nullptr, nullptr, 0, __LINE__));
        ASSERT_NE(loaded, nullptr) << name;
        EXPECT_EQ(loaded->width, 64);
        EXPECT_EQ(loaded->height, 64);
        const std::vector<Rgba> pixels = ReadPixels(loaded);
        ASSERT_EQ(pixels.size(), 64u * 64u) << name;
        for (size_t i = 0; i < pixels.size(); ++i) ASSERT_EQ(pixels[i], colour) << name << " pixel " << i;
        factory->destroy(loaded);
    }
};

TEST_F(TextureExportOnGl, ARedRenderTargetExportsAsDdsAndPngThatLoadBackRed) {
    const Rgba red{255, 0, 0, 255};
    const std::vector<Rgba> cleared = DrawOverTarget(64, 64, 0xFF0000FFu, [](KZDISPLAYLIST*) {});
    ASSERT_EQ(cleared.size(), 64u * 64u);
    ASSERT_EQ(cleared[0], red);
    ASSERT_EQ(target_.memory, nullptr) << "a render target keeps no processor copy";

    const KZTEXTURE_EXPORT_VIEW view(&target_);
    KZMEMORYSTREAM dds;
    ASSERT_TRUE(dds.AttachNew(nullptr, 0));
    ASSERT_EQ(KZTextureExport_WriteDds(&view, &dds, 0, 0, 0, 0), 1);
    EXPECT_EQ(view.GetTemporary(), nullptr) << "the read-back copy is gone";
    KZMEMORYSTREAM png;
    ASSERT_TRUE(png.AttachNew(nullptr, 0));
    ASSERT_TRUE(KZTexture_WritePng(&view, &png, 0, 0, 0));
    EXPECT_EQ(view.GetTemporary(), nullptr);

    ExpectLoadsBackAs("texture.dds", dds, red);
    ExpectLoadsBackAs("texture.png", png, red);
    // The whole package too: written without a processor copy as well.
    KZMEMORYSTREAM package;
    ASSERT_TRUE(package.AttachNew(nullptr, 0));
    EXPECT_TRUE(KZTextureExport_WritePackage("Capture", &view, &package, 0, 0, 0, 0, KZTEXTUREEXPORT_KIND_PNG, 0, 0));
    EXPECT_EQ(view.GetTemporary(), nullptr);
}

}  // namespace
