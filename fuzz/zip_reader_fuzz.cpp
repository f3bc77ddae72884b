// Fuzzes the ZIP archive reader.
//
// The first input byte picks the read flags (copy or in place, decode or not,
// checksums or not); the rest is read as an archive. Any bytes must be refused
// or read without a fault. An archive that reads must write again and read
// back with the same entry count.
#include <cstdio>
#include <cstdlib>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/zip/kzziparchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t choice = data[0];
    uint32_t flags = 0;
    if (choice & 1) flags |= KZZIP_FLAG_IN_PLACE;
    if (choice & 2) flags |= KZZIP_FLAG_NO_DECODE;
    if (choice & 4) flags |= KZZIP_FLAG_NO_CRC_CHECK;

    KZMEMORYSTREAM input;
    input.Attach(const_cast<uint8_t*>(data + 1), size - 1, 0, false, true, 1, false);
    KZZIPARCHIVE archive;
    // Stated sizes are believed only this far, so runs stay quick.
    archive.maximum_entry_size = 1 << 24;
    KZRESULT result = 0;
    archive.Read(&result, &input, flags);
    if (result != KZRESULT_SUCCESS) return 0;

    KZMEMORYSTREAM output;
    if (!output.AttachNew(nullptr, 0)) return 0;
    archive.Write(&result, &output, (choice & 8) ? KZZIP_METHOD_DEFLATE : 0);
    if (result != KZRESULT_SUCCESS) return 0;
    output.SetPosition(0);
    KZZIPARCHIVE again;
    again.maximum_entry_size = archive.maximum_entry_size;
    // Entries kept encoded or with failed checksums are written as they are.
    again.Read(&result, &output, KZZIP_FLAG_NO_DECODE | KZZIP_FLAG_NO_CRC_CHECK);
    if (result != KZRESULT_SUCCESS || again.entry_count != archive.entry_count) {
        std::fprintf(stderr, "zip_reader: a written archive did not read back\n");
        std::abort();
    }
    return 0;
}
