#include "kzlibrary/effect/kzeffectpackage.h"

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/file/kzstream.h"

namespace {

constexpr char kDescriptionName[] = "metadata.json";

}  // namespace

KZEFFECTPACKAGE::KZEFFECTPACKAGE() { JsonNode_Init(&root_); }

KZEFFECTPACKAGE::~KZEFFECTPACKAGE() { Unload(); }

void KZEFFECTPACKAGE::Unload() {
    effect.Destroy();
    root_.Release(0);
    JsonNode_Init(&root_);
    archive.Clear();
    loaded_ = false;
}

KZRESULT KZEFFECTPACKAGE::Load(const void* data, uint64_t size) {
    Unload();
    if (!data || size == 0) return KZRESULT_NOT_A_ZIP_FILE;
    KZMEMORYSTREAM stream;
    stream.Attach(const_cast<void*>(data), size, 0, false, true, 1, false);
    KZRESULT result = KZRESULT_SUCCESS;
    archive.Read(&result, &stream, 0);
    if (result == KZRESULT_SUCCESS) {
        // Decoded entries end in a zero byte, so the description is a string.
        const KZZIPENTRY* entry = archive.FindEntry(kDescriptionName, true);
        const char* text = entry ? static_cast<const char*>(entry->data) : nullptr;
        if (!text || entry->method != KZZIP_METHOD_STORED)
            result = KZRESULT_EFFECT_PACKAGE_NO_DESCRIPTION;
        else if (!JSON_VALUE_NODE::Parse(&root_, text, nullptr, 1) || root_.GetType() != JSON_VALUE_NODE::OBJECT ||
                 root_.GetChildCount() != 1)
            result = KZRESULT_EFFECT_PACKAGE_BAD_DESCRIPTION;
        else if (!effect.Create(root_.GetChild(0), this, nullptr, nullptr))
            result = KZRESULT_EFFECT_PACKAGE_BAD_EFFECT;
    }
    if (result != KZRESULT_SUCCESS) {
        Unload();
        return result;
    }
    loaded_ = true;
    return KZRESULT_SUCCESS;
}

const void* KZEFFECTPACKAGE::GetFile(const char* name, uint64_t* size) {
    const KZZIPENTRY* entry = name ? archive.FindEntry(name, true) : nullptr;
    if (!entry || !entry->data || entry->method != KZZIP_METHOD_STORED) return nullptr;
    *size = entry->uncompressed_size;
    return entry->data;
}

const JSON_VALUE_NODE* KZEFFECTPACKAGE::GetDescription() const {
    return root_.GetChildCount() == 1 ? root_.GetChild(0) : nullptr;
}
