#include "base/keystroke_plan.h"

#include <algorithm>

#include "base/cp1252.h"
#include "base/utf8.h"

namespace gt {

std::vector<KeyStep> planKeystrokes(std::string_view utf8) {
    std::vector<KeyStep> plan;
    plan.reserve(utf8.size());
    for (char32_t c : utf8::decode(utf8)) {
        switch (c) {
        case 0x0D: plan.push_back({KeyStep::Enter, 0}); continue;
        case 0x09: plan.push_back({KeyStep::Tab, 0}); continue;
        case 0x08: plan.push_back({KeyStep::Backspace, 0}); continue;
        case 0x1B: plan.push_back({KeyStep::Escape, 0}); continue;
        case 0xFFFD: continue;  // malformed input: nothing is typed for it
        default: break;
        }
        if (c >= 1 && c <= 26) {
            plan.push_back({KeyStep::ControlKey, U'a' + (c - 1)});
            continue;
        }
        if (c < 0x20 || c == 0x7F) continue;
        plan.push_back({KeyStep::Char, c});
    }
    return plan;
}

std::vector<char32_t> charactersOf(const std::vector<KeyStep>& plan) {
    std::vector<char32_t> chars;
    auto add = [&](char32_t c) {
        if (std::find(chars.begin(), chars.end(), c) == chars.end()) chars.push_back(c);
    };
    for (const KeyStep& a : plan)
        if (a.kind == KeyStep::Char) add(a.ch);
    for (const KeyStep& a : plan)
        if (a.kind == KeyStep::ControlKey) add(a.ch);
    return chars;
}

std::string describe(const std::vector<KeyStep>& plan) {
    std::string out;
    for (const KeyStep& a : plan) {
        switch (a.kind) {
        case KeyStep::Char:
            if (a.ch == U'{') out += "{{";
            else utf8::append(out, a.ch);
            break;
        case KeyStep::Enter: out += "{Enter}"; break;
        case KeyStep::Tab: out += "{Tab}"; break;
        case KeyStep::Backspace: out += "{Backspace}"; break;
        case KeyStep::Escape: out += "{Esc}"; break;
        case KeyStep::ControlKey:
            out += "{Ctrl+";
            utf8::append(out, a.ch);
            out += "}";
            break;
        }
    }
    return out;
}

}  // namespace gt
