// SPDX-License-Identifier: MIT
// The processing record: any bytes read as a TIFF whose Artist tag holds the record
// (the record's numbers read in both units), and any text read as a record.
#include "fuzz_support.h"
#include "io/processing_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumivex;
    const auto path = fuzz::inputFile(data, size, "print.tif");
    (void)readProcessingRecord(path);
    for (const bool centimetres : {false, true})
        (void)readProcessingData(path, true, centimetres);
    const std::string record(fuzz::text(data, size));
    for (const char* key : {"IMAGES=", "BOOST=", "LPI=", "X=", "Y=", "RESAMPLE="})
        (void)recordValue(record, key);
    return 0;
}
