// Value placement: one typed question read as one candidate procedure capability. The stages
// run in a fixed order over one shared state; the first four place values, the rest judge how
// well the question fits the capability.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ask/ask.hpp"
#include "ask/units.hpp"

namespace quorin {

struct Capability;
struct Engine;
struct InputDecl;
struct OutputDecl;

using PlacedValues = std::unordered_map<std::string, InputValue, StringHash, std::equal_to<>>;

struct PlacementState {
    const CapabilityIndex& index;
    const Engine& engine;
    const Capability& capability;
    const std::vector<Token>& tokens;
    std::vector<bool> used_tokens;               // one flag per token
    PlacedValues placed_values;                  // by input symbol
    Reading reading;                             // unread, doubts, target, score adjustment grow here
    bool whole_result = false;                   // the question asks for what the capability is named for
    std::optional<std::string> notation_target;  // the asked result written in notation: "Find P(A|B)"
    std::optional<std::vector<Token>> purpose;   // "Use ... to choose an action", read as "what action"
    // The doubts (by position in reading.doubts) that only say the asked words name no result of
    // this capability; the whole answer may lift them.
    std::vector<std::size_t> asked_word_doubts;
    std::optional<WordSet> story_subject;  // story_subject_words, once read
    // The asked clause's words that only describe a result named again after them, [from, to).
    std::pair<std::size_t, std::size_t> described{0, 0};
};

Reading place_values(const CapabilityIndex& index, const Engine& engine, const Capability& capability,
                     const std::vector<Token>& tokens);

// The stages, in the order place_values runs them.
void place_notation(PlacementState& state);                // Beta(2, 3), Gamma(4, 2), Dirichlet(1, 1, 1)
void place_symbol_values(PlacementState& state);           // alpha = 2, n: 20
void place_lists(PlacementState& state);                   // [1, 2], counts 3, 5 and 7
void read_numbers_of_the_subject(PlacementState& state);   // "the pump on line 3", "I farm 200 acres"
void place_numbers(PlacementState& state);                 // free numbers by the words around them
void place_choices(PlacementState& state);                 // choice names written in the question
void assemble_reading(PlacementState& state);              // inputs in declared order, needs
void check_target(PlacementState& state);                  // the asked output
bool summary_not_given(const Capability& capability, std::string_view folded);  // "the posterior skewness"
void check_chance_of_the_second_state(PlacementState& state);  // "at what chance of rain?" of shine's
void check_hypothesis_of_the_result(PlacementState& state);  // "the posterior probability of the null"
void check_other_capability_words(PlacementState& state);  // a word this capability never uses
void check_neighbour_capabilities(PlacementState& state);  // nothing tells it from a twin
void check_asked_quantity(PlacementState& state);          // the asked phrase against the target
void give_whole_answer(PlacementState& state);             // fully read, asked in story words
void give_updated_belief(PlacementState& state);           // "what does my updated belief look like?"
void check_qualifier_of_the_result(PlacementState& state);  // "the reduced chi-square" is no chi-square
inline constexpr std::string_view kQualifiedOtherwise = "the asked quantity is qualified '";
// The asked quantity is one the capability takes: "the asked quantity is the input sds".
inline constexpr std::string_view kAskedInput = "the asked quantity is the input ";
void check_difference_asked(PlacementState& state);  // "how much larger is A than B?"
void check_interval_of_the_quantity(PlacementState& state);  // "the interval for the variance"
void check_statistic_of_the_quantity(PlacementState& state);  // "the posterior mean waiting time"
void check_approximation_asked(PlacementState& state);  // "Beta(3, 7): its sd?" is no approximation
void check_family_asked(PlacementState& state);
void check_method_named(PlacementState& state);  // "Gauss-Laguerre" is no Gauss-Hermite rule
void check_symbols_as_written(PlacementState& state);  // "b = 3, a = 12" keeps a and b
void check_quantity_named(PlacementState& state);  // "predictive variance?" is no predictive sd
void check_input_of_the_result(PlacementState& state);  // "the third input's index" is no S1
void check_hypotheses_as_labelled(PlacementState& state);  // "H0: 0.1 vs H1: 0.2" keeps its order
void check_operation_told(PlacementState& state);
void check_weighting_told(PlacementState& state);  // "the mean of the two" is no weighted mean  // two readings are not multiplied unasked  // "What Beta distribution?" of a predictive
void check_utility_named(PlacementState& state);  // "u(w) = sqrt(w)" is no log utility
void check_correlation_told(PlacementState& state);  // "perfectly anticorrelated" inputs
void check_joint_chance_asked(PlacementState& state);  // "P(defective and made by each shift)"
inline constexpr std::string_view kDifferenceAsked = "the question asks how much two quantities differ, which no result gives";
void check_counts_not_times(PlacementState& state);        // "gaps of 7, 12 and 4 minutes" are no counts
// A value told through its complement ("a false positive rate of 15%", "odds of 3 to 1 against",
// "12 failures in 30 trials"): read when the turn is sure, a doubt when it is not.
void read_values_told_through_their_complement(PlacementState& state);
void check_values_told_through_their_complement(PlacementState& state);
void check_error_rate_asked(PlacementState& state);  // "what is the false positive rate?"
// Values told otherwise than the capability takes them, on any reading: a count of readings for
// degrees of freedom, a level by its risk, a list in reverse order.
void check_values_told_otherwise(const Capability& capability, const std::vector<Token>& tokens, Reading& reading);
// Principle: values are compared in one unit. Values of one kind told in two units ("[1.20, 0.85] m
// with uncertainties [3, 2] mm"), or a result asked in another unit or scale than its values are
// told in ("payoffs in thousands of dollars ... in dollars?"), are not read as told: why, or nothing.
std::optional<std::string> units_told_apart(const std::vector<Token>& tokens);

// The capability's output of that symbol, or none.
const OutputDecl* find_output(const Capability& capability, std::string_view symbol);

// The asked result told otherwise: named again in brackets or after a dash, or with others
// joined by "and" (then every result is asked). The result's symbol, or none.
std::optional<std::string> result_told_again(PlacementState& state);
std::optional<std::string> results_asked_together(PlacementState& state);
std::optional<std::string> questions_asked_together(PlacementState& state);
std::optional<std::string> result_asked_first(PlacementState& state);  // "I want the ratio first."
// "..., the rate first.", "I want the ratio first.": the question ends by ordering a result first.
bool ends_with_an_order_first(const std::vector<Token>& tokens);
// "The total-effect indices": a plural that names every result its words name; the first, or none.
std::optional<std::string> asked_in_plural(const Capability& capability, const std::vector<Token>& tokens);
// The asked result read against one of its names at a time, and a Bayes factor's direction from
// what the question says it favours: the result so named (the target set to it), or none with a
// doubt.
const OutputDecl* read_named_whole(PlacementState& state, const OutputDecl& out);

// The words the story tells its values with, outside the asked clause, that name none of the
// capability's results and no capability: the story's subject, never an asked result.
const WordSet& story_subject_words(PlacementState& state);
// What the asked clause says of the story's subject: the unknown, a condition, a thing pointed back at.
void add_story_unknown_words(PlacementState& state, WordSet& told);

// Principles of reading that stand for what people mean, run among the notation readers.
void read_flat_prior(PlacementState& state);     // a flat or uniform prior is Beta(1, 1)
void read_count_of_whole(PlacementState& state);  // 7 of 20, 21 of them, 3 of the next 10
void read_trials_to_come(PlacementState& state);  // 20 people next week ... exactly 3 of them
// "Before measuring, I'd have said ... mean 125": a value said of the belief held before the data.
bool told_before_the_data(const std::vector<Token>& tokens, std::size_t p);
void read_unknown_told_as_negation(PlacementState& state);  // "neither the mean nor the variance is known"
void read_time_that_defines_the_outcome(PlacementState& state);  // "readmitted within 30 days"
// "about 60% of patients, say Beta(6, 4)": the prior's mean said before the prior.
bool prior_mean_said_again(PlacementState& state, std::size_t p);
void read_symmetric_dirichlet(PlacementState& state);
void read_share_in_each_tail(PlacementState& state);  // "2.5% cut off in each tail": a 95% level  // "every concentration equal to 2", once per category
void read_two_outcomes(PlacementState& state);   // 7 successes and 13 failures, 18 passed and 6 failed
void read_point_against_the_rest(PlacementState& state);  // p = 0.5 against p != 0.5: one null value
// Where a word of even chances ("50/50", "even odds", "a coin flip") starting at tokens[k] ends.
std::optional<std::size_t> even_chances_at(const std::vector<Token>& tokens, std::size_t k);
void read_points_by_their_labels(PlacementState& state);  // H0: p = 0.5; H0: the population mean is 100
void read_shares_told_each(PlacementState& state);  // model 1 a 50% chance and models 2 and 3 25% each
void read_new_observation_compared(PlacementState& state);  // the next bottle weighs more than 503 g
void read_points_weighed(PlacementState& state);  // the Bayes factor for the coach's 70% over the agent's 50%
void read_named_points(PlacementState& state);
void read_sources_and_their_chances(PlacementState& state);  // lines make 45%, 35%, 20%; defect rates 2%, 3%, 5%  // fair (p = 0.5) or biased (p = 0.65): the biased over the fair
void read_payoff_rows(PlacementState& state);    // corn 20, 60, 40; wheat 30, 45, 35
void read_payoffs_by_state(PlacementState& state);  // if wet, wheat makes 40 and corn 70; if dry, ...
// The capabilities that take a payoff table, read too when the story tells one that no ranked
// reading took.
void read_story_of_payoffs(const CapabilityIndex& index, const Engine& engine, const std::vector<Token>& tokens,
                           std::vector<Reading>& readings);
// The chances of a table's states, by each state's own words, outside the table's tokens.
void read_state_chances(PlacementState& state, const std::vector<std::vector<std::string>>& own,
                        std::size_t skip_from, std::size_t skip_to);
void read_no_chances(PlacementState& state);     // no probabilities, to a capability that takes none
void read_scale_bounds(PlacementState& state);   // "on a 0-100 loss scale": no values
void read_outcomes_with_their_chances(PlacementState& state);  // 50, 100 or 200 with probabilities ...
void read_two_errors_of_acting(PlacementState& state);  // treating the healthy costs 1, missing it 9
// The positions of a run of numbers from tokens[first]: "3, 5, 7 and 2", "$310, $450 and $280".
std::vector<std::size_t> number_run(const std::vector<Token>& tokens, const std::vector<bool>& used, std::size_t first);
void read_rows_told_by_group(PlacementState& state);  // trajectory 1: 2.0, 2.6; trajectory 2: 1.5, 2.2
void read_lists_told_by_group(PlacementState& state);  // 100 with mean 250 and sd 40; 60 with mean 310 ...
// What each row of a matrix input is, by its meaning ("one row per trajectory"); empty when none.
std::string rows_named_by(const InputDecl& input);
void read_numbered_marks(PlacementState& state);
// A plural that names things counted off by number ("Lines 1, 2 and 3"): no word of an input.
bool names_numbered_things(const Capability& capability, const Token& word);
// "0.2 from urn 1, 0.5 from urn 2 and 0.8 from urn 3": the values' positions, when the one at `first`
// is the first of a list told by numbered things (`noun` is numbered_noun's, read once).
std::optional<std::vector<std::size_t>> items_by_numbered_marks(const PlacementState& state, std::size_t first,
                                                                const std::optional<std::string>& noun);  // store 1 ..., store 2 ...: the numbers name the stores
// The noun whose numbers name the things the story tells apart before tokens[before] ("store" of
// "store 1 ... store 2"), when there is one.
std::optional<std::string> numbered_noun(const Capability& capability, const std::vector<Token>& tokens,
                                         std::size_t before);
// The likelihoods of a signal told outcome by outcome, each value by the state it is under, for
// the states a payoff table named ("good with probability 0.8 if wet and 0.2 if dry").
// Each state is named by any of its words.
void read_signal_rows(PlacementState& state, const std::vector<std::vector<std::string>>& states);
// The state a descriptor names from tokens[k] on ("if demand is high", "in a boom", "in state 1"),
// its numbers' positions added to `used` and its content words to `words`; k moves past it.
std::string state_label(const std::vector<Token>& tokens, std::size_t& k, std::vector<std::size_t>& used,
                        std::vector<std::string>* words = nullptr);
// One stated chance of two states, in a sentence outside [skip_from, skip_to] that names one state
// alone by its own words: "Low demand has probability 0.4", "P(good market) = 0.4".
void place_one_chance_of_two_states(PlacementState& state, const InputDecl& probabilities,
                                    const std::array<std::vector<std::string>, 2>& own, std::size_t skip_from,
                                    std::size_t skip_to);
// The result a question about acting asks for: "Should I treat?" (when it names no quantity: `bare`)
// asks for the decision, "Which plan should we pick?" for the chosen action.
std::optional<std::string> result_asked_by_whether(const PlacementState& state, bool bare);
// "Which crop should I plant?": the position of the word that names the kind of option chosen.
std::optional<std::size_t> chosen_among(const PlacementState& state);
// Whether tokens[k] is that word, or how the option is chosen after it ("which plan is best").
bool names_which_option(const PlacementState& state, std::size_t k);
// KL(q || p) with p and q described, "First normal: ... Second normal: ...": placed when read.
bool read_divergence_direction(PlacementState& state);
// Lists of named things told in another order than the things were named in, put in that order.
void read_labelled_lists_in_order(PlacementState& state);  // "A, B and C ...; C, B and A have ..."
// A variance for an sd, a scale for a rate, a width, a Bayes factor for H0, times in another unit.
void read_values_through_their_transform(PlacementState& state);
void read_sample_summary(PlacementState& state); // "16 bottles averaged 497.5 ml": n and the mean
// "m = 0.8" for an input its meaning calls "prior mean m", or none.
const InputDecl* input_by_meaning_letter(const PlacementState& state, std::string_view lower);
void read_moments_told_in_words(PlacementState& state);  // variance 0.01; 0.15, take that as the sd
// A mean and an sd told by name ("mean 1 and sd 2", "mean of 1, standard deviation 2") in the tokens
// [from, to): each number belongs to the word before it; any other number ("variance 4"), or one
// moment said twice, and there is none.
struct Moments {
    std::optional<double> mean, sd;
    std::vector<std::size_t> used;
};
int moment_named_before(const std::vector<Token>& tokens, std::size_t k, std::size_t from, std::size_t& w);
std::optional<Moments> moments_in(const std::vector<Token>& tokens, std::size_t from, std::size_t to);
// The moments after each of two labels (`label` gives 1 or 2 at a label, else 0), each read up to
// the next label or the clause's end; `twice` when a label's moments are told twice.
std::array<std::optional<Moments>, 2> moments_by_label(const std::vector<Token>& tokens,
                                                       const std::function<int(std::size_t)>& label, bool& twice);
void read_labelled_moments(PlacementState& state);  // x1 has mean 1 and sd 0.5, x2 ...
void read_model_formula(PlacementState& state);     // y = 2*x1 + 3*x2, Y = 1 + 3X + X^2, y1 = ...; y2 = ...
// "x1", "u", "X2": a variable's name in a formula ("a" and "I" are words).
bool is_variable_name(const Token& t);
void read_index_origin(PlacementState& state);        // index 10 (counting from 0)
void read_window_of_event(PlacementState& state);     // the chance of failing within 5 years
void read_count_as_adjective(PlacementState& state);  // the 3-dimensional Halton sequence
// "In 30 rolls ... 4, 6, 5, 3, 7 and 5 times", "the faces 1 to 6": the number at p (and a range's
// last, marked read) tells of a list placed already.
bool tells_of_a_list(PlacementState& state, std::size_t p);
void read_symmetric_prior(PlacementState& state);     // a symmetric Dirichlet with every alpha 2
void read_update_of_labelled_priors(PlacementState& state);  // uniform priors; A got 45 of 1000, B 60 of 1000
void read_posterior_with_its_story(PlacementState& state);   // uniform prior, 18 of 25: posterior Beta(19, 8)
// "23 chose X, 15 chose Y and 12 chose Z": the values' positions and the numbers labelling them.
std::optional<std::pair<std::vector<std::size_t>, std::vector<std::size_t>>> items_told_one_by_one(
    const PlacementState& state, std::size_t first);

// How a stated number meets an input's quantity kind.
// The kind's dimension, when the engine has the kind and it is not dimensionless.
const Dimension* dimensioned_kind(const Engine& engine, std::string_view kind);
bool unit_fits(const UnitReading& unit, const Dimension& kind);
// No unit after the number, or a unit whose exponents are all zero.
bool number_is_pure(const std::optional<UnitReading>& unit);
// A number's raw text read exactly, when it is a whole number that a signed 64-bit integer holds.
// The token's double cannot say this: "9007199254740993" and "4503599627370496.5" both read as
// whole doubles that are not the written number, and 1e20 is whole but fits no integer input.
std::optional<std::int64_t> exact_whole_number(std::string_view raw);

}  // namespace quorin
