// SPDX-License-Identifier: MIT
// The format pcxlib32 reads.
#include "kit_reader.h"

const lumivex::kit::KitFormat lumivex::kit::kKitFormat{FIF_PCX, PCX_DEFAULT};
