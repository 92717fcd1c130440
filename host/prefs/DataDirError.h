#pragma once
// Raised at start when the data directory cannot hold the program's files; the message says
// which directory and why, so the app can print it as it is.

#include <stdexcept>
#include <string>

namespace host {

class DataDirError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace host
