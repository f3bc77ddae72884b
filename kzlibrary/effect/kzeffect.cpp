#include "kzlibrary/effect/kzeffect.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/effect/kzeffect_tables.h"
#include "kzlibrary/effect/kzeffectshader.h"
#include "kzlibrary/expression/kzexpression.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/kzonline/kzjson.h"
#include "kzlibrary/texture/kzdds.h"

namespace {

constexpr string_crc H(const char* text) { return KZStringCrcConst(text); }
string_crc Hash(const std::string& text) { return KZString_CrcNarrow(text.c_str(), KZSTRING_WHOLE_TEXT); }
string_crc UpperHash(const std::string& text) { return KZString_CrcNarrowUpper(text.c_str(), KZSTRING_WHOLE_TEXT); }

// Far above any real effect's parameter block.
constexpr uint64_t kMaximumBlockSize = uint64_t{1} << 24;
constexpr string_crc kStoreFunction = 0x2872073Fu;
constexpr string_crc kLoadFunction = 0xD25831D7u;
constexpr string_crc kSlotFlagA = 0x118CF3D1u;
constexpr string_crc kSlotFlagB = 0x5EC6C27Du;
constexpr string_crc kPassParameterA = 0x0C5F5024u;
constexpr const char* kStageKeys[KZEFFECT_STAGE_COUNT] = {"VS", "HS", "DS", "GS", "PS", "CS"};
constexpr const char* kBindingLists[4] = {"Sampler", "Texture", "Cbuffer", "Uav"};
// Binding kinds by list (rows as kBindingLists) and stage.
constexpr uint16_t kBindingKinds[4][KZEFFECT_STAGE_COUNT] = {
    {0, 6, 3, 9, 12, 16}, {1, 7, 4, 10, 13, 17}, {2, 8, 5, 11, 14, 18}, {15, 15, 15, 15, 15, 19}};
constexpr const char* kAutomaticSuffixes[16] = {"ENABLE",      "WIDTH",           "HEIGHT",        "DEPTH",
                                                "FACES",       "MIPS",            "SCALE",         "OFFSET",
                                                "BORDERCOLOR", "ISCONSTANTCOLOR", "CONSTANTCOLOR", "MIN",
                                                "MAX",         "XYZALLEQUAL",     "XYZWALLEQUAL",  "NUMSAMPLES"};

uint64_t AlignUp(uint64_t value, uint64_t alignment) { return (value + alignment - 1) & ~(alignment - 1); }

KZHEAPINTERFACE* HeapOf(KZHEAPINTERFACE* heap) { return heap ? heap : KZHeap_GetGlobalHeap(); }

void* AllocateZeroed(KZHEAPINTERFACE* heap, uint64_t size, uint32_t alignment) {
    if (!size) return nullptr;
    void* block = HeapOf(heap)->Allocate(size, alignment, 0, KZ_FILE_HASH, __LINE__);
    if (block) std::memset(block, 0, size);
    return block;
}

std::string TextByKey(const JSON_VALUE_NODE* node, string_crc key, const char* fallback = "") {
    const JSON_VALUE_NODE* child = node ? node->FindChild(key) : nullptr;
    return child && child->GetType() == JSON_VALUE_NODE::STRING ? std::string(child->text) : std::string(fallback);
}

int32_t Members(const JSON_VALUE_NODE* node) {
    return node && node->GetType() == JSON_VALUE_NODE::OBJECT ? node->GetChildCount() : 0;
}

// ---------------------------------------------------------------------------
// Parameter records

struct PARSED_TYPE {
    std::string base;
    uint32_t element_size = 0;
    uint32_t rows = 1;
    uint32_t columns = 1;
};

// "float", "float4", "float4x4"; anything else after the numbers: unknown.
PARSED_TYPE ParseType(const std::string& text) {
    PARSED_TYPE type;
    size_t at = 0;
    while (at < text.size() && std::isalpha(static_cast<unsigned char>(text[at]))) ++at;
    type.base = text.substr(0, at);
    auto read_number = [&](uint32_t* out) {
        const size_t start = at;
        uint64_t value = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && value < 1000)
            value = value * 10 + (text[at++] - '0');
        *out = static_cast<uint32_t>(value);
        return at > start;
    };
    bool known = true;
    if (at < text.size()) {
        known = read_number(&type.rows);
        if (known && at < text.size()) known = text[at++] == 'x' && read_number(&type.columns) && at == text.size();
    }
    JSON_VALUE_NODE name;
    JsonNode_Init(&name);
    name.type_and_count = JSON_VALUE_NODE::STRING;
    name.text = const_cast<char*>(type.base.c_str());
    uint32_t size = 0;
    if (known && type.rows && type.columns && type.rows <= 7 && type.columns <= 7 &&
        KZEffect_LookupName(&name, KZEFFECT_BASE_TYPES, &size)) {
        type.element_size = size;
    } else {
        type.element_size = 0;
        type.rows = type.columns = 1;
    }
    return type;
}

uint8_t Log2(uint32_t size) { return size >= 8 ? 3 : size >= 4 ? 2 : size >= 2 ? 1 : 0; }

void SplitUsage(const std::string& usage, std::string* stem, uint32_t* index) {
    size_t end = usage.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(usage[end - 1]))) --end;
    *stem = usage.substr(0, end);
    *index = 0;
    for (size_t k = end; k < usage.size() && k < end + 9; ++k) *index = *index * 10 + (usage[k] - '0');
}

string_crc UsageHash(const std::string& stem) {
    const string_crc upper = UpperHash(stem);
    if (upper == UpperHash("SCENETIME") || upper == 0x52A4C051u || upper == 0x86738C23u) return upper;
    return Hash(stem);
}

// Reads a parameter from its member; usage_text, when given, receives the
// usage without its index.
bool ReadParameter(const JSON_VALUE_NODE* member, string_crc usage_key_hash, const std::string* usage_override,
                   KZEFFECT_PARAMETER* parameter, std::string* usage_text) {
    const std::string type_text = TextByKey(member, H("Type"), "float4");
    const PARSED_TYPE type = ParseType(type_text);
    parameter->name_hash = member->key_hash;
    parameter->type_hash = Hash(type_text);
    parameter->base_type_hash = Hash(type.base);
    parameter->element_size = type.element_size;
    parameter->rows = static_cast<uint8_t>(type.rows);
    parameter->columns = static_cast<uint8_t>(type.columns);
    parameter->log2_element_size = Log2(type.element_size);
    parameter->row_major = member->GetBoolByKey(H("RowMajor"), false);
    parameter->step_rate = member->GetIntByKey(H("StepRate"), 0);
    const int32_t array_count = member->GetIntByKey(H("ArrayCount"), 1);
    parameter->array_count = array_count <= 0 ? 1 : array_count;
    const int32_t offset = member->GetIntByKey(H("Offset"), 0);
    parameter->offset = offset < 0 ? 0 : static_cast<uint32_t>(offset);
    const uint32_t major = parameter->row_major ? parameter->columns : parameter->rows;
    parameter->array_stride = major * type.element_size * 4;
    std::string stem;
    SplitUsage(usage_override ? *usage_override : TextByKey(member, usage_key_hash), &stem, &parameter->usage_index);
    parameter->usage_hash = UsageHash(stem);
    if (usage_text) *usage_text = stem;
    return type.element_size != 0;
}

// A usage "<slot>_<SUFFIX>" marks the suffix's bit on that slot.
void MarkAutomatic(const std::string& usage, KZEFFECT_TEXTURE_SLOT* slots, int32_t slot_count) {
    const size_t split = usage.rfind('_');
    if (split == std::string::npos) return;
    const string_crc suffix = UpperHash(usage.substr(split + 1));
    const string_crc owner = Hash(usage.substr(0, split));
    for (int bit = 0; bit < 16; ++bit) {
        if (UpperHash(kAutomaticSuffixes[bit]) != suffix) continue;
        for (int32_t s = 0; s < slot_count; ++s)
            if (slots[s].name_hash == owner || slots[s].texture_hash == owner)
                slots[s].automatic_mask |= static_cast<uint16_t>(1u << bit);
        return;
    }
}

// ---------------------------------------------------------------------------
// Slots, stages and passes

void ReadSlot(const JSON_VALUE_NODE* member, KZEFFECT_TEXTURE_SLOT* slot) {
    slot->name_hash = member->key_hash;
    member->GetHashByKey(&slot->texture_hash, H("Texture"), member->key_hash);
    member->GetHashByKey(&slot->result_type_hash, H("Result"), H("float4"));
    uint32_t dimension = 4;
    KZEffect_LookupName(member->FindChild(H("Type")), KZEFFECT_DIMENSIONS, &dimension);
    const int32_t samples = member->GetIntByKey(H("Samples"), 1);
    const uint32_t sample_bits = samples <= 0 ? 1u : static_cast<uint32_t>(samples) & 0x1FF;
    slot->packed = (member->GetBoolByKey(kSlotFlagA, false) ? 1u : 0u) | (dimension & 0x1F) << 1 |
                   (member->GetBoolByKey(kSlotFlagB, false) ? 1u << 6 : 0u) | sample_bits << 7;
    const KZEFFECT_STATE_KEY* keys = KZEffect_GetSamplerStateKeys();
    for (int bit = 0; bit < KZEFFECT_SAMPLER_STATE_COUNT; ++bit)
        if (member->FindChild(keys[bit].key_hash)) slot->state_mask |= static_cast<uint16_t>(1u << bit);
}

// Signature entries: returns their count; adds the vertex stage's skinning
// weights and the pixel stage's render targets.
int32_t ReadSignature(const JSON_VALUE_NODE* list, int stage, bool output, KZEFFECT_SHADER* shader) {
    bool weights = false, indices = false;
    int32_t weight_count = 0;
    for (int32_t i = 0; i < Members(list); ++i) {
        const JSON_VALUE_NODE* entry = list->GetChild(i);
        KZEFFECT_PARAMETER record{};
        std::string usage;
        const std::string key = entry->key ? entry->key : "";
        ReadParameter(entry, 0, &key, &record, &usage);
        const string_crc upper = UpperHash(usage);
        if (stage == 0 && !output && upper == UpperHash("BLENDWEIGHT")) {
            weights = true;
            weight_count += record.rows * record.columns;
        }
        if (stage == 0 && !output && upper == UpperHash("BLENDINDICES")) indices = true;
        if (stage == 4 && output && (upper == UpperHash("COLOR") || upper == UpperHash("SV_TARGET")) &&
            record.usage_index < 32)
            shader->render_target_mask |= 1u << record.usage_index;
    }
    if (stage == 0 && !output) shader->skinning_weight_count = weights ? weight_count : indices ? 1 : 0;
    return Members(list);
}

// (slot, register) pairs, as [[s, r], ...] or [s, r, s, r, ...].
void ReadBindingList(const JSON_VALUE_NODE* list, int list_index, int stage, KZEFFECT_SHADER* shader,
                     std::vector<KZEFFECT_BINDING_ENTRY>* entries) {
    if (!list || list->GetType() != JSON_VALUE_NODE::ARRAY) return;
    std::vector<double> numbers;
    for (int32_t i = 0; i < list->GetChildCount(); ++i) {
        const JSON_VALUE_NODE* item = list->GetChild(i);
        if (item->GetType() == JSON_VALUE_NODE::ARRAY) {
            for (int32_t k = 0; k < 2; ++k)
                numbers.push_back(item->GetChild(k) ? item->GetChild(k)->GetNumber(-1) : -1);
        } else {
            numbers.push_back(item->GetNumber(-1));
        }
    }
    for (size_t i = 0; i + 1 < numbers.size(); i += 2) {
        const int32_t slot = KZExpression_RoundToInt(numbers[i]);
        const int32_t shader_register = KZExpression_RoundToInt(numbers[i + 1]);
        if (slot < 0 || slot > 0xFFFF) continue;
        if (slot < 32) shader->list_masks[list_index] |= 1u << slot;
        if (shader_register >= 0 && shader_register <= 0xFFFF)
            entries->push_back({kBindingKinds[list_index][stage], static_cast<uint16_t>(shader_register),
                                static_cast<uint32_t>(slot)});
    }
}

uint8_t ReadProfile(const std::string& profile) {
    const size_t first = profile.find('_');
    const size_t second = first == std::string::npos ? first : profile.find('_', first + 1);
    if (second == std::string::npos) return 0;
    const int major = std::atoi(profile.c_str() + first + 1);
    const int minor = std::atoi(profile.c_str() + second + 1);
    return static_cast<uint8_t>((major & 0xF) << 4 | (minor & 0xF));
}

bool ReadStage(const JSON_VALUE_NODE* member, int stage, KZEFFECT_FILES* files, KZEFFECT_SHADER* shader,
               std::vector<KZEFFECT_BINDING_ENTRY>* entries) {
    const std::string binary = TextByKey(member, H("Binary"));
    shader->binary_hash = Hash(binary);
    shader->code = files && !binary.empty() ? files->GetFile(binary.c_str(), &shader->code_size) : nullptr;
    shader->shader_model = ReadProfile(TextByKey(member, H("Profile")));
    shader->input_count = ReadSignature(member->FindChild(H("Input")), stage, false, shader);
    shader->output_count = ReadSignature(member->FindChild(H("Output")), stage, true, shader);
    for (int list = 0; list < 4; ++list)
        ReadBindingList(member->FindChild(Hash(kBindingLists[list])), list, stage, shader, entries);
    return shader->code != nullptr;
}

bool ReadPass(const JSON_VALUE_NODE* member, KZEFFECT_FILES* files, KZHEAPINTERFACE* heap, KZEFFECT_PASS* pass) {
    bool ok = true;
    pass->name_hash = member->key_hash;
    std::vector<KZEFFECT_BINDING_ENTRY> entries;
    for (int stage = 0; stage < KZEFFECT_STAGE_COUNT; ++stage) {
        const JSON_VALUE_NODE* stage_node = member->FindChild(Hash(kStageKeys[stage]));
        if (!stage_node) continue;
        pass->stage_mask |= static_cast<uint8_t>(1u << stage);
        ok &= ReadStage(stage_node, stage, files, &pass->stages[stage], &entries);
    }
    uint32_t geometry = KZEFFECT_GEOMETRY_UNSET;
    KZEffect_LookupName(member->FindChild(H("GeometryType")), KZEFFECT_GEOMETRY_TYPES, &geometry);
    pass->geometry_type = static_cast<uint8_t>(geometry);
    member->GetHashByKey(&pass->instance_parameters[0], kPassParameterA, 0);
    member->GetHashByKey(&pass->instance_parameters[1], H("InstanceParameter"), 0);
    if (entries.size() > 0xFFFF) entries.resize(0xFFFF);
    if (!entries.empty()) {
        pass->bindings = static_cast<KZEFFECT_BINDING_ENTRY*>(
            AllocateZeroed(heap, entries.size() * sizeof(KZEFFECT_BINDING_ENTRY), 8));
        if (!pass->bindings) return false;
        std::memcpy(pass->bindings, entries.data(), entries.size() * sizeof(KZEFFECT_BINDING_ENTRY));
        pass->binding_count = static_cast<uint16_t>(entries.size());
    }
    return ok;
}

// ---------------------------------------------------------------------------
// Expression parameters: the binding whose block is being evaluated.

thread_local unsigned char* t_block = nullptr;
thread_local bool t_changed = false;

bool IsFloatType(const KZEFFECT_PARAMETER* parameter) { return parameter->base_type_hash == H("float"); }
bool IsDoubleType(const KZEFFECT_PARAMETER* parameter) { return parameter->base_type_hash == H("double"); }
bool IsIntegerType(const KZEFFECT_PARAMETER* parameter) {
    for (const char* name : {"int", "uint", "short", "ushort", "byte", "sbyte", "long", "ulong"})
        if (parameter->base_type_hash == Hash(name)) return true;
    return false;
}

// Writes the value as the parameter's element type; true when the bytes changed.
bool WriteElement(const KZEFFECT_PARAMETER* parameter, unsigned char* at, double value) {
    unsigned char bytes[8] = {};
    const uint32_t size = parameter->element_size;
    if (IsFloatType(parameter) && size == 4) {
        const float single = static_cast<float>(value);
        std::memcpy(bytes, &single, 4);
    } else if (IsDoubleType(parameter)) {
        std::memcpy(bytes, &value, 8);
    } else {
        const int64_t whole = IsIntegerType(parameter) ? KZExpression_RoundToInt(value)
                                                       : static_cast<int64_t>(value + 0.5);
        std::memcpy(bytes, &whole, size);  // little-endian: the low bytes
    }
    const bool changed = std::memcmp(at, bytes, size) != 0;
    std::memcpy(at, bytes, size);
    return changed;
}

double ReadElement(const KZEFFECT_PARAMETER* parameter, const unsigned char* at) {
    if (IsFloatType(parameter) && parameter->element_size == 4) {
        float single;
        std::memcpy(&single, at, 4);
        return single;
    }
    if (IsDoubleType(parameter)) {
        double value;
        std::memcpy(&value, at, 8);
        return value;
    }
    int64_t whole = 0;
    std::memcpy(&whole, at, parameter->element_size);
    const uint32_t bits = parameter->element_size * 8;
    if (bits < 64 && (whole >> (bits - 1)) & 1 && parameter->base_type_hash != H("uint") &&
        parameter->base_type_hash != H("ushort") && parameter->base_type_hash != H("byte"))
        whole -= int64_t{1} << bits;
    return static_cast<double>(whole);
}

uint32_t IndexArgument(const double* arguments, int32_t count, int32_t index) {
    if (index >= count) return 0;
    const int32_t value = KZExpression_RoundToInt(arguments[index]);
    return value < 0 ? UINT32_MAX : static_cast<uint32_t>(value);
}

void StoreParameter(double* result, int32_t count, double* arguments, double* variable) {
    auto* parameter = reinterpret_cast<KZEFFECT_PARAMETER*>(variable);
    *result = count > 0 ? arguments[0] : 0.0;
    uint32_t offset = 0;
    if (!t_block || !parameter || count < 1 ||
        !KZEffect_GetElementOffset(parameter, IndexArgument(arguments, count, 1), IndexArgument(arguments, count, 2),
                                   IndexArgument(arguments, count, 3), &offset))
        return;
    if (WriteElement(parameter, t_block + parameter->offset + offset, arguments[0])) t_changed = true;
}

void LoadParameter(double* result, int32_t count, double* arguments, double* variable) {
    auto* parameter = reinterpret_cast<KZEFFECT_PARAMETER*>(variable);
    *result = 0.0;
    uint32_t offset = 0;
    if (!t_block || !parameter ||
        !KZEffect_GetElementOffset(parameter, IndexArgument(arguments, count, 0), IndexArgument(arguments, count, 1),
                                   IndexArgument(arguments, count, 2), &offset))
        return;
    *result = ReadElement(parameter, t_block + parameter->offset + offset);
}

void* ResolveForEffect(string_crc name, int32_t kind, void* user_data) {
    auto* effect = static_cast<KZEFFECT*>(user_data);
    if (kind == KZEXPRESSION_RESOLVE_FUNCTION) {
        if (name == kStoreFunction) return reinterpret_cast<void*>(&StoreParameter);
        if (name == kLoadFunction) return reinterpret_cast<void*>(&LoadParameter);
        return nullptr;
    }
    KZEFFECT_PARAMETER* parameter = effect->FindParameter(name);
    if (parameter) parameter->flags |= KZEFFECT_PARAMETER_EXPRESSION_DRIVEN;
    return parameter;
}

}  // namespace

// ---------------------------------------------------------------------------

KZEFFECT_PARAMETER* KZEffect_FindParameter(string_crc parameter_hash, int32_t count, KZEFFECT_PARAMETER* parameters) {
    for (int32_t i = 0; i < count; ++i)
        if (parameters[i].name_hash == parameter_hash) return &parameters[i];
    return nullptr;
}

bool KZEffect_WriteElement(const KZEFFECT_PARAMETER* parameter, unsigned char* at, double value) {
    return WriteElement(parameter, at, value);
}

double KZEffect_ReadElement(const KZEFFECT_PARAMETER* parameter, const unsigned char* at) {
    return ReadElement(parameter, at);
}

KZEFFECT_PARAMETER* KZEFFECT::FindParameter(string_crc parameter_hash) const {
    return KZEffect_FindParameter(parameter_hash, parameter_count, parameters);
}

bool KZEffect_GetElementOffset(const KZEFFECT_PARAMETER* parameter, uint32_t row, uint32_t column,
                               uint32_t array_element, uint32_t* offset) {
    if (!parameter || !parameter->element_size || row >= parameter->rows || column >= parameter->columns ||
        array_element >= static_cast<uint32_t>(parameter->array_count))
        return false;
    const uint32_t major = parameter->row_major ? parameter->columns : parameter->rows;
    const uint32_t minor = parameter->row_major ? parameter->rows : parameter->columns;
    const uint32_t major_index = parameter->row_major ? column : row;
    const uint32_t minor_index = parameter->row_major ? row : column;
    // A matrix keeps one register of four elements per vector; a vector or
    // scalar lies packed in its register.
    const uint32_t element = major > 1 && minor > 1 ? major_index * 4 + minor_index : row * parameter->columns + column;
    *offset = array_element * parameter->array_stride + element * parameter->element_size;
    return true;
}

int KZEFFECT::Create(const JSON_VALUE_NODE* node, KZEFFECT_FILES* files, KZHEAPINTERFACE* record_heap,
                     KZHEAPINTERFACE*) {
    Destroy();
    if (!node || !node->key_hash) return 0;
    heap = HeapOf(record_heap);
    name_hash = node->key_hash;
    const JSON_VALUE_NODE* sampler_list = node->FindChild(H("Sampler"));
    const JSON_VALUE_NODE* parameter_list = node->FindChild(H("Parameter"));
    const JSON_VALUE_NODE* technique_list = node->FindChild(H("Technique"));
    slot_count = Members(sampler_list);
    parameter_count = Members(parameter_list);
    technique_count = Members(technique_list);
    pass_count = 0;
    for (int32_t t = 0; t < technique_count; ++t)
        pass_count += Members(technique_list->GetChild(t)->FindChild(H("Pass")));

    slots = static_cast<KZEFFECT_TEXTURE_SLOT*>(AllocateZeroed(heap, sizeof(KZEFFECT_TEXTURE_SLOT) * slot_count, 8));
    parameters = static_cast<KZEFFECT_PARAMETER*>(AllocateZeroed(heap, sizeof(KZEFFECT_PARAMETER) * parameter_count, 8));
    techniques = static_cast<KZEFFECT_TECHNIQUE*>(AllocateZeroed(heap, sizeof(KZEFFECT_TECHNIQUE) * technique_count, 8));
    passes = static_cast<KZEFFECT_PASS*>(AllocateZeroed(heap, sizeof(KZEFFECT_PASS) * pass_count, 8));
    if ((slot_count && !slots) || (parameter_count && !parameters) || (technique_count && !techniques) ||
        (pass_count && !passes)) {
        Destroy();
        return 0;
    }
    bool ok = true;
    for (int32_t s = 0; s < slot_count; ++s) ReadSlot(sampler_list->GetChild(s), &slots[s]);
    LinkTextureRings();
    std::vector<std::string> usages(parameter_count);
    for (int32_t p = 0; p < parameter_count; ++p)
        ok &= ReadParameter(parameter_list->GetChild(p), H("Usage"), nullptr, &parameters[p], &usages[p]);
    for (int32_t p = 0; p < parameter_count; ++p) MarkAutomatic(usages[p], slots, slot_count);
    int32_t next_pass = 0;
    for (int32_t t = 0; t < technique_count; ++t) {
        const JSON_VALUE_NODE* technique = technique_list->GetChild(t);
        const JSON_VALUE_NODE* pass_list = technique->FindChild(H("Pass"));
        techniques[t].name_hash = technique->key_hash;
        techniques[t].pass_count = Members(pass_list);
        techniques[t].passes = passes + next_pass;
        for (int32_t p = 0; p < techniques[t].pass_count; ++p, ++next_pass) {
            passes[next_pass].geometry_type = KZEFFECT_GEOMETRY_UNSET;
            ok &= ReadPass(pass_list->GetChild(p), files, heap, &passes[next_pass]);
        }
    }
    const int32_t expressions = node->GetIntByKey(H("Expressions"), 0);
    expression_count = expressions <= 0 ? 0 : expressions < parameter_count ? expressions : parameter_count;
    if (expression_count > 0) ok &= LoadExpressions(node, files);
    ok &= KZEffect_BuildVertexInput(this, node, heap) == 1;
    LayOutBlock();
    ResolvePassOffsets();
    return ok && block_size ? 1 : 0;
}

bool KZEFFECT::LoadExpressions(const JSON_VALUE_NODE* node, KZEFFECT_FILES* files) {
    const std::string script_name = TextByKey(node, H("Script"));
    uint64_t size = 0;
    const void* file = files && !script_name.empty() ? files->GetFile(script_name.c_str(), &size) : nullptr;
    if (!file || !size || size > UINT32_MAX) return false;
    script = AllocateZeroed(heap, size, 16);
    if (!script) return false;
    std::memcpy(script, file, size);
    const int32_t first = parameter_count - expression_count;
    for (int32_t p = first; p < parameter_count; ++p) parameters[p].usage_hash = KZEFFECT_EXPRESSION_USAGE;
    auto* bytes = static_cast<unsigned char*>(script);
    uint64_t at = 0;
    for (int32_t p = first; p < parameter_count; ++p) {
        at = AlignUp(at, 8);
        // A program straight from a file must still be unlinked (flag 1): a
        // file cannot claim its addresses are already resolved.
        if (at + 16 > size || bytes[at] != 1) return false;
        void* program = bytes + at;
        const uint32_t program_size = KZExpression_GetSize(program);
        if (!program_size || program_size > size - at) return false;
        if (!KZExpression_Link(program, static_cast<uint32_t>(size - at), ResolveForEffect, this)) return false;
        parameters[p].program = program;
        at += program_size;
    }
    return true;
}

void KZEFFECT::LayOutBlock() {
    // Counts, offsets and array sizes come from files. Every position is
    // reckoned in 64 bits and a block beyond any real effect's is refused
    // (size 0, so no binding allocates it) before anything narrows to the
    // records' 32-bit offsets: a sum that wrapped would place parameters and
    // their links outside the block the binding allocates.
    block_size = 0;
    uint64_t offset = sizeof(void*);
    technique_words_offset = static_cast<uint32_t>(offset);
    offset += 4ull * uint64_t(technique_count);
    offset = AlignUp(offset, alignof(KZEFFECT_PASS_DATA));
    const uint64_t slots_offset = offset + sizeof(KZEFFECT_PASS_DATA) * uint64_t(pass_count);
    const uint64_t area_offset =
        AlignUp(AlignUp(slots_offset, alignof(KZEFFECT_SAMPLER_SLOT)) + sizeof(KZEFFECT_SAMPLER_SLOT) * uint64_t(slot_count), 16);
    if (area_offset > kMaximumBlockSize) return;
    for (int32_t t = 0; t < technique_count; ++t) techniques[t].enable_offset = technique_words_offset + 4 * t;
    pass_data_offset = static_cast<uint32_t>(offset);
    for (int32_t p = 0; p < pass_count; ++p) {
        passes[p].state_offset = static_cast<uint32_t>(offset);
        offset += sizeof(KZEFFECT_PASS_DATA);
    }
    for (int32_t s = 0; s < slot_count; ++s) {
        offset = AlignUp(offset, alignof(KZEFFECT_SAMPLER_SLOT));
        slots[s].block_offset = static_cast<uint32_t>(offset);
        offset += sizeof(KZEFFECT_SAMPLER_SLOT);
    }
    parameter_area_offset = static_cast<uint32_t>(area_offset);
    // Each parameter's whole array must end inside the limit; only then are
    // the offsets moved into the block.
    uint64_t area_end = area_offset;
    for (int32_t p = 0; p < parameter_count; ++p) {
        const KZEFFECT_PARAMETER& parameter = parameters[p];
        const uint64_t extent = uint64_t(std::max(parameter.array_count, 0)) * parameter.array_stride;
        const uint64_t end = area_offset + parameter.offset + extent;
        if (end > kMaximumBlockSize) return;
        area_end = std::max(area_end, end);
    }
    for (int32_t p = 0; p < parameter_count; ++p) parameters[p].offset += parameter_area_offset;
    offset = AlignUp(area_end, alignof(KZEFFECT_PARAMETER_LINK));
    const uint64_t links_end = offset + sizeof(KZEFFECT_PARAMETER_LINK) * uint64_t(GetOrdinaryParameterCount());
    if (AlignUp(links_end, 16) > kMaximumBlockSize) return;
    for (int32_t p = 0; p < GetOrdinaryParameterCount(); ++p) {
        parameters[p].binding_offset = static_cast<uint32_t>(offset);
        offset += sizeof(KZEFFECT_PARAMETER_LINK);
    }
    block_size = static_cast<uint32_t>(AlignUp(links_end, 16));
}

// Samplers naming the same texture form a ring in table order, so binding a
// texture to one reaches them all.
void KZEFFECT::LinkTextureRings() {
    for (int32_t s = 0; s < slot_count; ++s) {
        slots[s].ring_next = &slots[s];
        for (int32_t k = 1; k < slot_count; ++k) {
            KZEFFECT_TEXTURE_SLOT& other = slots[(s + k) % slot_count];
            if (other.texture_hash == slots[s].texture_hash) {
                slots[s].ring_next = &other;
                break;
            }
        }
    }
}

void KZEFFECT::ResolvePassOffsets() {
    const int32_t ordinary = GetOrdinaryParameterCount();
    for (int32_t p = 0; p < pass_count; ++p) {
        KZEFFECT_PASS& pass = passes[p];
        for (uint32_t& instance : pass.instance_parameters) {
            const KZEFFECT_PARAMETER* found = instance ? KZEffect_FindParameter(instance, ordinary, parameters) : nullptr;
            instance = found ? found->offset : 0;
        }
        uint16_t kept = 0;
        for (uint16_t e = 0; e < pass.binding_count; ++e) {
            KZEFFECT_BINDING_ENTRY entry = pass.bindings[e];
            if (entry.slot >= static_cast<uint32_t>(slot_count)) continue;
            entry.slot = slots[entry.slot].block_offset;
            pass.bindings[kept++] = entry;
        }
        pass.binding_count = kept;
        if (!kept && pass.bindings) {
            heap->Free(pass.bindings, KZ_FILE_HASH, __LINE__);
            pass.bindings = nullptr;
        }
    }
}

void KZEFFECT::Destroy() {
    KZHEAPINTERFACE* from = HeapOf(heap);
    for (int32_t p = 0; p < pass_count && passes; ++p) {
        for (KZEFFECT_SHADER& stage : passes[p].stages) KZEffectShader_Release(&stage);
        if (passes[p].bindings) from->Free(passes[p].bindings, KZ_FILE_HASH, __LINE__);
    }
    for (void* block : {static_cast<void*>(slots), static_cast<void*>(parameters), static_cast<void*>(techniques),
                        static_cast<void*>(passes), script, static_cast<void*>(vertex_elements)})
        if (block) from->Free(block, KZ_FILE_HASH, __LINE__);
    slots = nullptr;
    parameters = nullptr;
    techniques = nullptr;
    passes = nullptr;
    script = nullptr;
    vertex_elements = nullptr;
    vertex_element_count = 0;
    name_hash = 0;
    slot_count = parameter_count = technique_count = pass_count = expression_count = 0;
    block_size = technique_words_offset = pass_data_offset = parameter_area_offset = 0;
    last_frame_stamp = 0;
}

int KZEffect_BuildVertexInput(KZEFFECT* effect, const JSON_VALUE_NODE* node, KZHEAPINTERFACE* heap) {
    const JSON_VALUE_NODE* list = node ? node->FindChild(H("VertexFormat")) : nullptr;
    const int32_t count = Members(list);
    if (!effect || !count) return 1;
    auto* elements = static_cast<KZEFFECT_VERTEX_ELEMENT*>(
        AllocateZeroed(heap, sizeof(KZEFFECT_VERTEX_ELEMENT) * count, 8));
    if (!elements) return 0;
    int ok = 1;
    for (int32_t i = 0; i < count; ++i) {
        const JSON_VALUE_NODE* member = list->GetChild(i);
        KZEFFECT_VERTEX_ELEMENT& element = elements[i];
        element.name_hash = member->key_hash;
        const JSON_VALUE_NODE* format = member->FindChild(H("Format"));
        bool known = false;
        if (format && format->GetType() == JSON_VALUE_NODE::STRING) {
            const string_crc wanted = UpperHash(format->text);
            for (uint32_t f = 1; f < 121 && !known; ++f)
                if (UpperHash(KZDds_GetFormatName(f)) == wanted) {
                    element.format = f;
                    known = true;
                }
        }
        if (!known) ok = 0;
        const int32_t offset = member->GetIntByKey(H("Offset"), 0);
        element.offset = offset < 0 ? 0 : static_cast<uint32_t>(offset);
        element.flags = static_cast<uint32_t>(member->GetIntByKey(H("Flags"), 0));
        static const float kUnit[4] = {1, 1, 1, 1};
        if (const JSON_VALUE_NODE* scale = member->FindChild(H("Scale")))
            scale->GetVector4(element.scale, kUnit);
        else
            std::memcpy(element.scale, kUnit, sizeof kUnit);
    }
    if (effect->vertex_elements) HeapOf(effect->heap)->Free(effect->vertex_elements, KZ_FILE_HASH, __LINE__);
    effect->vertex_elements = elements;
    effect->vertex_element_count = count;
    return ok;
}

// ---------------------------------------------------------------------------
// Bindings

const KZEFFECT_DEFAULT_STATES& KZEffect_GetDefaultStates() {
    static const KZEFFECT_DEFAULT_STATES defaults = [] {
        KZEFFECT_DEFAULT_STATES states{};
        const uint32_t sampler[KZEFFECT_SAMPLER_STATE_COUNT] = {1, 1, 1, 0, 2, 2, 2, 0, 0, 0, 15, 0, 1, 8, 0, 0};
        std::memcpy(states.sampler, sampler, sizeof sampler);
        for (int k = 0; k < 8; ++k) {
            states.render[8 + k] = states.render[16 + k] = 1;  // ADD
            states.render[24 + k] = 15;                         // all channels
            states.render[32 + k] = states.render[40 + k] = 1;  // ZERO
            states.render[56 + k] = states.render[64 + k] = 2;  // ONE
        }
        // The mask every target's own mask is combined with: without all
        // channels here nothing an effect draws would reach its targets.
        states.render[79] = 15;
        states.render[80] = 3;   // solid
        states.render[81] = 3;   // back faces culled
        states.render[86] = 1;   // clipping
        states.render[90] = 1;   // depth test
        states.render[91] = 1;   // depth write
        states.render[92] = 4;   // less or equal
        states.render[95] = states.render[96] = 0xFF;
        for (int slot : {98, 99, 100, 102, 103, 104}) states.render[slot] = 1;  // KEEP
        states.render[101] = states.render[105] = 8;                             // ALWAYS
        return states;
    }();
    return defaults;
}

KZEFFECT_PASS_DATA* KZEffectBinding_GetPassStates(KZEFFECT_BINDING* binding, const KZEFFECT_PASS* pass) {
    return binding && binding->data && pass ? reinterpret_cast<KZEFFECT_PASS_DATA*>(binding->data + pass->state_offset)
                                            : nullptr;
}

KZEFFECT_SAMPLER_SLOT* KZEffectBinding_GetSamplerBlock(KZEFFECT_BINDING* binding, int32_t slot) {
    if (!binding || !binding->data || !binding->effect || slot < 0 || slot >= binding->effect->slot_count)
        return nullptr;
    return reinterpret_cast<KZEFFECT_SAMPLER_SLOT*>(binding->data + binding->effect->slots[slot].block_offset);
}

namespace {

void CollectValues(const JSON_VALUE_NODE* value, std::vector<double>* out) {
    if (!value) return;
    if (value->GetType() == JSON_VALUE_NODE::ARRAY || value->GetType() == JSON_VALUE_NODE::OBJECT) {
        for (int32_t i = 0; i < value->GetChildCount(); ++i) CollectValues(value->GetChild(i), out);
        return;
    }
    out->push_back(value->GetNumber(0.0));
}

void ApplyParameter(KZEFFECT_BINDING* binding, KZEFFECT_PARAMETER* parameter, const JSON_VALUE_NODE* member) {
    const JSON_VALUE_NODE* value = member;
    if (member->GetType() == JSON_VALUE_NODE::OBJECT) {
        if (parameter->binding_offset) {
            auto* link = reinterpret_cast<KZEFFECT_PARAMETER_LINK*>(binding->data + parameter->binding_offset);
            member->GetHashByKey(&link->references[0], H("ObjectBinding"), link->references[0]);
            member->GetHashByKey(&link->references[1], H("MemberBinding"), link->references[1]);
        }
        value = member->FindChild(H("Value"));
        if (!value) return;
    }
    std::vector<double> values;
    CollectValues(value, &values);
    size_t next = 0;
    for (int32_t k = 0; k < parameter->array_count; ++k)
        for (uint32_t row = 0; row < parameter->rows; ++row)
            for (uint32_t column = 0; column < parameter->columns; ++column) {
                uint32_t offset = 0;
                if (!KZEffect_GetElementOffset(parameter, row, column, static_cast<uint32_t>(k), &offset)) return;
                const double number = next < values.size() ? values[next] : 0.0;
                ++next;
                WriteElement(parameter, binding->data + parameter->offset + offset, number);
            }
}

void ApplyStates(const JSON_VALUE_NODE* node, const KZEFFECT_STATE_KEY* keys, int count, uint32_t* states) {
    for (int i = 0; i < count; ++i) {
        uint32_t word = 0;
        if (KZEffect_StateValue(node->FindChild(keys[i].key_hash), keys[i].kind, &word)) states[keys[i].slot] = word;
    }
}

void ApplySettings(KZEFFECT_BINDING* binding, const JSON_VALUE_NODE* node) {
    if (!node) return;
    if (node->FindChild(H("EnableMask"))) binding->technique_mask = node->GetIntByKey(H("EnableMask"), -1);
    auto set_flag = [&](string_crc key, uint8_t flag, bool fallback) {
        if (!node->FindChild(key)) return;
        binding->flags = static_cast<uint8_t>((binding->flags & ~flag) | (node->GetBoolByKey(key, fallback) ? flag : 0));
    };
    set_flag(0x5390AB8Bu, KZEFFECT_BINDING_IN_PLACE, true);
    set_flag(0xD41F794Eu, KZEFFECT_BINDING_CREATION_FLAG, false);
    KZEffectBinding_ApplyParameterValues(binding, node->FindChild(H("Parameter")));
    KZEffectBinding_ApplySamplerStates(binding, node->FindChild(H("Sampler")));
    KZEffectBinding_ApplyTechniqueStates(binding, node->FindChild(H("Technique")));
}

}  // namespace

void KZEffectBinding_ApplyParameterValues(KZEFFECT_BINDING* binding, const JSON_VALUE_NODE* node) {
    if (!binding || !binding->data || !binding->effect) return;
    for (int32_t i = 0; i < Members(node); ++i) {
        const JSON_VALUE_NODE* member = node->GetChild(i);
        if (KZEFFECT_PARAMETER* parameter = binding->effect->FindParameter(member->key_hash))
            ApplyParameter(binding, parameter, member);
    }
}

void KZEffectBinding_ApplySamplerStates(KZEFFECT_BINDING* binding, const JSON_VALUE_NODE* node) {
    if (!binding || !binding->data || !binding->effect) return;
    for (int32_t i = 0; i < Members(node); ++i) {
        const JSON_VALUE_NODE* member = node->GetChild(i);
        for (int32_t s = 0; s < binding->effect->slot_count; ++s) {
            if (binding->effect->slots[s].name_hash != member->key_hash) continue;
            KZEFFECT_SAMPLER_SLOT* slot = KZEffectBinding_GetSamplerBlock(binding, s);
            member->GetHashByKey(&slot->texture_hash, 0x8595691Au, slot->texture_hash);
            ApplyStates(member, KZEffect_GetSamplerStateKeys(), KZEFFECT_SAMPLER_STATE_COUNT, slot->states);
        }
    }
}

void KZEffectBinding_ApplyTechniqueStates(KZEFFECT_BINDING* binding, const JSON_VALUE_NODE* node) {
    if (!binding || !binding->data || !binding->effect) return;
    const KZEFFECT* effect = binding->effect;
    for (int32_t i = 0; i < Members(node); ++i) {
        const JSON_VALUE_NODE* technique_node = node->GetChild(i);
        const JSON_VALUE_NODE* pass_list = technique_node->FindChild(H("Pass"));
        for (int32_t t = 0; t < effect->technique_count; ++t) {
            const KZEFFECT_TECHNIQUE& technique = effect->techniques[t];
            if (technique.name_hash != technique_node->key_hash) continue;
            for (int32_t j = 0; j < Members(pass_list); ++j) {
                const JSON_VALUE_NODE* pass_node = pass_list->GetChild(j);
                for (int32_t p = 0; p < technique.pass_count; ++p) {
                    if (technique.passes[p].name_hash != pass_node->key_hash) continue;
                    KZEFFECT_PASS_DATA* states = KZEffectBinding_GetPassStates(binding, &technique.passes[p]);
                    if (pass_node->FindChild(H("EnableMask")))
                        states->pass_mask = pass_node->GetIntByKey(H("EnableMask"), -1);
                    ApplyStates(pass_node, KZEffect_GetRenderStateKeys(), KZEFFECT_RENDER_STATE_COUNT, states->states);
                }
            }
        }
    }
}

int KZEffectBinding_InitFromDescription(KZEFFECT_BINDING* binding, const JSON_VALUE_NODE* material,
                                        KZHEAPINTERFACE* heap, const KZEFFECT_LIST* effects) {
    if (!binding || !material || !effects) return 0;
    std::memset(binding, 0, sizeof *binding);
    string_crc effect_hash = material->key_hash;
    const bool material_is_effect = !effects->nodes || (effects->count > 0 && effects->nodes[0] == material);
    if (!material_is_effect) material->GetHashByKey(&effect_hash, H("Effect"), material->key_hash);
    int32_t index = -1;
    for (int32_t i = 0; i < effects->count; ++i)
        if (effects->effects[i] && effects->effects[i]->name_hash == effect_hash) {
            index = i;
            break;
        }
    if (index < 0) return 0;
    KZEFFECT* effect = effects->effects[index];
    if (!effect->block_size) return 0;
    auto* block = static_cast<unsigned char*>(AllocateZeroed(heap, effect->block_size, 16));
    if (!block) return 0;
    binding->id = material->key_hash;
    binding->effect_name = effect_hash;
    binding->effect = effect;
    binding->data = block;
    binding->heap = HeapOf(heap);
    binding->technique_mask = -1;
    binding->flags = KZEFFECT_BINDING_IN_PLACE;
    if (effect->technique_count && effect->techniques[0].enable_offset) std::memcpy(block, &binding, sizeof binding);
    const KZEFFECT_DEFAULT_STATES& defaults = KZEffect_GetDefaultStates();
    for (int32_t s = 0; s < effect->slot_count; ++s) {
        KZEFFECT_SAMPLER_SLOT* slot = KZEffectBinding_GetSamplerBlock(binding, s);
        slot->next = slot->previous = slot;
        slot->sampler = &effect->slots[s];
        slot->texture_hash = effect->slots[s].texture_hash;
        std::memcpy(slot->states, defaults.sampler, sizeof defaults.sampler);
    }
    for (int32_t t = 0; t < effect->technique_count; ++t) {
        const int32_t word = t == 0 ? -1 : 0;
        std::memcpy(block + effect->technique_words_offset + 4 * t, &word, 4);
    }
    for (int32_t p = 0; p < effect->pass_count; ++p) {
        KZEFFECT_PASS_DATA* states = KZEffectBinding_GetPassStates(binding, &effect->passes[p]);
        states->pass_mask = -1;
        std::memcpy(states->states, defaults.render, sizeof defaults.render);
    }
    ApplySettings(binding, effects->nodes ? effects->nodes[index] : nullptr);
    if (!effects->nodes || effects->nodes[index] != material) ApplySettings(binding, material);
    return 1;
}

bool KZEffectBinding_EvaluateExpressions(KZEFFECT_BINDING* binding) {
    if (!binding || !binding->data || !binding->effect) return false;
    const KZEFFECT* effect = binding->effect;
    t_block = binding->data;
    t_changed = false;
    for (int32_t p = effect->parameter_count - effect->expression_count; p < effect->parameter_count; ++p)
        if (effect->parameters[p].program)
            KZExpression_Evaluate(static_cast<unsigned char*>(effect->parameters[p].program) + 16);
    t_block = nullptr;
    return t_changed;
}
