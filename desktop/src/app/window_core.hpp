// The application core's records and calls as the window's state uses them.
#pragma once

#include <string_view>

#include "app/capability_form.hpp"
#include "app/compute.hpp"
#include "app/figure_draw.hpp"
#include "app/outcome_labels.hpp"
#include "app/question.hpp"
#include "app/search.hpp"
#include "lib.hpp"

namespace kalvor::app {

using bayes::ModelDescriptor;
using kalvor::AnswerRow;
using kalvor::CapabilityForm;
using kalvor::ComputeResult;
using kalvor::InputRow;
using kalvor::QuestionReading;
using kalvor::QuestionRefusal;
using kalvor::QuestionResult;
using kalvor::ReadInput;
using kalvor::SearchHit;

using kalvor::compute_answer;
using kalvor::open_capability_record;
using kalvor::read_question;
using kalvor::search_model;
using kalvor::status_label;
using kalvor::value_and_unit_text;

// The built-in model.
const ModelDescriptor& builtin_descriptor();
// Builds the engine and its search index, so the first search a person makes is quick.
void warm_up_search();

}  // namespace kalvor::app
