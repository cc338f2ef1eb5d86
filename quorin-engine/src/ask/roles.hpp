// The roles a pack gives its inputs and results ("role" beside a meaning): what one is in the story
// a question tells, whatever the model calls it. Question reading finds an input or a result that a
// story or a notation speaks of by its role, never by its symbol; a pack that declares none is read
// by its words alone.
#pragma once

#include <string>
#include <string_view>

namespace quorin {

struct Capability;
struct InputDecl;
struct OutputDecl;

namespace role {

// Counts told as "7 out of 25", "found 3 defective in 50", and those still to come ("3 of the next 5").
inline constexpr std::string_view kSuccesses = "count of successes";
inline constexpr std::string_view kTrials = "count of trials";
inline constexpr std::string_view kFutureSuccesses = "count of successes to come";
inline constexpr std::string_view kFutureTrials = "count of trials to come";
// Test results counted ("positive on 2 tests", "positive, negative, positive").
inline constexpr std::string_view kPositives = "count of positive results";
inline constexpr std::string_view kNegatives = "count of negative results";
// "2.0 ± 0.1": a measured value and its standard uncertainty, one each or lists of them. A scalar
// uncertainty belongs to the measured value declared right before it.
inline constexpr std::string_view kMeasured = "measured value";
inline constexpr std::string_view kUncertainty = "standard uncertainty";
// A normal told by its mean and sd ("N(0, 1)", "about 3 give or take 1"); two of them numbered, or
// labelled x and y; a prior's.
inline constexpr std::string_view kMean = "mean";
inline constexpr std::string_view kSd = "standard deviation";
inline constexpr std::string_view kFirstMean = "first mean";
inline constexpr std::string_view kFirstSd = "first standard deviation";
inline constexpr std::string_view kSecondMean = "second mean";
inline constexpr std::string_view kSecondSd = "second standard deviation";
inline constexpr std::string_view kMeanOfX = "mean of x";
inline constexpr std::string_view kSdOfX = "standard deviation of x";
inline constexpr std::string_view kMeanOfY = "mean of y";
inline constexpr std::string_view kSdOfY = "standard deviation of y";
inline constexpr std::string_view kPriorMean = "prior mean";
inline constexpr std::string_view kPriorSd = "prior standard deviation";
// "a sample of 16", "25 observations", and their average: "16 bottles averaged 497.5 ml".
inline constexpr std::string_view kSampleSize = "sample size";
inline constexpr std::string_view kSampleMean = "sample mean";
// "within ±0.5".
inline constexpr std::string_view kHalfWidth = "half-width";
// "odds of 4 to 1".
inline constexpr std::string_view kOdds = "odds in favour";
// Values told through their complement: "97% are healthy" (a prevalence of 0.03), "the null's prior
// is 0.8" (0.2 for the alternative), "a pessimism coefficient of 0.3" (an optimism of 0.7).
inline constexpr std::string_view kPrevalence = "prevalence";
inline constexpr std::string_view kPriorOfAlternative = "prior probability of the alternative";
inline constexpr std::string_view kOptimism = "optimism coefficient";
// "x squared", "x^3".
inline constexpr std::string_view kExponent = "exponent";
// A measurement model written as a formula: "E = ½mv²" (a constant factor and exponents), "cos x",
// "P = V·I" with the two readings correlated; and what such a model gives.
inline constexpr std::string_view kConstantFactor = "constant factor";
inline constexpr std::string_view kFunctionApplied = "function applied";
inline constexpr std::string_view kFunctionValue = "value of the function";
inline constexpr std::string_view kCorrelationCoefficient = "correlation coefficient";
inline constexpr std::string_view kCorrelationMatrix = "correlation matrix";
inline constexpr std::string_view kProductUncertainty = "uncertainty of the product";
inline constexpr std::string_view kQuotientUncertainty = "uncertainty of the quotient";
inline constexpr std::string_view kRelativeUncertainty = "relative uncertainty";
inline constexpr std::string_view kWeightedMean = "weighted mean";
inline constexpr std::string_view kMeanOfExponential = "mean of the exponential";
// The share of a model's output variance that each input makes ("what fraction of the variance is
// due to each input").
inline constexpr std::string_view kVarianceShares = "variance share of each input";
// An uncertainty budget: its components and the degrees of freedom of each.
inline constexpr std::string_view kUncertaintyComponents = "uncertainty components";
inline constexpr std::string_view kDegreesOfFreedom = "degrees of freedom";
// "from 0 to 2", "over [0, 1]".
inline constexpr std::string_view kLowerEnd = "lower end";
inline constexpr std::string_view kUpperEnd = "upper end";
// "H0: p = 0.5", "p = 0.6 against p = 0.5". The input's symbol is the parameter's followed by the
// hypothesis' number, as it is written (p0, mu0, p1).
inline constexpr std::string_view kNullValue = "null value";
inline constexpr std::string_view kAlternativeValue = "alternative value";
// A family's parameters in its notation: Beta(alpha, beta), Gamma(shape, rate), Dirichlet(...).
// Two of them are "first ..." and "second ...", or "... of A" and "... of B".
inline constexpr std::string_view kBetaAlpha = "Beta alpha";
inline constexpr std::string_view kBetaBeta = "Beta beta";
inline constexpr std::string_view kGammaShape = "Gamma shape";
inline constexpr std::string_view kGammaRate = "Gamma rate";
inline constexpr std::string_view kDirichlet = "Dirichlet concentrations";
// A model written as a formula: "y = 2*x1 + 3*x2", "Y = 1 + 3X + X^2", "y = 2 x1 + x2 + 0.5 x1 x2".
inline constexpr std::string_view kLinearCoefficients = "linear coefficients";
inline constexpr std::string_view kPolynomialCoefficients = "polynomial coefficients";
inline constexpr std::string_view kFirstCoefficient = "first coefficient";
inline constexpr std::string_view kSecondCoefficient = "second coefficient";
inline constexpr std::string_view kInteractionCoefficient = "interaction coefficient";
// Its indices, named by the input they are of: "the first-order index of u".
inline constexpr std::string_view kFirstOrderIndexOfFirst = "first-order index of the first input";
inline constexpr std::string_view kFirstOrderIndexOfSecond = "first-order index of the second input";
inline constexpr std::string_view kTotalIndexOfFirst = "total index of the first input";
inline constexpr std::string_view kTotalIndexOfSecond = "total index of the second input";
// Lists told in sentences: "pays $1000 with probability 0.6", "stocks pay 100 if up", "P(oil) = 0.3".
inline constexpr std::string_view kOutcomes = "outcome values";
inline constexpr std::string_view kOutcomeProbabilities = "outcome probabilities";
inline constexpr std::string_view kPayoffs = "payoff table";
inline constexpr std::string_view kLosses = "loss table";
inline constexpr std::string_view kChosenAction = "chosen action";
inline constexpr std::string_view kStateProbabilities = "state probabilities";
// A result that is the chance of the first of two states: "the break-even probability".
inline constexpr std::string_view kChanceOfFirstState = "chance of the first state";
inline constexpr std::string_view kPriorProbabilities = "prior probabilities";
// The chance of what was seen (or is asked) under each hypothesis or part: "A's batches pass 90% of
// the time, B's 60%", "late on 30% of bus days".
inline constexpr std::string_view kEventChances = "chance of the event under each";
// What a test or survey reads under each state: "favourable with probability 0.8 if wet".
inline constexpr std::string_view kSignalLikelihoods = "signal likelihoods";
// The two errors of a decision to act: "treating someone who is healthy costs 1, missing the disease 9".
inline constexpr std::string_view kLossActingInVain = "loss of acting in vain";
inline constexpr std::string_view kLossFailingToAct = "loss of failing to act";
// An event's chances in notation or told as a story: P(A), P(B|A), P(B|not A), and the results
// asked the same way: P(A|B), P(not A|B), P(B).
inline constexpr std::string_view kPA = "P(A)";
inline constexpr std::string_view kPBGivenA = "P(B|A)";
inline constexpr std::string_view kPBGivenNotA = "P(B|not A)";
inline constexpr std::string_view kPAGivenB = "P(A|B)";
inline constexpr std::string_view kPNotAGivenB = "P(not A|B)";
inline constexpr std::string_view kPB = "P(B)";
// A test's two rates told in a story: "picks up 86% of real cases", "comes back negative for 95% of
// kids who don't have strep".
inline constexpr std::string_view kRateWithCondition = "rate of positive results with the condition";
inline constexpr std::string_view kRateWithoutCondition = "rate of negative results without the condition";
// "Jeffreys interval, 90%, for 7 out of 20": the level of the interval or of the result.
inline constexpr std::string_view kLevel = "level";
// Results: which of two is the greater, by the labels A and B or by order of mention; an interval's
// two ends; what a sampling method estimates.
inline constexpr std::string_view kChanceAGreater = "chance A is greater";
inline constexpr std::string_view kChanceBGreater = "chance B is greater";
inline constexpr std::string_view kChanceFirstGreater = "chance the first is greater";
inline constexpr std::string_view kChanceSecondGreater = "chance the second is greater";
inline constexpr std::string_view kLowerLimit = "lower limit";
inline constexpr std::string_view kUpperLimit = "upper limit";
inline constexpr std::string_view kEstimate = "estimate";
// An asymmetric divergence, by which of the two distributions it measures from which.
inline constexpr std::string_view kDivergenceFirstFromSecond = "divergence of the first from the second";
inline constexpr std::string_view kDivergenceSecondFromFirst = "divergence of the second from the first";
inline constexpr std::string_view kEventCounts = "counts of events";
inline constexpr std::string_view kWaitingTimes = "waiting times";
inline constexpr std::string_view kUpdatedParameter = "parameter of the updated distribution";
// Evidences given as their logarithms ("log marginal likelihoods -12.1, -13.4").
inline constexpr std::string_view kLogEvidences = "log evidences";
// A new observation compared with a value ("the next bottle weighs more than 503 g", "at most 4
// calls tomorrow"), and the chances asked of it.
inline constexpr std::string_view kComparedValue = "value compared with";
inline constexpr std::string_view kChanceAbove = "chance above the value";
inline constexpr std::string_view kChanceBelow = "chance below the value";
inline constexpr std::string_view kChanceAtMost = "chance at most the value";

}  // namespace role

// The role of the first or the second of two ("first mean", "second Beta alpha"; `which` is 0 or 1),
// and of the one labelled A or B ("Beta alpha of A").
std::string nth_role(int which, std::string_view role);
std::string labelled_role(char label, std::string_view role);

// The capability's input with the role, or none.
const InputDecl* input_with_role(const Capability& capability, std::string_view role);
// Only when it takes one number ("number"), a scalar ("number", "integer" or untyped) or a list
// ("vector").
const InputDecl* number_input_with_role(const Capability& capability, std::string_view role);
const InputDecl* scalar_input_with_role(const Capability& capability, std::string_view role);
const InputDecl* vector_input_with_role(const Capability& capability, std::string_view role);
const OutputDecl* output_with_role(const Capability& capability, std::string_view role);

}  // namespace quorin
