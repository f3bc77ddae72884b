// AI objects: everything the AI world creates while a game runs derives from
// AI_DYNAMICALLY_ALLOCATED_OBJECT; shared objects (motion states, behaviours,
// physics contacts and controllers) carry a reference count held through
// AI_REF_PTR. A motion state whose count drops to zero while deferral is on
// waits on the deletion list until the world's end-of-frame flush, so a state
// may replace itself from inside its own code and still return safely.
#pragma once

#include <cstdint>
#include <new>

#include "kzlibrary/core/kzbaseclass.h"

class AI_DYNAMICALLY_ALLOCATED_OBJECT : public KZBASECLASS {
    KZ_CLASS("AI_DYNAMICALLY_ALLOCATED_OBJECT", KZBASECLASS)
};

class AI_REFERENCE_COUNTED_OBJECT : public AI_DYNAMICALLY_ALLOCATED_OBJECT {
    KZ_CLASS("AI_REFERENCE_COUNTED_OBJECT", AI_DYNAMICALLY_ALLOCATED_OBJECT)

    int32_t reference_count = 0;

    // Motion states answer true: their last release waits for the flush.
    virtual bool DefersDeletion() const { return false; }

    // Deletion-list links: the list is intrusive so that deferring a deletion
    // never needs an allocation that could fail.
    AI_REFERENCE_COUNTED_OBJECT* deferred_previous = nullptr;
    AI_REFERENCE_COUNTED_OBJECT* deferred_next = nullptr;
};

void AiRefPtr_AddReference(AI_REFERENCE_COUNTED_OBJECT* object);
// Drops one count; at zero hands the object to AiRefPtr_ReleaseObject.
// Returns the object while it lives, else null.
AI_REFERENCE_COUNTED_OBJECT* AiRefPtr_ReleaseCount(AI_REFERENCE_COUNTED_OBJECT* object);
// The end of a counted object's life: deferred for motion states while
// deferral is on, immediate otherwise.
void AiRefPtr_ReleaseObject(AI_REFERENCE_COUNTED_OBJECT* object);

// Destroys every object waiting on the deletion list, including those that
// a destroyed object releases while the list is emptied.
void AI_FlushDeferredList();
int32_t AI_GetDeferredCount();
void AI_SetDeferredDeletion(int32_t on);
int32_t AI_IsDeferredDeletionOn();

// A counting pointer: empty or owning one count of its object.
template <class T>
class AI_REF_PTR {
public:
    AI_REF_PTR() = default;
    AI_REF_PTR(T* object) : object_(object) { AiRefPtr_AddReference(Counted(object)); }  // NOLINT: the raw form
    AI_REF_PTR(const AI_REF_PTR& other) : AI_REF_PTR(other.object_) {}
    AI_REF_PTR(AI_REF_PTR&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    template <class U>
    AI_REF_PTR(const AI_REF_PTR<U>& other) : AI_REF_PTR(static_cast<T*>(other.Get())) {}  // NOLINT
    ~AI_REF_PTR() { Release(); }

    // The new object gains its count before the old one is released, so
    // assigning a pointer to itself is safe.
    AI_REF_PTR& operator=(const AI_REF_PTR& other) {
        Assign(other.object_);
        return *this;
    }
    AI_REF_PTR& operator=(AI_REF_PTR&& other) noexcept {
        if (this != &other) {
            Release();
            object_ = other.object_;
            other.object_ = nullptr;
        }
        return *this;
    }
    void Assign(T* object) {
        AiRefPtr_AddReference(Counted(object));
        T* old = object_;
        object_ = object;
        AiRefPtr_ReleaseCount(Counted(old));
    }
    // Drops the count and empties the pointer.
    void Release() {
        T* old = object_;
        object_ = nullptr;
        AiRefPtr_ReleaseCount(Counted(old));
    }
    // Hands the count to the caller without releasing it.
    T* Detach() {
        T* old = object_;
        object_ = nullptr;
        return old;
    }
    // Takes over a count the caller already holds.
    static AI_REF_PTR Adopt(T* object) {
        AI_REF_PTR pointer;
        pointer.object_ = object;
        return pointer;
    }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    static AI_REFERENCE_COUNTED_OBJECT* Counted(T* object) { return object; }
    T* object_ = nullptr;
};

// Consumes one pending test failure; true when the allocation must fail.
bool AiHeap_ShouldFail();
// Test hook: makes the next n AI allocations fail.
void AiHeap_FailNextAllocations(int32_t count);

// Allocation of AI objects: zero-filled, aligned, null on failure (the
// caller reports it; nothing is dereferenced).
template <class T, class... A>
T* AI_New(A&&... arguments) {
    if (AiHeap_ShouldFail()) return nullptr;
    return new (std::nothrow) T(static_cast<A&&>(arguments)...);
}
