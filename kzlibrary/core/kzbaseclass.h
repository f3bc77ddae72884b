// The root of every engine and game class.
//
// A class is identified by its class id, the name hash of its name as written
// ("KZHEAP", "KZHEAPINTERFACE::ALLOCATE_FLAGS"); the kind test answers for the
// class itself, every ancestor and the root. No language type information is used.
#pragma once

#include "kzlibrary/core/kzstringcrc_const.h"

class KZBASECLASS {
public:
    static constexpr KZCLASSID ClassId = KZStringCrcConst("KZBASECLASS");

    KZBASECLASS() = default;
    virtual ~KZBASECLASS();

    // Writes the class id into the caller's slot and returns the slot.
    virtual KZCLASSID* GetClassId(KZCLASSID* out) const;
    // Returns the object when it is of the class named by the id (itself, a base
    // or the root), else null.
    virtual KZBASECLASS* IsKindOf(KZCLASSID id);
    // Writes the name hash of the object's own name (0 for unnamed objects).
    virtual string_crc* GetNameHash(string_crc* out) const;
    // The text of the object's name, for the few classes that keep it.
    virtual const char* GetName() const;

    // The deleting destructor: runs the destructor chain and, when bit 0 of the
    // flags is set, releases the storage to the heap that owns it.
    void Destroy(unsigned flags);

    KZCLASSID ClassIdOf() const {
        KZCLASSID id = 0;
        return *GetClassId(&id);
    }
    const KZBASECLASS* IsKindOf(KZCLASSID id) const { return const_cast<KZBASECLASS*>(this)->IsKindOf(id); }
};

// Declares the class id and kind test of a class. Placed first in the class body:
//   class KZHEAP : public KZHEAPINTERFACE { KZ_CLASS("KZHEAP", KZHEAPINTERFACE) ... };
// Leaves the access at public.
#define KZ_CLASS(NAME_TEXT, BASE)                                                  \
public:                                                                            \
    static constexpr KZCLASSID ClassId = KZStringCrcConst(NAME_TEXT);              \
    KZCLASSID* GetClassId(KZCLASSID* out) const override {                         \
        *out = ClassId;                                                            \
        return out;                                                                \
    }                                                                              \
    KZBASECLASS* IsKindOf(KZCLASSID id) override {                                 \
        return id == ClassId ? static_cast<KZBASECLASS*>(this) : BASE::IsKindOf(id); \
    }                                                                              \
    using KZBASECLASS::IsKindOf;

// Casts an object to a class after asking the kind test: null when it is not one.
template <class T>
T* KZ_Cast(KZBASECLASS* object) {
    return object && object->IsKindOf(T::ClassId) ? static_cast<T*>(object) : nullptr;
}
