// The program's folder on Linux, and where its files go when that folder
// cannot be written (an installed program): the user's data folder,
// $XDG_DATA_HOME/gm-tolvane or ~/.local/share/gm-tolvane.
#pragma once

#include <string>

#include "platform/api/app_folder.h"

namespace gt::posix {

class PosixAppFolder final : public DecidedAppFolder {
public:
    // An empty folder means the folder of the running executable.
    explicit PosixAppFolder(std::string programFolder = {});

    // The user's own data folder for the program (it may not exist yet).
    static std::string userDataFolder();
};

}  // namespace gt::posix
