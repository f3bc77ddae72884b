// Test helpers of text drawing: a renderer that records what it is asked to
// do, and a small font built in memory.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "kzlibrary/text/kzfont.h"
#include "kzlibrary/text/kztextrenderer.h"

namespace kztext_testing {

class RECORDING_RENDERER : public KZTEXT_RENDERER {
public:
    struct DRAW {
        float matrix[12];
        uint8_t topology;
        uint32_t vertex_count;
        uint32_t first_vertex;
    };
    struct QUAD {
        void* material;
        float transform[16];
        KZTEXT_ICON_VERTEX vertices[4];
    };

    RECORDING_RENDERER() { KZText_SetRenderer(this); }
    ~RECORDING_RENDERER() override { KZText_SetRenderer(nullptr); }

    bool GetTargetFlags(uint32_t* flags) override {
        *flags = target_flags;
        return target_known;
    }
    bool GetTextureSize(KZTEXTURE*, float* width, float* height) override {
        *width = texture_size;
        *height = texture_size;
        return true;
    }
    void SetMaterialState(void* material, uint32_t state, uint32_t value) override {
        states[{material, state}] = value;
    }
    void SetMaterialFloats(void* material, uint32_t parameter, const float* values, int count) override {
        floats[{material, parameter}] = std::vector<float>(values, values + count);
    }
    void SetMaterialColour(void* material, uint32_t parameter, const uint8_t colour[4]) override {
        colours[{material, parameter}] = std::vector<uint8_t>(colour, colour + 4);
    }
    void SetMaterialTexture(void* material, uint32_t parameter, KZTEXTURE* texture) override {
        textures[{material, parameter}] = texture;
    }
    void SetMaterialTechnique(void* material, uint32_t technique) override { techniques[material] = technique; }
    void SetupTextEffect(void* material, const float* values, const float[16]) override {
        effects[material] = values ? std::vector<float>(values, values + 4) : std::vector<float>();
    }
    void BindText(void* material, const KZFONT_GLYPH_SET* glyph_set) override {
        bound_material = material;
        bound_set = glyph_set;
        log.push_back("bind");
    }
    void BindTexture(KZTEXTURE* texture) override {
        bound_textures.push_back(texture);
        log.push_back("texture");
    }
    void DrawGlyph(const float matrix[12], uint8_t topology, uint32_t vertex_count, uint32_t first_vertex) override {
        DRAW draw{{}, topology, vertex_count, first_vertex};
        std::copy(matrix, matrix + 12, draw.matrix);
        draws.push_back(draw);
        log.push_back("draw");
    }
    void ClearTextBindings() override { log.push_back("clear"); }
    void DrawIconQuad(void* material, const float transform[16], const KZTEXT_ICON_VERTEX vertices[4]) override {
        QUAD quad{material, {}, {}};
        std::copy(transform, transform + 16, quad.transform);
        std::copy(vertices, vertices + 4, quad.vertices);
        quads.push_back(quad);
    }
    void* GetIconMaterial() override { return &icon_material; }

    std::vector<uint32_t> FirstVertices() const {
        std::vector<uint32_t> out;
        for (const DRAW& draw : draws) out.push_back(draw.first_vertex);
        return out;
    }

    bool target_known = false;
    uint32_t target_flags = 0;
    float texture_size = 64;
    int icon_material = 0;
    std::map<std::pair<void*, uint32_t>, uint32_t> states;
    std::map<std::pair<void*, uint32_t>, std::vector<float>> floats;
    std::map<std::pair<void*, uint32_t>, std::vector<uint8_t>> colours;
    std::map<std::pair<void*, uint32_t>, KZTEXTURE*> textures;
    std::map<void*, uint32_t> techniques;
    std::map<void*, std::vector<float>> effects;
    void* bound_material = nullptr;
    const KZFONT_GLYPH_SET* bound_set = nullptr;
    std::vector<KZTEXTURE*> bound_textures;
    std::vector<DRAW> draws;
    std::vector<QUAD> quads;
    std::vector<std::string> log;
};

// A font whose glyph g has the advance given for it and draws entry g; its
// normal entries start at vertex 100 × g, the alternative ones at 1000 + g.
// Glyph 0 is the fallback. Characters are mapped by the caller.
class TEST_FONT {
public:
    explicit TEST_FONT(std::vector<float> advances, uint32_t map_size = 0x3001) : advances_(std::move(advances)) {
        map_.assign(map_size, 0);
        for (size_t g = 0; g < advances_.size(); ++g) {
            glyphs_.push_back({static_cast<uint16_t>(g), 0, static_cast<uint16_t>(g), 0, 0, advances_[g],
                               static_cast<float>(g), -static_cast<float>(g)});
            normal_.push_back({4, static_cast<uint32_t>(100 * g), 4});
            alternative_.push_back({4, static_cast<uint32_t>(1000 + g), 4});
        }
        KZFont_Init(&font);
        font.character_map_size = map_size;
        font.character_map = map_.data();
        font.glyphs = glyphs_.data();
        font.glyph_count = static_cast<uint32_t>(glyphs_.size());
        font.normal_material = &normal_material;
        font.alternative_material = &alternative_material;
        font.normal_set = {nullptr, normal_.data(), static_cast<uint32_t>(normal_.size())};
        font.alternative_set = {nullptr, alternative_.data(), static_cast<uint32_t>(alternative_.size())};
        font.pages = pages_;
        font.page_count = 2;
        font.baseline_mode = 1;
    }
    void Map(kzwchar character, uint16_t glyph) { map_[character] = glyph; }
    void NoVertices(uint16_t glyph) { normal_[glyph].vertex_count = alternative_[glyph].vertex_count = 0; }
    void Page(uint16_t glyph, uint16_t page) { glyphs_[glyph].page = page; }
    // Pairs (following character, amount) for a glyph.
    void Kern(uint16_t glyph, std::vector<std::pair<kzwchar, float>> pairs) {
        glyphs_[glyph].first_kerning = static_cast<uint32_t>(kerning_.size() * 2);
        glyphs_[glyph].kerning_count = static_cast<uint16_t>(pairs.size() * 2);
        for (const auto& [following, amount] : pairs) kerning_.push_back({amount, 0, following, {0, 0}});
        font.kerning = reinterpret_cast<const uint8_t*>(kerning_.data());
        font.kerning_bytes = static_cast<uint32_t>(kerning_.size() * sizeof(KZFONT_KERNING));
    }

    KZFONT font{};
    int normal_material = 0;
    int alternative_material = 0;
    KZTEXTURE* pages_[2] = {reinterpret_cast<KZTEXTURE*>(0x1000), reinterpret_cast<KZTEXTURE*>(0x2000)};

private:
    std::vector<float> advances_;
    std::vector<uint16_t> map_;
    std::vector<KZFONT_GLYPH> glyphs_;
    std::vector<KZFONT_DRAW_ENTRY> normal_;
    std::vector<KZFONT_DRAW_ENTRY> alternative_;
    std::vector<KZFONT_KERNING> kerning_;
};

}  // namespace kztext_testing
