// Whether the keys typed for a command reached the window they were for.
// Windows drops keys that a program sends to a window of a program running
// with higher rights (one started as administrator, as many game clients
// are), and says so only in the number of events SendInput took, if at all.
#pragma once

#include <cstdint>
#include <set>

namespace gt::keys {

// What an injector tells of the keys it last sent. Integrity levels are the
// system's numbers (0x2000 a normal program, 0x3000 one run as
// administrator); -1 where they could not be read.
struct KeyDelivery {
    unsigned asked = 0;     // key events handed to the system; 0: nothing sent
    unsigned injected = 0;  // of those, the ones it took
    int ownIntegrity = -1;
    int targetIntegrity = -1;
    std::uint32_t target = 0;  // the process that owns the focused window
};

// The keys did not reach the target: fewer events taken than asked, or a
// target running with higher rights than ours.
bool refused(const KeyDelivery& d);

// The user is told of it once per target process.
class RefusalNotice {
public:
    // True the first time keys for this target were refused.
    bool tell(const KeyDelivery& d);

private:
    std::set<std::uint32_t> told_;
};

// What the macro window says then: one sentence, plain Spanish.
inline constexpr const char* kRefusedMessage =
    "El juego se est\xC3\xA1 ejecutando como administrador y no recibe las teclas: "
    "cierre Gm Tolvane y \xC3\xA1"
    "bralo tambi\xC3\xA9n como administrador.";

}  // namespace gt::keys
