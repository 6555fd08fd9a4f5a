// The Windows-1252 codec on arbitrary input, both ways.
//  - Every byte string becomes valid UTF-8 that converts back to the same
//    bytes with nothing unencodable (the code page is a bijection here).
//  - Arbitrary "UTF-8" either converts with nothing listed, and then back to
//    exactly the same text, or lists its unencodable characters, each once.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "base/cp1252.h"

using gt::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);

    const std::string utf8 = gt::cp1252::toUtf8(in);
    check(gt::fuzz::validUtf8(utf8), "toUtf8 gave malformed UTF-8");
    check(gt::cp1252::encodable(utf8), "a converted byte string is not encodable");
    std::vector<char32_t> bad;
    const std::string back = gt::cp1252::fromUtf8(utf8, &bad);
    check(bad.empty(), "a converted byte string listed unencodable characters");
    check(back == in, "bytes -> UTF-8 -> bytes changed the bytes");

    bad.clear();
    const std::string bytes = gt::cp1252::fromUtf8(in, &bad);
    check(std::set<char32_t>(bad.begin(), bad.end()).size() == bad.size(),
          "an unencodable character listed twice");
    check(gt::cp1252::encodable(in) == bad.empty(), "encodable() and the list disagree");
    if (bad.empty()) {
        check(gt::fuzz::validUtf8(in), "malformed UTF-8 was accepted");
        check(gt::cp1252::toUtf8(bytes) == in, "UTF-8 -> bytes -> UTF-8 changed the text");
    } else if (!gt::fuzz::validUtf8(in)) {
        bool replacement = false;
        for (char32_t c : bad) replacement |= c == U'\uFFFD';
        check(replacement, "malformed UTF-8 not listed as U+FFFD");
    }
    return 0;
}
