#include "lib.hpp"

#include <atomic>

#include "ask/index.hpp"
#include "base/fault.hpp"
#include "core/pack.hpp"
#include "diagnostics.hpp"
#include "dispatch.hpp"
#include "model_figures/capability_figures.hpp"
#include "once_slot.hpp"
#include "resources/model_document.hpp"
#include "resources/model_pack.hpp"

namespace bayes {

std::string_view model_document_json() {
    auto bytes = resource_model_document();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string_view model_pack_json() {
    auto bytes = resource_model_pack();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::unique_ptr<quorin::Engine> init_engine_from(std::string_view pack_text) {
    auto read = quorin::load_pack(pack_text);
    if (!read) quorin::internal_fault("the bundled model data is valid: " + quoted_literal(read.error().message));
    auto engine = std::make_unique<quorin::Engine>(std::move(read).value());
    engine->compute = &compute_capability;
    engine->figures = &capability_figures;
    return engine;
}

namespace {
std::atomic<int> g_builds{0};
}  // namespace

int model_engine_builds() { return g_builds.load(); }

const quorin::Engine& model_engine() {
    // Never destroyed: threads still running at exit may hold the Engine.
    static auto* slot = new OnceSlot<quorin::Engine>;
    return slot->get([] {
        ++g_builds;
        auto engine = init_engine_from(model_pack_json());
        // Question reading and search take the process's Engine from the engine core.
        quorin::set_process_engine(*engine);
        return engine;
    });
}

std::span<const ModelDescriptor> builtin_models() {
    // Made on first use, so that no other static initialiser can see it unfilled.
    static const ModelDescriptor models[] = {
        {kModelId, &model_engine, model_document_json()},
    };
    return models;
}

}  // namespace bayes
