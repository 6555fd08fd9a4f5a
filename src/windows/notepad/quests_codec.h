// The quests.dat format: the notepad's text in the system's ANSI code page,
// lines ended by CR LF. Pure functions of their input, linear in its size.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/api/file_store.h"
#include "runtime/text_buffer.h"

namespace gt::quests {

struct Encoded {
    std::string bytes;                  // the file's whole content
    std::vector<char32_t> unencodable;  // characters the code page cannot hold
    bool ok() const { return unencodable.empty(); }
};

// What "Guardar" writes: the whole text, then one CR LF.
Encoded encode(std::string_view text, const AnsiCodePage& cp);
Encoded encode(const TextBuffer& text, const AnsiCodePage& cp);

// What "Abrir Personajes" shows: line by line, a line ending at CR LF or at a
// lone CR (a lone LF is an ordinary character), a last line without an ending
// still a line, and every line given CR LF. An empty file gives "".
std::string decode(std::string_view bytes, const AnsiCodePage& cp);

// The same, for a file read in parts: each part gives the text of as much as
// can be told so far (a CR at a part's end waits for what follows it).
class Decoder {
public:
    explicit Decoder(const AnsiCodePage& cp) : cp_(cp) {}
    // Appends the text of the next bytes to `out`.
    void feed(std::string_view bytes, bool last, std::string& out);

private:
    const AnsiCodePage& cp_;
    std::string lines_;  // the part with its line ends made whole; its room is kept
    std::string held_;  // bytes of a character cut by the part's end
    bool pendingCr_ = false;
    bool lineOpen_ = false;
};

// The line rule alone, on bytes (CR and LF are single bytes in every ANSI
// code page).
std::string normaliseLines(std::string_view bytes);

}  // namespace gt::quests
