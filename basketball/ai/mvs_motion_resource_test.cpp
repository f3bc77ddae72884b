#include "basketball/ai/mvs_motion_resource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/mvs_motion_filters.h"
#include "basketball/ai/mvs_motion_test_resource.h"
#include "basketball/ai/mvs_motion_writer.h"
#include "common/ai/ai_report.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

MVS_MOTION_SOURCE_CANDIDATE Leaf(uint64_t flags, int32_t turn) {
    MVS_MOTION_SOURCE_CANDIDATE c;
    c.flags = flags;
    c.turn = turn;
    return c;
}

// Three models over one node list of two overlapping bands; tree 0 of the
// first node holds the given candidates.
MVS_MOTION_SOURCE SmallSource(std::vector<MVS_MOTION_SOURCE_CANDIDATE> tree) {
    MVS_MOTION_SOURCE source;
    MVS_MOTION_SOURCE_NODE slow, fast;
    slow.minSpeed = 0.0f, slow.maxSpeed = 0.5f, slow.flags = 0x100;
    fast.minSpeed = 0.3f, fast.maxSpeed = 1.0f, fast.flags = 0x100;
    slow.trees[0] = std::move(tree);
    fast.trees[0] = {Leaf(0, 0)};
    source.nodeLists.push_back({slow, fast});
    source.models = {{0x1, 0}, {0x2, 0}, {0x3, 0}};
    return source;
}

TEST(MotionModels, FindModelNeedsRequiredBitsAndFallsBackInOrder) {
    const MVS_MOTION_MODEL_ENTRY models[4] = {{0, 0, 0x10}, {0, 0, 0x21}, {0, 0, 0x23}, {0, 0, 0x40}};
    AI_ResetReportCount();
    EXPECT_EQ(Mvs_Motion_FindModel(models, 4, 0, 0, 0), nullptr);
    EXPECT_EQ(AI_GetReportCount(), 0) << "no report for an empty request";
    EXPECT_EQ(Mvs_Motion_FindModel(models, 4, 0x23, 0, 0), &models[2]);
    // Only the relaxed test (0x3 without 0x2) matches: the first such model,
    // although a later one passes it too.
    EXPECT_EQ(Mvs_Motion_FindModel(models, 4, 0x5, 0x4, 0), &models[1]);
    EXPECT_EQ(AI_GetReportCount(), 0);
    EXPECT_EQ(Mvs_Motion_FindModel(models, 4, 0x80, 0, 0), &models[3]) << "nothing fits: the last model";
    EXPECT_EQ(AI_GetReportCount(), 1);
}

TEST(MotionModels, ANodeIsKeptWhileTheSpeedStaysInItsBand) {
    AI_TEST_SCENE scene(1);
    LoadedResource resource(SmallSource({Leaf(0, 0)}));
    ASSERT_TRUE(resource.valid_);
    const MVS_MOTION_MODEL_ENTRY* model = Mvs_Motion_GetModel(0);
    AI_PLAYER* player = scene.players[0];
    EXPECT_EQ(Mvs_Motion_ChooseNode(player, nullptr, 0.4f, model, resource.Node(1), nullptr), resource.Node(1));
    EXPECT_EQ(Mvs_Motion_ChooseNode(player, nullptr, 0.4f, model, nullptr, nullptr), resource.Node(0));
    EXPECT_EQ(Mvs_Motion_ChooseNode(player, nullptr, 0.2f, model, resource.Node(1), nullptr), resource.Node(0));
}

TEST(MotionModels, AnActorNoModelFitsGetsTheThirdModelAndAReport) {
    AI_TEST_SCENE scene(1);
    LoadedResource resource(SmallSource({Leaf(0, 0)}));
    ASSERT_TRUE(resource.valid_);
    AI_ResetReportCount();
    EXPECT_EQ(Mvs_Motion_ChooseModel(scene.players[0], nullptr), Mvs_Motion_GetModel(2));
    EXPECT_EQ(AI_GetReportCount(), 1) << "each fallback is reported";
    EXPECT_EQ(Mvs_Motion_ChooseModel(scene.players[0], nullptr), Mvs_Motion_GetModel(2));
    EXPECT_EQ(AI_GetReportCount(), 2);
}

TEST(MotionModels, EndTimeZeroTakesTheClipLengthNeverPastIt) {
    EXPECT_EQ(Mvs_Motion_PreparedEndTicks(77, 2.0f), 77u) << "an authored end time stays";
    EXPECT_EQ(Mvs_Motion_PreparedEndTicks(0, 1.5f), 450u);
    // A length whose truncated ticks still land past it in float.
    float beyond = 0.0f;
    for (int32_t i = 1; i < 100000 && beyond == 0.0f; ++i) {
        const float length = static_cast<float>(i) * 0.00037f;
        const uint32_t ticks = static_cast<uint32_t>(length * 300.0f);
        if (static_cast<float>(ticks) / 300.0f > length) beyond = length;
    }
    ASSERT_GT(beyond, 0.0f);
    EXPECT_EQ(Mvs_Motion_PreparedEndTicks(0, beyond), static_cast<uint32_t>(beyond * 300.0f) - 1u);
}

TEST(MotionModels, ResourcesWithFewerThanThreeModelsAreRefused) {
    MVS_MOTION_SOURCE source = SmallSource({Leaf(0, 0)});
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(MvsMotionWriter_Write(source, &bytes, &error));
    reinterpret_cast<MVS_MOTION_HEADER*>(bytes.data())->modelCount = 2;
    const char* reason = nullptr;
    EXPECT_FALSE(Mvs_Motion_ValidateResource(bytes.data(), bytes.size(), &reason));
    EXPECT_STREQ(reason, "fewer than three models");
    EXPECT_FALSE(Mvs_Motion_UseResource(reinterpret_cast<MVS_MOTION_HEADER*>(bytes.data())));
    EXPECT_FALSE(Mvs_Motion_IsResourceLoaded());
}

TEST(MotionModels, BrokenItemsAreRefusedBeforeAnythingIsRelocated) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(MvsMotionWriter_Write(SmallSource({Leaf(0, 0)}), &bytes, &error));
    const std::vector<uint8_t> pristine = bytes;
    const char* reason = nullptr;
    EXPECT_FALSE(Mvs_Motion_ValidateResource(bytes.data(), bytes.size() / 2, &reason)) << "truncated";
    EXPECT_FALSE(Mvs_Motion_ValidateResource(bytes.data(), 40, &reason)) << "shorter than the header";
    reinterpret_cast<MVS_MOTION_HEADER*>(bytes.data())->candidates += 1u << 20;
    EXPECT_FALSE(Mvs_Motion_ValidateResource(bytes.data(), bytes.size(), &reason)) << "a pointer out of the item";
    bytes = pristine;
    EXPECT_TRUE(Mvs_Motion_ValidateResource(bytes.data(), bytes.size(), &reason));
    EXPECT_EQ(bytes, pristine) << "validation writes nothing";
}

// A written resource checked and relocated but not yet in use: its clip
// names are still hashes.
class MotionVariantBytes {
public:
    explicit MotionVariantBytes(const MVS_MOTION_SOURCE& source) {
        std::string error;
        EXPECT_TRUE(MvsMotionWriter_Write(source, &bytes_, &error)) << error;
        memory_.reset(static_cast<uint8_t*>(std::aligned_alloc(16, (bytes_.size() + 15) / 16 * 16)));
        std::memcpy(memory_.get(), bytes_.data(), bytes_.size());
    }
    bool Validate(const char** reason) { return Mvs_Motion_ValidateResource(memory_.get(), bytes_.size(), reason); }
    MVS_MOTION_HEADER* Header() { return reinterpret_cast<MVS_MOTION_HEADER*>(memory_.get()); }
    std::vector<uint8_t> bytes_;

private:
    std::unique_ptr<uint8_t, decltype(&std::free)> memory_{nullptr, &std::free};
};

TEST(MotionModels, AVariantIndexPicksTheClipOfItsTable) {
    MVS_MOTION_SOURCE_CANDIDATE varied = Leaf(1, 0);
    varied.animation = "plain";
    varied.variants = {"first", "second", "third"};
    varied.variant = 2;
    MotionVariantBytes resource(SmallSource({varied}));
    const char* reason = nullptr;
    ASSERT_TRUE(resource.Validate(&reason)) << reason;
    Mvs_Motion_RelocateResource(resource.Header());
    // The tree's root group comes first; the leaf follows it.
    const auto* leaf = reinterpret_cast<const MVS_MOTION_CANDIDATE*>(resource.Header()->candidates) + 1;
    auto* record = const_cast<MVS_MOTION_NODE_RECORD*>(Mvs_Candidate_Record(leaf));
    EXPECT_EQ(Mvs_Record_TakeVariant(record), KZStringCrcConst("third"));
    EXPECT_EQ(record->timing & 3u, 0u);
    EXPECT_EQ(Mvs_Record_TakeVariant(record), KZStringCrcConst("third")) << "taken once";
}

TEST(MotionModels, VariantTablesOutsideTheResourceAreRefused) {
    MVS_MOTION_SOURCE_CANDIDATE varied = Leaf(1, 0);
    varied.variants = {"first", "second"};
    varied.variant = 1;
    MotionVariantBytes resource(SmallSource({varied}));
    const char* reason = nullptr;
    ASSERT_TRUE(resource.Validate(&reason)) << reason;
    // Point the variant index past the two-clip table, at the resource's end.
    const uint64_t records = resource.Header()->nodeRecords;  // still self-relative
    auto* record = reinterpret_cast<MVS_MOTION_NODE_RECORD*>(reinterpret_cast<uint8_t*>(&resource.Header()->nodeRecords) +
                                                             records - 1) + 1;
    record->timing |= 3u;
    EXPECT_FALSE(resource.Validate(&reason));
    EXPECT_STREQ(reason, "a variant table is out of bounds");
    record->timing &= ~3u;
    record->timing |= 1u;
    record->animation = 0;
    EXPECT_FALSE(resource.Validate(&reason)) << "a variant without a table";
    MVS_MOTION_SOURCE_CANDIDATE unlisted = Leaf(1, 0);
    unlisted.variants = {"only"};
    unlisted.variant = 1;
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(MvsMotionWriter_Write(SmallSource({unlisted}), &bytes, &error)) << "the writer refuses it too";
}

TEST(MotionModels, TreesNestedDeeperThanFourGroupsAreRefused) {
    const auto nested = [](int32_t depth) {
        MVS_MOTION_SOURCE_CANDIDATE c = Leaf(0, 0);
        for (int32_t i = 0; i < depth; ++i) {
            MVS_MOTION_SOURCE_CANDIDATE group;
            group.children.push_back(c);
            c = group;
        }
        return c;
    };
    // The root is a group itself: three more levels make four.
    std::vector<uint8_t> bytes;
    std::string error;
    const char* reason = nullptr;
    ASSERT_TRUE(MvsMotionWriter_Write(SmallSource({nested(3)}), &bytes, &error));
    std::vector<uint8_t> aligned(bytes);
    EXPECT_TRUE(Mvs_Motion_ValidateResource(aligned.data(), aligned.size(), &reason));
    ASSERT_TRUE(MvsMotionWriter_Write(SmallSource({nested(4)}), &bytes, &error));
    EXPECT_FALSE(Mvs_Motion_ValidateResource(bytes.data(), bytes.size(), &reason));
    EXPECT_STREQ(reason, "a candidate tree nests deeper than four groups");
}

class MotionFilters : public ::testing::Test {
protected:
    MotionFilters() { KZRandom_Seed(&random, 7); }
    MotionQuery BaseQuery(const MVS_MOTION_CANDIDATE* tree, MVS_MOTION_FILTER* const* chain, int32_t length) {
        MotionQuery query;
        query.tree = tree;
        query.chain = chain;
        query.chainLength = length;
        query.random = &random;
        query.allowEmpty = 1;
        return query;
    }
    KZRANDOM random{};
};

TEST_F(MotionFilters, AnEmptyStrictGatherRetriesWithRequiredOnly) {
    LoadedResource resource(SmallSource({Leaf(0x11, 0), Leaf(0x21, 8192)}));
    ASSERT_TRUE(resource.valid_);
    MVS_MOTION_FILTER* const chain[] = {MvsFilter_BasicFlag()};
    MotionQuery query = BaseQuery(Mvs_Node_Tree(resource.Node(0), 0), chain, 1);
    query.required = 0x1;
    query.preferred = 0x400;  // no candidate has it
    query.optionalMask = 0x400;
    EXPECT_NE(Mvs_RunMotionQuery(&query), nullptr);
    query.required = 0x1000;
    EXPECT_EQ(Mvs_RunMotionQuery(&query), nullptr);
}

TEST_F(MotionFilters, EqualFlagScoresBothSurvive) {
    LoadedResource resource(SmallSource({Leaf(0x11, 0), Leaf(0x11, 8192), Leaf(0x1, 16384)}));
    ASSERT_TRUE(resource.valid_);
    const std::vector<const MVS_MOTION_CANDIDATE*> leaves = resource.Leaves();
    ASSERT_EQ(leaves.size(), 3u);
    MotionQuery query = BaseQuery(nullptr, nullptr, 0);
    query.preferred = 0x11;
    const MVS_MOTION_CANDIDATE* out[MVS_QUERY_CAPACITY];
    ASSERT_EQ(MvsFilter_FlagScore()->Filter(leaves.data(), 3, &query, out), 2);
    EXPECT_EQ(out[0], leaves[0]);
    EXPECT_EQ(out[1], leaves[1]);
    bool picked[2] = {false, false};
    MVS_MOTION_FILTER* const chain[] = {MvsFilter_BasicFlag(), MvsFilter_FlagScore()};
    query = BaseQuery(Mvs_Node_Tree(resource.Node(0), 0), chain, 2);
    query.preferred = 0x11;
    for (int32_t i = 0; i < 64; ++i) {
        const MVS_MOTION_CANDIDATE* c = Mvs_RunMotionQuery(&query);
        ASSERT_TRUE(c == leaves[0] || c == leaves[1]);
        picked[c == leaves[1]] = true;
    }
    EXPECT_TRUE(picked[0] && picked[1]) << "the pick is random between the tied candidates";
}

TEST_F(MotionFilters, TheCurrentCandidateAndItsNeighboursAreNeverPickedAgain) {
    LoadedResource resource(SmallSource({Leaf(1, 0), Leaf(1, 2000), Leaf(1, 2732), Leaf(1, 8192)}));
    ASSERT_TRUE(resource.valid_);
    const std::vector<const MVS_MOTION_CANDIDATE*> leaves = resource.Leaves();
    ASSERT_EQ(leaves.size(), 4u);
    MotionQuery query = BaseQuery(nullptr, nullptr, 0);
    query.currentCandidate = leaves[0];
    const MVS_MOTION_CANDIDATE* out[MVS_QUERY_CAPACITY];
    ASSERT_EQ(MvsFilter_BasicFlag()->Filter(leaves.data(), 4, &query, out), 2);
    EXPECT_EQ(out[0], leaves[2]);
    EXPECT_EQ(out[1], leaves[3]);
}

TEST_F(MotionFilters, AnEmptyTreeAnswersNull) {
    MVS_MOTION_FILTER* const chain[] = {MvsFilter_BasicFlag(), MvsFilter_FlagScore()};
    MotionQuery query = BaseQuery(nullptr, chain, 2);
    EXPECT_EQ(Mvs_RunMotionQuery(&query), nullptr);
    LoadedResource resource(SmallSource({}));
    ASSERT_TRUE(resource.valid_);
    query.tree = Mvs_Node_Tree(resource.Node(0), 0);
    EXPECT_EQ(query.tree, nullptr) << "a node without candidates has no tree";
}

TEST_F(MotionFilters, TheExactAngleFilterPrefersTheNearestTurnWithTheBonus) {
    LoadedResource resource(SmallSource({Leaf(1, 0), Leaf(1, 8192), Leaf(1, 16384)}));
    ASSERT_TRUE(resource.valid_);
    const std::vector<const MVS_MOTION_CANDIDATE*> leaves = resource.Leaves();
    MotionQuery query = BaseQuery(nullptr, nullptr, 0);
    query.targetHeading = 7000;
    const MVS_MOTION_CANDIDATE* out[MVS_QUERY_CAPACITY];
    ASSERT_EQ(MvsFilter_ExactAngle()->Filter(leaves.data(), 3, &query, out), 1);
    EXPECT_EQ(out[0], leaves[1]);
    query.preferredCandidate = leaves[2];
    query.headingBonus = 10000;
    ASSERT_EQ(MvsFilter_ExactAngle()->Filter(leaves.data(), 3, &query, out), 1);
    EXPECT_EQ(out[0], leaves[2]) << "the favoured candidate wins by its bonus";
}

}  // namespace
