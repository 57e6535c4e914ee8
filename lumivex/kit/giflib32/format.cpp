// SPDX-License-Identifier: MIT
// The format giflib32 reads.
#include "kit_reader.h"

const lumivex::kit::KitFormat lumivex::kit::kKitFormat{FIF_GIF, GIF_DEFAULT};
