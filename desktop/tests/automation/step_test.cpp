/*
 * Feeds single steps, written as JSON, to parse_step and checks the action, hold and wait it reads
 * or the exact message it refuses them with. A step may be a plain string or an object with an
 * "action", and the tables put both forms through the same checks. Two further tables cover the
 * length limits and the NUL character, which are enforced while a step is read. The last test
 * covers the small text helpers object_text, non_blank and zoom_region_filter directly.
 */
#include "automation/step.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kalvor {
namespace {

using A = Action;

// The check must be one that does not return, since googletest's ASSERT macros work only in
// functions returning void. After a parse failure the test is marked as failed and the value is
// still handed on.
quorin::JsonValue json(std::string_view text) {
    quorin::JsonParsed parsed = quorin::json_parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed.value;
}

// Messages from here carry no "step N: " prefix, which load_script adds.
Result<Step> step(std::string_view text) { return parse_step(json(text)); }

// The expected step is given as action, hold and wait, in that order, and the three are compared
// one by one.
struct StepCase {
    const char* json;
    Step step;
};

// Many actions accept several names for a key, and the arguments may also come as plain text:
// "args" with "start v.mp4 24" gives the same kind of step as "file" with "fps". "wait" counts
// only as a JSON boolean, so "no" leaves it true. Screenshot and the wait actions stay at true
// even when false is given, while compute takes it over.
TEST(ParseStep, Reads) {
    // No hold is different from a hold of 0: the first leaves the choice open, the second is a
    // given value and is kept as 0.0f.
    const std::optional<float> none;
    // A title card without "chapter" uses its title as the chapter; false or null means no
    // chapter, and an empty string is kept as an empty one. A narration's "caption" works in a
    // similar way: true repeats the spoken text, a string replaces it and false gives none. "wait"
    // with "ms" is a timed wait, and without it a wait for idle. Blank narration, as in "narrate"
    // with two spaces, counts as not given.
    const StepCase cases[] = {
        {R"("compute")", {A::Compute{}, none, true}},
        {R"({"action": "compute"})", {A::Compute{}, none, true}},
        {R"({"action": "Compute", "hold": 2})", {A::Compute{}, 2.0f, true}},
        {R"({"action": "compute", "hold": 0})", {A::Compute{}, 0.0f, true}},
        {R"({"action": "compute", "hold": 600})", {A::Compute{}, 600.0f, true}},
        {R"({"action": "compute", "wait": false})", {A::Compute{}, none, false}},
        {R"({"action": "compute", "wait": "no"})", {A::Compute{}, none, true}},
        {R"({"action": "screenshot", "file": "a.png", "wait": false})",
         {A::Screenshot{"a.png", std::nullopt}, none, true}},
        {R"({"action": "screenshot", "path": "a.png", "region": ""})",
         {A::Screenshot{"a.png", std::nullopt}, none, true}},
        {R"({"action": "screenshot", "file": "a.png", "region": "answer"})",
         {A::Screenshot{"a.png", "answer"}, none, true}},
        {R"({"action": "wait", "wait": false})", {A::WaitIdle{}, none, true}},
        {R"({"action": "wait"})", {A::WaitIdle{}, none, true}},
        {R"({"action": "wait", "ms": 500})", {A::Wait{500}, none, true}},
        {R"({"action": "wait", "ms": 600000})", {A::Wait{600000}, none, true}},
        {R"({"action": "record", "text": "stop"})", {A::RecordStop{}, none, true}},
        {R"({"action": "record stop"})", {A::RecordStop{}, none, true}},
        {R"({"action": "record", "file": "v.mp4", "fps": 30})", {A::RecordStart{"v.mp4", 30}, none, true}},
        {R"({"action": "record start", "file": "v.mp4"})", {A::RecordStart{"v.mp4", std::nullopt}, none, true}},
        {R"({"action": "record", "args": "start v.mp4 24"})", {A::RecordStart{"v.mp4", 24}, none, true}},
        {R"({"action": "title", "title": "Intro", "chapter": false})",
         {A::Title{"Intro", "", std::nullopt, std::nullopt, std::nullopt}, none, true}},
        {R"({"action": "title", "title": "Intro"})",
         {A::Title{"Intro", "", std::nullopt, "Intro", std::nullopt}, none, true}},
        {R"({"action": "title", "text": "Intro", "sub": "One", "say": "Welcome", "chapter": "", "secs": 4})",
         {A::Title{"Intro", "One", "Welcome", "", 4.0f}, none, true}},
        {R"({"action": "title", "title": "Intro", "chapter": null, "narrate": "  "})",
         {A::Title{"Intro", "", std::nullopt, std::nullopt, std::nullopt}, none, true}},
        {R"({"action": "narrate", "text": "Hello", "caption": true})",
         {A::Narrate{"Hello", "Hello", false}, none, true}},
        {R"({"action": "say", "say": "Hello", "caption": "Hi", "block": true})",
         {A::Narrate{"Hello", "Hi", true}, none, true}},
        {R"({"action": "narrate", "text": "Hello", "caption": false, "block": "yes"})",
         {A::Narrate{"Hello", std::nullopt, false}, none, true}},
        {R"({"action": "figure", "title": "2"})", {A::ShowFigure{Pick::number(2)}, none, true}},
        {R"({"action": "figure", "index": 3})", {A::ShowFigure{Pick::number(3)}, none, true}},
        {R"({"action": "enlarge", "number": 1})", {A::Enlarge{Pick::number(1)}, none, true}},
        {R"({"action": "reading", "name": "Posterior"})", {A::Reading{Pick::title("Posterior")}, none, true}},
        {R"({"action": "resize", "width": 1600, "height": 1000})", {A::Resize{1600, 1000}, none, true}},
        {R"({"action": "resize", "width": 1.6e3, "height": 1000.5})", {A::Resize{1600, 1000.5f}, none, true}},
        {R"({"action": "resize", "size": "800x600"})", {A::Resize{800, 600}, none, true}},
        {R"({"action": "zoom", "region": "out"})", {A::Zoom{std::nullopt, std::nullopt}, none, true}},
        {R"({"action": "zoom"})", {A::Zoom{std::nullopt, std::nullopt}, none, true}},
        {R"({"action": "zoom", "region": "Out", "seconds": 1.5})", {A::Zoom{"Out", 1.5f}, none, true}},
        {R"({"action": "caption", "secs": 2})", {A::Caption{"", 2.0f}, none, true}},
        {R"({"action": "caption", "text": "Hi", "seconds": 0})", {A::Caption{"Hi", 0.0f}, none, true}},
        {R"({"action": "highlight", "region": "ask box"})", {A::Highlight{"ask box", std::nullopt}, none, true}},
        {R"({"action": "open", "path": "bayesian_statistics/beta_credible_interval"})",
         {A::Open{"bayesian_statistics", "beta_credible_interval"}, none, true}},
        {R"({"action": "open", "model": "bayesian_statistics", "capability": ""})",
         {A::Open{"bayesian_statistics", std::nullopt}, none, true}},
        {R"({"action": "open", "model": "m", "capability": "c"})", {A::Open{"m", "c"}, none, true}},
        {R"({"action": "set", "input": "alpha", "value": 2.50})", {A::Set{"alpha", "2.50", std::nullopt}, none, true}},
        {R"({"action": "set", "symbol": "x", "value": true, "unit": ""})", {A::Set{"x", "true", ""}, none, true}},
        {R"({"action": "set", "input": "m", "value": "5", "unit": "kg"})", {A::Set{"m", "5", "kg"}, none, true}},
        {R"({"action": "do", "text": "open the posterior"})", {A::Intent{"open the posterior", true}, none, true}},
        {R"({"action": "intent", "sentence": "go", "run": false})", {A::Intent{"go", false}, none, true}},
        {R"({"action": "plan", "text": "go", "run": true})", {A::Intent{"go", false}, none, true}},
        {R"({"action": "ask", "question": "mean of beta(2, 3)?"})", {A::Ask{"mean of beta(2, 3)?"}, none, true}},
        {R"({"action": "tab", "name": "Figures"})", {A::Tab{TabName::Figures}, none, true}},
        {R"({"action": "nav", "show": false})", {A::Nav{NavMode::Hide}, none, true}},
        {R"({"action": "toggle nav"})", {A::Nav{NavMode::Toggle}, none, true}},
        {R"({"action": "navigation", "value": "on"})", {A::Nav{NavMode::Show}, none, true}},
        {R"({"action": "theme", "theme": "Dark"})", {A::Theme{ThemeMode::Dark}, none, true}},
        {R"({"action": "theme"})", {A::Theme{ThemeMode::Toggle}, none, true}},
        {R"({"action": "state", "file": ""})", {A::State{std::nullopt}, none, true}},
        {R"({"action": "state", "file": "s.json"})", {A::State{"s.json"}, none, true}},
        {R"({"action": "search", "query": "beta"})", {A::Search{"beta"}, none, true}},
        {R"({"action": "search"})", {A::Search{""}, none, true}},
        {R"({"action": "choose", "index": 2})", {A::Choose{2}, none, true}},
        {R"({"action": "scroll", "region": "answer", "by": "-40"})",
         {A::Scroll{"answer", ScrollAmount::by(-40)}, none, true}},
        {R"({"action": "scroll", "region": "home", "amount": 120})",
         {A::Scroll{"home", ScrollAmount::by(120)}, none, true}},
        {R"({"action": "chapter", "title": "Priors"})", {A::Chapter{"Priors"}, none, true}},
        {R"({"action": "find", "input": "x"})", {A::Find{"x"}, none, true}},
        {R"({"action": "home", "text": "please"})", {A::Home{}, none, true}},
        {R"({"action": "next"})", {A::NextFigure{}, none, true}},
        {R"({"action": "copy", "args": "answer"})", {A::CopyAnswer{}, none, true}},
        {R"({"action": "wait idle", "wait": false})", {A::WaitIdle{}, none, true}},
    };
    // Some rows differ in small ways that matter. Zoom treats only lower-case "out" as no region,
    // so "Out" stays a region name. A figure title made of digits, "2", picks by number. Set keeps
    // a number as it was written, so 2.50 stays "2.50" and does not become 2.5. An empty "unit" is
    // kept, while an empty "capability" or "region" counts as not given.
    for (const StepCase& c : cases) {
        const Result<Step> r = step(c.json);
        // The result is read through the arrow below, so a refused step has to end the test here.
        ASSERT_TRUE(r) << c.json << ": " << r.error().message;
        // The action is also printed as text, because a mismatch between two variants would
        // otherwise be hard to tell from the output.
        EXPECT_EQ(r->action, c.step.action) << c.json << " gave " << action_text(r->action);
        EXPECT_EQ(r->hold, c.step.hold) << c.json;
        EXPECT_EQ(r->wait, c.step.wait) << c.json;
    }
}

// The messages name the key or action as the reader knows it, not always as it was written: a bad
// "secs" is reported as "seconds", and "do" without a text as "intent".
TEST(ParseStep, Failures) {
    // The message is the whole expected text, compared for equality.
    struct Case {
        const char* json;
        const char* message;
    };
    // Numbers are refused here, not moved into range: a hold of 601 or -1 is an error, unlike the
    // "hold" of a script's record option. An "index" must be written as a whole number, so 2.0 and
    // "2" fail as well as 0. A "ms" with too many digits for an integer is still reported as too
    // long a wait, not as a malformed number. For an unknown action the text is joined to the
    // name, giving "frobnicate it". In the last row "show" is no boolean, so "value" is read
    // instead and "maybe" is what gets reported.
    const Case cases[] = {
        {"42", "an action is a string or an object {\"action\": ...}"},
        {"[ ]", "an action is a string or an object {\"action\": ...}"},
        {"null", "an action is a string or an object {\"action\": ...}"},
        {"{}", "the object has no \"action\""},
        {R"({"action": null})", "the object has no \"action\""},
        {R"({"action": ["home"]})", "the object has no \"action\""},
        {R"("")", "empty action"},
        {R"("choose 0")", "choose <n>: the number of a search result, from 1"},
        {R"({"action": "hold"})", "unknown action \"hold\" (docs/DESKTOP_AUTOMATION.md lists them)"},
        {R"({"action": "frobnicate", "text": "it"})",
         "unknown action \"frobnicate it\" (docs/DESKTOP_AUTOMATION.md lists them)"},
        {R"({"action": "compute", "hold": 601})", "\"hold\" is seconds of video, 0 to 600"},
        {R"({"action": "compute", "hold": -1})", "\"hold\" is seconds of video, 0 to 600"},
        {R"({"action": "compute", "hold": "2"})", "\"hold\" is seconds of video, 0 to 600"},
        {R"({"action": "compute", "hold": null})", "\"hold\" is seconds of video, 0 to 600"},
        {R"({"action": "compute", "hold": 1e999})", "\"hold\" is seconds of video, 0 to 600"},
        {R"({"action": "wait", "ms": 600001})", "wait at most 600000 ms"},
        {R"({"action": "wait", "ms": 99999999999999999999999})", "wait at most 600000 ms"},
        // A "ms" that is not a whole number of milliseconds is a mistake, not a wait for idle.
        {R"({"action": "wait", "ms": "500"})", "\"ms\" is a whole number of milliseconds, 0 to 600000"},
        {R"({"action": "wait", "ms": -5})", "\"ms\" is a whole number of milliseconds, 0 to 600000"},
        {R"({"action": "wait", "ms": 2.5})", "\"ms\" is a whole number of milliseconds, 0 to 600000"},
        {R"({"action": "wait", "ms": 500.0})", "\"ms\" is a whole number of milliseconds, 0 to 600000"},
        {R"({"action": "wait", "ms": true})", "\"ms\" is a whole number of milliseconds, 0 to 600000"},
        {R"({"action": "record", "file": "v.mp4", "fps": "30"})", "\"\"30\"\": frames a second, 1 to 120"},
        {R"({"action": "record", "file": "v.mp4", "fps": 121})", "\"121\": frames a second, 1 to 120"},
        {R"({"action": "record"})", "record start <file.mp4> [fps], or record stop"},
        {R"({"action": "title", "title": "Intro", "chapter": 3})", "\"chapter\" is a title, or false"},
        {R"({"action": "title", "title": "  "})", "title needs \"title\""},
        {R"({"action": "title", "title": "Intro", "seconds": 601})", "\"seconds\" is 0 to 600"},
        {R"({"action": "narrate", "text": "Hello", "caption": 1})", "\"caption\" is true, false or a text"},
        {R"({"action": "narrate"})", "narrate needs \"text\""},
        {R"({"action": "figure", "index": 0})", "\"index\" is a whole number from 1"},
        {R"({"action": "figure", "index": 2.0})", "\"index\" is a whole number from 1"},
        {R"({"action": "figure", "number": "2"})", "\"number\" is a whole number from 1"},
        {R"({"action": "figure"})", "give \"index\" (from 1) or \"title\""},
        {R"({"action": "reading", "title": "0"})", "numbers count from 1"},
        {R"({"action": "resize", "width": 1600})", "resize needs \"width\" and \"height\" or \"size\""},
        {R"({"action": "resize", "width": 100, "height": 100})",
         "100x100: the window is between 640x480 and 7680x4320"},
        {R"({"action": "caption", "text": "Hi", "seconds": 700})", "\"seconds\" is 0 to 600"},
        {R"({"action": "caption", "seconds": "2"})", "\"seconds\" is 0 to 600"},
        {R"({"action": "zoom", "secs": -1})", "\"seconds\" is 0 to 600"},
        {R"({"action": "open"})", "open needs \"model\" (and \"capability\") or \"path\""},
        {R"({"action": "open", "path": " "})", "give a model, or model/capability"},
        {R"({"action": "set", "value": 1})", "set needs \"input\""},
        {R"({"action": "set", "input": "a"})", "set needs \"value\""},
        {R"({"action": "do"})", "intent needs \"text\""},
        {R"({"action": "ask", "text": ""})", "ask needs \"question\""},
        {R"({"action": "find"})", "find needs \"symbol\""},
        {R"({"action": "choose", "index": 0})", "choose needs \"index\" (from 1)"},
        {R"({"action": "choose", "index": "1"})", "choose needs \"index\" (from 1)"},
        {R"({"action": "scroll", "amount": 3})", "scroll needs \"region\""},
        {R"({"action": "scroll", "region": "answer"})", "scroll needs \"amount\""},
        {R"({"action": "scroll", "region": "page", "amount": 3})",
         "\"page\" does not scroll: use one of navigation, home, model, answer, inputs, explanation"},
        {R"({"action": "chapter", "text": ""})", "chapter needs \"title\""},
        {R"({"action": "highlight"})", "highlight needs \"region\""},
        {R"({"action": "screenshot", "file": ""})", "screenshot needs \"file\""},
        {R"({"action": "tab"})", "\"\": use inputs, figures or explanation"},
        {R"({"action": "theme", "value": "sepia"})", "\"sepia\": use dark, light or toggle"},
        {R"({"action": "nav", "show": "yes", "value": "maybe"})", "\"maybe\": use show, hide or toggle"},
    };
    for (const Case& c : cases) {
        const Result<Step> r = step(c.json);
        // The streamed text is built only when the assertion fails, and then the result does hold
        // a step, so reading its action here is valid.
        ASSERT_FALSE(r) << c.json << " gave " << action_text(r->action);
        EXPECT_EQ(r.error().message, c.message) << c.json;
    }
}

// Texts that are laid out or spoken have limits, in both forms of a step: a longer one is refused
// where it is read, instead of keeping the window or the recording busy for minutes.
TEST(ParseStep, TextsHaveLimits) {
    // Each text is one byte over its limit: 10000 for questions, searches and narrations, 1000 for
    // captions, title cards and chapters. Parentheses are needed, since braces would make a string
    // of two characters.
    const std::string question(10001, 'q'), caption(1001, 'c'), spoken(10001, 's');
    // The step is an owned string because it is put together at run time; a pointer into the
    // temporary would be left dangling once the table is built.
    struct Case {
        std::string step;  // JSON
        const char* message;
    };
    // This adds quotes without escaping anything, which is enough because the texts hold only
    // letters and blanks.
    auto str = [](const std::string& s) { return "\"" + s + "\""; };
    // The limit goes with the field, not with the action. A title step with a short title is
    // refused for a long subtitle under the title card's limit, and for a long "narrate" under
    // that of narrations. A narrate step's own caption has the 1000 of captions, although its
    // spoken text may be ten times as long.
    const Case cases[] = {
        {str("ask " + question), "a question is at most 10000 bytes long"},
        {R"({"action": "ask", "question": )" + str(question) + "}", "a question is at most 10000 bytes long"},
        {str("search " + question), "a search is at most 10000 bytes long"},
        {str("caption " + caption), "a caption is at most 1000 bytes long"},
        {R"({"action": "caption", "text": )" + str(caption) + "}", "a caption is at most 1000 bytes long"},
        {str("title " + caption), "a title card's text is at most 1000 bytes long"},
        {R"({"action": "title", "title": "T", "subtitle": )" + str(caption) + "}",
         "a title card's text is at most 1000 bytes long"},
        {R"({"action": "title", "title": "T", "narrate": )" + str(spoken) + "}",
         "a narration is at most 10000 bytes long"},
        {str("narrate " + spoken), "a narration is at most 10000 bytes long"},
        {R"({"action": "narrate", "text": "Hi", "caption": )" + str(caption) + "}",
         "a caption is at most 1000 bytes long"},
        {str("chapter " + caption), "a chapter's title is at most 1000 bytes long"},
    };
    for (const Case& c : cases) {
        const Result<Step> r = step(c.step.c_str());
        // Only the first 40 characters are printed, so that a failure does not fill the output
        // with thousands of equal letters.
        ASSERT_FALSE(r) << c.step.substr(0, 40);
        EXPECT_EQ(r.error().message, c.message) << c.step.substr(0, 40);
    }
    // At the limit they are read.
    EXPECT_TRUE(step(str("ask " + question.substr(1)).c_str()));
    // Dropping the first character leaves exactly 1000 bytes, so the limit itself is still
    // allowed. The question and the narration are cut to 10000 in the same way.
    EXPECT_TRUE(step(str("caption " + caption.substr(1)).c_str()));
    EXPECT_TRUE(step(str("narrate " + spoken.substr(1)).c_str()));
}

// A text that goes into a video can hold no NUL character, in either form of a step: it is refused
// where it is read, before anything is recorded (a chapter title used to reach the chapters file
// with the NUL byte in it).
TEST(ParseStep, VideoTextsHoldNoNul) {
    // A plain pointer is enough here, because the steps are literals and contain no real NUL byte.
    struct Case {
        const char* step;  // JSON
        const char* message;
    };
    const Case cases[] = {
        {R"("caption a\u0000b")", "a caption holds a NUL character"},
        {R"({"action": "caption", "text": "a\u0000b"})", "a caption holds a NUL character"},
        {R"("chapter a\u0000b")", "a chapter's title holds a NUL character"},
        {R"({"action": "chapter", "title": "a\u0000b"})", "a chapter's title holds a NUL character"},
        {R"("title a\u0000b")", "a title card's text holds a NUL character"},
        {R"({"action": "title", "title": "T", "subtitle": "a\u0000b"})", "a title card's text holds a NUL character"},
        {R"({"action": "title", "title": "T", "chapter": "a\u0000b"})", "a title card's text holds a NUL character"},
        {R"({"action": "title", "title": "T", "narrate": "a\u0000b"})", "a narration holds a NUL character"},
        {R"("narrate a\u0000b")", "a narration holds a NUL character"},
        {R"({"action": "narrate", "text": "Hi", "caption": "a\u0000b"})", "a caption holds a NUL character"},
    };
    for (const Case& c : cases) {
        const Result<Step> r = step(c.step);
        // A step that is read by mistake must stop the test, as it has no error message to
        // compare.
        ASSERT_FALSE(r) << c.step;
        EXPECT_EQ(r.error().message, c.message) << c.step;
    }
    // Elsewhere a NUL does no harm and is read as it is.
    EXPECT_TRUE(step(R"("search a\u0000b")"));
    EXPECT_TRUE(step(R"({"action": "caption", "text": "a\u0001b"})"));
}

// object_text returns the text of the first listed key that holds a string, a number or a boolean.
// Keys that are absent or hold null or a list are passed over, which is what lets the steps accept
// several names for one argument.
TEST(ObjectText, KeysInOrder) {
    const quorin::JsonValue v = json(R"({"a": null, "b": [1], "c": 2.50, "d": "x", "e": false})");
    // "a" is null and "b" a list, so "c" answers, with its digits as written.
    EXPECT_EQ(object_text(v, {"a", "b", "c"}), "2.50");
    // The order of the list decides, not that of the object: "c" stands before "d" in the JSON,
    // but "d" is asked first.
    EXPECT_EQ(object_text(v, {"d", "c"}), "x");
    // A false is a value like others and is not taken for a missing one.
    EXPECT_EQ(object_text(v, {"e"}), "false");
    EXPECT_EQ(object_text(v, {"a", "b", "z"}), std::nullopt);
    // A value that is no object gives nothing, even if the list contains the name as a string.
    EXPECT_EQ(object_text(json(R"(["a"])"), {"a"}), std::nullopt);
    // The blanks are only looked at, not removed: a text with something in it comes back
    // unchanged, and one of blanks and tabs alone becomes nothing.
    EXPECT_EQ(non_blank(std::string(" x ")), " x ");
    EXPECT_EQ(non_blank(std::string(" \t")), std::nullopt);
    // "out" and the empty text both mean no region, that is, the whole view. The comparison is
    // case-sensitive, so "OUT" is passed on as a region name.
    EXPECT_EQ(zoom_region_filter(std::string("out")), std::nullopt);
    EXPECT_EQ(zoom_region_filter(std::string("")), std::nullopt);
    EXPECT_EQ(zoom_region_filter(std::string("OUT")), "OUT");
}

}  // namespace
}  // namespace kalvor
