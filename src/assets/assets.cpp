#include "assets/assets.h"

namespace gt::assets {

extern const Registration* const kAll[];

std::span<const unsigned char> find(std::string_view name) {
    for (const Registration* const* r = kAll; *r; ++r)
        if (name == (*r)->name) return {(*r)->data, (*r)->size};
    return {};
}

std::string_view text(std::string_view name) {
    const auto bytes = find(name);
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace gt::assets
