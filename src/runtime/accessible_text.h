// How screen readers see a text by character, word, sentence and line, on
// both front ends: the ranges GTK's own boxes give for the same strings, so
// that a screen reader's word and line moves land where it expects.
//
// A text is UTF-16 with "\n" between lines. Every item runs from one start
// to the next start (or the end of the text):
//   - a character is one letter with the marks that combine with it, or a
//     surrogate pair;
//   - a word starts where a letter or digit follows something else, so it
//     holds the punctuation and white space after it ("Ana " of "Ana Ruiz",
//     "192." of "192.0.2.1"); what comes before the first word is an item;
//   - a sentence starts at the first letter after a full stop, question or
//     exclamation mark and the white space after it, or after a line break;
//   - a line holds its line break; after a final break comes an empty line.
// An offset past the end is taken as the end. Every answer walks at most the
// text it is given: callers with a long text pass the part around the offset.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace gt::a11y {

enum class TextUnit { Character, Word, Sentence, Line, Whole };

struct TextRange {
    std::size_t from = 0, to = 0;
    bool operator==(const TextRange&) const = default;
};

// The item of `unit` that `pos` lies in. At the end of the text: nothing
// for a character (an empty range at the end), the last word, sentence or
// line otherwise.
TextRange unitAt(std::u16string_view text, std::size_t pos, TextUnit unit);

// The item before and the item after the one `pos` lies in; none before the
// first or after the last.
std::optional<TextRange> unitBefore(std::u16string_view text, std::size_t pos, TextUnit unit);
std::optional<TextRange> unitAfter(std::u16string_view text, std::size_t pos, TextUnit unit);

// Whether `c` belongs to a word (letters and digits of any script).
bool isWordChar(char16_t c);

// A text read a part at a time (a box's, however long): the same answers as
// for the whole string, each walking at most kAround units on either side
// of the offset for a character, a word or a sentence. A line comes from
// `lineAt`, which a text with a line table of its own answers from it.
class TextSource {
public:
    static constexpr std::size_t kAround = 4096;

    virtual ~TextSource() = default;
    virtual std::size_t size() const = 0;
    // [from, to) of the text, "\n" between lines; from <= to <= size().
    virtual std::u16string slice(std::size_t from, std::size_t to) const = 0;
    // The line `pos` lies in; by default from the text around it.
    virtual TextRange lineAt(std::size_t pos) const;
};

TextRange unitAt(const TextSource& text, std::size_t pos, TextUnit unit);
std::optional<TextRange> unitBefore(const TextSource& text, std::size_t pos, TextUnit unit);
std::optional<TextRange> unitAfter(const TextSource& text, std::size_t pos, TextUnit unit);

}  // namespace gt::a11y
