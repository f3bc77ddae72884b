#include "platform/rhi/plat_rhi_glsl.h"

#include <algorithm>
#include <cstring>

namespace plat::rhi {
namespace {

constexpr std::string_view kHeader = "//kzglsl ";
constexpr const char* kStageNames[kStageCount] = {"vertex", "hull", "domain", "geometry", "pixel", "compute"};

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) ++at;
        size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

}  // namespace

std::string MakeGlslShaderCode(Stage stage, std::string_view source, const std::vector<std::string>& inputs) {
    std::string code(kHeader);
    code += stage < kStageCount ? kStageNames[stage] : "invalid";
    for (const std::string& input : inputs) code += " " + input;
    code += "\n";
    code += source;
    return code;
}

bool ParseGlslShaderCode(const void* code, size_t size, GlslShader* out) {
    if (!code || size < kHeader.size()) return false;
    std::string_view text(static_cast<const char*>(code), size);
    // A terminating zero is allowed; any other zero byte means this is not text.
    if (!text.empty() && text.back() == '\0') text.remove_suffix(1);
    if (text.find('\0') != std::string_view::npos || text.substr(0, kHeader.size()) != kHeader) return false;
    const size_t line_end = text.find('\n');
    if (line_end == std::string_view::npos) return false;
    const std::vector<std::string_view> words = Words(text.substr(kHeader.size(), line_end - kHeader.size()));
    if (words.empty()) return false;
    const auto* stage = std::find(std::begin(kStageNames), std::end(kStageNames), words[0]);
    if (stage == std::end(kStageNames)) return false;
    GlslShader shader;
    shader.stage = static_cast<Stage>(stage - std::begin(kStageNames));
    if (shader.stage != kStageVertex && words.size() > 1) return false;
    for (size_t i = 1; i < words.size(); ++i) shader.inputs.emplace_back(words[i]);
    shader.source = text;
    *out = std::move(shader);
    return true;
}

std::string GlslSourceWithBindings(const GlslShader& shader) {
    const std::string_view text = shader.source;
    size_t version = text.find("#version");
    // Only a #version at the start of a line counts.
    while (version != std::string_view::npos && version > 0 && text[version - 1] != '\n')
        version = text.find("#version", version + 1);
    if (version == std::string_view::npos) return {};
    size_t after = text.find('\n', version);
    after = after == std::string_view::npos ? text.size() : after + 1;
    const size_t line = size_t(std::count(text.begin(), text.begin() + after, '\n')) + 1;
    const uint32_t stage = shader.stage;
    std::string out(text.substr(0, after));
    if (after == text.size() && (out.empty() || out.back() != '\n')) out += '\n';
    out += "#define KZ_CBUFFER(slot) (" + std::to_string(stage * kGlslConstantSlotsPerStage) + " + (slot))\n";
    out += "#define KZ_TEXTURE(slot) (" + std::to_string(stage * kGlslTextureSlotsPerStage) + " + (slot))\n";
    const std::string unordered = std::to_string(stage == kStageCompute ? kGlslComputeUnorderedBase : 0);
    for (const char* name : {"KZ_IMAGE", "KZ_STORAGE", "KZ_COUNTER"})
        out += std::string("#define ") + name + "(slot) (" + unordered + " + (slot))\n";
    out += "#define KZ_BUFFER(slot) (" + std::to_string(kGlslReadBlockBase + stage * kGlslReadBlockSlotsPerStage) +
           " + (slot))\n";
    out += "#line " + std::to_string(line) + "\n";
    out += text.substr(after);
    return out;
}

}  // namespace plat::rhi
