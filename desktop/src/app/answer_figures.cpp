/*
 * Hands the engine, request text and figure work to the engine's figures entry and returns its
 * JSON unchanged.
 */
#include "app/answer_figures.hpp"

#include "figures/entry.hpp"

namespace kalvor {

std::string answer_figures_json(const quorin::Engine& engine, std::string_view request_text,
                                const quorin::FigureWork& work) {
    return quorin::figures_json(engine, request_text, work);
}

}  // namespace kalvor
