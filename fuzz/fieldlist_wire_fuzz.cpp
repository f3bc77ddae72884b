// Fuzzes the field-list wire reader: any bytes must read without a fault, and
// whatever list they gave must write an image that reads back into a list
// writing the very same image.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kzlibrary/fieldlist/kzfieldlist.h"
#include "kzlibrary/heap/kzheap.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fieldlist_wire: %s\n", what);
    std::abort();
}

std::vector<unsigned char> Write(const KZFIELDLIST& list) {
    void* buffer = nullptr;
    uint64_t size = 0;
    KZRESULT result = 0;
    if (*list.WriteWire(&result, &buffer, &size) != KZRESULT_SUCCESS) Fail("a read list does not write");
    if (size != list.GetWireSize()) Fail("written size differs from the measured size");
    std::vector<unsigned char> bytes(static_cast<unsigned char*>(buffer), static_cast<unsigned char*>(buffer) + size);
    KZHeap_Free(buffer);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Every entry becomes at least one element: keep the lists small enough to stay fast.
    if (size > 64 * 1024) return 0;
    KZFIELDLIST first;
    KZRESULT result = 0;
    first.ReadWire(&result, data, size);
    if (result != KZRESULT_SUCCESS) {
        if (first.GetCount() != 0) Fail("a refused image changed the list");
        return 0;
    }
    const std::vector<unsigned char> image = Write(first);
    KZFIELDLIST second;
    // The written image is plain: parse it as such.
    if (second.ParseWire(image.data(), image.size()) != KZRESULT_SUCCESS) Fail("own image refused");
    if (second.GetCount() != first.GetCount()) Fail("item count changed");
    if (Write(second) != image) Fail("image did not round-trip");
    return 0;
}
