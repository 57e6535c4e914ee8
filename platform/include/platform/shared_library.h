// SPDX-License-Identifier: MIT
// SharedLibrary: a library loaded by name at run time (the stand-in for DLLs),
// first from the program folder, then by bare name through the loader's search.
// The handle is closed when the object goes.
#pragma once

#include <memory>
#include <string>

namespace platform {

class SharedLibrary {
public:
    /// Loads `fileName` (for example "tiflib32.so"); an empty object when it cannot be opened.
    static SharedLibrary open(const std::string& fileName);

    explicit operator bool() const { return handle_ != nullptr; }
    /// Address of the exported `name`, or nullptr.
    void* symbol(const std::string& name) const;
    template <typename Fn> Fn function(const std::string& name) const {
        return reinterpret_cast<Fn>(symbol(name));
    }
    /// The loader's text for the last failure to open.
    const std::string& error() const { return error_; }

private:
    struct Closer {
        void operator()(void* handle) const;
    };
    std::unique_ptr<void, Closer> handle_;
    std::string error_;
};

} // namespace platform
