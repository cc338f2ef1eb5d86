// libFuzzer target: the model document reader and the math node validator over any bytes, and
// the catalog reader over the same bytes. Every input must give a record or an error text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/catalog.hpp"
#include "app/math_node.hpp"
#include "app/model_doc.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto read = kalvor::read_model_document(text);
    if (read.data) {
        for (const auto& [id, cap] : read.data->caps) {
            if (cap.math) (void)kalvor::validate_math_node(*cap.math);
            for (const auto& tree : cap.cond_math) {
                if (tree) (void)kalvor::validate_math_node(*tree);
            }
            (void)kalvor::eq_plain_text(cap.eq);
        }
    } else if (read.error.empty()) {
        __builtin_trap();  // a failed read always says why
    }
    auto catalog = kalvor::read_catalog(text);
    (void)catalog;
    // A bare tree, as the window validates it.
    auto parsed = quorin::json_parse(text);
    if (parsed) (void)kalvor::validate_math_node(parsed.value);
    return 0;
}
