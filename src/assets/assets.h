// Files that ship inside the program: pictures, the icon, reference texts.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace gt::assets {

struct Registration {
    const char* name;
    const unsigned char* data;
    std::size_t size;
};

// The bytes of an embedded file, by its path under assets/ ("pictures/map.jpg");
// an empty span when there is no such file.
std::span<const unsigned char> find(std::string_view name);

// The same bytes as text (the reference texts are Windows-1252).
std::string_view text(std::string_view name);

}  // namespace gt::assets
