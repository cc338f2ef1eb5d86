// The method families of lists, tuples, dicts and sets. Mutating methods
// change the receiver's block in place and return None; every container a
// method returns is a new block of copies. A failing method changes nothing.
#include <optional>
#include <string>
#include <vector>

#include "runtime/methods.hpp"

namespace quorin {
namespace {

PyError no_method(std::string_view name) { return PyError::unsupported("method ." + std::string(name)); }

// The receiver's items, copied under shared access.
std::vector<PyValue> snapshot(PyList& l) {
    // The guard is released only after the return value has been copied, so the caller gets a
    // consistent vector it can scan without holding access.
    SharedAccess read(l.access);
    return l.items;
}

// A linear search by py_eq, so equality alone decides a match and the first equal item wins. The
// position is meaningful only for the vector that was passed in.
std::optional<std::size_t> position_in(const std::vector<PyValue>& items, const PyValue& x) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (py_eq(items[i], x)) return i;
    return std::nullopt;
}

bool contains(const std::vector<PyValue>& items, const PyValue& x) { return position_in(items, x).has_value(); }

// First position of an item equal to x, scanned under shared access to the list.
std::optional<std::size_t> find_in_list(PyList& l, const PyValue& x) {
    // Works on the live items to spare the copy that snapshot makes; access is given back on
    // return, so a caller may then ask for exclusive access.
    SharedAccess read(l.access);
    for (std::size_t i = 0; i < l.items.size(); ++i)
        if (py_eq(l.items[i], x)) return i;
    return std::nullopt;
}

void push_item(PyList& l, PyValue x) {
    ExclusiveAccess write(l.access);
    l.items.push_back(std::move(x));
}

// index and count of lists and tuples, over a snapshot of the items.
PyResult sequence_method(const std::vector<PyValue>& items, std::string_view name, std::span<const PyValue> args) {
    PY_TRY(PyValue x, method_arg(args, 0, name));
    if (name == "index") {
        if (auto p = position_in(items, x)) return py_int(static_cast<std::int64_t>(*p));
        return PyError::value(py_repr(x) + " is not in list");
    }
    // Reached for any name but index, so callers must pass only index or count.
    std::int64_t n = 0;
    for (const PyValue& it : items)
        if (py_eq(it, x)) ++n;
    return py_int(n);
}

std::optional<std::size_t> find_key(PyDict& d, const PyValue& key) {
    SharedAccess read(d.access);
    for (std::size_t i = 0; i < d.pairs.size(); ++i)
        if (py_eq(d.pairs[i].first, key)) return i;
    return std::nullopt;
}

}  // namespace

PyResult list_method(const PyValue& receiver, std::string_view name, std::span<const PyValue> args) {
    // A reference to the block behind the receiver: changes made through it are seen by whoever
    // shares the block, although the receiver itself is const.
    PyList& l = receiver.list();
    if (name == "append") {
        PY_TRY(PyValue x, method_arg(args, 0, name));
        push_item(l, std::move(x));
        return py_none();
    }
    if (name == "extend") {
        PY_TRY(PyValue other, method_arg(args, 0, name));
        // A snapshot first: a list extended with itself doubles once.
        PY_TRY(std::vector<PyValue> items, collect_items(other));
        // Taken only once collection is over, so a source that cannot be collected returns its
        // error with the list untouched.
        ExclusiveAccess write(l.access);
        for (auto& it : items) l.items.push_back(std::move(it));
        return py_none();
    }
    if (name == "insert") {
        // Both arguments are fetched and converted before access is taken, so a missing or
        // non-integer one leaves the list as it was.
        PY_TRY(PyValue pos_value, method_arg(args, 0, name));
        PY_TRY(std::int64_t i, py_as_i64(pos_value));
        PY_TRY(PyValue x, method_arg(args, 1, name));
        ExclusiveAccess write(l.access);
        const std::int64_t n = static_cast<std::int64_t>(l.items.size());
        // Out-of-range positions are clamped, not refused. With n = 3, -1 becomes 2 and lands
        // before the last item, -10 becomes 0, and 10 becomes 3, which appends.
        if (i < 0) i = std::max<std::int64_t>(i + n, 0);
        if (i > n) i = n;
        l.items.insert(l.items.begin() + i, std::move(x));
        return py_none();
    }
    if (name == "pop") {
        std::size_t n;
        {
            SharedAccess read(l.access);
            n = l.items.size();
        }
        if (n == 0) return PyError::index();
        // Without an argument the last item is popped. The empty case has returned by now, so this
        // is at least 0.
        std::int64_t i = static_cast<std::int64_t>(n) - 1;
        if (!args.empty()) {
            PY_TRY(i, py_as_i64(args[0]));
            // Unlike insert, pop refuses positions outside the list: with n = 4, -1 becomes 3,
            // while -5 becomes -1 and gives an index error.
            if (i < 0) i += static_cast<std::int64_t>(n);
            if (i < 0 || i >= static_cast<std::int64_t>(n)) return PyError::index();
        }
        ExclusiveAccess write(l.access);
        // The item is moved out before the erase, which shifts the later items down over its slot.
        PyValue out = std::move(l.items[static_cast<std::size_t>(i)]);
        l.items.erase(l.items.begin() + i);
        return out;
    }
    if (name == "remove") {
        PY_TRY(PyValue x, method_arg(args, 0, name));
        auto p = find_in_list(l, x);
        if (!p) return PyError::value("list.remove(x): x not in list");
        ExclusiveAccess write(l.access);
        l.items.erase(l.items.begin() + static_cast<std::ptrdiff_t>(*p));
        return py_none();
    }
    if (name == "clear") {
        std::vector<PyValue> old;
        {
            ExclusiveAccess write(l.access);
            old.swap(l.items);
        }
        return py_none();  // `old` releases the items after access is given back
    }
    if (name == "copy") return new_list(snapshot(l));
    // Comparing against a snapshot means no access to the list is held while the items are
    // compared.
    if (name == "index" || name == "count") return sequence_method(snapshot(l), name, args);
    // add and update give a list set-like behaviour: an item equal to one already present is not
    // appended, and the call still succeeds.
    if (name == "add") {
        PY_TRY(PyValue x, method_arg(args, 0, name));
        if (!find_in_list(l, x)) push_item(l, std::move(x));
        return py_none();
    }
    if (name == "update") {
        PY_TRY(PyValue other, method_arg(args, 0, name));
        PY_TRY(std::vector<PyValue> items, collect_items(other));
        // The live list is searched again for each item, so repeats within the source are caught
        // too: [1] updated with 2, 2 becomes [1, 2].
        for (auto& it : items)
            if (!find_in_list(l, it)) push_item(l, std::move(it));
        return py_none();
    }
    return no_method(name);
}

PyResult tuple_method(const PyValue& receiver, std::string_view name, std::span<const PyValue> args) {
    if (name == "index" || name == "count") return sequence_method(receiver.tuple().items, name, args);
    return no_method(name);
}

PyResult dict_method(const PyValue& receiver, std::string_view name, std::span<const PyValue> args) {
    PyDict& d = receiver.dict();
    if (name == "get") {
        PY_TRY(PyValue key, method_arg(args, 0, name));
        {
            SharedAccess read(d.access);
            for (const auto& [k, v] : d.pairs)
                if (py_eq(k, key)) return v;
        }
        // The fallback is returned without being stored in the dict.
        return args.size() > 1 ? args[1] : py_none();
    }
    if (name == "pop") {
        PY_TRY(PyValue key, method_arg(args, 0, name));
        auto p = find_key(d, key);
        if (!p) {
            // The argument count decides, not the value, so an explicit None default is returned
            // instead of raising a key error.
            if (args.size() > 1) return args[1];
            return PyError::key(py_repr(key));
        }
        ExclusiveAccess write(d.access);
        PyValue out = std::move(d.pairs[*p].second);
        d.pairs.erase(d.pairs.begin() + static_cast<std::ptrdiff_t>(*p));
        return out;
    }
    if (name == "keys" || name == "values" || name == "items") {
        std::vector<PyValue> out;
        // Held for the whole loop so that the result reflects one state of the dict. It is a plain
        // list in pair order, and later changes to the dict do not show in it.
        SharedAccess read(d.access);
        out.reserve(d.pairs.size());
        for (const auto& [k, v] : d.pairs) {
            if (name == "keys")
                out.push_back(k);
            else if (name == "values")
                out.push_back(v);
            else
                out.push_back(new_tuple({k, v}));
        }
        return new_list(std::move(out));
    }
    if (name == "copy") {
        std::vector<std::pair<PyValue, PyValue>> pairs;
        {
            SharedAccess read(d.access);
            pairs = d.pairs;
        }
        return new_dict(std::move(pairs));
    }
    if (name == "clear") {
        // Declared outside the inner block so that the removed pairs are destroyed after exclusive
        // access has ended.
        std::vector<std::pair<PyValue, PyValue>> old;
        {
            ExclusiveAccess write(d.access);
            old.swap(d.pairs);
        }
        return py_none();
    }
    if (name == "update") {
        PY_TRY(PyValue other, method_arg(args, 0, name));
        if (other.tag() != PyTag::Dict) return PyError::unsupported("dict.update with a non-dict");
        // Copy the pairs first so that a dict updated with itself is read before it is written.
        std::vector<std::pair<PyValue, PyValue>> pairs;
        {
            SharedAccess read(other.dict().access);
            pairs = other.dict().pairs;
        }
        // These pairs are a private copy, so the values can be moved out without disturbing the
        // source dict.
        for (auto& [k, v] : pairs) {
            PY_TRY(PyValue ignored, py_setitem(receiver, k, std::move(v)));
            (void)ignored;
        }
        return py_none();
    }
    return no_method(name);
}

PyResult set_method(const PyValue& receiver, std::string_view name, std::span<const PyValue> args) {
    // A set keeps its items in a list block, in insertion order and without a hash table. Nothing
    // in the block itself prevents equal items, so each branch that adds must check membership
    // first; the unchecked constructors below rely on that.
    PyList& l = receiver.list();
    const std::vector<PyValue> s = snapshot(l);
    // These three treat their argument as the element itself. Collecting it like the others would
    // try to iterate over the element, so adding a plain number would fail.
    const bool takes_item = name == "add" || name == "remove" || name == "discard";
    // Every argument is collected before the name is looked up, unsupported names included.
    std::vector<std::vector<PyValue>> others;
    if (!takes_item) {
        others.reserve(args.size());
        for (const PyValue& a : args) {
            PY_TRY(std::vector<PyValue> items, collect_items(a));
            others.push_back(std::move(items));
        }
    }
    // Installs a finished vector in one step under exclusive access. The former items move to
    // `old` and are destroyed only after the inner block has given access back.
    auto replace_items = [&](std::vector<PyValue> items) {
        std::vector<PyValue> old;
        {
            ExclusiveAccess write(l.access);
            old.swap(l.items);
            l.items = std::move(items);
        }
        return py_none();
    };
    // With no arguments the loop does not run and the answer is true, as it is in in_none;
    // intersection and difference called with nothing therefore keep every item.
    auto in_all = [&](const PyValue& x) {
        for (const auto& o : others)
            if (!contains(o, x)) return false;
        return true;
    };
    auto in_none = [&](const PyValue& x) {
        for (const auto& o : others)
            if (contains(o, x)) return false;
        return true;
    };

    if (name == "add") {
        PY_TRY(PyValue x, method_arg(args, 0, name));
        if (!contains(s, x)) push_item(l, std::move(x));
        return py_none();
    }
    if (name == "remove" || name == "discard") {
        PY_TRY(PyValue x, method_arg(args, 0, name));
        auto p = position_in(s, x);
        // remove and discard differ only when the item is absent: remove reports a key error,
        // discard succeeds quietly.
        if (!p) {
            if (name == "remove") return PyError::key(py_repr(x));
            return py_none();
        }
        // Lives outside the inner block so that the removed item is released after access is given
        // back.
        PyValue gone;
        {
            ExclusiveAccess write(l.access);
            gone = std::move(l.items[*p]);
            l.items.erase(l.items.begin() + static_cast<std::ptrdiff_t>(*p));
        }
        return py_none();
    }
    if (name == "pop") {
        if (s.empty()) return PyError::key("'pop from an empty set'");
        ExclusiveAccess write(l.access);
        // Takes the first item in stored order, so the result is predictable.
        PyValue out = std::move(l.items.front());
        l.items.erase(l.items.begin());
        return out;
    }
    if (name == "clear") return replace_items({});
    // The snapshot is already free of equal items, so no new check for duplicates is needed.
    if (name == "copy") return new_set_unchecked(s);
    if (name == "union" || name == "update") {
        // Membership is tested against the growing result, not against s, so repeats within or
        // between the arguments enter once: {1} with [2, 2] and [2, 3] gives 1, 2, 3.
        std::vector<PyValue> r = s;
        for (const auto& o : others)
            for (const PyValue& x : o)
                if (!contains(r, x)) r.push_back(x);
        if (name == "union") return new_set_unchecked(std::move(r));
        return replace_items(std::move(r));
    }
    if (name == "intersection" || name == "intersection_update" || name == "difference" ||
        name == "difference_update") {
        // The start of the name chooses the filter and its ending chooses between a new set and a
        // change in place. For {1, 2, 3} with [2, 3] and [3, 4], intersection keeps 3 and
        // difference keeps 1; survivors stay in the receiver's order.
        const bool keep_common = name.starts_with("intersection");
        std::vector<PyValue> r;
        for (const PyValue& x : s)
            if (keep_common ? in_all(x) : in_none(x)) r.push_back(x);
        if (!name.ends_with("_update")) return new_set_unchecked(std::move(r));
        return replace_items(std::move(r));
    }
    if (name == "symmetric_difference") {
        PY_TRY(PyValue other, method_arg(args, 0, name));
        PY_TRY(std::vector<PyValue> items, collect_items(other));
        // Repeats are dropped first, since the last loop tests only against s and would add a
        // repeated item twice: {1, 2} with [2, 3, 3] reduces to 2, 3 and gives 1, 3.
        std::vector<PyValue> dedup;
        for (auto& x : items)
            if (!contains(dedup, x)) dedup.push_back(std::move(x));
        std::vector<PyValue> r;
        for (const PyValue& x : s)
            if (!contains(dedup, x)) r.push_back(x);
        for (const PyValue& x : dedup)
            if (!contains(s, x)) r.push_back(x);
        return new_set_unchecked(std::move(r));
    }
    if (name == "issubset" || name == "issuperset" || name == "isdisjoint") {
        PY_TRY(PyValue other, method_arg(args, 0, name));
        if (name == "issuperset") {
            PY_TRY(std::vector<PyValue> items, collect_items(other));
            for (const PyValue& x : items)
                if (!contains(s, x)) return py_bool(false);
            return py_bool(true);
        }
        // Present for certain: method_arg has already returned an error for an empty argument
        // list, and these names are not among those whose arguments go uncollected.
        const auto& o1 = others[0];
        if (name == "issubset") {
            for (const PyValue& x : s)
                if (!contains(o1, x)) return py_bool(false);
            return py_bool(true);
        }
        // An empty receiver skips the loop, so it is disjoint from everything, just as it is a
        // subset of everything above.
        for (const PyValue& x : s)
            if (contains(o1, x)) return py_bool(false);
        return py_bool(true);
    }
    return PyError::unsupported("method set." + std::string(name));
}

}  // namespace quorin
