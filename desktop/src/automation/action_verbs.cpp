/*
 * Turns one automation action, written either as a line of text or as a JSON object, into an
 * Action value or a one-message Failure. A constant table ties the words of an action to its
 * reader for lines and, where it has one, to its reader for objects. A line enters at
 * read_line_verb, which splits off the verb, finds its row and hands the remaining text to that
 * row's reader. Objects are looked up by name in the same table, and object_as_line can turn one
 * back into a line for parse_action. Nothing is carried out here, and no state is kept between
 * calls.
 */
#include "automation/action_verbs.hpp"

#include <array>

#include "automation/step.hpp"
#include "automation/text.hpp"
#include "base/textspan.hpp"

namespace kalvor {

using quorin::JsonValue;

namespace {

// Callers pass the whole line, not just the verb, so the message shows everything that was
// written.
Failure unknown_action(std::string_view line) {
    return Failure{"unknown action " + quoted(line) + " (docs/DESKTOP_AUTOMATION.md lists them)"};
}

// Takes the whole remainder, not its first word: "close Reading" gives "reading", but "close
// reading now" gives "reading now" and matches no keyword.
std::string keyword(const VerbLine& l) { return ascii_lower(quorin::trim_unicode_white_space(l.rest)); }

// A region named in words ("ask box") is the region id written without blanks ("askbox").
std::string joined_words(std::string_view text) {
    std::string out;
    // Only the blanks go; upper and lower case stay as written.
    for (std::string_view word : collect_split(text)) out += word;
    return out;
}

// Carries a reader's result over to an Action: an error is passed on unchanged and make is not
// called, while a value is moved into make, whose result becomes the Action. This keeps the
// readers that need only one parser to a single line.
template <class T, class F>
Result<Action> map(Result<T> r, F make) {
    if (!r) return r.error();
    return Action(make(std::move(r).value()));
}

// For actions without arguments. The line is not looked at, so words after the verb are ignored:
// "home now" is still Home.
template <class K>
Result<Action> just(const VerbLine&) {
    return Action(K{});
}

// The one-line forms.

Result<Action> line_search(const VerbLine& l) {
    // Empty text is allowed here, unlike in line_ask: "search" alone gives a search with an empty
    // text.
    return Action(Action::Search{std::string(quorin::trim_unicode_white_space(l.rest))});
}

Result<Action> line_choose(const VerbLine& l) {
    const std::optional<std::uint64_t> n = read_unsigned(quorin::trim_unicode_white_space(l.rest));
    // Results are counted from 1, so "choose 0" fails with the same message as a word that is no
    // number.
    if (!n || *n < 1) return Failure{"choose <n>: the number of a search result, from 1"};
    return Action(Action::Choose{*n});
}

Result<Action> line_open(const VerbLine& l) {
    Result<std::string> text = required_text(l.rest, "a model, or model/capability");
    if (!text) return text.error();
    // A view into text, which must outlive it; the parts are copied into strings before the
    // function returns.
    const std::string_view t = *text;
    const std::size_t slash = t.find('/');
    // Without a slash the whole text is the model and no capability is set.
    if (slash == std::string_view::npos) return Action(Action::Open{std::string(t), std::nullopt});
    // Only the first slash divides, and blanks around it are dropped: "m / a/b" gives the model
    // "m" and the capability "a/b".
    Action::Open open{std::string(quorin::trim_unicode_white_space(t.substr(0, slash))), std::nullopt};
    const std::string_view capability = quorin::trim_unicode_white_space(t.substr(slash + 1));
    // "m/" ends up the same as "m": an empty capability is left unset rather than stored as an
    // empty string.
    if (!capability.empty()) open.capability = std::string(capability);
    return Action(std::move(open));
}

Result<Action> line_ask(const VerbLine& l) {
    const std::string_view question = quorin::trim_unicode_white_space(l.rest);
    if (question.empty()) return Failure{"give a question"};
    return Action(Action::Ask{std::string(question)});
}

Result<Action> line_set(const VerbLine& l) {
    // The input is one word, or several between double quotes; everything after it belongs to the
    // value.
    const Word first = take_word(l.rest);
    std::string_view value = quorin::trim_unicode_white_space(first.rest);
    // An equals sign standing between input and value is optional: "set x = 5 mm" and "set x 5 mm"
    // both give the value "5 mm". The emptiness test has to come after this step, so that "set x
    // =" is refused.
    if (!value.empty() && value.front() == '=') value = quorin::trim_unicode_white_space(value.substr(1));
    if (first.word.empty() || value.empty()) return Failure{"set <input> <value> [unit]"};
    // The unit stays inside the value text here; only the object form fills the separate unit
    // field.
    return Action(Action::Set{std::string(first.word), std::string(value), std::nullopt});
}

Result<Action> line_find(const VerbLine& l) {
    return map(required_text(l.rest, "the symbol to find"), [](std::string s) { return Action::Find{std::move(s)}; });
}

Result<Action> line_tab(const VerbLine& l) {
    return map(parse_tab(l.rest), [](TabName t) { return Action::Tab{t}; });
}

// One reader serves several actions: K is the action the table row names, and it is built from the
// number or title words that parse_pick returns.
template <class K>
Result<Action> line_pick(const VerbLine& l) {
    return map(parse_pick(l.rest), [](Pick p) { return K{std::move(p)}; });
}

// "next" and "previous" may name what they step through: "next figure".
template <class K>
Result<Action> line_step_figure(const VerbLine& l) {
    const std::string word = keyword(l);
    if (word.empty() || word == "figure") return Action(K{});
    // The verb was known but what follows was not, so the full line is reported, such as "next
    // page".
    return unknown_action(l.line);
}

Result<Action> line_close(const VerbLine& l) {
    const std::string word = keyword(l);
    if (word.empty()) return Action(Action::Close{});
    // All three words give the same action; a bare "close" is a different one, Close.
    if (word == "reading" || word == "banner" || word == "question") return Action(Action::CloseReading{});
    return Failure{"close " + quoted(word) + ": use close, or close reading"};
}

Result<Action> line_theme(const VerbLine& l) {
    return map(parse_theme(l.rest), [](ThemeMode m) { return Action::Theme{m}; });
}

Result<Action> line_toggle(const VerbLine& l) {
    const std::string word = keyword(l);
    // Toggling has no action type of its own: it is the Nav or Theme action with the Toggle mode,
    // the same types that line_nav and line_theme produce.
    if (word == "nav" || word == "navigation") return Action(Action::Nav{NavMode::Toggle});
    if (word == "theme") return Action(Action::Theme{ThemeMode::Toggle});
    return Failure{"toggle " + quoted(word) + ": use toggle nav or toggle theme"};
}

Result<Action> line_nav(const VerbLine& l) {
    return map(parse_show(l.rest), [](NavMode m) { return Action::Nav{m}; });
}

Result<Action> line_scroll(const VerbLine& l) {
    // The region must be a single word or stand in double quotes, because whatever follows it is
    // read as the amount. With both wrong, the region's message is the one returned.
    const Word first = take_word(l.rest);
    Result<std::string> region = parse_scroll_region(first.word);
    if (!region) return region.error();
    Result<ScrollAmount> amount = parse_scroll_amount(first.rest);
    if (!amount) return amount.error();
    return Action(Action::Scroll{std::move(region).value(), *amount});
}

Result<Action> line_resize(const VerbLine& l) {
    return map(parse_size(l.rest), [](WindowSize s) { return Action::Resize{s.width, s.height}; });
}

Result<Action> line_wait(const VerbLine& l) {
    const std::string word = keyword(l);
    // A bare "wait" means waiting for idle, not a wait of zero length; "wait 2s" goes on to
    // parse_wait and becomes 2000 ms.
    if (word.empty() || word == "idle") return Action(Action::WaitIdle{});
    return map(parse_wait(l.rest), [](std::uint64_t ms) { return Action::Wait{ms}; });
}

Result<Action> line_screenshot(const VerbLine& l) {
    // A file name with blanks needs double quotes; otherwise its second word would be taken as the
    // start of the region.
    const Word first = take_word(l.rest);
    if (first.word.empty()) return Failure{"screenshot <file.png> [region]"};
    Action::Screenshot shot{std::string(first.word), std::nullopt};
    const std::string_view region = quorin::trim_unicode_white_space(first.rest);
    if (!region.empty()) shot.region = std::string(region);
    return Action(std::move(shot));
}

Result<Action> line_copy(const VerbLine& l) {
    const std::string word = keyword(l);
    if (word.empty() || word == "answer") return Action(Action::CopyAnswer{});
    return unknown_action(l.line);
}

Result<Action> line_state(const VerbLine& l) {
    // The file is optional, and a blank remainder leaves it unset instead of naming an empty file.
    Action::State state;
    if (const std::string_view file = quorin::trim_unicode_white_space(l.rest); !file.empty())
        state.file = std::string(file);
    return Action(std::move(state));
}

Result<Action> line_intent(const VerbLine& l) {
    // The three words for this action share one reader, and the verb alone tells them apart:
    // "plan" gives run = false, "do" and "intent" give true. The comparison relies on
    // read_line_verb having lower-cased the verb.
    const bool run = l.verb != "plan";
    return map(required_text(l.rest, "a sentence"), [run](std::string s) { return Action::Intent{std::move(s), run}; });
}

Result<Action> line_record(const VerbLine& l) {
    // Peels words off from the left: start or stop, then the file, then the frame rate. For
    // example, record start "my demo.mp4" 30fps gives the file "my demo.mp4" and 30 frames a
    // second.
    const Word what = take_word(l.rest);
    const std::string word = ascii_lower(what.word);
    // Whatever follows "stop" or "end" is not read.
    if (word == "stop" || word == "end") return Action(Action::RecordStop{});
    if (word != "start") return Failure{"record start <file.mp4> [fps], or record stop"};
    const Word file = take_word(what.rest);
    if (file.word.empty()) return Failure{"record start <file.mp4> [fps]"};
    Action::RecordStart start{std::string(file.word), std::nullopt};
    const std::string_view fps = quorin::trim_unicode_white_space(file.rest);
    // Without a frame rate the field stays unset, which leaves the choice to whoever carries out
    // the action. A rate that is given but unreadable fails the whole action.
    if (!fps.empty()) {
        Result<std::uint32_t> read = parse_fps(fps);
        if (!read) return read.error();
        start.fps = *read;
    }
    return Action(std::move(start));
}

Result<Action> line_caption(const VerbLine& l) {
    return map(text_with_seconds(l.rest), [](TextWithSeconds t) { return Action::Caption{std::move(t.text), t.seconds}; });
}

Result<Action> line_title(const VerbLine& l) {
    // The time is taken off the end before the text is split at the bar. "title Welcome | A tour
    // 3s" therefore gives the title "Welcome", the subtitle "A tour" and 3 seconds, and the time
    // does not end up in the subtitle.
    Result<TextWithSeconds> text = text_with_seconds(l.rest);
    if (!text) return text.error();
    const std::string_view t = text->text;
    const std::size_t bar = t.find('|');
    Action::Title title;
    // With no bar, bar is npos and substr(0, npos) takes the whole text as the title.
    title.title = std::string(quorin::trim_unicode_white_space(t.substr(0, bar)));
    if (bar != std::string_view::npos)
        title.subtitle = std::string(quorin::trim_unicode_white_space(t.substr(bar + 1)));
    // Checked after the split, so that a line with only a subtitle, such as "title | A tour", is
    // refused too.
    if (title.title.empty()) return Failure{"title <text> [| <line under it>] [seconds, e.g. 3s]"};
    // The one-line form has no way to name another chapter, so the card's title is used as the
    // chapter too; object_title can change or drop it.
    title.chapter = title.title;
    title.seconds = text->seconds;
    return Action(std::move(title));
}

Result<Action> line_narrate(const VerbLine& l) {
    // The line form sets neither a caption nor block; both can be set only through object_narrate.
    return map(required_text(l.rest, "the text to narrate"),
               [](std::string s) { return Action::Narrate{std::move(s), std::nullopt, false}; });
}

Result<Action> line_chapter(const VerbLine& l) {
    return map(required_text(l.rest, "the chapter's title"), [](std::string s) { return Action::Chapter{std::move(s)}; });
}

Result<Action> line_zoom(const VerbLine& l) {
    Result<TextWithSeconds> text = text_with_seconds(l.rest);
    if (!text) return text.error();
    // The lower-case copy serves only to compare keywords; a region's name is built from the text
    // as written.
    const std::string lower = ascii_lower(text->text);
    // A region of blanks only names nothing, like an empty one.
    if (collect_split(lower).empty()) return Failure{"zoom <region> [seconds], or zoom out [seconds]"};
    // An unset region means zooming out, which is what "out", "reset" and "window" give. "zoom ask
    // box 2s" gives the region "askbox" and 2 seconds.
    Action::Zoom zoom{std::nullopt, text->seconds};
    if (lower != "out" && lower != "reset" && lower != "window") zoom.region = joined_words(text->text);
    return Action(std::move(zoom));
}

Result<Action> line_highlight(const VerbLine& l) {
    Result<TextWithSeconds> text = text_with_seconds(l.rest);
    if (!text) return text.error();
    std::string region = joined_words(text->text);
    // Tested after joining, so text made only of blanks is refused along with empty text.
    if (region.empty()) return Failure{"highlight <region> [seconds]"};
    return Action(Action::Highlight{std::move(region), text->seconds});
}

// The JSON objects.

Result<Action> object_intent(const VerbObject& o) {
    const std::optional<std::string> sentence = non_blank(object_text(o.value, {"text", "sentence"}));
    if (!sentence) return Failure{"intent needs \"text\""};
    const JsonValue* run = o.value.find("run");
    // The sentence is run unless the name is "plan" or "run" is the boolean false. With "plan", a
    // "run" of true changes nothing, and a "run" that is not a boolean counts as absent.
    return Action(Action::Intent{*sentence, o.name != "plan" && (!run || !run->is_bool() || run->as_bool())});
}

Result<Action> object_ask(const VerbObject& o) {
    const std::optional<std::string> question = non_blank(object_text(o.value, {"question", "text"}));
    if (!question) return Failure{"ask needs \"question\""};
    return Action(Action::Ask{*question});
}

Result<Action> object_set(const VerbObject& o) {
    const std::optional<std::string> input = object_text(o.value, {"input", "symbol"});
    if (!input) return Failure{"set needs \"input\""};
    const std::optional<std::string> value = object_text(o.value, {"value"});
    if (!value) return Failure{"set needs \"value\""};
    // Unlike the line form, the value and the unit arrive as separate fields, and the unit stays
    // unset when the object has none.
    return Action(Action::Set{*input, *value, object_text(o.value, {"unit"})});
}

Result<Action> object_tab(const VerbObject& o) {
    // A missing name is passed on as empty text, so that parse_tab alone decides the outcome and
    // its message.
    return map(parse_tab(object_text(o.value, {"tab", "name"}).value_or("")), [](TabName t) { return Action::Tab{t}; });
}

Result<Action> object_nav(const VerbObject& o) {
    // A boolean "show" decides on its own; "value" is read only when "show" is absent or of
    // another type.
    if (const JsonValue* show = o.value.find("show"); show && show->is_bool())
        return Action(Action::Nav{show->as_bool() ? NavMode::Show : NavMode::Hide});
    return map(parse_show(object_text(o.value, {"value"}).value_or("")), [](NavMode m) { return Action::Nav{m}; });
}

Result<Action> object_narrate(const VerbObject& o) {
    const std::optional<std::string> text = non_blank(object_text(o.value, {"text", "say"}));
    if (!text) return Failure{"narrate needs \"text\""};
    Action::Narrate narrate{*text, std::nullopt, false};
    // Four cases: true shows the spoken text itself as the caption, a string is a caption of its
    // own, false or null leaves it unset, and any other type is an error.
    if (const JsonValue* caption = o.value.find("caption")) {
        if (caption->is_bool()) {
            if (caption->as_bool()) narrate.caption = object_text(o.value, {"text", "say"});
        } else if (caption->is_string()) {
            narrate.caption = caption->text();
        } else if (!caption->is_null()) {
            return Failure{"\"caption\" is true, false or a text"};
        }
    }
    const JsonValue* block = o.value.find("block");
    narrate.block = block && block->as_bool();
    return Action(std::move(narrate));
}

Result<Action> object_open(const VerbObject& o) {
    // "model" takes precedence: when it is given, "path" is not read.
    if (const std::optional<std::string> model = object_text(o.value, {"model"})) {
        Action::Open open{*model, object_text(o.value, {"capability"})};
        // Treated as absent, just as line_open treats a trailing slash.
        if (open.capability && open.capability->empty()) open.capability.reset();
        return Action(std::move(open));
    }
    // The path is read through the one-line form, so "m/a" is split into model and capability by
    // the same rules as a typed line.
    if (const std::optional<std::string> path = object_text(o.value, {"path"})) return parse_action("open " + *path);
    return Failure{"open needs \"model\" (and \"capability\") or \"path\""};
}

Result<Action> object_find(const VerbObject& o) {
    const std::optional<std::string> symbol = object_text(o.value, {"symbol", "input"});
    if (!symbol) return Failure{"find needs \"symbol\""};
    return Action(Action::Find{*symbol});
}

Result<Action> object_wait(const VerbObject& o) {
    const JsonValue* ms = o.value.find("ms");
    // A missing or null "ms" is the object form of a bare "wait".
    if (!ms || ms->is_null()) return Action(Action::WaitIdle{});
    // Any whole number that is not negative is a wait; anything else given as "ms" is a
    // mistake, not a wait for idle.
    if (ms->is_number() && !ms->text().empty() && ms->text().front() != '-' &&
        ms->text().find_first_of(".eE") == std::string::npos) {
        const std::optional<std::uint64_t> n = read_unsigned(ms->text());
        // The limit itself is allowed: 600000 is accepted and 600001 is not. A number that
        // read_unsigned cannot take gets the same message.
        if (!n || *n > kMaxWaitMs) return Failure{"wait at most 600000 ms"};
        return Action(Action::Wait{*n});
    }
    return Failure{"\"ms\" is a whole number of milliseconds, 0 to 600000"};
}

Result<Action> object_zoom(const VerbObject& o) {
    // This reader has no failure of its own: an object without a region still gives a Zoom,
    // whereas the line form demands a region or a word such as "out".
    return Action(Action::Zoom{zoom_region_filter(object_text(o.value, {"region"})), o.seconds});
}

Result<Action> object_theme(const VerbObject& o) {
    return map(parse_theme(object_text(o.value, {"theme", "value"}).value_or("")),
               [](ThemeMode m) { return Action::Theme{m}; });
}

Result<Action> object_state(const VerbObject& o) {
    Action::State state{object_text(o.value, {"file"})};
    // An empty file name counts as none, matching line_state.
    if (state.file && state.file->empty()) state.file.reset();
    return Action(std::move(state));
}

Result<Action> object_title(const VerbObject& o) {
    const std::optional<std::string> title = non_blank(object_text(o.value, {"title", "text"}));
    if (!title) return Failure{"title needs \"title\""};
    // The values are given by position, so they must stay in the order in which Title takes them:
    // title, subtitle, narration, chapter, seconds. The chapter starts out as the title, and the
    // code below only changes that default.
    Action::Title card{*title, object_text(o.value, {"subtitle", "sub"}).value_or(""),
                       non_blank(object_text(o.value, {"narrate", "say"})), *title, o.seconds};
    // Absent or true keeps the title as the chapter, false or null removes the chapter, a string
    // replaces it, and anything else is an error.
    if (const JsonValue* chapter = o.value.find("chapter")) {
        if (chapter->is_bool()) {
            if (!chapter->as_bool()) card.chapter.reset();
        } else if (chapter->is_null()) {
            card.chapter.reset();
        } else if (chapter->is_string()) {
            card.chapter = chapter->text();
        } else {
            return Failure{"\"chapter\" is a title, or false"};
        }
    }
    return Action(std::move(card));
}

Result<Action> object_search(const VerbObject& o) {
    // A missing text becomes an empty search, as in the line form.
    return Action(Action::Search{object_text(o.value, {"text", "query"}).value_or("")});
}

Result<Action> object_choose(const VerbObject& o) {
    const std::optional<std::uint64_t> n = count_from_one(o.value.find("index"));
    if (!n) return Failure{"choose needs \"index\" (from 1)"};
    return Action(Action::Choose{*n});
}

// The object counterpart of line_pick: pick_from_object finds the number or title, and K is the
// action named in the table row.
template <class K>
Result<Action> object_pick(const VerbObject& o) {
    return map(pick_from_object(o.value), [](Pick p) { return K{std::move(p)}; });
}

Result<Action> object_scroll(const VerbObject& o) {
    const std::optional<std::string> region_text = object_text(o.value, {"region"});
    if (!region_text) return Failure{"scroll needs \"region\""};
    // Region and amount go through the same parsers as the line form, so both forms accept the
    // same values. A missing field is reported by name before its parser is called.
    Result<std::string> region = parse_scroll_region(*region_text);
    if (!region) return region.error();
    const std::optional<std::string> amount_text = object_text(o.value, {"amount", "by"});
    if (!amount_text) return Failure{"scroll needs \"amount\""};
    Result<ScrollAmount> amount = parse_scroll_amount(*amount_text);
    if (!amount) return amount.error();
    return Action(Action::Scroll{std::move(region).value(), *amount});
}

Result<Action> object_resize(const VerbObject& o) {
    std::optional<std::string> size;
    const JsonValue* width = o.value.find("width");
    const JsonValue* height = o.value.find("height");
    // Two numbers are joined into the text parse_size expects, so 1280 and 720 become "1280x720"
    // and meet the same limits as a typed size. Unless both are numbers, "size" is used instead.
    if (width && height && width->is_number() && height->is_number())
        size = plain_number(*number_value(*width)) + "x" + plain_number(*number_value(*height));
    else
        size = object_text(o.value, {"size"});
    if (!size) return Failure{"resize needs \"width\" and \"height\" or \"size\""};
    return map(parse_size(*size), [](WindowSize s) { return Action::Resize{s.width, s.height}; });
}

Result<Action> object_record(const VerbObject& o) {
    // Without a file ("record stop") the one-line form reads it.
    const std::optional<std::string> file = object_text(o.value, {"file"});
    // This is how an object can stop a recording: "record" with the text "stop" becomes the line
    // "record stop". "record start" with neither file nor text becomes that bare line and gets
    // line_record's message about the missing file.
    if (!file) return object_as_line(o);
    Action::RecordStart start{*file, std::nullopt};
    if (const JsonValue* fps = o.value.find("fps")) {
        // The value is written back as JSON text so that the range check in parse_fps applies here
        // too: the number 30 arrives as "30".
        Result<std::uint32_t> read = parse_fps(quorin::json_write(*fps));
        if (!read) return read.error();
        start.fps = *read;
    }
    return Action(std::move(start));
}

Result<Action> object_caption(const VerbObject& o) {
    // A missing text is not an error; it gives a caption with empty text. The seconds come from
    // the object already read, as they do for titles, zooms and highlights, the rows marked for it
    // in the table.
    return Action(Action::Caption{object_text(o.value, {"text"}).value_or(""), o.seconds});
}

Result<Action> object_chapter(const VerbObject& o) {
    const std::optional<std::string> title = non_blank(object_text(o.value, {"title", "text"}));
    if (!title) return Failure{"chapter needs \"title\""};
    return Action(Action::Chapter{*title});
}

Result<Action> object_highlight(const VerbObject& o) {
    const std::optional<std::string> region = object_text(o.value, {"region"});
    if (!region) return Failure{"highlight needs \"region\""};
    return Action(Action::Highlight{*region, o.seconds});
}

Result<Action> object_screenshot(const VerbObject& o) {
    const std::optional<std::string> file = object_text(o.value, {"file", "path"});
    // An empty file name is refused like a missing one, while an empty region below only counts as
    // not given.
    if (!file || file->empty()) return Failure{"screenshot needs \"file\""};
    Action::Screenshot shot{*file, object_text(o.value, {"region"})};
    if (shot.region && shot.region->empty()) shot.region.reset();
    return Action(std::move(shot));
}

using A = Action;

// clang-format off
constexpr std::array kVerbs = {
    //         words                  one-line form                  JSON object             object-only name   seconds
    ActionVerb{"home",                just<A::Home>},
    ActionVerb{"search",              line_search,                   object_search},
    ActionVerb{"choose",              line_choose,                   object_choose},
    ActionVerb{"open",                line_open,                     object_open},
    ActionVerb{"ask",                 line_ask,                      object_ask},
    ActionVerb{"set",                 line_set,                      object_set},
    ActionVerb{"find",                line_find,                     object_find},
    ActionVerb{"compute",             just<A::Compute>},
    ActionVerb{"reset",               just<A::Reset>},
    ActionVerb{"tab",                 line_tab,                      object_tab},
    ActionVerb{"figure",              line_pick<A::ShowFigure>,      object_pick<A::ShowFigure>},
    ActionVerb{"enlarge",             line_pick<A::Enlarge>,         object_pick<A::Enlarge>},
    ActionVerb{"next",                line_step_figure<A::NextFigure>},
    ActionVerb{"previous prev",       line_step_figure<A::PreviousFigure>},
    ActionVerb{"reading",             line_pick<A::Reading>,         object_pick<A::Reading>},
    ActionVerb{"close",               line_close},
    ActionVerb{"about",               just<A::About>},
    ActionVerb{"theme",               line_theme,                    object_theme},
    ActionVerb{"toggle",              line_toggle},
    ActionVerb{"nav navigation",      line_nav,                      object_nav,             "toggle nav"},
    ActionVerb{"scroll",              line_scroll,                   object_scroll},
    ActionVerb{"resize",              line_resize,                   object_resize},
    ActionVerb{"wait",                line_wait,                     object_wait},
    ActionVerb{"screenshot",          line_screenshot,               object_screenshot},
    ActionVerb{"copy",                line_copy},
    ActionVerb{"state",               line_state,                    object_state},
    ActionVerb{"quit exit",           just<A::Quit>},
    ActionVerb{"do intent plan",      line_intent,                   object_intent},
    ActionVerb{"record",              line_record,                   object_record,          "record start"},
    ActionVerb{"caption",             line_caption,                  object_caption,         {},                true},
    ActionVerb{"title",               line_title,                    object_title,           {},                true},
    ActionVerb{"narrate say",         line_narrate,                  object_narrate},
    ActionVerb{"chapter",             line_chapter,                  object_chapter},
    ActionVerb{"zoom",                line_zoom,                     object_zoom,            {},                true},
    ActionVerb{"highlight",           line_highlight,                object_highlight,       {},                true},
};
// clang-format on

// Whether the blank-separated list holds the word.
bool listed(std::string_view list, std::string_view word) {
    // Compares whole entries: in "do intent plan", "intent" matches at the second step and "int"
    // does not match at all. A word that contains a blank can never match, which is why names such
    // as "toggle nav" have a column of their own.
    while (!list.empty()) {
        const std::size_t blank = list.find(' ');
        if (list.substr(0, blank) == word) return true;
        // Ends the search at the last entry. Without it, npos + 1 would wrap around to 0, nothing
        // would be removed and the loop would never end.
        if (blank == std::string_view::npos) break;
        list.remove_prefix(blank + 1);
    }
    return false;
}

}  // namespace

// The span refers to a constant table that lives as long as the program, so it and the row
// pointers returned below stay valid.
std::span<const ActionVerb> action_verbs() { return kVerbs; }

// The comparison is exact, so the verb must already be in lower case; read_line_verb sees to that.
// Returns null when no row lists the word.
const ActionVerb* find_line_verb(std::string_view verb) {
    for (const ActionVerb& row : kVerbs)
        if (listed(row.words, verb)) return &row;
    return nullptr;
}

// Accepts every word of the line form and also a row's object-only name, compared as a whole:
// "toggle nav" finds the nav row, not the toggle row. Returns null when nothing matches.
const ActionVerb* find_object_verb(std::string_view name) {
    for (const ActionVerb& row : kVerbs)
        if (listed(row.words, name) || (!row.object_name.empty() && row.object_name == name)) return &row;
    return nullptr;
}

// Builds the equivalent line and has it parsed again: the name "copy" with the text "answer"
// becomes "copy answer". Without text the name alone is the line.
Result<Action> object_as_line(const VerbObject& object) {
    const std::optional<std::string> args = object_text(object.value, {"text", "args"});
    const std::string name(object.name);
    return parse_action(args ? name + " " + *args : name);
}

Result<Action> read_line_verb(std::string_view line_in) {
    const std::string_view line = quorin::trim_unicode_white_space(line_in);
    const Word first = take_word(line);
    // Only the verb is lower-cased; the arguments keep their case, which matters for file names,
    // titles and questions.
    const std::string verb = ascii_lower(first.word);
    // Reached for blank lines, and also for a line that begins with an empty pair of quotes.
    if (verb.empty()) return Failure{"empty action"};
    const ActionVerb* row = find_line_verb(verb);
    if (!row) return unknown_action(line);
    // The reader receives the lower-cased verb, the text after it, and the whole trimmed line for
    // use in messages. The verb is held in a local string, so a reader must copy whatever it wants
    // to keep.
    return row->line(VerbLine{verb, first.rest, line});
}

}  // namespace kalvor
