/*
 * Runs script texts through load_script and checks either the Script that comes back or the exact
 * error message. A script's options and its list of steps are covered separately: first the
 * accepted shapes and the numbering of steps, then refused options and broken JSON, then the
 * values that accepted options are stored as. Most failures are compared by their whole message,
 * so a change of wording in the loader has to be made in these tables too.
 */
#include "automation/script.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kalvor {
namespace {

using A = Action;

// A bare list and an object with "steps" are both scripts, and an empty list is a valid one.
// Blanks and line breaks around the list do not matter.
TEST(LoadScript, Shapes) {
    for (const char* text : {"[]", "{\"steps\": []}", " \n[ ]\n"}) {
        const Result<Script> s = load_script(text);
        ASSERT_TRUE(s) << text << ": " << s.error().message;
        EXPECT_TRUE(s->steps.empty());
        // The options are tested for presence, not for value: a script that names none must leave
        // each of them empty, so that a caller can tell "not given" from a given value.
        EXPECT_FALSE(s->size || s->theme || s->renderer || s->scale || s->narration || s->record) << text;
    }
}

// Blanks before the # are allowed, so two of the four entries are comments and two steps remain.
// The comments still count when a later step is named in an error.
TEST(LoadScript, CommentsAreSkipped) {
    const Result<Script> s =
        load_script(R"(["home", "# open the first page", "  #x", {"action": "compute", "hold": 1}])");
    ASSERT_TRUE(s) << s.error().message;
    // This has to stop the test on a mismatch, because the lines below index the list.
    ASSERT_EQ(s->steps.size(), 2u);
    EXPECT_EQ(s->steps[0].action, Action(A::Home{}));
    EXPECT_EQ(s->steps[1].action, Action(A::Compute{}));
    EXPECT_EQ(s->steps[1].hold, 1.0f);

    // A step is named by its place in the list: a comment before it counts, and a recording's
    // "record start" (the first step the run reports) does not.
    EXPECT_EQ(load_script(R"(["home", "# open the first page", "frobnicate"])").error().message,
              "step 3: unknown action \"frobnicate\" (docs/DESKTOP_AUTOMATION.md lists them)");
    // The comments take places 1 and 2, so the bad step is number 3 even though it is the first
    // one that would run.
    EXPECT_EQ(load_script(R"(["# a", "  # b", "frobnicate"])").error().message,
              "step 3: unknown action \"frobnicate\" (docs/DESKTOP_AUTOMATION.md lists them)");
    // The "record" option adds nothing to the count: "home" is step 1 and the unknown action step
    // 2.
    EXPECT_EQ(load_script(R"({"record": "a.mp4", "steps": ["home", "frobnicate"]})").error().message,
              "step 2: unknown action \"frobnicate\" (docs/DESKTOP_AUTOMATION.md lists them)");
    EXPECT_EQ(load_script(R"({"record": {"fps": 30}, "steps": ["frobnicate"]})").error().message,
              "step 1: unknown action \"frobnicate\" (docs/DESKTOP_AUTOMATION.md lists them)");
    // The loader puts "step 2: " in front of the message for the step itself; parse_step alone
    // gives the same text without the number.
    EXPECT_EQ(load_script(R"({"steps": ["home", {"action": "wait", "ms": 700000}]})").error().message,
              "step 2: wait at most 600000 ms");
    EXPECT_EQ(load_script(R"([42])").error().message, "step 1: an action is a string or an object {\"action\": ...}");
    // Only text steps can be comments.
    EXPECT_EQ(load_script(R"([{"action": "# note"}])").error().message,
              "step 1: unknown action \"# note\" (docs/DESKTOP_AUTOMATION.md lists them)");
}

// Each text breaks one rule, except the last few, which break several at once to show which error
// is reported first.
TEST(LoadScript, Failures) {
    struct Case {
        const char* text;
        const char* message;
    };
    // A missing "steps" and one that is no list give the same message. "scale" is strict about
    // type and range: a string, null, 0.49 and 1e999, which is too large for a float, are all
    // refused. The theme is put in lower case before it is checked, so "Sepia" is reported as
    // "sepia". In the last two cases size is reported ahead of theme, record and scale; once size
    // and theme are gone, record is reported ahead of scale.
    const Case cases[] = {
        {R"({"steps": "home"})", "the script has no \"steps\" list"},
        {R"({"theme": "dark"})", "the script has no \"steps\" list"},
        {R"("home")", "a script is a list of actions or an object with \"steps\""},
        {"null", "a script is a list of actions or an object with \"steps\""},
        {"3", "a script is a list of actions or an object with \"steps\""},
        {R"({"scale": 5, "steps": []})",
         "\"scale\" is a number from 0.5 to 4 (1.5 draws the interface half as large again)"},
        {R"({"scale": "1.5", "steps": []})",
         "\"scale\" is a number from 0.5 to 4 (1.5 draws the interface half as large again)"},
        {R"({"scale": 0.49, "steps": []})",
         "\"scale\" is a number from 0.5 to 4 (1.5 draws the interface half as large again)"},
        {R"({"scale": null, "steps": []})",
         "\"scale\" is a number from 0.5 to 4 (1.5 draws the interface half as large again)"},
        {R"({"scale": 1e999, "steps": []})",
         "\"scale\" is a number from 0.5 to 4 (1.5 draws the interface half as large again)"},
        {R"({"size": "600x400", "steps": []})", "600x400: the window is between 640x480 and 7680x4320"},
        {R"({"size": "big", "steps": []})", "\"big\": write the size as WIDTHxHEIGHT, e.g. 1600x1000"},
        {R"({"theme": "Sepia", "steps": []})", "\"sepia\": use dark, light or toggle"},
        {R"({"record": {"file": "a.mp4", "fps": "24"}, "steps": []})", "\"\"24\"\": frames a second, 1 to 120"},
        // A string is read with its quotes, so even "24fps" is not a frame rate.
        {R"({"record": {"fps": "24fps"}, "steps": []})", "\"\"24fps\"\": frames a second, 1 to 120"},
        {R"({"record": {"file": "a.mp4", "fps": 0}, "steps": []})", "\"0\": frames a second, 1 to 120"},
        {R"({"record": 3, "steps": []})", "\"record\" is a file name or {\"file\": ..., \"fps\": ...}"},
        {R"({"record": null, "steps": []})", "\"record\" is a file name or {\"file\": ..., \"fps\": ...}"},
        // Options are read before the steps, so a bad option wins over missing steps.
        {R"({"scale": 9})", "\"scale\" is a number from 0.5 to 4 (1.5 draws the interface half as large again)"},
        // In the order size, theme, renderer, narration, record, scale.
        {R"({"scale": 9, "record": 3, "theme": "x", "size": "1x1", "steps": []})",
         "1x1: the window is between 640x480 and 7680x4320"},
        {R"({"scale": 9, "record": 3, "steps": []})", "\"record\" is a file name or {\"file\": ..., \"fps\": ...}"},
    };
    for (const Case& c : cases) {
        const Result<Script> s = load_script(c.text);
        // A text that loads by mistake must end the test here, since a result that holds a script
        // has no error to read.
        ASSERT_FALSE(s) << c.text;
        EXPECT_EQ(s.error().message, c.message) << c.text;
    }
}

// The position is where the text stops being valid, not where the slip was made. A comma after the
// last item is noticed only at the bracket that follows it.
TEST(LoadScript, NotJsonNamesLineAndColumn) {
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"[\n  \"home\",\n  \"compute\",\n]", "line 4 column 1"},
        {"[\"home\" // first\n]", "line 1 column 9"},
        {"{\"steps\": [\"home\"],}", "line 1 column 20"},
        {"", "line 1 column 1"},
    };
    for (const Case& c : cases) {
        const Result<Script> s = load_script(c.text);
        ASSERT_FALSE(s) << c.text;
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix. The wording between prefix and position is left open.
        EXPECT_EQ(s.error().message.rfind("the script is not valid JSON: ", 0), 0u) << s.error().message;
        EXPECT_NE(s.error().message.find(c.where), std::string::npos) << c.text << ": " << s.error().message;
    }
}

// An unknown option such as "extra" is passed over without an error.
TEST(LoadScript, Options) {
    const Result<Script> s = load_script(R"({
        "size": "1600x1000", "theme": " DARK ", "renderer": "Vulkan", "scale": 1.5,
        "narration": {"voice": "en", "pronunciations": {"km": "kilometres"}},
        "extra": true,
        "steps": ["home"]})");
    ASSERT_TRUE(s) << s.error().message;
    EXPECT_EQ(s->size, (WindowSize{1600, 1000}));
    // The theme is stored in lower case but with its blanks, although the check accepts it. Code
    // that uses it must trim it itself. The renderer is kept exactly as written.
    EXPECT_EQ(s->theme, " dark ");
    EXPECT_EQ(s->renderer, "Vulkan");
    EXPECT_EQ(s->scale, 1.5f);
    ASSERT_TRUE(s->narration);
    // The narration is kept as JSON, with its members in the order of the script.
    EXPECT_EQ(quorin::json_write(*s->narration), R"({"voice":"en","pronunciations":{"km":"kilometres"}})");
    EXPECT_FALSE(s->record);
    EXPECT_EQ(s->steps.size(), 1u);

    // Options of another JSON type are ignored where that is the rule.
    const Result<Script> ignored = load_script(R"({"size": 1600, "theme": 1, "renderer": false, "steps": []})");
    ASSERT_TRUE(ignored) << ignored.error().message;
    // Size, theme and renderer of a wrong type count as not given. Scale and record of a wrong
    // type are errors instead.
    EXPECT_FALSE(ignored->size || ignored->theme || ignored->renderer);

    // Both ends of the range, 0.5 and 4, are allowed.
    EXPECT_EQ(load_script(R"({"scale": 4, "steps": []})")->scale, 4.0f);
    EXPECT_EQ(load_script(R"({"scale": 0.5, "steps": []})")->scale, 0.5f);
    // A null narration is stored as a JSON null, which is not the same as a script without one.
    EXPECT_EQ(load_script(R"({"narration": null, "steps": []})")->narration, quorin::JsonValue::null());
}

// Only "fps" is strict here. A "hold" out of range is moved to the nearest limit, 900 to 600 and
// -3 to 0, and a file, hold, pointer or frames of a wrong type falls back to its default. The
// defaults are an empty file name, 30 frames a second, a hold of 1.2, pointer on and frames off.
TEST(LoadScript, RecordOptions) {
    struct Case {
        const char* text;
        RecordOptions record;
    };
    const Case cases[] = {
        {R"({"record": "intro.mp4", "steps": []})", {"intro.mp4", 30, 1.2f, true, false}},
        {R"({"record": {"file": "a.mp4", "fps": 24, "hold": 900}, "steps": []})", {"a.mp4", 24, 600, true, false}},
        {R"({"record": {"file": "a.mp4", "hold": -3, "pointer": false, "frames": true}, "steps": []})",
         {"a.mp4", 30, 0, false, true}},
        {R"({"record": {"file": 7, "hold": "2", "pointer": "no", "frames": 1}, "steps": []})",
         {"", 30, 1.2f, true, false}},
        {R"({"record": {"hold": 2.5, "fps": 120}, "steps": []})", {"", 120, 2.5f, true, false}},
        {R"({"record": {}, "steps": []})", {"", 30, 1.2f, true, false}},
    };
    for (const Case& c : cases) {
        const Result<Script> s = load_script(c.text);
        ASSERT_TRUE(s) << c.text << ": " << s.error().message;
        // An empty object still means that a recording was asked for, so the option must be
        // present before it is read.
        ASSERT_TRUE(s->record) << c.text;
        EXPECT_EQ(*s->record, c.record) << c.text;
    }
}

}  // namespace
}  // namespace kalvor
