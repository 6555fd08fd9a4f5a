// The program's folder on Windows, and where its files go when that folder
// cannot be written (an installed program): %LOCALAPPDATA%\Gm Tolvane.
#pragma once

#include <string>

#include "platform/api/app_folder.h"

namespace gt::win32 {

class Win32AppFolder final : public DecidedAppFolder {
public:
    // An empty folder means the folder of the running executable.
    explicit Win32AppFolder(std::string programFolder = {});

    // The user's own data folder for the program (it may not exist yet);
    // empty when the system names none.
    static std::string userDataFolder();
};

}  // namespace gt::win32
