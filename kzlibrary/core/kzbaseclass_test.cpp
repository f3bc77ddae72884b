#include "kzlibrary/core/kzbaseclass.h"

#include <gtest/gtest.h>

#include <new>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/heap/kzheap.h"

namespace {

struct Trace {
    int destructors = 0;
};

class KZTESTSHAPE : public KZBASECLASS {
    KZ_CLASS("KZTESTSHAPE", KZBASECLASS)
    explicit KZTESTSHAPE(Trace* trace) : trace_(trace) {}
    ~KZTESTSHAPE() override { ++trace_->destructors; }

private:
    Trace* trace_;
};

class KZTESTSHAPE_CIRCLE : public KZTESTSHAPE {
    KZ_CLASS("KZTESTSHAPE::CIRCLE", KZTESTSHAPE)
    using KZTESTSHAPE::KZTESTSHAPE;
    ~KZTESTSHAPE_CIRCLE() override { ++circle_destructors; }
    static inline int circle_destructors = 0;
};

class KZTESTUNRELATED : public KZBASECLASS {
    KZ_CLASS("KZTESTUNRELATED", KZBASECLASS)
};

TEST(KzBaseClass, ClassIdIsTheNameHashOfTheNameAsWritten) {
    EXPECT_EQ(KZBASECLASS::ClassId, 0xB41E94F3u);
    Trace trace;
    KZTESTSHAPE_CIRCLE circle(&trace);
    KZCLASSID id = 0;
    EXPECT_EQ(circle.GetClassId(&id), &id);
    EXPECT_EQ(id, KZStringCrcConst("KZTESTSHAPE::CIRCLE"));
}

TEST(KzBaseClass, KindTestAnswersForItselfItsBasesAndTheRootOnly) {
    Trace trace;
    KZTESTSHAPE_CIRCLE circle(&trace);
    KZBASECLASS* object = &circle;
    EXPECT_EQ(object->IsKindOf(KZTESTSHAPE_CIRCLE::ClassId), object);
    EXPECT_EQ(object->IsKindOf(KZTESTSHAPE::ClassId), object);
    EXPECT_EQ(object->IsKindOf(KZBASECLASS::ClassId), object);
    EXPECT_EQ(object->IsKindOf(KZTESTUNRELATED::ClassId), nullptr);
    EXPECT_EQ(object->IsKindOf(0), nullptr);

    KZTESTSHAPE shape(&trace);
    EXPECT_EQ(shape.IsKindOf(KZTESTSHAPE_CIRCLE::ClassId), nullptr);
    EXPECT_EQ(KZ_Cast<KZTESTSHAPE>(object), &circle);
    EXPECT_EQ(KZ_Cast<KZTESTUNRELATED>(object), nullptr);
}

TEST(KzBaseClass, RootAnswersNoNameAndHashZero) {
    KZTESTUNRELATED object;
    string_crc hash = 123;
    EXPECT_EQ(*object.GetNameHash(&hash), 0u);
    EXPECT_EQ(object.GetName(), nullptr);
}

TEST(KzBaseClass, DestroyRunsTheWholeChainAndFreesOnlyWithFlagBitZero) {
    Trace trace;
    KZTESTSHAPE_CIRCLE::circle_destructors = 0;
    alignas(KZTESTSHAPE_CIRCLE) unsigned char storage[sizeof(KZTESTSHAPE_CIRCLE)];
    auto* in_place = new (storage) KZTESTSHAPE_CIRCLE(&trace);
    in_place->Destroy(0);  // storage untouched: it is ours
    EXPECT_EQ(trace.destructors, 1);
    EXPECT_EQ(KZTESTSHAPE_CIRCLE::circle_destructors, 1);

    KZBASECLASS* on_heap = KZ_NEW(KZTESTSHAPE_CIRCLE)(&trace);
    on_heap->Destroy(1);  // released to the heap; the sanitizer checks the pairing
    EXPECT_EQ(trace.destructors, 2);
    EXPECT_EQ(KZTESTSHAPE_CIRCLE::circle_destructors, 2);
}

TEST(KzResult, EveryNamedWordIsTheHashOfItsName) {
    struct Row {
        KZRESULT word;
        uint32_t expected;
    };
    const Row rows[] = {
        {KZRESULT_SUCCESS, 0x504521A8u},           {KZRESULT_OUT_OF_MEMORY, 0x213A9091u},
        {KZRESULT_WRONG_TYPE, 0x337E459Du},        {KZRESULT_NOT_SUPPORTED, 0xDF7F513Eu},
        {KZRESULT_INVALID_MODE, 0x2EF21AC7u},      {KZRESULT_ALREADY_REGISTERED, 0x04E21C74u},
        {KZRESULT_IN_USE, 0x106F5408u},            {KZRESULT_NOT_FOUND, 0x4B5E8527u},
        {KZRESULT_FILE_NOT_FOUND, 0x25E65D53u},    {KZRESULT_ALREADY_EXISTS, 0xC332799Du},
        {KZRESULT_NOT_INITIALIZED, 0x1D9D3D58u},   {KZRESULT_NOT_READY, 0x3345DBFEu},
        {KZRESULT_NOT_IMPLEMENTED, 0x73AC8522u},   {KZRESULT_INVALID_PARAMETER, 0xA719BF4Au},
        {KZRESULT_BUSY, 0xF90F4436u},              {KZRESULT_PENDING, 0xEB9084A3u},
        {KZRESULT_TIMEOUT, 0xBE048B88u},
    };
    for (const Row& row : rows) EXPECT_EQ(row.word, row.expected);
    EXPECT_EQ(KZRESULT_REQUEST_CANCELLED, 0x070168CBu);
}

}  // namespace
