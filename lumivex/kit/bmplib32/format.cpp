// SPDX-License-Identifier: MIT
// The format bmplib32 reads.
#include "kit_reader.h"

const lumivex::kit::KitFormat lumivex::kit::kKitFormat{FIF_BMP, BMP_DEFAULT};
