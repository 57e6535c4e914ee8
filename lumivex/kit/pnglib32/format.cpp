// SPDX-License-Identifier: MIT
// The format pnglib32 reads.
#include "kit_reader.h"

const lumivex::kit::KitFormat lumivex::kit::kKitFormat{FIF_PNG, PNG_IGNOREGAMMA};
