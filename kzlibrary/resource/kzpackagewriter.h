// Writes ".iff" resource packages in the static context's format: the header
// block (header, sections, resource pointer table sorted by name hash, records
// with one slot per section) followed by each section's stored bytes. The tools
// and the tests build their packages with it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kzlibrary/core/kztypes.h"

struct KZPACKAGEWRITER_SECTION {
    string_crc allocation_hash = 0;
    string_crc lookup_hash = 0;
    uint32_t alignment = 1;
    // Stored as a "ZLIB" container and unpacked in place when loaded.
    bool packed = false;
};

struct KZPACKAGEWRITER_RECORD {
    string_crc name_hash = 0;
    string_crc type_hash = 0;
    // Bytes per section index; none: no data there. Shorter than the section
    // list: the slot count n is the vector's length.
    std::vector<std::optional<std::string>> data;
};

struct KZPACKAGEWRITER_PACKAGE {
    std::vector<KZPACKAGEWRITER_SECTION> sections;
    std::vector<KZPACKAGEWRITER_RECORD> records;
};

// The file's bytes; false when a section cannot be packed or the package does
// not fit the format (more than 2^31 - 1 sections or records, a record with
// more slots than sections, a header block beyond 4 GiB).
bool KZPackageWriter_Write(const KZPACKAGEWRITER_PACKAGE& package, std::string* bytes);

// A raw data block around the bytes: their size (64 bits), a link to them
// (self-relative from the link word, plus one; 0 when empty), the bytes.
std::string KZPackageWriter_RawDataBlock(const std::string& bytes);

// The archive a scene record holds: the description as "metadata.json" and
// each file under its name. False (with the error) when the description is
// not a JSON document of one keyed scene, or a name repeats.
bool KZPackageWriter_SceneArchive(const std::string& description,
                                  const std::vector<std::pair<std::string, std::string>>& files, std::string* archive,
                                  std::string* error);

// Reads a manifest: one statement a line, '#' starts a comment, names are
// hashed with the engine's name hash, "0x" numbers are taken as hashes:
//   section ALLOCATION LOOKUP [align=N] [packed]
//   record NAME TYPE
//   data SECTION_INDEX FILE        (the file's bytes, relative to base_folder)
//   rawdata SECTION_INDEX FILE     (the same as a raw data block, below)
//   text SECTION_INDEX TEXT...     (the rest of the line)
//   zeros SECTION_INDEX COUNT
//   scene SECTION_INDEX DESCRIPTION FILE...  (a scene archive, above; each
//                                  file is stored under its own file name)
// data/text/zeros belong to the record above them. On failure the error names
// the line.
bool KZPackageWriter_ParseManifest(const std::string& manifest, const std::string& base_folder,
                                   KZPACKAGEWRITER_PACKAGE* package, std::string* error);
