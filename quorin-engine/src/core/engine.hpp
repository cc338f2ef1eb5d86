// The Engine: one model as the engine sees it, read from the model pack, with the two
// function slots through which the engine reaches the model's own code.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "base/json.hpp"
#include "core/expr.hpp"
#include "core/units.hpp"

namespace quorin {

// ---- Declared inputs and outputs of procedure capabilities ----

// A numeric bound with the text messages show ("5" for 5, "5.0" for 5.0).
struct InputBound {
    double value = 0.0;
    std::string text;
};

struct InputDecl {
    std::string symbol;
    std::string kind;
    std::string meaning;
    bool required = true;
    std::string type;
    std::vector<std::string> choices;
    std::optional<InputBound> min;
    std::optional<InputBound> max;
    std::optional<std::uint64_t> min_length;
    std::optional<std::uint64_t> max_length;
    // For a matrix: the most rows and the most entries in a row.
    std::optional<std::uint64_t> max_rows;
    std::optional<std::uint64_t> max_columns;
};

struct OutputDecl {
    std::string symbol;
    std::string kind;
    std::string meaning;
    std::optional<Expr> expr;
};

struct ConditionDecl {
    std::string text;
    Expr diff;
    std::string op;
};

struct EquationDecl {
    Expr lhs;
    Expr rhs;
};

// One procedure capability.
struct Capability {
    std::string key;
    std::string name;
    std::string method;
    std::string primary;
    std::vector<InputDecl> inputs;
    std::vector<OutputDecl> outputs;
    std::vector<ConditionDecl> conditions;
    std::vector<EquationDecl> equations;
    std::vector<std::string> assumptions;
    std::string structured_example;
    std::string topic;
    std::vector<std::string> keywords;
    std::vector<std::string> templates;
    std::vector<std::string> questions;
    bool native = false;
};

struct QuantityKind {
    std::string name;
    std::string unit;  // "1" means no unit
    Dimension dim{};
    bool difference = false;
};

// ---- Formula capabilities ----

struct QuantityDefault {
    double value = 0.0;
    std::string unit;
    std::optional<std::string> assumption;
    std::vector<std::string> unless;
};

struct Quantity {
    std::string name;
    std::string kind;
    std::string role;  // "plain" unless the pack says otherwise
    std::string sign;  // "any" unless the pack says otherwise
    std::string desc;
    std::optional<QuantityDefault> default_value;
};

struct FormVariant {
    std::optional<Expr> alt;
    std::vector<Expr> variants;
    Expr form;
    std::vector<Expr> terms;
    std::vector<Expr> bounded_terms;
};

// One formula capability.
struct Relation {
    std::string key;
    std::string name;
    std::string equation;
    std::string lhs;
    std::vector<Quantity> quantities;
    std::vector<std::string> assumptions;
    std::vector<std::string> requires_;
    std::vector<std::string> excludes;
    std::vector<Expr> residual_terms;
    std::vector<Expr> residual_bounded;
    std::string family;
    std::vector<std::string> examples;
    std::unordered_map<std::string, std::vector<FormVariant>> forms;
    bool dimensions_consistent = false;
};

// ---- Inputs coerced to their declared kinds, as the model's compute function receives them ----

struct Edge {
    std::string first;
    std::string second;
    std::optional<double> weight;
    friend bool operator==(const Edge&, const Edge&) = default;
};

enum class TypedInputTag : std::uint8_t { Number, Integer, Text, Boolean, Vector, Matrix, Edges };

struct TypedInput {
    using Storage = std::variant<double, std::int64_t, std::string, bool, std::vector<double>,
                                 std::vector<std::vector<double>>, std::vector<Edge>>;
    Storage value;

    TypedInputTag tag() const { return static_cast<TypedInputTag>(value.index()); }

    static TypedInput number(double x) { return {Storage(std::in_place_index<0>, x)}; }
    static TypedInput integer(std::int64_t n) { return {Storage(std::in_place_index<1>, n)}; }
    static TypedInput text(std::string s) { return {Storage(std::in_place_index<2>, std::move(s))}; }
    static TypedInput boolean(bool b) { return {Storage(std::in_place_index<3>, b)}; }
    static TypedInput vector(std::vector<double> v) { return {Storage(std::in_place_index<4>, std::move(v))}; }
    static TypedInput matrix(std::vector<std::vector<double>> m) {
        return {Storage(std::in_place_index<5>, std::move(m))};
    }
    static TypedInput edges(std::vector<Edge> e) { return {Storage(std::in_place_index<6>, std::move(e))}; }
};

// Input symbol to its coerced value; nothing may depend on the iteration order.
using ProcedureInputs = std::unordered_map<std::string, TypedInput>;

// ---- The compute interface between the engine and the model ----

struct OutputRecord {
    std::string symbol;
    JsonValue value;
};

enum class ComputeOutcomeKind : std::uint8_t { Outputs, InvalidInput, InternalFailure };

struct ComputeOutcome {
    ComputeOutcomeKind kind = ComputeOutcomeKind::InternalFailure;
    std::vector<OutputRecord> records;                           // Outputs
    double residual = std::numeric_limits<double>::quiet_NaN();  // Outputs; NaN when the second run failed
    std::string message;                                         // InvalidInput

    static ComputeOutcome outputs(std::vector<OutputRecord> records, double residual) {
        ComputeOutcome o;
        o.kind = ComputeOutcomeKind::Outputs;
        o.records = std::move(records);
        o.residual = residual;
        return o;
    }
    static ComputeOutcome invalid_input(std::string message) {
        ComputeOutcome o;
        o.kind = ComputeOutcomeKind::InvalidInput;
        o.message = std::move(message);
        return o;
    }
    static ComputeOutcome internal_failure() { return ComputeOutcome{}; }
};

// The model's compute function: fills the outcome for a capability id and its coerced inputs.
using ComputeFn = void (*)(ComputeOutcome& out, std::string_view capability, const ProcedureInputs& inputs);

struct Figure;
struct SolveContext;
// The model's figures function: the capability's own figures for a solved request.
using FiguresFn = std::vector<Figure> (*)(SolveContext& context);

// ---- The Engine ----

struct Engine {
    std::string model;
    std::string distribution;
    std::string version;
    std::vector<Relation> formulas;
    std::vector<Capability> procedures;
    std::vector<JsonValue> forms;
    JsonValue terms;
    std::unordered_map<std::string, QuantityKind> kinds;
    std::unordered_map<std::string, std::pair<std::string, std::string>> labels;
    ComputeFn compute = nullptr;  // empty as read; the model's initialiser fills both slots
    FiguresFn figures = nullptr;
};

}  // namespace quorin
