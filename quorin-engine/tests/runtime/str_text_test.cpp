// Text kernels of the str methods; expected texts from CPython's str methods
// (and from the documented rules where those differ from Python).
#include <gtest/gtest.h>

#include "base/fault.hpp"
#include "runtime/str_text.hpp"

namespace quorin {
namespace {

using Strings = std::vector<std::string>;

// Mappings may change the length, as ß becomes SS, so results cannot be written in place. Sigma
// depends on its position: at the end of a word it becomes ς, but a lone Σ becomes σ. Title case
// uppercases the first character of each piece and lowers the rest, which is why "ß" gives SS
// there too.
TEST(StrText, FullUnicodeCaseMapping) {
    struct Case {
        const char* fn;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"upper", "straße", "STRASSE"},
        {"upper", "ﬁx", "FIX"},
        {"upper", "ǆemal", "ǄEMAL"},
        {"upper", "héllo wörld", "HÉLLO WÖRLD"},
        {"upper", "ŉ", "ʼN"},
        {"upper", "", ""},
        {"lower", "ΟΔΟΣ", "οδος"},  // final sigma
        {"lower", "ΣΑ Σ", "σα σ"},
        {"lower", "AΣ.", "aς."},
        {"lower", "İstanbul", "i̇stanbul"},
        {"lower", "ÀÉÎ", "àéî"},
        {"title", "hello WORLD", "Hello World"},
        {"title", "hello  wORLD", "Hello  World"},
        {"title", "o'neil", "O'neil"},
        {"title", "a  b", "A  B"},
        {"title", "ß", "SS"},
        {"title", "  lead trail  ", "  Lead Trail  "},
        {"title", "ǆx\tAB", "Ǆx\tab"},  // only U+0020 separates pieces; upper, not title case
        {"title", "ΣΑΣ ΟΔΟΣ", "Σας Οδος"},
    };
    for (const auto& c : cases) {
        std::string fn = c.fn;
        // A name other than upper or lower falls through to text_title.
        std::string got = fn == "upper" ? text_upper(c.in) : fn == "lower" ? text_lower(c.in) : text_title(c.in);
        EXPECT_EQ(got, c.out) << fn << "(" << c.in << ")";
    }
}

TEST(StrText, WhiteSpaceIsTheUnicodePropertyWithoutSeparators) {
    for (char32_t c :
         {0x09, 0x0A, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000})
        EXPECT_TRUE(is_py_white_space(c)) << std::hex << static_cast<unsigned>(c);
    // 0x1C and 0x1F are not white space under this rule, though Python's str.isspace accepts them.
    // The split and strip tests below depend on that.
    for (char32_t c : {0x1C, 0x1F, 0x200B, 0x08, 0x41, 0xFEFF})
        EXPECT_FALSE(is_py_white_space(c)) << std::hex << static_cast<unsigned>(c);
}

TEST(StrText, Split) {
    // White space splitting treats a run as one break and drops empty pieces at the ends, while a
    // given separator keeps them, as ",a," shows.
    EXPECT_EQ(text_split_white("  a\tb  \n"), (Strings{"a", "b"}));
    EXPECT_EQ(text_split_white(""), Strings{});
    EXPECT_EQ(text_split_white(" \u3000 "), Strings{});
    EXPECT_EQ(text_split_white("x\u00a0y\x1fz"), (Strings{"x", "y\x1fz"}));
    EXPECT_EQ(text_split_sep("a,b,,c", ","), (Strings{"a", "b", "", "c"}));
    EXPECT_EQ(text_split_sep("a,,b", ","), (Strings{"a", "", "b"}));
    EXPECT_EQ(text_split_sep(",a,", ","), (Strings{"", "a", ""}));
    EXPECT_EQ(text_split_sep("", ","), (Strings{""}));
    // An empty separator cuts at every character boundary, including both ends, so two characters
    // give four pieces.
    EXPECT_EQ(text_split_sep("ab", ""), (Strings{"", "a", "b", ""}));
    EXPECT_EQ(text_split_sep("éx", ""), (Strings{"", "é", "x", ""}));
    // Separators are taken from the left without overlap: of the three dashes the first two are
    // consumed and the third stays with c.
    EXPECT_EQ(text_split_sep("a--b---c", "--"), (Strings{"a", "b", "-c"}));
}

TEST(StrText, Strip) {
    // An absent set means strip white space, which differs from an empty set, where nothing is
    // removed.
    const std::optional<std::string_view> none;
    EXPECT_EQ(text_strip("xxhixx", "x", true, true), "hi");
    EXPECT_EQ(text_strip("\x1f hi \x1f", none, true, true), "\x1f hi \x1f");
    EXPECT_EQ(text_strip("\u00a0\u3000hi\u3000", none, true, true), "hi");
    EXPECT_EQ(text_strip("  hi  ", none, true, false), "hi  ");
    EXPECT_EQ(text_strip("  hi  ", none, false, true), "  hi");
    EXPECT_EQ(text_strip("abcba", "", true, true), "abcba");
    // The set is matched by whole characters, so the two bytes of é are removed together.
    EXPECT_EQ(text_strip("ééhaé", "é", true, true), "ha");
    EXPECT_EQ(text_strip("aaaa", "a", true, true), "");
}

TEST(StrText, FindAndCountByCharacters) {
    EXPECT_EQ(text_find("h\u00e9llo", "l", 0), 2);
    EXPECT_EQ(text_find("abc", "", 3), 3);
    // An empty needle is found at the end of the text, index 3, but not past it.
    EXPECT_EQ(text_find("abc", "", 4), -1);
    EXPECT_EQ(text_find("abcabc", "b", 3), 4);
    EXPECT_EQ(text_find("ééaéa", "a", 3), 4);
    EXPECT_EQ(text_find("abc", "z", 0), -1);
    // An empty needle counts once per boundary from the start position, which is length + 1 from 0
    // and 1 from the end.
    EXPECT_EQ(text_count("abc", "", 0), 4);
    EXPECT_EQ(text_count("abc", "", 4), 0);
    EXPECT_EQ(text_count("abc", "", 3), 1);
    EXPECT_EQ(text_count("aaaa", "aa", 0), 2);
    EXPECT_EQ(text_count("aaaa", "a", 1), 3);
    EXPECT_EQ(text_count("éé", "", 0), 3);
}

TEST(StrText, Widening) {
    // An odd amount of padding goes by the width: 3 spaces put 2 on the left for width 5, but 1 on
    // the left for width 6.
    EXPECT_EQ(text_justify("ab", 5, "", Justify::Center), "  ab ");
    EXPECT_EQ(text_justify("abc", 6, "", Justify::Center), " abc  ");
    EXPECT_EQ(text_justify("a", 4, "*", Justify::Center), "*a**");
    // The first character of the fill is used, and an empty fill means a space.
    EXPECT_EQ(text_justify("ab", 4, "*-", Justify::Left), "ab**");
    EXPECT_EQ(text_justify("ab", 4, "", Justify::Right), "  ab");
    EXPECT_EQ(text_justify("ab", -3, "", Justify::Left), "ab");
    EXPECT_EQ(text_justify("é", 3, "ü", Justify::Right), "üüé");
    // Zeros go after the sign, and the sign counts towards the width: 6 - 3 = 3 zeros.
    EXPECT_EQ(text_zfill("-42", 6), "-00042");
    EXPECT_EQ(text_zfill("+7", 1), "+7");
    EXPECT_EQ(text_zfill("7", 1), "7");
    EXPECT_EQ(text_zfill("7", 3), "007");
    EXPECT_EQ(text_zfill("", 2), "00");
}

TEST(StrText, WideningBeyondAnyAllocationIsAFault) {
    EXPECT_THROW(text_justify("a", std::int64_t{1} << 40, "", Justify::Left), InternalFault);
    // The fill takes two bytes per character, so the byte size is about twice the width, close to
    // 2**63. Such requests must end in InternalFault and not in a wrapped size.
    EXPECT_THROW(text_justify("a", std::int64_t{1} << 62, "é", Justify::Center), InternalFault);
    EXPECT_THROW(text_zfill("1", INT64_MAX), InternalFault);
}

}  // namespace
}  // namespace quorin
