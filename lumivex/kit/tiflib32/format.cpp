// SPDX-License-Identifier: MIT
// The format tiflib32 reads.
#include "kit_reader.h"

const lumivex::kit::KitFormat lumivex::kit::kKitFormat{FIF_TIFF, TIFF_CMYK};
