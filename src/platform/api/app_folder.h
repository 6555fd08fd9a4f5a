// The folder that holds the program's executable.
#pragma once

#include <string>

namespace gt {

class AppFolder {
public:
    virtual ~AppFolder() = default;
    // Without a trailing separator.
    virtual std::string path() = 0;
    // The folder for the program's own files: the program's folder where it
    // can be written, otherwise the user's own data folder (which need not
    // exist yet). Without a trailing separator.
    virtual std::string dataPath() { return path(); }
};

}  // namespace gt
