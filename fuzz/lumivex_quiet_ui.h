// SPDX-License-Identifier: MIT
// The Lumivex fuzz targets' UI service: the headless one (questions take their
// defaults), without its messages on standard error.
#pragma once

#include "io/ui_service.h"

namespace fuzz {

class QuietLumivexUi : public lumivex::HeadlessUiService {
public:
    void message(const std::string&, const std::string&, lumivex::Icon) override {}
};

} // namespace fuzz
