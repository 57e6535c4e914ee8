// SPDX-License-Identifier: MIT
#include "platform/freeimage_handles.h"

namespace platform {
namespace {

thread_local std::string freeImageMessages;

void collectMessage(FREE_IMAGE_FORMAT, const char* message) {
    if (!message) return;
    if (!freeImageMessages.empty()) freeImageMessages += '\n';
    // Keep the buffer bounded: a broken file can make the decoder report per row.
    if (freeImageMessages.size() < 4096) freeImageMessages += message;
}

} // namespace

void installFreeImageMessageHandler() {
    FreeImage_SetOutputMessage(collectMessage);
}

std::string takeFreeImageMessages() {
    std::string messages;
    messages.swap(freeImageMessages);
    return messages;
}

} // namespace platform
