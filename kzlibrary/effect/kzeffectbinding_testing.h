// Test helpers of the effect module: an effect built from JSON with bindings
// over it, and effect packages (stored ZIP archives) made in memory.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffect_testing.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/kzonline/kzjson.h"

namespace kzeffect_testing {

constexpr string_crc H(const char* text) { return KZStringCrcConst(text); }

// A stored (uncompressed) ZIP archive of the named files.
inline std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string out, central;
    auto put16 = [](std::string& s, uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); };
    auto put32 = [](std::string& s, uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); };
    for (const auto& [name, data] : files) {
        const uint32_t crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
        const uint32_t offset = static_cast<uint32_t>(out.size());
        put32(out, 0x04034b50);
        put16(out, 20), put16(out, 0), put16(out, 0), put16(out, 0), put16(out, 0);
        put32(out, crc), put32(out, uint32_t(data.size())), put32(out, uint32_t(data.size()));
        put16(out, uint16_t(name.size())), put16(out, 0);
        out += name + data;
        put32(central, 0x02014b50);
        put16(central, 20), put16(central, 20), put16(central, 0), put16(central, 0), put16(central, 0),
            put16(central, 0);
        put32(central, crc), put32(central, uint32_t(data.size())), put32(central, uint32_t(data.size()));
        put16(central, uint16_t(name.size())), put16(central, 0), put16(central, 0), put16(central, 0),
            put16(central, 0);
        put32(central, 0), put32(central, offset);
        central += name;
    }
    const uint32_t central_offset = static_cast<uint32_t>(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0), put16(out, 0), put16(out, uint16_t(files.size())), put16(out, uint16_t(files.size()));
    put32(out, uint32_t(central.size())), put32(out, central_offset), put16(out, 0);
    return out;
}

// An effect from a JSON description and bindings over it whose data blocks
// the fixture owns. The effect registry counts as started (the device
// exists) unless a test says otherwise.
class EffectBindingFixture : public ::testing::Test {
protected:
    EffectBindingFixture() {
        JsonNode_Init(&node_);
        files_.files["vs.bin"] = "vertex code";
        files_.files["ps.bin"] = "pixel code";
    }
    ~EffectBindingFixture() override {
        for (KZEFFECT_BINDING* binding : bindings_) {
            KZEffectBinding_Release(binding);
            delete binding;
        }
        effect_.Destroy();
        node_.Release(0);
        KZEffect_ShutdownModule();
    }
    int Create(const std::string& json, bool start = true) {
        if (start) KZEffect_CreateDeviceObjects();
        text_ = json;
        EXPECT_NE(JSON_VALUE_NODE::Parse(&node_, text_.c_str(), nullptr, 1), nullptr) << json;
        return effect_.Create(&node_, &files_, nullptr, nullptr);
    }
    // A binding over the effect with a fresh zeroed block, technique 0 on.
    KZEFFECT_BINDING* Bind(string_crc id = 0) {
        auto* binding = new KZEFFECT_BINDING{};
        auto* data = static_cast<unsigned char*>(KZ_ALLOCATE_ALIGNED(effect_.block_size, 16));
        std::memset(data, 0, effect_.block_size);
        if (effect_.technique_count) std::memset(data + effect_.techniques[0].enable_offset, 0xFF, 4);
        for (int32_t p = 0; p < effect_.pass_count; ++p)
            reinterpret_cast<KZEFFECT_PASS_DATA*>(data + effect_.passes[p].state_offset)->pass_mask = -1;
        KZEffectBinding_InitInPlace(binding, id, effect_.name_hash, &effect_, data, nullptr, 0);
        bindings_.push_back(binding);
        return binding;
    }
    KZEFFECT_HANDLE Parameter(KZEFFECT_BINDING* binding, const char* name) {
        return KZEffectBinding_GetParameterHandle(binding, H(name));
    }
    static float FloatAt(const KZEFFECT_BINDING* binding, const KZEFFECT_PARAMETER* parameter, int k = 0) {
        float value;
        std::memcpy(&value, binding->data + parameter->offset + 4 * k, 4);
        return value;
    }
    static void ClearChanges(KZEFFECT_BINDING* binding) {
        binding->values_changed = binding->samplers_changed = binding->states_changed = 0;
    }

    FILES files_;
    std::string text_;
    JSON_VALUE_NODE node_;
    KZEFFECT effect_;
    std::vector<KZEFFECT_BINDING*> bindings_;
};

}  // namespace kzeffect_testing
