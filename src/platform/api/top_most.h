// Moving a window into or out of the top-most band, without moving or
// resizing it.
#pragma once

namespace gt {

class Form;

class TopMost {
public:
    virtual ~TopMost() = default;
    virtual void setTopMost(Form& form, bool topMost) = 0;
};

}  // namespace gt
