// Fuzzes effect descriptions: the input is JSON text that becomes an effect
// and, from the same node, a material. Every file the description names is
// answered with the input bytes themselves, so shader and expression files
// are fuzzed too. Building may fail; it must never read or write outside
// what it allocated.
#include <cstdint>
#include <string>

#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/kzonline/kzjson.h"

namespace {

class INPUT_FILES : public KZEFFECT_FILES {
public:
    explicit INPUT_FILES(const std::string& bytes) : bytes_(bytes) {}
    const void* GetFile(const char*, uint64_t* size) override {
        *size = bytes_.size();
        return bytes_.empty() ? nullptr : bytes_.data();
    }

private:
    const std::string& bytes_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    JSON_VALUE_NODE node;
    JsonNode_Init(&node);
    if (JSON_VALUE_NODE::Parse(&node, text.c_str(), nullptr, 1)) {
        INPUT_FILES files(text);
        KZEFFECT effect;
        effect.Create(&node, &files, nullptr, nullptr);
        KZEFFECT* effects[1] = {&effect};
        const JSON_VALUE_NODE* nodes[1] = {&node};
        KZEFFECT_LIST list{effects, 1, nodes};
        KZEFFECT_BINDING binding{};
        if (KZEffectBinding_InitFromDescription(&binding, &node, nullptr, &list)) {
            KZEffectBinding_EvaluateExpressions(&binding);
            KZEffectBinding_Release(&binding);
        }
    }
    node.Release(0);
    return 0;
}
