// SPDX-License-Identifier: MIT
// demo-scene: renders the demo scene into a folder (views, flip pictures, layers and
// their Lumivex project). The build runs it once at full size; tests ask for a
// smaller scene.
//   demo-scene FOLDER [--size WIDTHxHEIGHT] [--views N]
#include "scene_files.h"

#include <platform/freeimage_handles.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kUsage = "usage: demo-scene FOLDER [--size WIDTHxHEIGHT] [--views N]\n";

bool parseSize(const std::string& text, demo::SceneSize& size) {
    int width = 0, height = 0;
    char separator = 0, rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &separator, &height, &rest) != 3 || separator != 'x')
        return false;
    // Below this the balls and bubbles are too small to be told apart.
    if (width < 60 || height < 40 || width > 20000 || height > 20000) return false;
    size.width = width;
    size.height = height;
    return true;
}

bool parseViews(const std::string& text, demo::SceneSize& size) {
    char* end = nullptr;
    const long views = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != 0 || views < 2 || views > 64) return false;
    size.views = static_cast<int>(views);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    platform::installFreeImageMessageHandler();
    demo::SceneSize size;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--size" && hasValue) {
            if (!parseSize(argv[++i], size)) {
                std::fputs(kUsage, stderr);
                return 2;
            }
        } else if (argument == "--views" && hasValue) {
            if (!parseViews(argv[++i], size)) {
                std::fputs(kUsage, stderr);
                return 2;
            }
        } else if (folder.empty() && !argument.starts_with("-")) {
            folder = argument;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (folder.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string failure = demo::WriteSceneFiles(folder, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "demo-scene: %s\n", failure.c_str());
        return 1;
    }
    return 0;
}
