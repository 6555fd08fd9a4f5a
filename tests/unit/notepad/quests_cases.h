// Files as other programs leave them: the bytes, the text the notepad shows,
// and the bytes "Guardar" writes after no edit (the file itself) and after
// one edit. Shared by the unit tests and the Windows check under Wine, so
// that both code pages answer to the same table.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "forms/notepad/quests_codec.h"

namespace gt::test {

struct QuestsCase {
    const char* what;
    std::string file;
    std::string text;    // UTF-8, CR LF between lines
    std::size_t line;    // the edit: `typed` at the start of this line
    std::string typed;
    std::string edited;  // the file after that edit
};

inline std::vector<QuestsCase> questsCases() {
    using namespace std::string_literals;
    const std::string n = "\xC3\xB1";  // ñ typed
    return {
        {"CR LF", "uno\r\ndos\r\n", "uno\r\ndos", 1, n, "uno\r\n\xF1" "dos\r\n"},
        {"CR LF, no final break", "uno\r\ndos", "uno\r\ndos", 1, n, "uno\r\n\xF1" "dos"},
        {"LF", "uno\ndos\n", "uno\r\ndos", 1, n, "uno\n\xF1" "dos\n"},
        {"LF, no final break", "uno\ndos", "uno\r\ndos", 1, "x\r\n", "uno\nx\ndos"},
        {"CR", "uno\rdos\r", "uno\r\ndos", 1, n, "uno\r\xF1" "dos\r"},
        {"CR, no final break", "uno\rdos", "uno\r\ndos", 0, "x\r\n", "x\runo\rdos"},
        {"CR LF and CR mixed", "a\r\nb\rc\r\nd\r", "a\r\nb\r\nc\r\nd", 2, "x\r\n", "a\r\nb\rx\r\nc\r\nd\r"},
        {"mostly CR, one CR LF", "a\r\nb\rc\rd\r", "a\r\nb\r\nc\r\nd", 3, "x\r\n", "a\r\nb\rc\rx\rd\r"},
        {"empty lines", "\r\n\r\n", "\r\n", 1, n, "\r\n\xF1\r\n"},
        {"empty", "", "", 0, n, "\xF1\r\n"},
        {"one line break", "\r\n", "", 0, n, "\xF1\r\n"},
        {"ANSI with accents", "Pe\xF1" "a\r\nMu\xF1oz\r\n", "Pe\xC3\xB1" "a\r\nMu\xC3\xB1oz", 0, n,
         "\xF1Pe\xF1" "a\r\nMu\xF1oz\r\n"},
        {"UTF-8, LF", "\xC3\x91" "and\xC3\xBA - s\xC3\xA1" "bado\nN\xC3\xBA\xC3\xB1" "ez\n",
         "\xC3\x91" "and\xC3\xBA - s\xC3\xA1" "bado\r\nN\xC3\xBA\xC3\xB1" "ez", 1, n,
         "\xC3\x91" "and\xC3\xBA - s\xC3\xA1" "bado\n\xC3\xB1N\xC3\xBA\xC3\xB1" "ez\n"},
        {"UTF-8 with a mark", "\xEF\xBB\xBFSe\xC3\xB1or\r\n", "Se\xC3\xB1or", 0, n,
         "\xEF\xBB\xBF\xC3\xB1Se\xC3\xB1or\r\n"},
        {"a mark alone", "\xEF\xBB\xBF", "", 0, n, "\xEF\xBB\xBF\xC3\xB1\r\n"},
        {"UTF-8 with a letter ANSI lacks", "\xD0\x96" "ora\r\n\xE2\x82\xAC", "\xD0\x96" "ora\r\n\xE2\x82\xAC", 1, n,
         "\xD0\x96" "ora\r\n\xC3\xB1\xE2\x82\xAC"},
        {"malformed UTF-8 is ANSI", "\xC3\xB1 \xFF\r\n", "\xC3\x83\xC2\xB1 \xC3\xBF", 0, n, "\xF1\xC3\xB1 \xFF\r\n"},
        {"a mark, then malformed", "\xEF\xBB\xBF" "a\xFF", "\xC3\xAF\xC2\xBB\xC2\xBF" "a\xC3\xBF", 0, "x",
         "x\xEF\xBB\xBF" "a\xFF"},
        {"NUL, 0xA0 and LF inside lines", "Pe\xF1" "a\xA0uno\ndos\0tres\r\nfin"s,
         "Pe\xC3\xB1" "a\xC2\xA0uno\ndos\0tres\r\nfin"s, 1, n, "Pe\xF1" "a\xA0uno\ndos\0tres\r\n\xF1" "fin"s},
        {"LF lines, then a CR", "uno\ndos\rtres", "uno\ndos\r\ntres", 1, n, "uno\ndos\r\xF1tres"},
        // "Unicode" and "Unicode big endian" as Windows Notepad saves them.
        {"UTF-16 LE, CR LF", "\xFF\xFE" "J\0o\0s\0\xE9\0\r\0\n\0\x16\x04o\0\r\0\n\0"s, "Jos\xC3\xA9\r\n\xD0\x96o", 1, n,
         "\xFF\xFE" "J\0o\0s\0\xE9\0\r\0\n\0\xF1\0\x16\x04o\0\r\0\n\0"s},
        {"UTF-16 LE, no final break", "\xFF\xFE" "a\0\r\0\n\0=\xD8\0\xDE"s, "a\r\n\xF0\x9F\x98\x80", 0, "x\r\n",
         "\xFF\xFE" "x\0\r\0\n\0a\0\r\0\n\0=\xD8\0\xDE"s},
        {"UTF-16 BE, LF", "\xFE\xFF" "\0u\0n\0o\0\n\0d\0o\0s\0\n"s, "uno\r\ndos", 1, n,
         "\xFE\xFF" "\0u\0n\0o\0\n\0\xF1\0d\0o\0s\0\n"s},
        {"UTF-16 BE, no final break", "\xFE\xFF" "\0a\0\r\0b"s, "a\r\nb", 1, n, "\xFE\xFF" "\0a\0\r\0\xF1\0b"s},
        {"UTF-16, a mark alone", "\xFF\xFE", "", 0, n, "\xFF\xFE\xF1\0\r\0\n\0"s},
    };
}

// How many line breaks a text holds.
inline std::ptrdiff_t breaksIn(const std::string& text) {
    std::ptrdiff_t k = 0;
    for (std::size_t p = 0; (p = text.find("\r\n", p)) != std::string::npos; p += 2) ++k;
    return k;
}

// The file read in parts cut at `cuts` (ascending byte offsets), read again
// from its start whenever the decoder asks.
inline std::string decodeInParts(const std::string& file, const std::vector<std::size_t>& cuts,
                                 const AnsiCodePage& cp, quests::FileFormat& format, int& restarts) {
    std::optional<quests::Decoder> d(std::in_place, cp);
    std::string text;
    restarts = 0;
    for (;;) {
        text.clear();
        std::size_t at = 0;
        bool whole = true;
        for (std::size_t i = 0; i <= cuts.size() && whole; ++i) {
            const std::size_t to = i < cuts.size() ? cuts[i] : file.size();
            std::string part;
            if (!d->feed(std::string_view(file).substr(at, to - at), i == cuts.size(), part)) {
                whole = false;
                break;
            }
            text += part;
            at = to;
        }
        if (whole) break;
        d.emplace(d->restart());
        if (++restarts > 2) break;
    }
    format = d->format();
    return text;
}

}  // namespace gt::test
