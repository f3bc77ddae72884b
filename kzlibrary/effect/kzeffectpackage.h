// An effect package: a ZIP archive holding the effect description
// "metadata.json" (one member: the effect's name and its description) and the
// files it names (shader code). The engine carries its own effects this way.
#pragma once

#include <cstdint>

#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/kzonline/kzjson.h"
#include "kzlibrary/zip/kzziparchive.h"

constexpr KZRESULT KZRESULT_EFFECT_PACKAGE_NO_DESCRIPTION = KZStringCrcConst("EFFECT_PACKAGE_NO_DESCRIPTION");
constexpr KZRESULT KZRESULT_EFFECT_PACKAGE_BAD_DESCRIPTION = KZStringCrcConst("EFFECT_PACKAGE_BAD_DESCRIPTION");
constexpr KZRESULT KZRESULT_EFFECT_PACKAGE_BAD_EFFECT = KZStringCrcConst("EFFECT_PACKAGE_BAD_EFFECT");

class KZEFFECTPACKAGE : public KZEFFECT_FILES {
public:
    KZEFFECTPACKAGE();
    ~KZEFFECTPACKAGE() override;
    KZEFFECTPACKAGE(const KZEFFECTPACKAGE&) = delete;
    KZEFFECTPACKAGE& operator=(const KZEFFECTPACKAGE&) = delete;

    // Reads the archive (the bytes must outlive the package), parses the
    // description and builds the effect. Anything wrong gives its result
    // and leaves the package empty.
    KZRESULT Load(const void* data, uint64_t size);
    void Unload();
    bool IsLoaded() const { return loaded_; }

    const void* GetFile(const char* name, uint64_t* size) override;
    // The effect's own member of the description (its key is the name).
    const JSON_VALUE_NODE* GetDescription() const;

    KZEFFECT effect;
    KZZIPARCHIVE archive;

private:
    JSON_VALUE_NODE root_;
    bool loaded_ = false;
};
