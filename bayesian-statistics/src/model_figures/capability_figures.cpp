#include "model_figures/capability_figures.hpp"

namespace bayes {

// No capability draws figures of its own yet: every request gets the generic figures alone.
std::vector<quorin::Figure> capability_figures(quorin::SolveContext& context) {
    return more_capability_figures(context);
}

std::vector<quorin::Figure> more_capability_figures(quorin::SolveContext&) { return {}; }

}  // namespace bayes
