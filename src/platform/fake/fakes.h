// Test doubles of every platform service: each records what it was asked and
// answers what the test scripted.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/api/app_folder.h"
#include "platform/api/cursor.h"
#include "platform/api/file_store.h"
#include "platform/api/host_info.h"
#include "platform/api/input_events.h"
#include "platform/api/key_injector.h"
#include "platform/api/key_state.h"
#include "platform/api/message_box.h"
#include "platform/api/notify_icon.h"
#include "platform/api/screen.h"
#include "platform/api/services.h"
#include "platform/api/top_most.h"

namespace gt::fake {

// Key state scripted per key: each query takes the next scripted answer, and
// once a key's script is used up it answers its `steady` value (0 unless set).
class FakeKeyState final : public KeyState {
public:
    std::uint16_t GetAsyncKeyState(int vk) override {
        queried.push_back(vk);
        auto& q = script[vk];
        if (!q.empty()) {
            const std::uint16_t v = q.front();
            q.pop_front();
            return v;
        }
        auto it = steady.find(vk);
        return it == steady.end() ? 0 : it->second;
    }
    // One press as Windows reports it: 0x8001 once, then 0x8000 while held.
    void press(int vk) {
        script[vk].push_back(0x8001);
        steady[vk] = 0x8000;
    }
    void release(int vk) { steady[vk] = 0; }

    std::map<int, std::deque<std::uint16_t>> script;
    std::map<int, std::uint16_t> steady;
    std::vector<int> queried;
};

class RecordingInjector final : public KeyInjector {
public:
    void SendKeys(std::string_view text, bool wait) override {
        sent.emplace_back(std::string(text));
        waits.push_back(wait);
        pending_ = eachSend;
    }
    keys::KeyDelivery takeDelivery() override { return std::exchange(pending_, keys::KeyDelivery{}); }
    void keepBindings(bool k) override { kept = k; }
    std::vector<std::string> sent;
    bool kept = false;
    std::vector<bool> waits;
    keys::KeyDelivery eachSend;  // what becomes of every text sent (all taken: nothing asked)

private:
    keys::KeyDelivery pending_;
};

class FakeCursor final : public CursorPosition {
public:
    bool GetCursorPos(PointApi& p) override {
        ++calls;
        if (!ok) return false;  // the point is left as the caller set it
        p = pos;
        return true;
    }
    PointApi pos;
    bool ok = true;
    int calls = 0;
};

class FakeTopMost final : public TopMost {
public:
    void setTopMost(NativeWindow window, bool topMost) override { calls.emplace_back(window, topMost); }
    std::vector<std::pair<NativeWindow, bool>> calls;
};

class FakeNotifyIcon final : public NotifyIcon {
public:
    bool ShellNotifyIcon(NotifyMessage message, const NotifyIconData& data) override {
        calls.emplace_back(message, data);
        return accept;
    }
    bool areaPresent() const override { return present; }
    bool accept = true;
    bool present = true;  // a notification area is there
    std::vector<std::pair<NotifyMessage, NotifyIconData>> calls;
};

class FakeHostInfo final : public HostInfo {
public:
    std::optional<std::string> localHostName() override {
        ++nameQueries;
        return name;
    }
    std::optional<std::vector<Ipv4Interface>> ipv4Interfaces() override {
        ++ipQueries;
        return interfaces;
    }
    std::optional<std::string> name = std::string("equipo-gm");
    std::optional<std::vector<Ipv4Interface>> interfaces =
        std::vector<Ipv4Interface>{{true, false, 0xC000020A}};  // 192.0.2.10
    int nameQueries = 0;
    int ipQueries = 0;
};

class FakeAppFolder final : public AppFolder {
public:
    std::string path() override { return folder; }
    std::string dataPath() override { return dataFolder.empty() ? folder : dataFolder; }
    std::string folder = ".";
    std::string dataFolder;  // empty: the program's folder is writable
};

// Files in memory, keyed by "folder/name", in Windows-1252. A scripted fault
// makes the next reads or replacements fail without touching the files.
class FakeFileStore final : public FileStore {
public:
    const AnsiCodePage& codePage() const override { return cp; }
    bool utf8WithMark() const override { return withMark; }
    std::string pathOf(std::string_view folder, std::string_view name) const override {
        return std::string(folder) + "/" + std::string(name);
    }
    FileStatus readAll(std::string_view folder, std::string_view name, std::string& bytes) override {
        ++reads;
        if (!readFault.ok()) return readFault;
        auto it = files.find(pathOf(folder, name));
        if (it == files.end()) return {FileFault::NotFound, "no such file"};
        bytes = it->second;
        return {};
    }
    FileStatus replace(std::string_view folder, std::string_view name, std::string_view bytes) override {
        ++replaces;
        if (!replaceFault.ok()) return replaceFault;
        const std::string path = pathOf(folder, name);
        files[path] = std::string(bytes);
        ids[path] = ++lastId;  // a new file renamed over the old one, as the real stores save
        return {};
    }
    // A file's identity is its entry in `ids` (0 until the store saves it);
    // its time of writing is told from its content, so a test that writes
    // `files` directly is another program saving in place.
    FileStatus stamp(std::string_view folder, std::string_view name, FileStamp& out) override {
        ++stamps;
        out = {};
        const std::string path = pathOf(folder, name);
        auto it = files.find(path);
        if (it == files.end()) return {};
        out.exists = true;
        out.file = ids[path];
        out.size = it->second.size();
        out.written = static_cast<std::int64_t>(std::hash<std::string>{}(it->second) & 0x7fffffff);
        return {};
    }
    // Another program saves `bytes` under the name as a new file.
    void replacedByAnother(const std::string& path, std::string bytes) {
        files[path] = std::move(bytes);
        ids[path] = ++lastId;
    }

    Windows1252 cp;
    std::map<std::string, std::string> files;
    std::map<std::string, std::uint64_t> ids;
    std::uint64_t lastId = 0;
    int stamps = 0;
    bool withMark = false;
    FileStatus readFault;
    FileStatus replaceFault;
    int reads = 0;
    int replaces = 0;
};

struct ShownMessage {
    std::string prompt;
    int style;
    std::string title;
};

class FakeMessageBox final : public ModalMessage {
public:
    int MsgBox(std::string_view prompt, int style, std::string_view title) override {
        shown.push_back({std::string(prompt), style, std::string(title)});
        if (onShow) onShow();
        if (!answers.empty()) {
            const int a = answers.front();
            answers.erase(answers.begin());
            return a;
        }
        return answer;
    }
    int answer = vbOK;
    std::vector<int> answers;      // given one a box, in order, before `answer`
    std::function<void()> onShow;  // runs while the box is "open"
    std::vector<ShownMessage> shown;
};

class FakeScreen final : public Screen {
public:
    double TwipsPerPixelX() override { return twipsPerPixel; }
    double twipsPerPixel = 15;
};

// Reports the kinds it is set to; none by default, so timers run on the clock.
class FakeInputEvents final : public InputEvents {
public:
    InputKind reported() const override { return kinds; }
    InputKind kinds = InputKind::Nothing;
};

// All fakes together, wired into one Services value.
struct Fakes {
    FakeKeyState keys;
    RecordingInjector injector;
    FakeCursor cursor;
    FakeTopMost topMost;
    FakeNotifyIcon notifyIcon;
    FakeHostInfo hostInfo;
    FakeAppFolder appFolder;
    FakeMessageBox messageBox;
    FakeScreen screen;
    FakeFileStore files;
    FakeInputEvents input;

    Services services() {
        Services s;
        s.keys = &keys;
        s.injector = &injector;
        s.cursor = &cursor;
        s.topMost = &topMost;
        s.notifyIcon = &notifyIcon;
        s.hostInfo = &hostInfo;
        s.appFolder = &appFolder;
        s.messageBox = &messageBox;
        s.screen = &screen;
        s.files = &files;
        s.input = &input;
        return s;
    }
};

}  // namespace gt::fake
