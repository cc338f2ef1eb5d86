// Expected entries and times are worked out by hand: the lengths are built into the texts
// (a sentence of n characters is n − 1 letters and a stop), and the cue spans are chosen so that
// each end time s + C_k × (e − s) / L is a whole number.
#include "recording/subtitles.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kalvor::recording {
namespace {

std::string sentence(std::size_t n, char letter = 'x') { return std::string(n - 1, letter) + "."; }
// n words of four letters with single blanks: 5n − 1 characters.
std::string words(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += (i ? " abcd" : "abcd");
    return s;
}
std::string repeat(const std::string& unit, std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += unit;
    return s;
}

struct EntryCase {
    const char* name;
    std::string text;
    double start, end;
    std::vector<SubtitleEntry> expected;
};

TEST(SubtitleEntries, CutsAndSharesTime) {
    const std::string s40 = sentence(40, 'a'), s43 = sentence(43, 'b'), s44 = sentence(44, 'b');
    const std::string a50 = sentence(50, 'a'), b50 = sentence(50, 'b'), c50 = sentence(50, 'c');
    const std::string a30 = sentence(30, 'a'), b30 = sentence(30, 'b'), c30 = sentence(30, 'c');
    const std::string s60 = sentence(60, 'a');
    const std::string clause_a = std::string(49, 'p') + ",", clause_b = std::string(49, 'q') + ".";
    const std::string long_word = std::string(90, 'w');
    const std::string e84 = repeat("\xc3\xa9", 84);  // 84 characters, 168 bytes
    const std::vector<EntryCase> cases = {
        {"exactly 84 characters", std::string(84, 'x'), 10, 16, {{std::string(84, 'x'), 10, 16}}},
        {"84 characters of two bytes each", e84, 1, 2, {{e84, 1, 2}}},
        // 40 + 1 + 44 = 85: cut; L = 84 over 8.4 s, the first ends at 40 × 0.1.
        {"85 characters", s40 + " " + s44, 0, 84, {{s40, 0, 40}, {s44, 40, 84}}},
        {"40 and 43 is 84", s40 + " " + s43, 3, 5, {{s40 + " " + s43, 3, 5}}},
        {"three sentences of 50", a50 + " " + b50 + " " + c50, 0, 150, {{a50, 0, 50}, {b50, 50, 100}, {c50, 100, 150}}},
        // 61 + 30 = 91 characters in the entries.
        {"three sentences of 30", a30 + " " + b30 + " " + c30, 0, 91, {{a30 + " " + b30, 0, 61}, {c30, 61, 91}}},
        {"60 and 30 from 10 s to 16 s", s60 + " " + b30, 10, 16, {{s60, 10, 14}, {b30, 14, 16}}},
        // 40 words: lines of 17 words (84 characters), 17, and 6 (29); L = 197.
        {"wrapped between words", words(40), 0, 197, {{words(17), 0, 84}, {words(17), 84, 168}, {words(6), 168, 197}}},
        {"clause marks", clause_a + " " + clause_b, 0, 100, {{clause_a, 0, 50}, {clause_b, 50, 100}}},
        // 22 + 1 + 70 = 93: two entries, "3.5" kept whole.
        {"decimal point",
         "The mean is 3.5 units. " + sentence(70),
         0,
         92,
         {{"The mean is 3.5 units.", 0, 22}, {sentence(70), 22, 92}}},
        {"word longer than the limit",
         long_word + " " + sentence(10),
         0,
         100,
         {{long_word, 0, 90}, {sentence(10), 90, 100}}},
        {"white space runs",
         "a \t\tb\n\r c\xc2\xa0\xe3\x80\x80"
         "d  ",
         0,
         1,
         {{"a b c d", 0, 1}}},
        {"empty text", " \t", 2, 3, {{"", 2, 3}}},
    };
    for (const auto& c : cases) {
        const auto got = subtitle_entries({{c.text, c.start, c.end}});
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.expected[i].text) << c.name << " #" << i;
            EXPECT_DOUBLE_EQ(got[i].start, c.expected[i].start) << c.name << " #" << i;
            EXPECT_DOUBLE_EQ(got[i].end, c.expected[i].end) << c.name << " #" << i;
        }
    }
}

TEST(SubtitleEntries, LastEntryEndsExactlyAtTheCueEnd) {
    // 0.1 × 3 is not 0.3 in doubles; the last entry still ends at the cue's own end.
    const auto got = subtitle_entries({{sentence(50, 'a') + " " + sentence(50, 'b'), 0.1, 0.3}});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].end, 0.3);
    EXPECT_EQ(got[0].end, got[1].start);
}

TEST(SubtitleEntries, CuesInOrder) {
    const auto got = subtitle_entries({{"First.", 0, 1}, {"Second.", 1, 2.5}});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].text, "First.");
    EXPECT_EQ(got[1].text, "Second.");
    EXPECT_EQ(got[1].start, 1);
    EXPECT_EQ(got[1].end, 2.5);
}

TEST(SplitAtMarks, Pieces) {
    const struct {
        const char* text;
        std::vector<std::string> expected;
    } cases[] = {
        {"Wait... now!", {"Wait...", "now!"}},
        {"The mean is 3.5 units. Next", {"The mean is 3.5 units.", "Next"}},
        {"  One.   Two?\tThree!", {"One.", "Two?", "Three!"}},
        {"a.b. c", {"a.b.", "c"}},
        {". .", {".", "."}},
        {"no marks at all", {"no marks at all"}},
        {"", {}},
        {"  \n ", {}},
        {"end.\xe2\x80\xa8next", {"end.", "next"}},  // U+2028 is white space
    };
    for (const auto& c : cases) EXPECT_EQ(split_at_marks(c.text, U".!?"), c.expected) << c.text;
    EXPECT_EQ(split_at_marks("a, b; c: d.", U",;:"), (std::vector<std::string>{"a,", "b;", "c:", "d."}));
}

}  // namespace
}  // namespace kalvor::recording
