// The drawing and text pieces that the model's own figure builders share: readers of the solved
// request, densities made from the model's own quantiles or cumulative probabilities, the
// density, interval-row, stem and matrix panels, and the small texts of titles and captions.
// Nothing here fails: a piece that lacks what it needs gives nothing or an empty list.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/input.hpp"
#include "core/solve.hpp"
#include "core/solve_context.hpp"
#include "figures/kit.hpp"
#include "runtime/number_text.hpp"

namespace bayes::figs {

using quorin::Answer;
using quorin::Figure;
using quorin::InputEntry;
using quorin::InputValue;
using quorin::Plot;
using quorin::SolveContext;

using Points = std::vector<std::pair<double, double>>;

// ---- Reading the solved request ----

// A numeric input of the solve, when finite.
std::optional<double> number_input(const SolveContext& context, std::string_view name);
// An output of the solved answer, when a finite number.
std::optional<double> output(const SolveContext& context, std::string_view name);
// An Integer input, or a Number input that is finite and whole.
std::optional<std::int64_t> input_whole_number(const SolveContext& context, std::string_view name);
// A raw list input for a nested solve: finite numbers in their shortest form, others null.
InputValue vector_input_value(const std::vector<double>& numbers);

InputEntry float_input(std::string_view name, double x);
InputEntry int_input(std::string_view name, std::int64_t n);

// ---- Texts ----

// While it lives, f4 and interval_text write the numbers of the answer being drawn as the answer's
// figure texts do (answer_number_texts): 4 significant digits, or more where two of its numbers that
// differ would read alike. One for the figure builders' calls, on their thread.
class AnswerNumbersInForce {
public:
    explicit AnswerNumbersInForce(const SolveContext& context);
    ~AnswerNumbersInForce();
    AnswerNumbersInForce(const AnswerNumbersInForce&) = delete;
    AnswerNumbersInForce& operator=(const AnswerNumbersInForce&) = delete;

private:
    quorin::NumberTexts texts_;
    const quorin::NumberTexts* previous_;
};

// 4 significant digits, or the digits of the answer's number when one is in force and x is among
// its numbers.
std::string f4(double x);
// "95 % ": the trailing blank lets a word follow.
std::string percent_text(double p);
std::string beta_text(double a, double b);
std::string gamma_text(double shape, double rate);
std::string at_level_text(double level);
// Two numbers with 4 significant digits (or their digits as the answer's numbers), or as many more
// as it takes to tell them apart and show how far apart they are.
std::pair<std::string, std::string> distinct_texts(double a, double b);
// "[lower, upper]" with distinct_texts.
std::string interval_text(double lower, double upper);
std::string equal_tailed_note(double lower, double upper);
std::string vector_text(const std::vector<double>& values);
std::string join(const std::vector<std::string>& parts, std::string_view separator);
// (u_product / |product|, u_quotient / |quotient|), when all four are there and neither is 0.
std::optional<std::pair<double, double>> relative_uncertainties(Answer answer);

// ---- Densities from the model's own numbers ----

// The model's credible-interval capability at 30 levels: (cumulative probability, quantile)
// points ascending in p, or nothing when fewer than 20 remain or the quantiles decrease.
std::optional<Points> interval_quantiles(SolveContext& context, std::string_view capability,
                                         const std::vector<InputEntry>& inputs);
Points density_from_quantiles(const Points& quantiles);
// Density from (x, F) points; a tiny decrease of F counts, clamped at 0.
Points density_from_cdf(const Points& cumulative);
// Whether some probability between neighbouring quantile points has no width to be drawn in: the
// quantiles have collapsed onto a few values (a vanishing shape puts them on 0 and 1), and their
// differences would draw a shape the distribution does not have.
bool quantiles_collapse(const Points& quantiles);
inline constexpr int kFormulaPoints = 200;
// exp(log_density) at 200 evenly spaced points inside [lo, hi]; nothing when the range holds too
// few doubles to show a shape or the density is nowhere positive and finite.
std::optional<Points> density_from_formula(double lo, double hi, const std::function<double(double)>& log_density);
// ln of the Beta(alpha, beta) density at 0 < x < 1.
double beta_log_density(double alpha, double beta, double x);
// ln of the Gamma(shape, rate) density at x > 0; for a large shape in a form in which its huge
// terms cancel analytically.
double gamma_log_density(double shape, double rate, double x);
// The density drawn from the model's quantiles; where they collapse, from the density's formula
// over their range, and a sentence saying so is added to `note`. Nothing when neither can be drawn.
std::optional<Points> beta_density_points(SolveContext& context, double alpha, double beta,
                                          std::string* note = nullptr);
std::optional<Points> gamma_density_points(SolveContext& context, double shape, double rate,
                                           std::string* note = nullptr);
// N(mean, sd²) from the normal-summary capability under a vanishingly weak observation.
std::optional<Points> normal_density_points(SolveContext& context, double mean, double sd, std::string* note = nullptr);
std::optional<std::pair<double, double>> beta_interval_at_level(SolveContext& context, double alpha, double beta,
                                                                double level);
enum class Family { Beta, Gamma };
std::optional<std::pair<double, double>> equal_tailed_interval(SolveContext& context, Family family, double p1,
                                                               double p2, double level);
bool values_decrease(const Points& points);

double curve_value_at(const Points& points, double x);
Points clip_curve(const Points& points, double a, double b);

// ---- Panels ----

struct NamedCurve {
    std::string name;
    Points points;
};

std::optional<Plot> density_panel(const std::vector<const Points*>& curves, const std::vector<double>& extra_x,
                                  std::string_view x_label, std::string_view heading);
void plot_named_curves(Plot& plot, const std::vector<NamedCurve>& curves);

struct IntervalRow {
    std::string label;
    double lower = 0;
    double upper = 0;
    std::optional<double> point;
    bool emphasised = false;
};

std::optional<std::string> interval_rows_body(const std::vector<IntervalRow>& rows, std::string_view x_label,
                                              std::string_view heading, std::optional<double> reference);
std::vector<std::string> interval_row_texts(const std::vector<IntervalRow>& rows);
std::string exact_interval_clause(double lower, double upper);
std::string coefficients_clause(const std::vector<double>& numbers);
std::string not_defined_text();

struct StemSeries {
    std::string label;
    Points points;
};
struct StemMarker {
    double x = 0;
    double y = 0;
    std::string label;
};

std::optional<std::string> stems_chart_body(const std::vector<StemSeries>& series, std::string_view x_label,
                                            std::string_view y_label, std::string_view heading,
                                            const std::optional<StemMarker>& marker);
std::vector<std::int64_t> count_grid(std::int64_t n, std::int64_t k);

struct MatrixPanel {
    std::string name;
    std::vector<std::vector<double>> rows;
    std::optional<std::pair<std::vector<std::string>, std::vector<std::string>>> labels;
    bool computed = false;
};
// Heat-map panels side by side: the body and the figure's height.
std::optional<std::pair<std::string, double>> matrix_panels_body(const std::vector<MatrixPanel>& panels,
                                                                 std::string_view headline);

// Decision tables in captions and as inputs of nested solves.
std::string matrix_text(const std::vector<std::vector<double>>& rows);
InputValue matrix_input_value(const std::vector<std::vector<double>>& rows);
std::string evsi_bound_clause(double with_perfect, double evpi);
// Every vector of k whole numbers (at least 0) summing to n, the first part from n down to 0,
// then the second likewise; partial comes back as it was given.
void enumerate_count_vectors(std::int64_t n, std::int64_t k, std::vector<double>& partial,
                             std::vector<std::vector<double>>& out);
std::vector<double> ones_vector(std::size_t n);

// Rows of numbers from a JSON array of arrays (other items skipped); none when an element is no array.
std::optional<std::vector<std::vector<double>>> json_number_rows(const quorin::JsonValue& array);
// The one-standard-deviation contour of a positive definite 2 x 2 covariance, 73 points closed.
std::optional<Points> ellipse_points(const std::vector<std::vector<double>>& covariance);
double largest_abs_coordinate(const Points& a, const Points& b);

}  // namespace bayes::figs
