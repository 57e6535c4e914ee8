// SPDX-License-Identifier: MIT
// The format tgalib32 reads.
#include "kit_reader.h"

const lumivex::kit::KitFormat lumivex::kit::kKitFormat{FIF_TARGA, TARGA_DEFAULT};
