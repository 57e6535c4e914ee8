// SPDX-License-Identifier: MIT
// The format jpglib32 reads.
#include "kit_reader.h"

const lumivex::kit::KitFormat lumivex::kit::kKitFormat{FIF_JPEG, JPEG_ACCURATE};
