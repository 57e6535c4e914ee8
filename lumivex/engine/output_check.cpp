// SPDX-License-Identifier: MIT
#include "engine/output_check.h"

#include "engine/layers.h"
#include "io/save.h"

namespace lumivex {
namespace {

// Any error from the comparison counts as a different file, so an output path that does not exist
// yet never matches an input.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

} // namespace

std::optional<std::filesystem::path> inputReplacedByOutput(const std::filesystem::path& output,
                                                           bool separations,
                                                           const std::vector<ImageEntry>& list,
                                                           const std::filesystem::path& project) {
    // With separations, the names of both separation sets (cmyk false and true) are checked as
    // well as the main output.
    std::vector<std::filesystem::path> outputs{output};
    if (separations)
        for (const bool cmyk : {false, true})
            for (const auto& name : separationFileNames(output, cmyk))
                outputs.push_back(name);
    // The project goes in first, so it is the one reported when it clashes; after it come each
    // picture and its "-mask" and "-depth" companion candidates, in list order.
    std::vector<std::filesystem::path> inputs{project};
    forEachPicture(list, [&inputs](const ImageEntry& picture) {
        inputs.emplace_back(picture.name);
        for (const char* suffix : {"-mask", "-depth"})
            for (const auto& companion : companionCandidates(picture.name, suffix))
                inputs.emplace_back(companion);
    });
    // Every input is compared with every output, and the first clashing input in the order above
    // is returned.
    for (const auto& input : inputs)
        for (const auto& written : outputs)
            if (sameFile(input, written)) return input;
    return std::nullopt;
}

} // namespace lumivex
