#include "kzlibrary/core/kzbaseclass.h"

#include "kzlibrary/heap/kzheap.h"

KZBASECLASS::~KZBASECLASS() = default;

KZCLASSID* KZBASECLASS::GetClassId(KZCLASSID* out) const {
    *out = ClassId;
    return out;
}

KZBASECLASS* KZBASECLASS::IsKindOf(KZCLASSID id) { return id == ClassId ? this : nullptr; }

string_crc* KZBASECLASS::GetNameHash(string_crc* out) const {
    *out = 0;
    return out;
}

const char* KZBASECLASS::GetName() const { return nullptr; }

void KZBASECLASS::Destroy(unsigned flags) {
    // The storage starts at the object: every class has the root as its first base.
    void* storage = this;
    this->~KZBASECLASS();
    if (flags & 1u) KZHeap_Free(storage);
}
