#include "app/answer_figures.hpp"

namespace kalvor {

// The figures entry joins the engine with the figures work in progress; until then no figures.
std::string answer_figures_json(const quorin::Engine&, std::string_view) { return "[]"; }

}  // namespace kalvor
