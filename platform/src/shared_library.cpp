// SPDX-License-Identifier: MIT
#include "platform/shared_library.h"

#include "platform/paths.h"

#include <dlfcn.h>

namespace platform {

// Deleter for handle_; the null check covers a library whose dlopen failed.
void SharedLibrary::Closer::operator()(void* handle) const {
    if (handle) ::dlclose(handle);
}

// Only a bare name is taken: an empty name or one with a slash gets an error and no handle. The
// copy beside the program is tried first, then the bare name, which dlopen looks up along its
// usual search path. RTLD_NOW makes unresolved symbols fail here, not at a later call.
SharedLibrary SharedLibrary::open(const std::string& fileName) {
    SharedLibrary library;
    if (fileName.empty() || fileName.find('/') != std::string::npos) {
        library.error_ = "not a library name: " + fileName;
        return library;
    }
    const auto besideProgram = programDir() / fileName;
    void* handle = ::dlopen(besideProgram.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) handle = ::dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* text = ::dlerror();
        library.error_ = text ? text : "cannot open " + fileName;
    }
    library.handle_.reset(handle);
    return library;
}

// Null both when the library never opened and when dlsym finds no such symbol.
void* SharedLibrary::symbol(const std::string& name) const {
    return handle_ ? ::dlsym(handle_.get(), name.c_str()) : nullptr;
}

} // namespace platform
