/*
 * Splits letter-pair texts into genes and writes them back with one gene changed.
 * next_genotype_input scans the request and lets genotype_pairs accept or reject each text; the
 * accepted pairs then feed the three helpers below, which rely on that validation. The only scan
 * state is the caller's position.
 */
#include "figures/genotype.hpp"

#include "base/textspan.hpp"
#include "core/solve_context.hpp"

namespace quorin {

namespace {

// Explicit ranges keep the test independent of locale and turn down every byte of a multi-byte
// UTF-8 character.
bool ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::optional<std::vector<std::pair<char, char>>> genotype_pairs(std::string_view text) {
    const std::string_view t = trim_unicode_white_space(text);
    // The even length also keeps t[i + 1] in range in the loop below.
    if (t.size() < 2 || t.size() > 16 || t.size() % 2 != 0) return std::nullopt;
    std::vector<std::pair<char, char>> pairs;
    for (std::size_t i = 0; i < t.size(); i += 2) {
        const char a = t[i], b = t[i + 1];
        if (!ascii_letter(a) || !ascii_letter(b) || lower(a) != lower(b)) return std::nullopt;
        pairs.emplace_back(a, b);
    }
    return pairs;
}

std::optional<GenotypeInput> next_genotype_input(const std::vector<InputEntry>& inputs,
                                                 const std::vector<InputDecl>& declared, std::size_t& position) {
    while (position < inputs.size()) {
        // Advances before any check, so rejected entries are not revisited and a repeated call
        // finds the following genotype.
        const InputEntry& e = inputs[position++];
        const InputDecl* decl = nullptr;
        for (const InputDecl& d : declared)
            if (d.symbol == e.name) {
                decl = &d;
                break;
            }
        if (!decl || decl->type != "text") continue;
        const auto text = display_text_of_input(e.value);
        if (!text) continue;
        auto pairs = genotype_pairs(*text);
        if (!pairs) continue;
        return GenotypeInput{e.name, std::string(trim_unicode_white_space(*text)), std::move(*pairs)};
    }
    return std::nullopt;
}

std::string gene_letters(const std::vector<std::pair<char, char>>& pairs) {
    std::string out;
    for (const auto& p : pairs) out += lower(p.first);
    return out;
}

std::array<std::string, 3> gene_genotypes(char first, char second) {
    // Entered 'a','A' stays "aA", while 'A','A' or 'a','a' gives "Aa".
    const std::string mixed = first != second ? std::string{first, second} : std::string{upper(first), lower(first)};
    return {std::string{upper(first), upper(first)}, mixed, std::string{lower(first), lower(first)}};
}

std::string genotype_with_gene(const std::vector<std::pair<char, char>>& pairs, std::size_t index,
                               std::string_view replacement) {
    std::string out;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        // With "AaBb", index 1 and "bb" the result is "Aabb"; an index past the last gene leaves
        // the text unchanged.
        if (i == index) {
            out += replacement;
        } else {
            out += pairs[i].first;
            out += pairs[i].second;
        }
    }
    return out;
}

}  // namespace quorin
