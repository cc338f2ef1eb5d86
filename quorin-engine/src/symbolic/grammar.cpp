// Python's expression grammar over the reader's tokens. Only the arithmetic core becomes real
// nodes; every other construct is kept as an opaque node with its size, so that the size
// limit applies before it is refused.
#include <algorithm>
#include <array>

#include "base/textspan.hpp"
#include "runtime/number_text.hpp"
#include "symbolic/reader.hpp"

namespace quorin {

namespace {

using Kind = ExprToken::Kind;

// Builds one expression tree from a token list by recursive descent. Each grammar level is a
// method that calls the next tighter one, from tuples and conditionals down to names and literals;
// parentheses and call arguments lead back up to the loose levels. All levels share one position
// that only moves forward, so a branch is chosen by looking at the next one or two tokens and is
// not undone. A null result means the text is refused, and callers hand it on at once. Sizes are
// summed on the way up for opaque nodes, while node_weight() works them out on demand for real
// ones.
constexpr std::array<std::string_view, 35> kKeywords = {
    "False", "None",     "True",  "and",    "as",   "assert", "async",  "await",    "break",
    "class", "continue", "def",   "del",    "elif", "else",   "except", "finally",  "for",
    "from",  "global",   "if",    "import", "in",   "is",     "lambda", "nonlocal", "not",
    "or",    "pass",     "raise", "return", "try",  "while",  "with",   "yield"};

bool is_keyword(std::string_view s) { return std::find(kKeywords.begin(), kKeywords.end(), s) != kKeywords.end(); }

// The weight passed in must already be the whole total, children included: the caller drops the
// parsed children, so nothing can be added up from them later.
ExprNodePtr opaque(std::uint64_t weight) {
    auto n = std::make_unique<ExprNode>();
    n->kind = ExprNode::Kind::Opaque;
    n->weight = weight;
    return n;
}

// Takes ownership of both operands, left first. The operator is a single char, which is why
// power() passes '^' for the two-character "**".
ExprNodePtr binop(char op, ExprNodePtr l, ExprNodePtr r) {
    auto n = std::make_unique<ExprNode>();
    n->kind = ExprNode::Kind::BinOp;
    n->op = op;
    n->children.push_back(std::move(l));
    n->children.push_back(std::move(r));
    return n;
}

// Holds a reference to the token vector, so the tokens must outlive the parser. The last token
// must be End, since the loops rely on meeting it to stop.
class Parser {
public:
    explicit Parser(const std::vector<ExprToken>& t) : t_(t) {}

    // Entry level, where a tuple needs no parentheses. A comma after the first item turns the
    // whole into an opaque tuple of weight 2 plus its items: "1, 2" gives 2 + 1 + 1 = 4.
    ExprNodePtr expression() {
        ExprNodePtr first = item();
        if (!first) return nullptr;
        if (is_op(",")) {
            std::uint64_t w = 2 + node_weight(*first);
            while (is_op(",")) {
                ++pos_;
                // A trailing comma is allowed, so "1," is a tuple of one item with weight 3.
                if (peek().kind == Kind::End) break;
                ExprNodePtr next = item();
                if (!next) return nullptr;
                w += node_weight(*next);
            }
            first = opaque(w);
        }
        // Leftover tokens refuse the whole text; without this test "x y" would be read as just x.
        if (peek().kind != Kind::End) return nullptr;
        return first;
    }

private:
    // Reading past the end gives the last token again, so lookahead needs no bounds check of its
    // own. The list must not be empty, or size() - 1 would wrap around.
    const ExprToken& peek(std::size_t ahead = 0) const { return t_[std::min(pos_ + ahead, t_.size() - 1)]; }
    bool is_op(std::string_view s, std::size_t ahead = 0) const {
        const ExprToken& k = peek(ahead);
        return k.kind == Kind::Operator && k.text == s;
    }
    bool is_name(std::string_view s, std::size_t ahead = 0) const {
        const ExprToken& k = peek(ahead);
        return k.kind == Kind::Identifier && k.text == s;
    }

    // Adds the two forms allowed only where a tuple element may stand: a starred value and a ":="
    // assignment. Anything else is a plain test().
    ExprNodePtr item() {
        if (is_op("*")) {
            ++pos_;
            ExprNodePtr e = or_expr();
            if (!e) return nullptr;
            return opaque(2 + node_weight(*e));
        }
        ExprNodePtr a = test();
        if (!a) return nullptr;
        if (is_op(":=")) {
            ++pos_;
            ExprNodePtr b = test();
            if (!b) return nullptr;
            return opaque(1 + node_weight(*a) + node_weight(*b));
        }
        return a;
    }

    ExprNodePtr test() {
        if (is_name("lambda")) {
            ++pos_;
            std::uint64_t names = 0;
            // The header is scanned token by token, not parsed: non-keyword names are counted and
            // the listed signs pass. End is neither, so a lambda without ":" is refused here
            // instead of looping. For "lambda x: x" the weight is 2 + 2 * 1 + 2 = 6.
            while (!is_op(":")) {
                const ExprToken& k = peek();
                if (k.kind == Kind::Identifier && !is_keyword(k.text)) {
                    ++names;
                } else if (!(k.kind == Kind::Operator &&
                             (k.text == "*" || k.text == "**" || k.text == "," || k.text == "/" || k.text == "="))) {
                    return nullptr;
                }
                ++pos_;
            }
            ++pos_;
            ExprNodePtr body = test();
            if (!body) return nullptr;
            return opaque(2 + 2 * names + node_weight(*body));
        }
        ExprNodePtr a = or_test();
        if (!a) return nullptr;
        // The condition is read by or_test() and the last branch by test(), so a chain such as "a
        // if b else c if d else e" nests to the right.
        if (is_name("if")) {
            ++pos_;
            ExprNodePtr cond = or_test();
            if (!cond || !is_name("else")) return nullptr;
            ++pos_;
            ExprNodePtr other = test();
            if (!other) return nullptr;
            return opaque(1 + node_weight(*a) + node_weight(*cond) + node_weight(*other));
        }
        return a;
    }

    // Folds a whole run of one word into a single flat node: "a and b and c" weighs 2 + 2 + 2 + 2
    // = 8. Without the word, the operand, or its null, is handed back unchanged, so plain
    // arithmetic passes through this level as real nodes.
    template <class Next>
    ExprNodePtr joined_by_name(std::string_view word, Next next) {
        ExprNodePtr a = (this->*next)();
        if (!a || !is_name(word)) return a;
        std::uint64_t w = 2 + node_weight(*a);
        while (is_name(word)) {
            ++pos_;
            ExprNodePtr b = (this->*next)();
            if (!b) return nullptr;
            w += node_weight(*b);
        }
        return opaque(w);
    }
    ExprNodePtr or_test() { return joined_by_name("or", &Parser::and_test); }
    ExprNodePtr and_test() { return joined_by_name("and", &Parser::not_test); }

    // Calls itself, so "not not a" nests, and binds looser than a comparison: "not a < b" negates
    // the whole of "a < b".
    ExprNodePtr not_test() {
        if (is_name("not")) {
            ++pos_;
            ExprNodePtr a = not_test();
            if (!a) return nullptr;
            return opaque(2 + node_weight(*a));
        }
        return comparison();
    }

    // The length of the comparison operator at the position: 0 when there is none.
    std::size_t comparison_operator() const {
        static constexpr std::array<std::string_view, 6> ops = {"<", ">", "==", ">=", "<=", "!="};
        const ExprToken& k = peek();
        if (k.kind == Kind::Operator && std::find(ops.begin(), ops.end(), k.text) != ops.end()) return 1;
        if (is_name("in")) return 1;
        if (is_name("is")) return is_name("not", 1) ? 2 : 1;
        if (is_name("not")) return 1;  // must be followed by "in"; checked by the caller
        return 0;
    }

    // A chain is one flat node: one for the comparison, one for each operator, and the operands.
    // "a < b < c" gives 1 + 2 + 6 = 9.
    ExprNodePtr comparison() {
        ExprNodePtr a = or_expr();
        if (!a) return nullptr;
        std::uint64_t k = 0, w = node_weight(*a);
        while (std::size_t n = comparison_operator()) {
            // Only "not in" starts with "not" here, because "is not" is still standing on its
            // "is". The length is therefore raised to 2 by hand, and "a not b" is refused.
            if (is_name("not")) {
                if (!is_name("in", 1)) return nullptr;
                n = 2;
            }
            pos_ += n;
            ExprNodePtr b = or_expr();
            if (!b) return nullptr;
            ++k;
            w += node_weight(*b);
        }
        if (k == 0) return a;
        return opaque(1 + k + w);
    }

    // Left-associative and nested, unlike joined_by_name(): each operator wraps what came before
    // and costs 2. "a | b | c" weighs 2 + 2 + 2 = 6 after the first step and 2 + 6 + 2 = 10 after
    // the second.
    template <class Next>
    ExprNodePtr opaque_level(std::initializer_list<std::string_view> ops, Next next) {
        ExprNodePtr a = (this->*next)();
        if (!a) return nullptr;
        while (true) {
            bool found = false;
            for (auto op : ops) found = found || is_op(op);
            if (!found) return a;
            ++pos_;
            ExprNodePtr b = (this->*next)();
            if (!b) return nullptr;
            a = opaque(2 + node_weight(*a) + node_weight(*b));
        }
    }
    ExprNodePtr or_expr() { return opaque_level({"|"}, &Parser::and_expr); }
    ExprNodePtr and_expr() { return opaque_level({"&"}, &Parser::shift_expr); }
    ExprNodePtr shift_expr() { return opaque_level({"<<", ">>"}, &Parser::arith_expr); }

    ExprNodePtr arith_expr() {
        ExprNodePtr a = term();
        if (!a) return nullptr;
        // Looping, rather than recursing on the right, keeps subtraction left-associative: "a - b
        // - c" becomes (a - b) - c.
        while (is_op("+") || is_op("-")) {
            const char op = peek().text[0];
            ++pos_;
            ExprNodePtr b = term();
            if (!b) return nullptr;
            a = binop(op, std::move(a), std::move(b));
        }
        return a;
    }

    ExprNodePtr term() {
        ExprNodePtr a = factor();
        if (!a) return nullptr;
        while (true) {
            if (is_op("*") || is_op("/")) {
                const char op = peek().text[0];
                ++pos_;
                ExprNodePtr b = factor();
                if (!b) return nullptr;
                a = binop(op, std::move(a), std::move(b));
            } else if (is_op("//") || is_op("%") || is_op("@")) {
                ++pos_;
                ExprNodePtr b = factor();
                if (!b) return nullptr;
                a = opaque(2 + node_weight(*a) + node_weight(*b));
            } else {
                return a;
            }
        }
    }

    // A sign applies to the result of another factor(), which includes any power, so "-x**2" is
    // -(x**2) and "--x" nests.
    ExprNodePtr factor() {
        if (is_op("+") || is_op("-")) {
            const char op = peek().text[0];
            ++pos_;
            ExprNodePtr a = factor();
            if (!a) return nullptr;
            auto n = std::make_unique<ExprNode>();
            n->kind = ExprNode::Kind::UnaryOp;
            n->op = op;
            n->children.push_back(std::move(a));
            return n;
        }
        if (is_op("~")) {
            ++pos_;
            ExprNodePtr a = factor();
            if (!a) return nullptr;
            return opaque(2 + node_weight(*a));
        }
        if (is_name("await")) return nullptr;
        return power();
    }

    ExprNodePtr power() {
        ExprNodePtr a = primary();
        if (!a) return nullptr;
        if (is_op("**")) {
            ++pos_;
            // Reading the exponent with factor() allows a sign in it, as in "2**-1", and makes
            // powers right-associative: "2**3**2" is 2**(3**2).
            ExprNodePtr b = factor();
            if (!b) return nullptr;
            return binop('^', std::move(a), std::move(b));
        }
        return a;
    }

    // Applies calls and attribute accesses from left to right until neither follows. An attribute
    // keeps only its size, so "x.y" weighs 2 + 2 = 4, and a later call on it has no plain name to
    // keep. A null from atom() or call() ends the loop and is returned.
    ExprNodePtr primary() {
        ExprNodePtr a = atom();
        while (a) {
            if (is_op("(")) {
                ++pos_;
                a = call(std::move(a));
            } else if (is_op(".")) {
                ++pos_;
                const ExprToken& k = peek();
                if (k.kind != Kind::Identifier || is_keyword(k.text)) return nullptr;
                ++pos_;
                a = opaque(2 + node_weight(*a));
            } else {
                break;
            }
        }
        return a;
    }

    ExprNodePtr atom() {
        const ExprToken& k = peek();
        switch (k.kind) {
            case Kind::Identifier: {
                ++pos_;
                // These three are also in the keyword list, so they must be handled before the
                // keyword test below refuses them. The Atom does not record which one it was.
                if (k.text == "True" || k.text == "False" || k.text == "None") {
                    auto n = std::make_unique<ExprNode>();
                    n->kind = ExprNode::Kind::Atom;
                    return n;
                }
                if (is_keyword(k.text)) return nullptr;
                auto n = std::make_unique<ExprNode>();
                n->kind = ExprNode::Kind::Name;
                n->text = k.text;
                return n;
            }
            case Kind::Number: ++pos_; return parse_number_literal(k.text);
            case Kind::String: {
                while (peek().kind == Kind::String) ++pos_;
                auto n = std::make_unique<ExprNode>();
                n->kind = ExprNode::Kind::Atom;
                return n;
            }
            case Kind::Operator: break;
            case Kind::End: return nullptr;
        }
        if (is_op("...")) {
            ++pos_;
            auto n = std::make_unique<ExprNode>();
            n->kind = ExprNode::Kind::Atom;
            return n;
        }
        if (!is_op("(")) return nullptr;
        ++pos_;
        // Parentheses have three outcomes: empty ones are a tuple of weight 2, a single item comes
        // back as it is at no extra weight, and a comma or "for" makes an opaque tuple or
        // generator.
        if (is_op(")")) {
            ++pos_;
            return opaque(2);
        }
        ExprNodePtr first = item();
        if (!first) return nullptr;
        if (is_name("for")) {
            auto w = comprehension(node_weight(*first));
            if (!w || !is_op(")")) return nullptr;
            ++pos_;
            return opaque(*w);
        }
        if (is_op(")")) {
            ++pos_;
            return first;
        }
        if (!is_op(",")) return nullptr;
        std::uint64_t w = 2 + node_weight(*first);
        while (is_op(",")) {
            ++pos_;
            if (is_op(")")) break;
            ExprNodePtr next = item();
            if (!next) return nullptr;
            w += node_weight(*next);
        }
        if (!is_op(")")) return nullptr;
        ++pos_;
        return opaque(w);
    }

    // Entered after the "(" has been consumed. Only positional arguments survive as nodes; keyword
    // arguments, star arguments and generators are reduced to their weight.
    ExprNodePtr call(ExprNodePtr callee) {
        std::uint64_t keyword_weight = 0, star_weight = 0;
        bool keyword_seen = false;
        std::vector<ExprNodePtr> positional;
        while (!is_op(")")) {
            // The second token of lookahead tells the keyword argument "k=1" from a positional one
            // that merely begins with a name.
            if (peek().kind == Kind::Identifier && is_op("=", 1)) {
                pos_ += 2;
                ExprNodePtr v = test();
                if (!v) return nullptr;
                keyword_weight += node_weight(*v) + 1;
                keyword_seen = true;
            } else if (is_op("*")) {
                ++pos_;
                ExprNodePtr v = test();
                if (!v) return nullptr;
                star_weight += node_weight(*v) + 2;
            } else if (is_op("**")) {
                ++pos_;
                ExprNodePtr v = test();
                if (!v) return nullptr;
                star_weight += node_weight(*v) + 1;
                keyword_seen = true;
            } else {
                ExprNodePtr v = test();
                if (!v) return nullptr;
                if (is_name("for")) {
                    auto w = comprehension(node_weight(*v));
                    if (!w) return nullptr;
                    star_weight += *w;
                } else {
                    // A positional argument after a keyword or "**" argument refuses the call, as
                    // in "f(k=1, x)".
                    if (keyword_seen) return nullptr;
                    positional.push_back(std::move(v));
                }
            }
            if (is_op(",")) {
                ++pos_;
            } else if (!is_op(")")) {
                return nullptr;
            }
        }
        ++pos_;
        // Each star argument or generator adds at least 1, so zero proves there were none. For a
        // Call, weight holds the keyword part alone: "f(x, k=1)" stores 2, and node_weight() makes
        // it 3 + 2 + 2 = 7.
        if (star_weight == 0 && callee->kind == ExprNode::Kind::Name) {
            auto n = std::make_unique<ExprNode>();
            n->kind = ExprNode::Kind::Call;
            n->text = callee->text;
            n->children = std::move(positional);
            n->weight = keyword_weight;
            return n;
        }
        std::uint64_t w = 1 + node_weight(*callee) + keyword_weight + star_weight;
        for (const auto& p : positional) w += node_weight(*p);
        return opaque(w);
    }

    std::optional<std::uint64_t> comprehension(std::uint64_t element_weight) {
        std::uint64_t w = 1 + element_weight;
        while (is_name("for")) {
            ++pos_;
            // or_expr() stops before "in"; a looser level would swallow "x in y" as a comparison.
            // The source and filters use or_test() for a like reason, so that a following "if" is
            // not taken for a conditional expression. "x for x in y" weighs 3 + 5 = 8.
            ExprNodePtr target = or_expr();
            if (!target || !is_name("in")) return std::nullopt;
            ++pos_;
            ExprNodePtr source = or_test();
            if (!source) return std::nullopt;
            std::uint64_t clause = 1 + node_weight(*target) + node_weight(*source);
            while (is_name("if")) {
                ++pos_;
                ExprNodePtr cond = or_test();
                if (!cond) return std::nullopt;
                clause += node_weight(*cond);
            }
            w += clause;
        }
        return w;
    }

    const std::vector<ExprToken>& t_;
    std::size_t pos_ = 0;
};

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

// The stored weight is the full size only for Opaque and an addend for Call; the other kinds
// ignore it. Callers should ask here rather than read the field.
std::uint64_t node_weight(const ExprNode& n) {
    switch (n.kind) {
        case ExprNode::Kind::Int:
        case ExprNode::Kind::Float:
        case ExprNode::Kind::Atom: return 1;
        case ExprNode::Kind::Name: return 2;
        case ExprNode::Kind::BinOp: return 2 + node_weight(*n.children[0]) + node_weight(*n.children[1]);
        case ExprNode::Kind::UnaryOp: return 2 + node_weight(*n.children[0]);
        case ExprNode::Kind::Call: {
            std::uint64_t w = 3 + n.weight;
            for (const auto& c : n.children) w += node_weight(*c);
            return w;
        }
        case ExprNode::Kind::Opaque: return n.weight;
    }
    return 0;
}

ExprNodePtr parse_number_literal(std::string_view raw) {
    // Refusing an underscore at either end also guarantees that the neighbours read in the loop
    // below exist.
    if (raw.empty() || raw.front() == '_' || raw.back() == '_') return nullptr;
    std::string s;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '_') {
            if (!is_hex_digit(raw[i - 1]) || !is_hex_digit(raw[i + 1])) return nullptr;
            continue;
        }
        s += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    if (s.empty()) return nullptr;
    if (all_ascii_digits(s)) {
        // Leading zeros are refused for an integer unless all digits are zero: "007" fails, "000"
        // is 0. "01.5" is not all digits, so it goes on to the float path.
        if (s.size() > 1 && s[0] == '0' && s.find_first_not_of('0') != std::string::npos) return nullptr;
        auto n = std::make_unique<ExprNode>();
        n->kind = ExprNode::Kind::Int;
        n->int_value = mpz_class(s, 10);
        return n;
    }
    const std::size_t e = s.find('e');
    const std::string mantissa = s.substr(0, e);
    if (mantissa.empty() || mantissa == ".") return nullptr;
    if (std::count(mantissa.begin(), mantissa.end(), '.') > 1) return nullptr;
    // Only decimal digits and one point may precede the exponent, which also refuses prefixed
    // forms such as "0x1f" and suffixed ones such as "1j".
    if (!std::all_of(mantissa.begin(), mantissa.end(), [](char c) { return is_ascii_digit(c) || c == '.'; }))
        return nullptr;
    if (e != std::string::npos) {
        std::string_view ex = std::string_view(s).substr(e + 1);
        if (!ex.empty() && (ex[0] == '+' || ex[0] == '-')) ex.remove_prefix(1);
        if (!all_ascii_digits(ex)) return nullptr;
    } else if (mantissa.find('.') == std::string::npos) {
        return nullptr;
    }
    auto d = parse_float_text(s);
    if (!d) return nullptr;
    auto n = std::make_unique<ExprNode>();
    n->kind = ExprNode::Kind::Float;
    n->float_value = *d;
    return n;
}

ExprNodePtr parse_expression_tokens(const std::vector<ExprToken>& tokens) {
    if (tokens.empty()) return nullptr;
    return Parser(tokens).expression();
}

}  // namespace quorin
