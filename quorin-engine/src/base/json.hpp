// JSON values that keep the order of object members and the text of numbers as written.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorin {

enum class JsonKind : std::uint8_t { Null, Bool, Number, String, Array, Object };

class JsonValue;
using JsonMember = std::pair<std::string, JsonValue>;
struct JsonChildren;

class JsonValue {
public:
    // No default member initialisers: clang 14 would then refuse to default-construct a
    // JsonValue inside containers named in the class itself.
    JsonValue() : kind_(JsonKind::Null), bool_(false) {}  // null
    JsonValue(const JsonValue& other);
    JsonValue& operator=(const JsonValue& other);
    JsonValue(JsonValue&&) noexcept = default;
    JsonValue& operator=(JsonValue&&) noexcept = default;
    ~JsonValue();

    static JsonValue null() { return JsonValue(); }
    static JsonValue boolean(bool b);
    // The text must be a JSON number; it is kept as given.
    static JsonValue number_text(std::string text);
    static JsonValue number(std::int64_t n);
    static JsonValue number(std::uint64_t n);
    static JsonValue number(int n) { return number(static_cast<std::int64_t>(n)); }
    static JsonValue string(std::string s);
    static JsonValue array(std::vector<JsonValue> items = {});
    static JsonValue object(std::vector<JsonMember> members = {});

    JsonKind kind() const { return kind_; }
    bool is_null() const { return kind_ == JsonKind::Null; }
    bool is_bool() const { return kind_ == JsonKind::Bool; }
    bool is_number() const { return kind_ == JsonKind::Number; }
    bool is_string() const { return kind_ == JsonKind::String; }
    bool is_array() const { return kind_ == JsonKind::Array; }
    bool is_object() const { return kind_ == JsonKind::Object; }

    // false for anything but a true boolean
    bool as_bool() const { return kind_ == JsonKind::Bool && bool_; }
    // The number's text as written, or the string's contents; empty for other kinds.
    const std::string& text() const { return text_; }
    // A number written as an integer (no point, no exponent) in the signed 64-bit range.
    std::optional<std::int64_t> as_i64() const;
    // A number written as a non-negative integer that fits in 64 bits.
    std::optional<std::uint64_t> as_count() const;
    // A number whose nearest double is finite (1e400 gives nothing).
    std::optional<double> as_f64() const;

    // Array items; empty for other kinds.
    const std::vector<JsonValue>& items() const;
    std::vector<JsonValue>& items();
    void push(JsonValue v) { items().push_back(std::move(v)); }

    // Object members in order; empty for other kinds.
    const std::vector<JsonMember>& members() const;
    std::vector<JsonMember>& members();
    // The value of the first member with this key.
    const JsonValue* find(std::string_view key) const;
    JsonValue* find(std::string_view key);
    // The position of the first member with this key.
    std::optional<std::size_t> position(std::string_view key) const;
    // Appends a member (a repeated key is kept as a second member).
    void add(std::string key, JsonValue v) { members().emplace_back(std::move(key), std::move(v)); }
    // Replaces the first member with this key, or appends one.
    void set(std::string key, JsonValue v);

    std::size_t size() const { return kind_ == JsonKind::Array ? items().size() : members().size(); }

    // Structural equality: numbers compare by their text, objects member by member in order.
    friend bool operator==(const JsonValue& a, const JsonValue& b);

private:
    JsonKind kind_;
    bool bool_;
    std::string text_;
    // Out of line, so that a number or a text, by far the most common values, stays small.
    std::unique_ptr<JsonChildren> children_;

    friend class JsonParser;
};

// The items of a list and the members of an object.
struct JsonChildren {
    std::vector<JsonValue> items;
    std::vector<JsonMember> members;
};

inline const std::vector<JsonValue>& JsonValue::items() const {
    static const std::vector<JsonValue> kNone;
    return children_ ? children_->items : kNone;
}

inline std::vector<JsonValue>& JsonValue::items() {
    if (!children_) children_ = std::make_unique<JsonChildren>();
    return children_->items;
}

inline const std::vector<JsonMember>& JsonValue::members() const {
    static const std::vector<JsonMember> kNone;
    return children_ ? children_->members : kNone;
}

inline std::vector<JsonMember>& JsonValue::members() {
    if (!children_) children_ = std::make_unique<JsonChildren>();
    return children_->members;
}

struct JsonError {
    std::string description;
    std::size_t line = 0;    // 1-based
    std::size_t column = 0;  // 1-based, in characters
    // "{description} at line {line} column {column}"
    std::string message() const;
};

struct JsonParsed {
    JsonValue value;
    std::optional<JsonError> error;
    explicit operator bool() const { return !error; }
};

// Nesting deeper than this is refused, so hostile input cannot exhaust the stack.
inline constexpr std::size_t kJsonMaxDepth = 128;

// Strict RFC 8259: exactly one value with optional white space around it, UTF-8 only.
JsonParsed json_parse(std::string_view text);

// Compact form: no blanks, no line breaks.
std::string json_write(const JsonValue& v);
void json_write_to(std::string& out, const JsonValue& v);
// Indented form for files people read (two blanks per level).
std::string json_write_pretty(const JsonValue& v);
// A string literal with the escapes of the compact writer.
void json_write_string(std::string& out, std::string_view s);

// Writes one compact JSON object straight into a text, member by member, for writers whose
// values are large (figure pictures) or already JSON: no JsonValue is built and nothing is
// copied twice. The object is closed by close() or, failing that, when the writer goes.
class JsonObjectWriter {
public:
    explicit JsonObjectWriter(std::string& out) : out_(out) { out_.push_back('{'); }
    JsonObjectWriter(const JsonObjectWriter&) = delete;
    JsonObjectWriter& operator=(const JsonObjectWriter&) = delete;
    ~JsonObjectWriter() { close(); }

    JsonObjectWriter& text(std::string_view key, std::string_view value) {
        json_write_string(key_(key), value);
        return *this;
    }
    // A value that is JSON already (a number's text, a nested object written before).
    JsonObjectWriter& raw(std::string_view key, std::string_view json) {
        key_(key) += json;
        return *this;
    }
    JsonObjectWriter& value(std::string_view key, const JsonValue& v) {
        json_write_to(key_(key), v);
        return *this;
    }
    void close() {
        if (open_) out_.push_back('}');
        open_ = false;
    }

private:
    std::string& key_(std::string_view key) {
        if (members_++) out_.push_back(',');
        json_write_string(out_, key);
        out_.push_back(':');
        return out_;
    }
    std::string& out_;
    std::size_t members_ = 0;
    bool open_ = true;
};

// Whether a text is a JSON number.
bool json_is_number_text(std::string_view s);

// The member of an object that may be absent: none when `v` is null or no object.
inline const JsonValue* json_member(const JsonValue* v, std::string_view key) {
    return v && v->is_object() ? v->find(key) : nullptr;
}

}  // namespace quorin
