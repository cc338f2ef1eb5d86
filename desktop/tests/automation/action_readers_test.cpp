/*
 * Pins down how the readers for action arguments split words and read times, sizes, keywords and
 * picks, and how they word their errors. Most tests walk a table of inputs and stream the input
 * into the failure message, so that a failing row can be found. Where a reader returns a Result,
 * the success loops use ASSERT_TRUE before they look at the value: a failed ASSERT leaves the
 * test, while a failed EXPECT goes on. Error texts are compared whole, so a change of wording has
 * to be made in these tables too.
 */
#include "automation/action_readers.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kalvor {
namespace {

// White space before the word and between the word and the rest is dropped, but blanks at the end
// of the rest stay: "  one  two three " leaves "two three ". A caller that needs a trimmed rest
// has to trim it.
TEST(TakeWord, QuotesAndWhiteSpace) {
    struct Case {
        const char* text;
        const char* word;
        const char* rest;
    };
    // A closing quote ends the word even with no blank after it, so "a"b c splits into a and "b
    // c". The last row separates the words with U+3000, a wide space that takes three bytes in
    // UTF-8, so a reader that tests single ASCII bytes would miss it.
    const Case cases[] = {
        {"\"a b\" c", "a b", "c"},
        {"\"a b c", "\"a", "b c"},  // no closing quote: the quote is part of the word
        {"\"\" x", "", "x"},
        {"  one  two three ", "one", "two three "},
        {"one\ttwo", "one", "two"},
        {"", "", ""},
        {"   ", "", ""},
        {"\"a\"b c", "a", "b c"},
        {"x\u3000y", "x", "y"},
    };
    for (const Case& c : cases) {
        const Word w = take_word(c.text);
        EXPECT_EQ(w.word, c.word) << c.text;
        EXPECT_EQ(w.rest, c.rest) << c.text;
    }
}

// Without quotes, a last word that is not a valid time simply stays in the text: "Wait 700" has no
// unit and "Hello 601s" is over the limit of 600 seconds. Quotes protect the text, so "Welcome 3s"
// inside them keeps its 3s.
TEST(TextWithSeconds, TrailingTimes) {
    struct Case {
        const char* text;
        const char* result;
        std::optional<float> seconds;
    };
    // The seconds are compared exactly, which works because values such as 0.5 and 1.5 have exact
    // float forms. Inner runs of blanks survive, as in "Two words  here".
    const Case cases[] = {
        {"Welcome 3s", "Welcome", 3.0f},
        {"3s", "3s", std::nullopt},  // a lone word is never a time
        {"\"Welcome 3s\"", "Welcome 3s", std::nullopt},
        {"\"Welcome\" 1500ms", "Welcome", 1.5f},
        {"Wait 700", "Wait 700", std::nullopt},
        {"  Two words  here 0.5s  ", "Two words  here", 0.5f},
        {"", "", std::nullopt},
        {"\"\"", "", std::nullopt},
        {"Hello 601s", "Hello 601s", std::nullopt},
        {"a\tb 2S", "a\tb", 2.0f},
    };
    for (const Case& c : cases) {
        const Result<TextWithSeconds> r = text_with_seconds(c.text);
        ASSERT_TRUE(r) << c.text << ": " << r.error().message;
        EXPECT_EQ(r->text, c.result) << c.text;
        EXPECT_EQ(r->seconds, c.seconds) << c.text;
    }
}

// After a closing quote the remainder can only be meant as a time, so a bad one is an error here,
// where unquoted text would absorb it. The message quotes the offending word without the blanks
// round it.
TEST(TextWithSeconds, Failures) {
    EXPECT_EQ(text_with_seconds("\"Hello\" soon").error().message, "\"soon\": write the time as 3s or 1500ms");
    EXPECT_EQ(text_with_seconds("\"Hello\"   9000s ").error().message, "\"9000s\": write the time as 3s or 1500ms");
    EXPECT_EQ(text_with_seconds("\"Hello").error().message, "the text has no closing quote");
}

// The second argument serves the error text, which puts "give " in front of it; a text of nothing
// but white space counts as missing.
TEST(RequiredText, TrimsOrAsks) {
    EXPECT_EQ(*required_text("  a b ", "x"), "a b");
    EXPECT_EQ(required_text(" \t", "the chapter's title").error().message, "give the chapter's title");
}

// The unit is required, in either case, and must touch the number: "3" and "3 s" are refused. The
// limit is inclusive and applies after conversion, so 600000ms passes and 600001ms does not.
TEST(ParseSeconds, Cases) {
    struct Case {
        const char* text;
        std::optional<float> seconds;
    };
    // "0s" must give 0.0 and not an empty optional, since a time of zero differs from no time.
    // "infs" and "nans" are listed because common number parsers accept inf and nan.
    const Case cases[] = {
        {"1500ms", 1.5f},       {"2S", 2.0f},           {"600s", 600.0f},           {"601s", std::nullopt},
        {"-1s", std::nullopt},  {"3", std::nullopt},    {"3 s", std::nullopt},      {"0s", 0.0f},
        {"  0.25s ", 0.25f},    {"ms", std::nullopt},   {"s", std::nullopt},        {"infs", std::nullopt},
        {"nans", std::nullopt}, {"600000ms", 600.0f},   {"600001ms", std::nullopt}, {"", std::nullopt},
        {"1e2s", 100.0f},       {"3sec", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_seconds(c.text), c.seconds) << c.text;
}

// Unlike parse_seconds, a bare number is allowed and means milliseconds, and a blank may stand
// before the unit. The result is a whole number: 2.5 becomes 3 and 0.4999 becomes 0.
TEST(ParseWait, RoundingAndLimit) {
    struct Case {
        const char* text;
        std::uint64_t ms;
    };
    const Case cases[] = {
        {"500", 500},     {"1.5s", 1500}, {"2.5", 3},  // halves go away from zero
        {"0.5", 1},       {"0.4999", 0},  {"500ms", 500}, {"500 ms", 500}, {"0.5s", 500}, {"600000", 600000},
        {"600s", 600000}, {"10S", 10000}, {"0", 0},       {"+7", 7},       {"1e3", 1000},
    };
    for (const Case& c : cases) {
        const Result<std::uint64_t> r = parse_wait(c.text);
        ASSERT_TRUE(r) << c.text << ": " << r.error().message;
        EXPECT_EQ(*r, c.ms) << c.text;
    }
    // The limit is checked finer than a whole second: 600.001s is 600001 ms and fails, while 600s
    // is exactly 600000 and passes.
    for (const char* text : {"600001", "600.001s", "10min", "-1", "nan", "inf", "", "s", "1h", "5 5"})
        EXPECT_EQ(parse_wait(text).error().message,
                  "\"" + std::string(text) + "\": wait idle, or a time such as 500, 500ms or 2s (at most 10 minutes)");
}

// The fps suffix may follow a blank or even be repeated, but it is case-sensitive, so "30FPS"
// fails.
TEST(ParseFps, RangeAndSuffix) {
    for (const char* text : {"30", "30fps", "30 fps", " 30 ", "+30", "30fpsfps"}) {
        const Result<std::uint32_t> r = parse_fps(text);
        ASSERT_TRUE(r) << text;
        EXPECT_EQ(*r, 30u) << text;
    }
    EXPECT_EQ(*parse_fps("1"), 1u);
    EXPECT_EQ(*parse_fps("120"), 120u);
    // The twenty nines do not fit in 64 bits, so an overflow has to end in the same message as a
    // number out of range, not wrap round to a valid rate.
    for (const char* text : {"0", "121", "30FPS", "fps", "29.97", "-1", "\"30\"", "99999999999999999999"})
        EXPECT_EQ(parse_fps(text).error().message, "\"" + std::string(text) + "\": frames a second, 1 to 120");
}

// Both ends of the range are accepted on both axes. Text that does not split into two numbers gets
// the format message, and numbers outside the range get the other one.
TEST(ParseSize, BoundsAndMessages) {
    struct Case {
        const char* text;
        float width;
        float height;
    };
    const Case good[] = {
        {"1600x1000", 1600, 1000}, {"1600 X 1000", 1600, 1000},   {"640x480", 640, 480},
        {"7680x4320", 7680, 4320}, {"  800.5x600 ", 800.5f, 600},
    };
    for (const Case& c : good) {
        const Result<WindowSize> r = parse_size(c.text);
        ASSERT_TRUE(r) << c.text << ": " << r.error().message;
        EXPECT_EQ(*r, (WindowSize{c.width, c.height})) << c.text;
    }
    struct Bad {
        const char* text;
        const char* message;
    };
    // The range message prints the numbers as read, so 1e5 shows as 100000. "nan" does parse as a
    // number, and since comparisons with NaN are false, a check that merely rejects values below
    // 640 or above 7680 would let it through.
    const Bad bad[] = {
        {"639x480", "639x480: the window is between 640x480 and 7680x4320"},
        {"640x479", "640x479: the window is between 640x480 and 7680x4320"},
        {"7681x4320", "7681x4320: the window is between 640x480 and 7680x4320"},
        {"1e5x1000", "100000x1000: the window is between 640x480 and 7680x4320"},
        {"nanx1000", "nanx1000: the window is between 640x480 and 7680x4320"},
        {"infxinf", "infxinf: the window is between 640x480 and 7680x4320"},
        {"1600*1000", "\"1600*1000\": write the size as WIDTHxHEIGHT, e.g. 1600x1000"},
        {"x1000", "\"x1000\": write the size as WIDTHxHEIGHT, e.g. 1600x1000"},
        {"1600x", "\"1600x\": write the size as WIDTHxHEIGHT, e.g. 1600x1000"},
        {"1600x1000x2", "\"1600x1000x2\": write the size as WIDTHxHEIGHT, e.g. 1600x1000"},
        {"", "\"\": write the size as WIDTHxHEIGHT, e.g. 1600x1000"},
    };
    for (const Bad& c : bad) EXPECT_EQ(parse_size(c.text).error().message, c.message) << c.text;
}

// Keywords ignore case and outer blanks. Blank input means Toggle for the theme and show readers,
// but parse_tab refuses it.
TEST(KeywordReaders, AcceptedWords) {
    EXPECT_EQ(*parse_tab("What This Means"), TabName::Explanation);
    EXPECT_EQ(*parse_tab(" Inputs "), TabName::Inputs);
    EXPECT_EQ(*parse_tab("figure"), TabName::Figures);
    EXPECT_EQ(*parse_tab("details"), TabName::Explanation);
    EXPECT_EQ(*parse_theme(""), ThemeMode::Toggle);
    EXPECT_EQ(*parse_theme(" DARK "), ThemeMode::Dark);
    EXPECT_EQ(*parse_theme("light"), ThemeMode::Light);
    EXPECT_EQ(*parse_show(""), NavMode::Toggle);
    EXPECT_EQ(*parse_show("On"), NavMode::Show);
    EXPECT_EQ(*parse_show("false"), NavMode::Hide);
    EXPECT_EQ(*parse_scroll_region(" Answer "), "answer");
    EXPECT_EQ(*parse_scroll_amount("-120.5"), ScrollAmount::by(-120.5f));
    // The words up and down are shorthand for a step of 300 points, negative going up, so they
    // give the same value as the number typed out.
    EXPECT_EQ(*parse_scroll_amount("UP"), ScrollAmount::by(-300));
    EXPECT_EQ(*parse_scroll_amount("down"), ScrollAmount::by(300));
    EXPECT_EQ(*parse_scroll_amount("End"), ScrollAmount::bottom());
    EXPECT_EQ(*parse_scroll_amount("top"), ScrollAmount::top());
}

// These messages echo the input in lower case, except that the scroll region is shown as typed:
// "Sidebar" keeps its capital.
TEST(KeywordReaders, Messages) {
    EXPECT_EQ(parse_tab("").error().message, "\"\": use inputs, figures or explanation");
    EXPECT_EQ(parse_tab("Graphs").error().message, "\"graphs\": use inputs, figures or explanation");
    EXPECT_EQ(parse_theme("Blue").error().message, "\"blue\": use dark, light or toggle");
    EXPECT_EQ(parse_show("Maybe").error().message, "\"maybe\": use show, hide or toggle");
    EXPECT_EQ(parse_scroll_region("Sidebar").error().message,
              "\"Sidebar\" does not scroll: use one of navigation, home, model, answer, inputs, explanation");
    EXPECT_EQ(parse_scroll_amount("inf").error().message,
              "\"inf\": give points (positive scrolls down), top or bottom");
    EXPECT_EQ(parse_scroll_amount("").error().message, "\"\": give points (positive scrolls down), top or bottom");
    EXPECT_EQ(parse_scroll_amount("A Lot").error().message,
              "\"a lot\": give points (positive scrolls down), top or bottom");
}

// Whatever is not a whole number that fits is taken as a title, including "-1", "2.5" and a number
// too large to hold. Zero is an error instead, because it is surely a miscounted number.
TEST(ParsePick, NumbersAndTitles) {
    EXPECT_EQ(*parse_pick("3"), Pick::number(3));
    EXPECT_EQ(*parse_pick("+2"), Pick::number(2));
    EXPECT_EQ(*parse_pick("  Posterior density "), Pick::title("Posterior density"));
    EXPECT_EQ(*parse_pick("-1"), Pick::title("-1"));
    EXPECT_EQ(*parse_pick("2.5"), Pick::title("2.5"));
    EXPECT_EQ(*parse_pick("99999999999999999999"), Pick::title("99999999999999999999"));
    EXPECT_EQ(parse_pick("0").error().message, "numbers count from 1");
    EXPECT_EQ(parse_pick(" ").error().message, "give a number (from 1) or words of a title");
}

// A pick counts from 1 and the result is an index from 0, so number 2 gives index 1.
TEST(ChooseItem, ByNumberAndByTitle) {
    const std::vector<std::string> titles = {"Prior and posterior", "Posterior density"};
    struct Case {
        Pick pick;
        std::size_t index;
    };
    // For "density posterior" no title matches as a whole; the first title lacks "density", so the
    // second wins although its words stand in another order.
    const Case cases[] = {
        {Pick::title("posterior"), 0},          // both hold the word: the first wins
        {Pick::title("Posterior Density"), 1},  // a whole title before words
        {Pick::title("density posterior"), 1},  // every word contained
        {Pick::title("PRIOR"), 0},
        {Pick::title("dens"), 1},  // words are substrings
        {Pick::number(1), 0},
        {Pick::number(2), 1},
    };
    for (const Case& c : cases) {
        const Result<std::size_t> r = choose_item(c.pick, titles);
        ASSERT_TRUE(r) << c.pick.text() << ": " << r.error().message;
        EXPECT_EQ(*r, c.index) << c.pick.text();
    }
    // The message gives the length of the list, and an empty list takes the same path, with 0 on
    // screen.
    EXPECT_EQ(choose_item(Pick::number(3), titles).error().message, "there is no number 3: 2 on screen");
    EXPECT_EQ(choose_item(Pick::number(1), {}).error().message, "there is no number 1: 0 on screen");
    EXPECT_EQ(choose_item(Pick::title("Likelihood"), titles).error().message,
              "nothing titled \"Likelihood\" on screen");
    // Full Unicode lower-casing, not only ASCII.
    EXPECT_EQ(*choose_item(Pick::title("ÉTÉ"), {"Winter", "Été"}), 1u);
}

// The suffix brings its own leading blank, so it can be appended directly, and it is empty when
// there is no time.
TEST(Writers, SuffixAndQuotes) {
    EXPECT_EQ(seconds_suffix(std::nullopt), "");
    EXPECT_EQ(seconds_suffix(3.0f), " 3s");
    EXPECT_EQ(seconds_suffix(0.5f), " 0.5s");
    // The float nearest 1.2 is slightly larger, so this would fail if the digits were printed in
    // full.
    EXPECT_EQ(seconds_suffix(1.2f), " 1.2s");
    EXPECT_EQ(quote_if_blank("my video.mp4"), "\"my video.mp4\"");
    EXPECT_EQ(quote_if_blank("out.mp4"), "out.mp4");
    // Quotes are added for white space alone, so an empty name stays empty and does not become a
    // pair of quotes.
    EXPECT_EQ(quote_if_blank(""), "");
    EXPECT_EQ(quote_if_blank("a\tb"), "\"a\tb\"");
}

}  // namespace
}  // namespace kalvor
