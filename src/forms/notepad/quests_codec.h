// The quests.dat format. The notepad's text is UTF-8 with CR LF between
// lines; the file keeps the encoding and the line ends it was found in, and
// its final line break, which the text does not show. What a file was found
// in is its FileFormat, kept beside the text and written back with it.
// Pure functions of their input, linear in its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/api/file_store.h"
#include "runtime/text_buffer.h"

namespace gt::quests {

enum class Encoding : std::uint8_t {
    Ansi,          // the system's ANSI code page
    Utf8,          // UTF-8 without a byte-order mark
    Utf8WithMark,  // UTF-8 after the mark EF BB BF
    Utf16Le,       // UTF-16, low byte first, after the mark FF FE
    Utf16Be,       // UTF-16, high byte first, after the mark FE FF
};

enum class LineEnd : std::uint8_t { CrLf, Lf, Cr };

// Whether the last line of the text is followed by a line break in the file.
enum class FinalBreak : std::uint8_t {
    Yes,
    No,
    IfText,  // an empty file: nothing for an empty text, one break after a typed one
};

struct FileFormat {
    Encoding encoding = Encoding::Ansi;
    LineEnd lineEnd = LineEnd::CrLf;  // the file's main line end, given to new lines
    FinalBreak finalBreak = FinalBreak::Yes;

    // Where CR LF and lone CR are mixed: the lines (counted from 0) whose
    // break is the other one of the two, as sorted runs.
    struct Run {
        std::size_t first = 0;
        std::size_t count = 0;
    };
    std::vector<Run> others;

    // The break that ends line `line`.
    LineEnd endOf(std::size_t line) const;

    // An edit replaced the text from line `first` to line `last` (numbered as
    // they were), and the text has `added` lines more afterwards (fewer when
    // negative). The breaks of the lines before `first` and from `last` on
    // keep theirs; the breaks in between are the edit's, and get lineEnd.
    void edited(std::size_t first, std::size_t last, std::ptrdiff_t added);
    // The whole text was replaced: every break gets lineEnd.
    void editedAll() { others.clear(); }

    bool operator==(const FileFormat& o) const;
};

// What a list typed into the box is saved as: ANSI, CR LF, one break after
// the last line.
inline FileFormat typedFormat() { return {}; }

struct Encoded {
    std::string bytes;                  // the file's whole content
    std::vector<char32_t> unencodable;  // characters the encoding cannot hold
    bool ok() const { return unencodable.empty(); }
};

// What "Guardar" writes: the text in the format's encoding, each CR LF
// between lines as the format says that line ends, and the final break.
Encoded encode(std::string_view text, const FileFormat& format, const AnsiCodePage& cp);
Encoded encode(const TextBuffer& text, const FileFormat& format, const AnsiCodePage& cp);

// The two things a Decoder decides of each part before it shows any of it.

// What a part's bytes (after any mark) say of UTF-8: ASCII says nothing;
// from the first other byte on, the part must be well-formed UTF-8. A
// sequence cut by the end of a part that is not the `last` leaves the part
// UTF-8 so far, and waits for the next part.
struct Utf8Check {
    enum Verdict : std::uint8_t { NoSign, Utf8, NotUtf8 };
    Verdict verdict = NoSign;
    std::size_t whole = 0;  // the bytes up to the end of its last whole character (none when NotUtf8)
};
Utf8Check checkUtf8(std::string_view part, bool last);

// Which bytes end lines, as far as the parts read so far tell.
enum class LineRule : std::uint8_t {
    Undecided,  // neither CR nor LF seen yet
    Lf,         // LF ends lines: no CR so far
    CrRules,    // CR LF and lone CR end lines; a lone LF is a character of its line
};
// The rule once `part` is read too; nothing when the part contradicts the
// rule the parts before it gave (a CR after lines that LF ended).
std::optional<LineRule> lineRuleAfter(LineRule before, std::string_view part);

// What "Abrir Personajes" finds, read in parts: the text of as much as can be
// told so far, and the file's format once its last part is in.
//
// Encoding: the mark EF BB BF means UTF-8, FF FE and FE FF UTF-16 (as
// Windows Notepad writes "Unicode"); otherwise the first non-ASCII sequence
// decides (well-formed UTF-8, or the ANSI code page). Line ends: a CR
// anywhere means CR LF and lone CR end lines (a lone LF is a character of
// its line); LF ends lines only in a file without any CR. A later part can
// contradict what an earlier one decided (a malformed sequence after UTF-8,
// a CR after LF-only lines): feed() then returns false, and the file must
// be read again from its start with a Decoder made from restart().
class Decoder {
public:
    // What an earlier reading of the same file ruled out.
    struct Known {
        bool ansi = false;     // not UTF-8
        bool crRules = false;  // holds a CR
    };

    explicit Decoder(const AnsiCodePage& cp) : cp_(cp) {}
    Decoder(const AnsiCodePage& cp, Known known) : cp_(cp), known_(known) {}

    // Appends the text of the next bytes to `out`; false (and nothing
    // appended) when they contradict the text given so far.
    bool feed(std::string_view bytes, bool last, std::string& out);

    // A UTF-16 file of an odd number of bytes: its last byte is no
    // character (known once the last part is in).
    bool damaged() const { return damaged_; }

    // The decoder for reading the file again, after feed() returned false.
    Decoder restart() const { return Decoder(cp_, known_); }

    // The file's format: whole after the last part; before it, as far as the
    // text given so far goes (no final break).
    FileFormat format() const;

    // An edit of the text while the file is still being read (as
    // FileFormat::edited); the lines still to come move with it.
    void edited(std::size_t first, std::size_t last, std::ptrdiff_t added);

private:
    enum class Enc : std::uint8_t { Undecided, Ansi, Utf8, Utf8WithMark, Utf16Le, Utf16Be };
    bool utf16() const { return enc_ == Enc::Utf16Le || enc_ == Enc::Utf16Be; }
    // The steps of feed(), in order.
    std::string_view afterHeld(std::string_view in, std::string& joined);
    bool startFile(std::string_view& bytes);
    std::string_view fromUtf16(std::string_view bytes, bool last);
    std::optional<std::size_t> decideEncoding(std::string_view& bytes, std::string_view withMark, bool utf8Mark,
                                              bool last);
    bool decideLineRule(std::string_view bytes);
    void emit(std::string_view bytes, std::string& out);
    void finish();
    // emit()'s two ways of finding the breaks.
    void emitCrRules(std::string_view bytes, std::string& out);
    void emitLf(std::string_view bytes, std::string& out);
    void noteBreak(LineEnd end);

    const AnsiCodePage& cp_;
    Known known_;
    Enc enc_ = Enc::Undecided;
    LineRule lines_ = LineRule::Undecided;
    bool started_ = false;    // the mark is looked for at the start only
    bool pendingCr_ = false;  // a CR ended the last part: its LF may follow
    bool breakHeld_ = false;  // a break not given yet: the file's last, or not
    bool mainSet_ = false;    // the first break decided the main line end
    bool any_ = false;        // the file holds more than a mark
    bool finished_ = false;
    bool damaged_ = false;
    std::size_t line_ = 0;  // the line the next break ends
    FileFormat format_;
    std::string held_;  // bytes of a character cut by the part's end
    std::string ansi_;  // a part's lines before conversion; its room is kept
    std::string wide_;  // a UTF-16 part as UTF-8
};

// The whole file at once.
std::string decode(std::string_view bytes, const AnsiCodePage& cp, FileFormat* format = nullptr);

}  // namespace gt::quests
