// Genotype texts: a row of letter pairs, one pair per gene ("AaBb"), as the genotype figure
// reads and rewrites them.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/engine.hpp"
#include "core/input.hpp"

namespace quorin {

// A text input that reads as a genotype: its name, its trimmed text and one pair of letters
// per gene (1 to 8 genes).
struct GenotypeInput {
    std::string name;
    std::string text;
    std::vector<std::pair<char, char>> pairs;
};

// The allele pairs of a genotype text: after trimming, 2 to 16 ASCII letters, each pair one
// letter in either case ("Aa", "aA", "AA"). None for anything else.
std::optional<std::vector<std::pair<char, char>>> genotype_pairs(std::string_view text);
// The next input from `position` on, in request order, that the capability declares as "text"
// and whose display text is a genotype; `position` moves past it. None when the inputs are
// used up.
std::optional<GenotypeInput> next_genotype_input(const std::vector<InputEntry>& inputs,
                                                 const std::vector<InputDecl>& declared, std::size_t& position);
// The first letter of each gene in lower case ("AaBb" -> "ab").
std::string gene_letters(const std::vector<std::pair<char, char>>& pairs);
// The three genotypes of one gene: dominant twice, the mixed pair (as entered when its
// letters differ), recessive twice.
std::array<std::string, 3> gene_genotypes(char first, char second);
// Every gene's two letters in order, the gene at `index` written as `replacement`.
std::string genotype_with_gene(const std::vector<std::pair<char, char>>& pairs, std::size_t index,
                               std::string_view replacement);

}  // namespace quorin
