/*
 * Builds role names for paired quantities and finds a capability's inputs and outputs by exact
 * role text. The typed lookups all go through input_with_role and then test the declared type,
 * returning null when either step fails. Pointers returned refer into the capability, which must
 * outlive them.
 */
#include "ask/roles.hpp"

#include "core/engine.hpp"

namespace quorin {

namespace {

// An input with no declared type counts as scalar.
bool is_scalar(std::string_view type) { return type.empty() || type == "integer" || type == "number"; }

}  // namespace

// Any value of which other than 0 gives "second".
std::string nth_role(int which, std::string_view role) {
    return (which == 0 ? "first " : "second ") + std::string(role);
}

std::string labelled_role(char label, std::string_view role) { return std::string(role) + " of " + label; }

const InputDecl* input_with_role(const Capability& capability, std::string_view role) {
    // Without this, an empty role would match the first input whose own role is empty.
    if (role.empty()) return nullptr;
    for (const auto& input : capability.inputs)
        if (input.role == role) return &input;
    return nullptr;
}

// Only the first input with the role is tested: if that one is a vector, a later number with the
// same role isn't found.
const InputDecl* number_input_with_role(const Capability& capability, std::string_view role) {
    const InputDecl* input = input_with_role(capability, role);
    return input && input->type == "number" ? input : nullptr;
}

const InputDecl* scalar_input_with_role(const Capability& capability, std::string_view role) {
    const InputDecl* input = input_with_role(capability, role);
    return input && is_scalar(input->type) ? input : nullptr;
}

const InputDecl* vector_input_with_role(const Capability& capability, std::string_view role) {
    const InputDecl* input = input_with_role(capability, role);
    return input && input->type == "vector" ? input : nullptr;
}

const OutputDecl* output_with_role(const Capability& capability, std::string_view role) {
    if (role.empty()) return nullptr;
    for (const auto& output : capability.outputs)
        if (output.role == role) return &output;
    return nullptr;
}

}  // namespace quorin
