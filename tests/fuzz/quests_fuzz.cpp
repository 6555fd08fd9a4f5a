// The quests.dat reader and writer on arbitrary files and texts.
//  - Any file opens: the text is valid UTF-8, and no lone CR remains (a CR
//    is always the start of a CR LF).
//  - Saved unchanged, the file comes back byte for byte; a damaged UTF-16
//    file (an odd length, half a pair alone) comes back mended, and the
//    mended file then byte for byte.
//  - Read in parts cut where the input says (read again from the start
//    whenever a later part contradicts an earlier one), it gives the text
//    and format of the whole file.
//  - A line typed into the box, saved and opened again, comes back as it
//    was and saves the same again; a text that cannot be saved writes no
//    bytes at all.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "forms/notepad/quests_codec.h"

using gt::fuzz::check;

namespace {

// Whether a file is as its encoding has it: only UTF-16 can be damaged
// (an odd number of bytes, or half a pair alone).
bool wellFormed(std::string_view in, const gt::quests::FileFormat& f) {
    const bool le = f.encoding == gt::quests::Encoding::Utf16Le;
    if (!le && f.encoding != gt::quests::Encoding::Utf16Be) return true;
    if (in.size() % 2 != 0) return false;
    auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(in[i]), b = static_cast<unsigned char>(in[i + 1]);
        return le ? (b << 8 | a) : (a << 8 | b);
    };
    for (std::size_t i = 2; i < in.size(); i += 2) {
        const int u = unit(i);
        if (u >= 0xDC00 && u <= 0xDFFF) return false;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 2 >= in.size()) return false;
            const int v = unit(i + 2);
            if (v < 0xDC00 || v > 0xDFFF) return false;
            i += 2;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const gt::Windows1252 cp;

    gt::quests::FileFormat format;
    const std::string text = gt::quests::decode(in, cp, &format);
    check(gt::fuzz::validUtf8(text), "an opened file gave malformed UTF-8");
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\r') check(i + 1 < text.size() && text[i + 1] == '\n', "a lone CR after opening");
    const gt::quests::Encoded same = gt::quests::encode(text, format, cp);
    if (wellFormed(in, format)) {
        check(same.ok() && same.bytes == in, "an unchanged file did not save byte for byte");
    } else {
        gt::quests::FileFormat mended;
        check(same.ok() && gt::quests::decode(same.bytes, cp, &mended) == text, "a mended UTF-16 file read otherwise");
        check(gt::quests::encode(text, mended, cp).bytes == same.bytes, "a mended UTF-16 file did not save as it was");
    }

    // Cuts from the first bytes: a part size, then the file in such parts.
    if (size > 0) {
        const std::size_t step = 1 + data[0] % 17;
        std::optional<gt::quests::Decoder> d(std::in_place, cp);
        std::string parts;
        for (int attempt = 0;; ++attempt) {
            check(attempt <= 2, "read again more than twice");
            parts.clear();
            bool whole = true;
            for (std::size_t at = 0; at <= size; at += step) {
                const std::size_t n = std::min(step, size - std::min(at, size));
                std::string part;
                if (!d->feed(in.substr(std::min(at, size), n), at + step > size, part)) {
                    whole = false;
                    break;
                }
                parts += part;
            }
            if (whole) break;
            d.emplace(d->restart());
        }
        check(parts == text, "reading in parts gave another text");
        check(d->format() == format, "reading in parts gave another format");
    }

    // The same bytes as a text typed into the notepad.
    const gt::quests::Encoded saved = gt::quests::encode(in, gt::quests::typedFormat(), cp);
    if (!saved.ok()) {
        check(saved.bytes.empty(), "a text that cannot be saved still gave bytes");
    } else if (in.find('\r') == std::string_view::npos && in.find('\n') == std::string_view::npos) {
        // (Unless its ANSI bytes happen to be well-formed UTF-8, which the
        // file then is taken for.)
        gt::quests::FileFormat again;
        const std::string back = gt::quests::decode(saved.bytes, cp, &again);
        if (again.encoding == gt::quests::Encoding::Ansi) {
            check(back == in, "a typed line did not come back as it was");
            check(gt::quests::encode(in, again, cp).bytes == saved.bytes, "saving it again changed it");
        }
    }
    return 0;
}
