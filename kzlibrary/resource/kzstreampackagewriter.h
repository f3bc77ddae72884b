// Writes streaming packages: the header block of a ".iff" package with the
// stream table and the package's own path after the records, then every
// resource's bytes per section. Each resource's bytes are padded to the
// section's size in memory (the size of one slot buffer) so that a stream
// reads them plainly; empty bytes are stored as nothing to read.
#pragma once

#include <string>

#include "kzlibrary/resource/kzpackagewriter.h"

// False when the package does not fit the format (see KZPackageWriter_Write)
// or a section is marked packed (not supported for streaming yet).
bool KZPackageWriter_WriteStreaming(const KZPACKAGEWRITER_PACKAGE& package, const std::u16string& path,
                                    std::string* bytes);
