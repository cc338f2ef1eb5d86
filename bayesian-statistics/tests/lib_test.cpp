// Registration of the built-in model.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "base/fault.hpp"
#include "dispatch.hpp"
#include "lib.hpp"

namespace {

// Runs before any other test of this program touches the model, so the race is on a fresh slot.
TEST(ModelEngine, ThreadsRacingOnAFreshProcessGetOneEngine) {
    // Holds the threads back until all eight have been started, so that their first calls fall
    // close together.
    std::atomic<bool> go{false};
    std::vector<const quorin::Engine*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&, t] {
            while (!go.load()) std::this_thread::yield();
            // Each thread writes only its own element and the vector never grows, so no lock is
            // needed; the joins make the writes visible to the checks.
            seen[t] = &bayes::model_engine();
        });
    go = true;
    for (auto& th : threads) th.join();
    for (const quorin::Engine* e : seen) EXPECT_EQ(e, seen[0]);
    EXPECT_EQ(&bayes::model_engine(), seen[0]);
    // Equal addresses alone would not show an engine that was built and then dropped, so the
    // builds are counted too.
    EXPECT_EQ(bayes::model_engine_builds(), 1);
}

TEST(ModelEngine, IsTheBuiltInPackWithTheComputeFunction) {
    const quorin::Engine& e = bayes::model_engine();
    EXPECT_EQ(e.model, "bayesian_statistics");
    EXPECT_EQ(e.distribution, "bayesian-statistics-kalvor");
    EXPECT_EQ(e.version, "1.5.0");
    EXPECT_EQ(e.procedures.size(), 78u);
    EXPECT_TRUE(e.formulas.empty());
    EXPECT_EQ(e.compute, &bayes::compute_capability);
    for (const quorin::Capability& c : e.procedures) {
        const bayes::CapabilityRow* row = bayes::find_capability_row(c.key);
        ASSERT_NE(row, nullptr) << c.key;
        // The sizes must agree before the loop below indexes both lists; the symbols are then
        // compared by position, so the order of a row's inputs matters too.
        ASSERT_EQ(row->inputs.size(), c.inputs.size()) << c.key;
        for (std::size_t i = 0; i < c.inputs.size(); ++i) EXPECT_EQ(row->inputs[i], c.inputs[i].symbol) << c.key;
        EXPECT_TRUE(c.native);
    }
}

TEST(ModelEngine, DescriptorNamesTheModelAndItsAccessor) {
    auto models = bayes::builtin_models();
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models[0].id, "bayesian_statistics");
    EXPECT_EQ(&models[0].engine(), &bayes::model_engine());
    // Comparing the data pointers shows that the descriptor views the same bytes as the accessor,
    // not an equal copy.
    EXPECT_EQ(models[0].document.data(), bayes::model_document_json().data());
    EXPECT_EQ(models[0].document.substr(0, 1), "{");
}

TEST(ModelEngine, APackThatDoesNotReadIsAFaultWithTheQuotedError) {
    struct Case {
        const char* pack;
        const char* message;
    };
    // Each pack gets one check further than the one before: no kinds, then kinds without
    // relations, then both with a dimension that cannot be read.
    const Case cases[] = {
        {"{}", R"(the bundled model data is valid: "no kinds")"},
        {R"({"kinds": {}})", R"(the bundled model data is valid: "no relations")"},
        {R"({"kinds": {"x": {"dim": ["m"]}}, "relations": []})",
         R"(the bundled model data is valid: "bad dimension of x")"},
    };
    for (const Case& c : cases) {
        // The second attempt shows that a failed read leaves nothing behind that changes the next
        // one.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                bayes::init_engine_from(c.pack);
                ADD_FAILURE() << "no fault for " << c.pack;
            } catch (const quorin::InternalFault& f) {
                EXPECT_EQ(std::string(f.what()), c.message);
            }
        }
    }
}

}  // namespace
