// The quests.dat reader and writer on arbitrary files and texts.
//  - Any file opens: the text is valid UTF-8, empty only for an empty file,
//    and otherwise made of lines each ended by CR LF (no lone CR remains).
//  - Opening is the line rule followed by the code page: the text converts
//    back to exactly the normalised bytes, and normalising twice changes
//    nothing more.
//  - A text without CR, saved and opened again, comes back with one CR LF
//    more at its end; a text that cannot be saved writes no bytes at all.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "windows/notepad/quests_codec.h"

using gt::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const gt::Windows1252 cp;

    const std::string text = gt::quests::decode(in, cp);
    check(gt::fuzz::validUtf8(text), "an opened file gave malformed UTF-8");
    check(text.empty() == in.empty(), "empty text from a non-empty file or the reverse");
    if (!text.empty()) check(text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0,
                             "the last line has no CR LF");
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\r') check(i + 1 < text.size() && text[i + 1] == '\n', "a lone CR after opening");

    const std::string norm = gt::quests::normaliseLines(in);
    check(gt::quests::normaliseLines(norm) == norm, "the line rule is not idempotent");
    std::vector<char32_t> bad;
    check(gt::cp1252::fromUtf8(text, &bad) == norm && bad.empty(),
          "opening is not the line rule plus the code page");

    // The same bytes as a text typed into the notepad.
    const gt::quests::Encoded saved = gt::quests::encode(in, cp);
    if (!saved.ok()) {
        check(saved.bytes.empty(), "a text that cannot be saved still gave bytes");
    } else if (in.find('\r') == std::string_view::npos) {
        const std::string reopened = gt::quests::decode(saved.bytes, cp);
        check(reopened == std::string(in) + "\r\n", "save then open did not add exactly one CR LF");
    }
    return 0;
}
