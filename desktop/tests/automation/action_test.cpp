/*
 * Checks the action language in both directions: parse_action turns a line into an Action, and
 * action_text writes an Action back as a line. Tables fix the accepted spellings, the exact error
 * messages and the written forms; further tests join the two directions and record what is lost on
 * the way. The remaining tests guard the order of the action kinds, the agreement between the verb
 * table, the parser and the fuzzing dictionary, and the independence of a cloned action. A new
 * verb or kind therefore usually needs changes in several tests here, and in actions.dict.
 */
#include "automation/action.hpp"
#include "automation/action_verbs.hpp"
#include "automation/text.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace kalvor {
namespace {

using A = Action;

// Pairs a line with the action it must give. The expected side is a full Action, so the comparison
// covers the kind as well as its fields.
struct ReadCase {
    const char* line;
    Action action;
};

// The verb ignores case and may stand in quotes, and white space round the line, a newline
// included, is dropped. Free text after the verb keeps its case, as in "ask What is the posterior
// mean?", while keywords such as "theme dark" or the region in "scroll Navigation" are matched
// without regard to it.
TEST(ParseAction, Reads) {
    // Splits happen at the first separator and the remainder stays whole: "open a / b / c" gives a
    // and "b / c", with the blanks round the slash trimmed, and "title A | b | c" puts "b | c" in
    // the second field. "set alpha = 2 kg" keeps "2 kg" as the value and leaves the unit unset.
    // Some verbs ignore further words, as in "home please" and "record end now". For others they
    // select the action: "close" is Close, but "close banner" is CloseReading. "zoom reset" and
    // "zoom window" mean the same as "zoom out", a Zoom with no region.
    const ReadCase cases[] = {
        {"COMPUTE", A::Compute{}},
        {"Compute", A::Compute{}},
        {"compute now", A::Compute{}},
        {"home please", A::Home{}},
        {"quit now", A::Quit{}},
        {"exit", A::Quit{}},
        {"  \thome\n", A::Home{}},
        {"\"home\"", A::Home{}},
        {"search", A::Search{""}},
        {"search  Beta Prior  ", A::Search{"Beta Prior"}},
        {"choose +3", A::Choose{3}},
        {"choose 12", A::Choose{12}},
        {"open bayesian_statistics/beta_credible_interval", A::Open{"bayesian_statistics", "beta_credible_interval"}},
        {"open bayesian_statistics/", A::Open{"bayesian_statistics", std::nullopt}},
        {"open bayesian_statistics", A::Open{"bayesian_statistics", std::nullopt}},
        {"open a / b / c", A::Open{"a", "b / c"}},
        {"ask What is the posterior mean?", A::Ask{"What is the posterior mean?"}},
        {"set alpha = 2 kg", A::Set{"alpha", "2 kg", std::nullopt}},
        {"set \"prior mean\" 3", A::Set{"prior mean", "3", std::nullopt}},
        {"set Alpha 2.50", A::Set{"Alpha", "2.50", std::nullopt}},
        {"set a ==1", A::Set{"a", "=1", std::nullopt}},  // only one "=" is dropped
        {"find x", A::Find{"x"}},
        {"reset", A::Reset{}},
        {"tab What This Means", A::Tab{TabName::Explanation}},
        {"figure 2", A::ShowFigure{Pick::number(2)}},
        {"figure Posterior density", A::ShowFigure{Pick::title("Posterior density")}},
        {"enlarge 1", A::Enlarge{Pick::number(1)}},
        {"next", A::NextFigure{}},
        {"NEXT Figure", A::NextFigure{}},
        {"prev", A::PreviousFigure{}},
        {"previous figure", A::PreviousFigure{}},
        {"reading 2", A::Reading{Pick::number(2)}},
        {"close", A::Close{}},
        {"close banner", A::CloseReading{}},
        {"close Reading", A::CloseReading{}},
        {"close question", A::CloseReading{}},
        {"about", A::About{}},
        {"theme dark", A::Theme{ThemeMode::Dark}},
        {"theme", A::Theme{ThemeMode::Toggle}},
        {"toggle NAV", A::Nav{NavMode::Toggle}},
        {"toggle navigation", A::Nav{NavMode::Toggle}},
        {"toggle theme", A::Theme{ThemeMode::Toggle}},
        {"nav hide", A::Nav{NavMode::Hide}},
        {"navigation", A::Nav{NavMode::Toggle}},
        {"scroll answer down", A::Scroll{"answer", ScrollAmount::by(300)}},
        {"scroll Navigation -120.5", A::Scroll{"navigation", ScrollAmount::by(-120.5f)}},
        {"scroll inputs bottom", A::Scroll{"inputs", ScrollAmount::bottom()}},
        {"resize 1600x1000", A::Resize{1600, 1000}},
        {"wait", A::WaitIdle{}},
        {"wait idle", A::WaitIdle{}},
        {"wait IDLE", A::WaitIdle{}},
        {"wait 500", A::Wait{500}},
        {"wait 500ms", A::Wait{500}},
        {"wait 0.5s", A::Wait{500}},
        {"screenshot out.png", A::Screenshot{"out.png", std::nullopt}},
        {"screenshot \"my shot.png\" answer card", A::Screenshot{"my shot.png", "answer card"}},
        {"copy", A::CopyAnswer{}},
        {"copy answer", A::CopyAnswer{}},
        {"state", A::State{std::nullopt}},
        {"state out/state.json", A::State{"out/state.json"}},
        {"do open the posterior", A::Intent{"open the posterior", true}},
        {"intent open the posterior", A::Intent{"open the posterior", true}},
        {"plan open the posterior", A::Intent{"open the posterior", false}},
        {"record start \"my video.mp4\" 30", A::RecordStart{"my video.mp4", 30}},
        {"record start v.mp4", A::RecordStart{"v.mp4", std::nullopt}},
        {"record START v.mp4 24fps", A::RecordStart{"v.mp4", 24}},
        {"record stop", A::RecordStop{}},
        {"record end now", A::RecordStop{}},
        {"caption", A::Caption{"", std::nullopt}},
        {"caption Hello there 2s", A::Caption{"Hello there", 2.0f}},
        {"caption \"Wait 3s\"", A::Caption{"Wait 3s", std::nullopt}},
        {"title Intro | Part one 3s", A::Title{"Intro", "Part one", std::nullopt, "Intro", 3.0f}},
        {"title Intro", A::Title{"Intro", "", std::nullopt, "Intro", std::nullopt}},
        {"title 3s", A::Title{"3s", "", std::nullopt, "3s", std::nullopt}},  // a lone word is the title
        {"title A | b | c", A::Title{"A", "b | c", std::nullopt, "A", std::nullopt}},
        {"narrate Hello world", A::Narrate{"Hello world", std::nullopt, false}},
        {"say Hello", A::Narrate{"Hello", std::nullopt, false}},
        {"chapter Priors", A::Chapter{"Priors"}},
        {"zoom OUT 1.5s", A::Zoom{std::nullopt, 1.5f}},
        {"zoom reset", A::Zoom{std::nullopt, std::nullopt}},
        {"zoom window", A::Zoom{std::nullopt, std::nullopt}},
        {"zoom ask box 2s", A::Zoom{"askbox", 2.0f}},
        {"zoom \"out\" 1s", A::Zoom{std::nullopt, 1.0f}},
        {"highlight ask box 2s", A::Highlight{"askbox", 2.0f}},
        {"highlight 3s", A::Highlight{"3s", std::nullopt}},  // a lone word is never a time
        {"highlight Answer", A::Highlight{"Answer", std::nullopt}},
    };
    for (const ReadCase& c : cases) {
        // The Result must hold an action before it is dereferenced below; a failure here ends the
        // test, so later rows are not reached until this one is mended.
        const Result<Action> r = parse_action(c.line);
        ASSERT_TRUE(r) << c.line << ": " << r.error().message;
        // The message writes the action that was read as a line, which shows the wrong field
        // without a printer for Action.
        EXPECT_EQ(*r, c.action) << c.line << " gave " << action_text(*r);
    }
}

// Each row compares the complete message, because a person or script that sent the line has
// nothing else to go by. Errors from the argument readers come through unchanged, such as "numbers
// count from 1" for "figure 0".
TEST(ParseAction, Failures) {
    struct Case {
        const char* line;
        const char* message;
    };
    // A known verb can still end in "unknown action" when its second word does not fit: "next
    // page" and "copy everything" do, with the whole trimmed line quoted. "close window" and
    // "toggle Sidebar" get messages of their own, with the words in lower case. Matching takes the
    // entire first word, so "homepage" is not home. An empty quoted verb counts as no verb, even
    // with "home" after it. An empty quoted argument is treated as missing, as in "set "" 3" and
    // "screenshot "" answer".
    const Case cases[] = {
        {"", "empty action"},
        {"   \t ", "empty action"},
        {"\"\"", "empty action"},
        {"\"\" home", "empty action"},
        {"frobnicate the knob", "unknown action \"frobnicate the knob\" (docs/DESKTOP_AUTOMATION.md lists them)"},
        {"  next page ", "unknown action \"next page\" (docs/DESKTOP_AUTOMATION.md lists them)"},
        {"previous answer", "unknown action \"previous answer\" (docs/DESKTOP_AUTOMATION.md lists them)"},
        {"copy everything", "unknown action \"copy everything\" (docs/DESKTOP_AUTOMATION.md lists them)"},
        {"hold", "unknown action \"hold\" (docs/DESKTOP_AUTOMATION.md lists them)"},
        {"homepage", "unknown action \"homepage\" (docs/DESKTOP_AUTOMATION.md lists them)"},
        {"choose 0", "choose <n>: the number of a search result, from 1"},
        {"choose two", "choose <n>: the number of a search result, from 1"},
        {"choose", "choose <n>: the number of a search result, from 1"},
        {"choose -1", "choose <n>: the number of a search result, from 1"},
        {"choose 99999999999999999999", "choose <n>: the number of a search result, from 1"},
        {"open", "give a model, or model/capability"},
        {"ask  ", "give a question"},
        {"set alpha", "set <input> <value> [unit]"},
        {"set alpha =", "set <input> <value> [unit]"},
        {"set", "set <input> <value> [unit]"},
        {"set \"\" 3", "set <input> <value> [unit]"},
        {"find", "give the symbol to find"},
        {"tab graphs", "\"graphs\": use inputs, figures or explanation"},
        {"figure 0", "numbers count from 1"},
        {"figure", "give a number (from 1) or words of a title"},
        {"reading", "give a number (from 1) or words of a title"},
        {"close window", "close \"window\": use close, or close reading"},
        {"close Window Now", "close \"window now\": use close, or close reading"},
        {"theme blue", "\"blue\": use dark, light or toggle"},
        {"toggle", "toggle \"\": use toggle nav or toggle theme"},
        {"toggle Sidebar", "toggle \"sidebar\": use toggle nav or toggle theme"},
        {"nav maybe", "\"maybe\": use show, hide or toggle"},
        {"scroll", "\"\" does not scroll: use one of navigation, home, model, answer, inputs, explanation"},
        {"scroll answer", "\"\": give points (positive scrolls down), top or bottom"},
        {"scroll answer sideways", "\"sideways\": give points (positive scrolls down), top or bottom"},
        {"resize 600x400", "600x400: the window is between 640x480 and 7680x4320"},
        {"resize big", "\"big\": write the size as WIDTHxHEIGHT, e.g. 1600x1000"},
        {"wait 600001", "\"600001\": wait idle, or a time such as 500, 500ms or 2s (at most 10 minutes)"},
        {"wait 11min", "\"11min\": wait idle, or a time such as 500, 500ms or 2s (at most 10 minutes)"},
        {"screenshot", "screenshot <file.png> [region]"},
        {"screenshot \"\" answer", "screenshot <file.png> [region]"},
        {"do", "give a sentence"},
        {"intent  ", "give a sentence"},
        {"plan", "give a sentence"},
        {"record", "record start <file.mp4> [fps], or record stop"},
        {"record pause", "record start <file.mp4> [fps], or record stop"},
        {"record start", "record start <file.mp4> [fps]"},
        {"record start v.mp4 0", "\"0\": frames a second, 1 to 120"},
        {"record start v.mp4 fast", "\"fast\": frames a second, 1 to 120"},
        {"caption \"Hello", "the text has no closing quote"},
        {"caption \"Hello\" soon", "\"soon\": write the time as 3s or 1500ms"},
        {"title", "title <text> [| <line under it>] [seconds, e.g. 3s]"},
        {"title | x", "title <text> [| <line under it>] [seconds, e.g. 3s]"},
        {"narrate", "give the text to narrate"},
        {"say   ", "give the text to narrate"},
        {"chapter", "give the chapter's title"},
        {"zoom", "zoom <region> [seconds], or zoom out [seconds]"},
        {"zoom \"  \" 2s", "zoom <region> [seconds], or zoom out [seconds]"},
        {"highlight", "highlight <region> [seconds]"},
        {"highlight \"\" 2s", "highlight <region> [seconds]"},
    };
    for (const Case& c : cases) {
        const Result<Action> r = parse_action(c.line);
        // The check comes before error() is read, and if the line was accepted after all, the
        // message shows what it was read as.
        ASSERT_FALSE(r) << c.line << " gave " << action_text(*r);
        EXPECT_EQ(r.error().message, c.message) << c.line;
    }
}

// One form is written per action, whichever synonym it was read from: Intent gives "do" or "plan"
// according to its flag, and Narrate gives "narrate".
TEST(ActionText, WrittenForms) {
    struct Case {
        Action action;
        const char* text;
    };
    // Numbers come out as short as possible, so 300 has no decimals and 1.5 keeps its one.
    // Captions and titles are put in quotes even when they are single words, so that a time after
    // them is not taken for text. A file name is quoted only if it holds white space. The title
    // row with "spoken" shows that this field has no written form. Some rows are not valid input:
    // an empty RecordStart gives "record start", which parse_action refuses.
    const Case cases[] = {
        {A::Home{}, "home"},
        {A::Search{""}, "search"},
        {A::Search{"beta  "}, "search beta"},
        {A::Choose{7}, "choose 7"},
        {A::Open{"m", std::nullopt}, "open m"},
        {A::Open{"m", "c"}, "open m/c"},
        {A::Ask{"why?"}, "ask why?"},
        {A::Set{"a", "5", std::nullopt}, "set a 5"},
        {A::Set{"a", "5", "kg"}, "set a 5 kg"},
        {A::Find{"x"}, "find x"},
        {A::Tab{TabName::Figures}, "tab figures"},
        {A::Tab{TabName::Explanation}, "tab explanation"},
        {A::ShowFigure{Pick::number(2)}, "figure 2"},
        {A::Enlarge{Pick::title("Posterior density")}, "enlarge Posterior density"},
        {A::NextFigure{}, "next figure"},
        {A::PreviousFigure{}, "previous figure"},
        {A::Reading{Pick::number(3)}, "reading 3"},
        {A::CloseReading{}, "close reading"},
        {A::Close{}, "close"},
        {A::About{}, "about"},
        {A::Theme{ThemeMode::Light}, "theme light"},
        {A::Theme{ThemeMode::Toggle}, "theme toggle"},
        {A::Nav{NavMode::Hide}, "nav hide"},
        {A::Nav{NavMode::Show}, "nav show"},
        {A::Scroll{"answer", ScrollAmount::by(300)}, "scroll answer 300"},
        {A::Scroll{"answer", ScrollAmount::by(-300)}, "scroll answer -300"},
        {A::Scroll{"answer", ScrollAmount::by(1.5f)}, "scroll answer 1.5"},
        {A::Scroll{"home", ScrollAmount::top()}, "scroll home top"},
        {A::Scroll{"home", ScrollAmount::bottom()}, "scroll home bottom"},
        {A::Resize{1600, 1000}, "resize 1600x1000"},
        {A::Resize{800.5f, 600}, "resize 800.5x600"},
        {A::Wait{1500}, "wait 1500"},
        {A::WaitIdle{}, "wait idle"},
        {A::Screenshot{"a.png", std::nullopt}, "screenshot a.png"},
        {A::Screenshot{"a.png", "answer"}, "screenshot a.png answer"},
        {A::CopyAnswer{}, "copy answer"},
        {A::State{std::nullopt}, "state"},
        {A::State{"s.json"}, "state s.json"},
        {A::Quit{}, "quit"},
        {A::Intent{"open it", true}, "do open it"},
        {A::Intent{"open it", false}, "plan open it"},
        {A::RecordStart{"out.mp4", std::nullopt}, "record start out.mp4"},
        {A::RecordStart{"my video.mp4", 30}, "record start \"my video.mp4\" 30"},
        {A::RecordStart{"", std::nullopt}, "record start"},
        {A::RecordStop{}, "record stop"},
        {A::Caption{"", std::nullopt}, "caption \"\""},
        {A::Caption{"Hi", 1.5f}, "caption \"Hi\" 1.5s"},
        {A::Title{"Intro", "Part one", std::nullopt, "Intro", 3.0f}, "title \"Intro | Part one\" 3s"},
        {A::Title{"Intro", "", "spoken", std::nullopt, std::nullopt}, "title \"Intro\""},
        {A::Narrate{"Hello", "caption", true}, "narrate Hello"},
        {A::Chapter{"Priors"}, "chapter Priors"},
        {A::Zoom{std::nullopt, std::nullopt}, "zoom out"},
        {A::Zoom{std::nullopt, 1.5f}, "zoom out 1.5s"},
        {A::Zoom{"answer", 0.25f}, "zoom answer 0.25s"},
        {A::Highlight{"askbox", 2.0f}, "highlight askbox 2s"},
        {A::Highlight{"askbox", std::nullopt}, "highlight askbox"},
    };
    // Collects the same actions in table order, so that action_lines can be held against the texts
    // already checked one at a time.
    std::vector<Action> actions;
    for (const Case& c : cases) {
        EXPECT_EQ(action_text(c.action), c.text);
        actions.push_back(c.action);
    }
    const std::vector<std::string> lines = action_lines(actions);
    // The lengths must agree before the loop below, which runs to lines.size() and also indexes
    // cases; extra lines would make it read past the end of the table.
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], cases[i].text);
}

// Lines that read back to the same action after they are written.
TEST(ActionText, ReadsBack) {
    // Lines belong here only in the form action_text writes. "next" would parse, but it comes back
    // as "next figure" and would fail the comparison with the input.
    for (const char* line : {"home",
                             "search beta prior",
                             "choose 3",
                             "open bayesian_statistics/beta_credible_interval",
                             "ask what is it",
                             "set alpha 2",
                             "find x",
                             "compute",
                             "reset",
                             "tab inputs",
                             "figure 2",
                             "enlarge Posterior density",
                             "next figure",
                             "previous figure",
                             "reading 1",
                             "close reading",
                             "close",
                             "about",
                             "theme dark",
                             "nav show",
                             "scroll answer -120.5",
                             "scroll model top",
                             "resize 1920x1080",
                             "wait 250",
                             "wait idle",
                             "screenshot a.png answer",
                             "copy answer",
                             "state s.json",
                             "quit",
                             "do open it",
                             "plan open it",
                             "record start \"my video.mp4\" 30",
                             "record stop",
                             "caption \"Hello\" 2.5s",
                             "title \"Intro | Part one\" 3s",
                             "narrate Hello",
                             "chapter One",
                             "zoom out 1.5s",
                             "zoom answer 2s",
                             "highlight askbox 0.5s"}) {
        const Result<Action> first = parse_action(line);
        ASSERT_TRUE(first) << line << ": " << first.error().message;
        // Comparing the text as well as the action catches a writer that changes the spelling in a
        // way the parser happens to accept.
        EXPECT_EQ(action_text(*first), line);
        // The second reading starts from the written text. For "zoom out 1.5s" both readings must
        // give a Zoom with no region and 1.5 seconds.
        const Result<Action> again = parse_action(action_text(*first));
        ASSERT_TRUE(again) << line;
        EXPECT_EQ(*again, *first) << line;
    }
}

// The written forms that do not read back as they were, by design.
TEST(ActionText, KnownLosses) {
    // The written line is "set a 5 kg". Reading takes everything after the name as the value, so
    // the separate unit ends up inside it as "5 kg".
    EXPECT_EQ(*parse_action(action_text(A::Set{"a", "5", "kg"})), Action(A::Set{"a", "5 kg", std::nullopt}));
    EXPECT_EQ(*parse_action(action_text(A::Intent{"go", true})), Action(A::Intent{"go", true}));
    // The action itself survives, as the line above shows; what is lost is the word typed, since
    // do and intent give equal actions.
    EXPECT_EQ(action_text(*parse_action("intent go")), "do go");
    // A title made of digits is written as "figure 12", and the reader takes a whole number as a
    // position, so the title becomes number 12.
    EXPECT_EQ(*parse_action(action_text(A::ShowFigure{Pick::title("12")})), Action(A::ShowFigure{Pick::number(12)}));
    // The line holds nothing but the narrated text, so the second field comes back unset and the
    // flag comes back false.
    EXPECT_EQ(*parse_action(action_text(A::Narrate{"Hi", "cap", true})), Action(A::Narrate{"Hi", std::nullopt, false}));
}

// The index follows the order in which the kinds are declared, and names are looked up by it. With
// 37 kinds the last index is 36. A kind inserted in the middle shifts those after it, and the
// samples at 21, 25 and 36 would show that.
TEST(Action, KindsInDeclaredOrder) {
    EXPECT_EQ(kActionKinds, 37u);
    EXPECT_EQ(Action(A::Home{}).index(), 0u);
    EXPECT_EQ(Action(A::Resize{}).index(), 21u);
    EXPECT_EQ(Action(A::CopyAnswer{}).index(), 25u);
    EXPECT_EQ(Action(A::Highlight{}).index(), 36u);
    // The name is reached through the index of a real action, which ties the name list to the
    // declared order; the next line uses the bare index of the last kind.
    EXPECT_EQ(action_kind_name(Action(A::ShowFigure{}).index()), "ShowFigure");
    EXPECT_EQ(action_kind_name(36), "Highlight");
}

// A verb added to the table is read by the parser and offered to the fuzzer.
TEST(ActionVerbs, EveryWordIsReadAndInTheFuzzDictionary) {
    std::ifstream in(std::string(KALVOR_SOURCE_DIR) + "/desktop/fuzz/actions.dict");
    // Without this stop, a dictionary that could not be opened would look like an empty one, and
    // the loop would report each word as missing.
    ASSERT_TRUE(in);
    std::set<std::string> dictionary;
    // Whole lines are stored, so an entry matches only if its line is exactly the quoted word, for
    // example "home" with its quotes and nothing before or after.
    for (std::string line; std::getline(in, line);) dictionary.insert(line);
    // The row is taken by reference because its address is compared below; a copy would have
    // another address and the check would fail.
    for (const ActionVerb& row : action_verbs()) {
        for (std::string_view word : collect_split(row.words)) {
            const Result<Action> read = parse_action(word);
            // A bare verb may well fail for lack of an argument: "open" answers "give a model, or
            // model/capability". That still proves the parser knows the word, so the only failure
            // refused here is "unknown action".
            if (!read) {
                EXPECT_EQ(read.error().message.find("unknown action"), std::string::npos) << word;
            }
            EXPECT_TRUE(dictionary.count("\"" + std::string(word) + "\"")) << word << " is not in actions.dict";
            // Comparing addresses shows that the word leads to this very row. If two rows listed
            // the same word, the lookup could return just one of them and the other row would
            // fail.
            EXPECT_EQ(find_object_verb(word), &row) << word;
        }
        // Rows without an object name are skipped; where there is one, it must find the row just
        // as its words do.
        if (!row.object_name.empty()) {
            EXPECT_EQ(find_object_verb(row.object_name), &row) << row.object_name;
        }
    }
}

// The original is changed after the clone is made. If the two shared storage, the clone would show
// "Changed" too.
TEST(Action, CloneIsIndependent) {
    Action original = A::Title{"Intro", "sub", "say this", "Intro", 2.0f};
    Action copy = clone_action(original);
    // std::get throws if the variant holds another kind, so a wrongly built original fails here
    // and not in the comparison.
    std::get<A::Title>(original.kind).title = "Changed";
    EXPECT_EQ(copy.get<A::Title>()->title, "Intro");
}

}  // namespace
}  // namespace kalvor
