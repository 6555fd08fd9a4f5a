// The folder that holds the program's executable.
#pragma once

#include <string>

namespace gt {

class AppFolder {
public:
    virtual ~AppFolder() = default;
    // Without a trailing separator.
    virtual std::string path() = 0;
};

}  // namespace gt
