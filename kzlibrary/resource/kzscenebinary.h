// Resource binaries: readers of the small archives that scene, font and
// texture resources arrive in. An archive holds "metadata.json" and the files
// the document names; files are handed out by name hash, decoded on first use
// and kept decoded.
#pragma once

#include "kzlibrary/core/kzbaseclass.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/kzonline/kzjson.h"
#include "kzlibrary/zip/kzziparchive.h"

class KZHEAPINTERFACE;
class KZRESOURCECONTEXT;
struct KZSTATICCONTEXT_RESOURCE;

constexpr string_crc KZSCENE_BINARY_METADATA_NAME = 0x74779AF3u;  // "metadata.json"

class KZSCENE_RESOURCE : public KZBASECLASS {
    KZ_CLASS("KZSCENE_RESOURCE", KZBASECLASS)

    // The file's bytes (size through the optional out), or null and size 0.
    virtual const void* GetFile(string_crc name_hash, uint64_t* size) = 0;
    virtual const JSON_VALUE_NODE* GetMetadata() = 0;
};

class KZSCENE_BINARY : public KZSCENE_RESOURCE {
    KZ_CLASS("KZSCENE_BINARY", KZSCENE_RESOURCE)

    KZSCENE_BINARY();
    ~KZSCENE_BINARY() override;
    KZSCENE_BINARY(const KZSCENE_BINARY&) = delete;
    KZSCENE_BINARY& operator=(const KZSCENE_BINARY&) = delete;

    // 1 when the archive opens and its metadata parses. The bytes must stay
    // while the binary is open. An unknown size (0) is refused: the archive is
    // never read past bytes nobody vouched for.
    int Open(const void* data, uint64_t size, KZHEAPINTERFACE* heap);
    void Release();

    const void* GetFile(string_crc name_hash, uint64_t* size) override;
    const JSON_VALUE_NODE* GetMetadata() override { return &metadata_; }

protected:
    KZZIPARCHIVE archive_;
    KZMEMORYSTREAM stream_;
    JSON_VALUE_NODE metadata_;
};

// A binary over a record of a resource context: files the archive lacks are
// looked up as resources of that context.
class KZRESOURCE_BINARY : public KZSCENE_BINARY {
    KZ_CLASS("KZRESOURCE_BINARY", KZSCENE_BINARY)

    KZRESOURCE_BINARY() = default;

    // Opens over the record's "TEMP" data, its length from the loading
    // context's table of stored sizes.
    int Open(KZSTATICCONTEXT_RESOURCE* record, KZRESOURCECONTEXT* context, KZHEAPINTERFACE* heap);
    const void* GetFile(string_crc name_hash, uint64_t* size) override;

    KZRESOURCECONTEXT* context = nullptr;
};

// The "TEMP" data of a record in a context and its length (0 when the
// context keeps no length for it).
const void* KZResourceBinary_FindTempData(KZRESOURCECONTEXT* context, KZSTATICCONTEXT_RESOURCE* record,
                                          uint64_t* size);
