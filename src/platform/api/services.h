// The platform services the core uses, handed to the runtime by each front
// end (or by a test). Every pointer must be set before the program starts.
#pragma once

namespace gt {

class KeyState;
class KeyInjector;
class CursorPosition;
class TopMost;
class NotifyIcon;
class HostInfo;
class AppFolder;
class ModalMessage;
class Screen;
class FileStore;
class InputEvents;

struct Services {
    KeyState* keys = nullptr;
    KeyInjector* injector = nullptr;
    CursorPosition* cursor = nullptr;
    TopMost* topMost = nullptr;
    NotifyIcon* notifyIcon = nullptr;
    HostInfo* hostInfo = nullptr;
    AppFolder* appFolder = nullptr;
    ModalMessage* messageBox = nullptr;
    Screen* screen = nullptr;
    FileStore* files = nullptr;
    // What the platform cannot do for the hotkey macro, in a few Spanish
    // words that its window shows; null when nothing is missing.
    const char* macroInputProblem = nullptr;
    // May stay null: then no input is reported and every timer runs on the clock.
    InputEvents* input = nullptr;
};

}  // namespace gt
