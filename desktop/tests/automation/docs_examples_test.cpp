// The reference of the action language shows examples; each must read as the document says.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "automation/action.hpp"
#include "automation/script.hpp"

#ifndef KALVOR_SOURCE_DIR
#error "KALVOR_SOURCE_DIR names the source tree, where docs/ lies"
#endif

namespace kalvor {
namespace {

struct Block {
    std::string info;  // the word after the opening fence
    std::size_t line;  // of the first line inside the block, from 1
    std::vector<std::string> lines;
};

// Fences open and close in turn, and only a line that begins with the three backticks counts as
// one. A file that cannot be read fails the expectation and gives an empty list, so the caller
// still runs on.
std::vector<Block> fenced_blocks(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << "cannot read " << path;
    std::vector<Block> blocks;
    std::string line;
    std::size_t number = 0;
    bool inside = false;
    while (std::getline(in, line)) {
        ++number;
        if (line.rfind("```", 0) == 0) {
            if (inside) {
                inside = false;
            } else {
                inside = true;
                blocks.push_back({line.substr(3), number + 1, {}});
            }
            continue;
        }
        if (inside) blocks.back().lines.push_back(line);
    }
    EXPECT_FALSE(inside) << path << ": a fenced block is not closed";
    return blocks;
}

TEST(DesktopAutomationDoc, EveryExampleReads) {
    const std::string path = std::string(KALVOR_SOURCE_DIR) + "/docs/DESKTOP_AUTOMATION.md";
    // Positions in the Action variant, gathered over all blocks and compared with the full range
    // of kinds at the end.
    std::set<std::size_t> kinds;
    std::size_t examples = 0;
    for (const Block& block : fenced_blocks(path)) {
        if (block.info == "actions") {
            // In an actions block each line that is not empty is an example of its own.
            for (std::size_t i = 0; i < block.lines.size(); ++i) {
                if (block.lines[i].empty()) continue;
                ++examples;
                const Result<Action> action = parse_action(block.lines[i]);
                if (!action) {
                    // Added as a failure without leaving the test, so that one run names every
                    // example that does not read.
                    ADD_FAILURE() << path << ":" << block.line + i << ": " << block.lines[i] << ": "
                                  << action.error().message;
                    continue;
                }
                kinds.insert(action->index());
            }
        } else if (block.info == "json") {
            ++examples;
            std::string text;
            // A json block is one whole script. getline took the newlines off; putting them back
            // keeps line numbers in a JSON error in step with the block.
            for (const std::string& line : block.lines) text += line + "\n";
            const Result<Script> script = load_script(text);
            if (!script) {
                ADD_FAILURE() << path << ":" << block.line << ": " << script.error().message;
                continue;
            }
            for (const Step& step : script->steps) kinds.insert(step.action.index());
        } else if (block.info == "course") {
            continue;  // course files: read by the course tests
        } else {
            ADD_FAILURE() << path << ":" << block.line << ": a block of examples is marked actions, json or course";
        }
    }
    // With no examples the loop above would pass without a single failure.
    EXPECT_GT(examples, 0u);
    // Every kind of action is shown at least once.
    for (std::size_t k = 0; k < kActionKinds; ++k)
        EXPECT_TRUE(kinds.count(k)) << action_kind_name(k) << " has no example in " << path;
}

}  // namespace
}  // namespace kalvor
