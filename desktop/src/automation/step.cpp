#include "automation/step.hpp"

#include <cmath>

#include "automation/text.hpp"

namespace kalvor {

using quorin::JsonValue;

namespace {

using Keys = std::vector<std::string_view>;

std::string quoted(std::string_view text) {
    std::string out = "\"";
    out += text;
    out += '"';
    return out;
}

// A JSON number's value as a double; numbers too large for a double are infinite.
std::optional<double> number_value(const JsonValue& v) {
    if (!v.is_number()) return std::nullopt;
    return read_double(v.text());
}

// A JSON number from 0 to 600, as seconds.
std::optional<float> seconds_value(const JsonValue& v) {
    const std::optional<double> d = number_value(v);
    if (!d || !(*d >= 0 && *d <= kMaxSeconds)) return std::nullopt;
    return static_cast<float>(*d);
}

// A JSON number written as a whole number from 1.
std::optional<std::uint64_t> count_from_one(const JsonValue* v) {
    if (!v || !v->is_number()) return std::nullopt;
    const std::optional<std::uint64_t> n = read_unsigned(v->text());
    if (!n || *n == 0) return std::nullopt;
    return n;
}

template <class T, class F>
Result<Action> map(Result<T> r, F make) {
    if (!r) return r.error();
    return Action(make(std::move(r).value()));
}

Result<Action> read_object(const std::string& name, const JsonValue& v, std::optional<float> seconds) {
    if (name == "do" || name == "intent" || name == "plan") {
        const std::optional<std::string> sentence = non_blank(object_text(v, {"text", "sentence"}));
        if (!sentence) return Failure{"intent needs \"text\""};
        const JsonValue* run = v.find("run");
        return Action(Action::Intent{*sentence, name != "plan" && (!run || !run->is_bool() || run->as_bool())});
    }
    if (name == "ask") {
        const std::optional<std::string> question = non_blank(object_text(v, {"question", "text"}));
        if (!question) return Failure{"ask needs \"question\""};
        return Action(Action::Ask{*question});
    }
    if (name == "set") {
        const std::optional<std::string> input = object_text(v, {"input", "symbol"});
        if (!input) return Failure{"set needs \"input\""};
        const std::optional<std::string> value = object_text(v, {"value"});
        if (!value) return Failure{"set needs \"value\""};
        return Action(Action::Set{*input, *value, object_text(v, {"unit"})});
    }
    if (name == "tab")
        return map(parse_tab(object_text(v, {"tab", "name"}).value_or("")), [](TabName t) { return Action::Tab{t}; });
    if (name == "nav" || name == "navigation" || name == "toggle nav") {
        if (const JsonValue* show = v.find("show"); show && show->is_bool())
            return Action(Action::Nav{show->as_bool() ? NavMode::Show : NavMode::Hide});
        return map(parse_show(object_text(v, {"value"}).value_or("")), [](NavMode m) { return Action::Nav{m}; });
    }
    if (name == "say" || name == "narrate") {
        const std::optional<std::string> text = non_blank(object_text(v, {"text", "say"}));
        if (!text) return Failure{"narrate needs \"text\""};
        Action::Narrate narrate{*text, std::nullopt, false};
        if (const JsonValue* caption = v.find("caption")) {
            if (caption->is_bool()) {
                if (caption->as_bool()) narrate.caption = object_text(v, {"text", "say"});
            } else if (caption->is_string()) {
                narrate.caption = caption->text();
            } else if (!caption->is_null()) {
                return Failure{"\"caption\" is true, false or a text"};
            }
        }
        const JsonValue* block = v.find("block");
        narrate.block = block && block->as_bool();
        return Action(std::move(narrate));
    }
    if (name == "open") {
        if (const std::optional<std::string> model = object_text(v, {"model"})) {
            Action::Open open{*model, object_text(v, {"capability"})};
            if (open.capability && open.capability->empty()) open.capability.reset();
            return Action(std::move(open));
        }
        if (const std::optional<std::string> path = object_text(v, {"path"})) return parse_action("open " + *path);
        return Failure{"open needs \"model\" (and \"capability\") or \"path\""};
    }
    if (name == "find") {
        const std::optional<std::string> symbol = object_text(v, {"symbol", "input"});
        if (!symbol) return Failure{"find needs \"symbol\""};
        return Action(Action::Find{*symbol});
    }
    if (name == "wait") {
        const JsonValue* ms = v.find("ms");
        if (!ms || ms->is_null()) return Action(Action::WaitIdle{});
        // Any whole number that is not negative is a wait; anything else given as "ms" is a
        // mistake, not a wait for idle.
        if (ms->is_number() && !ms->text().empty() && ms->text().front() != '-' &&
            ms->text().find_first_of(".eE") == std::string::npos) {
            const std::optional<std::uint64_t> n = read_unsigned(ms->text());
            if (!n || *n > kMaxWaitMs) return Failure{"wait at most 600000 ms"};
            return Action(Action::Wait{*n});
        }
        return Failure{"\"ms\" is a whole number of milliseconds, 0 to 600000"};
    }
    if (name == "zoom") return Action(Action::Zoom{zoom_region_filter(object_text(v, {"region"})), seconds});
    if (name == "theme")
        return map(parse_theme(object_text(v, {"theme", "value"}).value_or("")),
                   [](ThemeMode m) { return Action::Theme{m}; });
    if (name == "state") {
        Action::State state{object_text(v, {"file"})};
        if (state.file && state.file->empty()) state.file.reset();
        return Action(std::move(state));
    }
    if (name == "title") {
        const std::optional<std::string> title = non_blank(object_text(v, {"title", "text"}));
        if (!title) return Failure{"title needs \"title\""};
        Action::Title card{*title, object_text(v, {"subtitle", "sub"}).value_or(""),
                           non_blank(object_text(v, {"narrate", "say"})), *title, seconds};
        if (const JsonValue* chapter = v.find("chapter")) {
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
    if (name == "search") return Action(Action::Search{object_text(v, {"text", "query"}).value_or("")});
    if (name == "choose") {
        const std::optional<std::uint64_t> n = count_from_one(v.find("index"));
        if (!n) return Failure{"choose needs \"index\" (from 1)"};
        return Action(Action::Choose{*n});
    }
    if (name == "figure") return map(pick_from_object(v), [](Pick p) { return Action::ShowFigure{std::move(p)}; });
    if (name == "enlarge") return map(pick_from_object(v), [](Pick p) { return Action::Enlarge{std::move(p)}; });
    if (name == "reading") return map(pick_from_object(v), [](Pick p) { return Action::Reading{std::move(p)}; });
    if (name == "scroll") {
        const std::optional<std::string> region_text = object_text(v, {"region"});
        if (!region_text) return Failure{"scroll needs \"region\""};
        Result<std::string> region = parse_scroll_region(*region_text);
        if (!region) return region.error();
        const std::optional<std::string> amount_text = object_text(v, {"amount", "by"});
        if (!amount_text) return Failure{"scroll needs \"amount\""};
        Result<ScrollAmount> amount = parse_scroll_amount(*amount_text);
        if (!amount) return amount.error();
        return Action(Action::Scroll{std::move(region).value(), *amount});
    }
    if (name == "resize") {
        std::optional<std::string> size;
        const JsonValue* width = v.find("width");
        const JsonValue* height = v.find("height");
        if (width && height && width->is_number() && height->is_number())
            size = plain_number(*number_value(*width)) + "x" + plain_number(*number_value(*height));
        else
            size = object_text(v, {"size"});
        if (!size) return Failure{"resize needs \"width\" and \"height\" or \"size\""};
        return map(parse_size(*size), [](WindowSize s) { return Action::Resize{s.width, s.height}; });
    }
    if (name == "record" || name == "record start") {
        if (const std::optional<std::string> file = object_text(v, {"file"})) {
            Action::RecordStart start{*file, std::nullopt};
            if (const JsonValue* fps = v.find("fps")) {
                Result<std::uint32_t> read = parse_fps(quorin::json_write(*fps));
                if (!read) return read.error();
                start.fps = *read;
            }
            return Action(std::move(start));
        }
        // Without a file ("record stop") the one-line form reads it.
    } else if (name == "caption") {
        return Action(Action::Caption{object_text(v, {"text"}).value_or(""), seconds});
    } else if (name == "chapter") {
        const std::optional<std::string> title = non_blank(object_text(v, {"title", "text"}));
        if (!title) return Failure{"chapter needs \"title\""};
        return Action(Action::Chapter{*title});
    } else if (name == "highlight") {
        const std::optional<std::string> region = object_text(v, {"region"});
        if (!region) return Failure{"highlight needs \"region\""};
        return Action(Action::Highlight{*region, seconds});
    } else if (name == "screenshot") {
        const std::optional<std::string> file = object_text(v, {"file", "path"});
        if (!file || file->empty()) return Failure{"screenshot needs \"file\""};
        Action::Screenshot shot{*file, object_text(v, {"region"})};
        if (shot.region && shot.region->empty()) shot.region.reset();
        return Action(std::move(shot));
    }
    const std::optional<std::string> args = object_text(v, {"text", "args"});
    return parse_action(args ? name + " " + *args : name);
}

bool takes_seconds(const std::string& name) {
    return name == "zoom" || name == "title" || name == "caption" || name == "highlight";
}

}  // namespace

std::optional<std::string> object_text(const JsonValue& value, const std::vector<std::string_view>& keys) {
    if (!value.is_object()) return std::nullopt;
    for (std::string_view key : keys) {
        const JsonValue* v = value.find(key);
        if (!v) continue;
        if (v->is_string() || v->is_number()) return v->text();
        if (v->is_bool()) return std::string(v->as_bool() ? "true" : "false");
    }
    return std::nullopt;
}

std::optional<std::string> non_blank(std::optional<std::string> text) {
    if (!text || trim(*text).empty()) return std::nullopt;
    return text;
}

std::optional<std::string> zoom_region_filter(std::optional<std::string> text) {
    if (!text || text->empty() || *text == "out") return std::nullopt;
    return text;
}

Result<Pick> pick_from_object(const JsonValue& value) {
    for (const char* key : {"index", "number"}) {
        if (const JsonValue* v = value.find(key)) {
            if (const std::optional<std::uint64_t> n = count_from_one(v)) return Pick::number(*n);
            return Failure{quoted(key) + " is a whole number from 1"};
        }
    }
    if (const std::optional<std::string> title = object_text(value, {"title", "name", "text"}))
        return parse_pick(*title);
    return Failure{"give \"index\" (from 1) or \"title\""};
}

Result<Step> parse_step(const JsonValue& value) {
    if (value.is_string()) {
        Result<Action> action = parse_action(value.text());
        if (!action) return action.error();
        return Step{std::move(action).value(), std::nullopt, true};
    }
    if (!value.is_object()) return Failure{"an action is a string or an object {\"action\": ...}"};
    const JsonValue* wait = value.find("wait");
    bool wait_flag = !(wait && wait->is_bool()) || wait->as_bool();
    const std::optional<std::string> name = object_text(value, {"action"});
    if (!name) return Failure{"the object has no \"action\""};
    const std::string lower = ascii_lower(*name);

    std::optional<float> seconds;
    if (takes_seconds(lower)) {
        const JsonValue* s = value.find("seconds");
        if (!s) s = value.find("secs");
        if (s) {
            seconds = seconds_value(*s);
            if (!seconds) return Failure{"\"seconds\" is 0 to 600"};
        }
    }
    Result<Action> action = within_text_limits(read_object(lower, value, seconds));
    if (!action) return action.error();
    if (action->is<Action::WaitIdle>() || action->is<Action::Screenshot>()) wait_flag = true;

    Step step{std::move(action).value(), std::nullopt, wait_flag};
    if (const JsonValue* hold = value.find("hold")) {
        step.hold = seconds_value(*hold);
        if (!step.hold) return Failure{"\"hold\" is seconds of video, 0 to 600"};
    }
    return step;
}

}  // namespace kalvor
