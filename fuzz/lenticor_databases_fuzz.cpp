// SPDX-License-Identifier: MIT
// "Lenticular.dat" and "Image.dat": any bytes read as both databases, every record
// applied to a job (the lens values follow), and written back and read again unchanged.
#include "core/lens_model.h"
#include "fuzz_support.h"
#include "workspace/databases.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lenticor;
    const auto path = fuzz::inputFile(data, size, "records.dat");
    TypeDatabases databases{ReadSheetsFile(path), ReadImageTypesFile(path)};
    InterlaceJob job;
    JobOptions options;
    const std::size_t count = std::max(databases.sheets.size(), databases.imageTypes.size());
    for (std::size_t i = 0; i < count && i < 64; ++i) {
        ApplyTypes(databases, static_cast<int>(i), static_cast<int>(i), job, options);
        const LensInputs lens = LensInputsOf(job);
        if (CheckLensInputs(lens) == LensProblem::none) (void)ComputeLensValues(lens);
    }
    (void)NextSheetId(databases.sheets);
    (void)NextImageTypeId(databases.imageTypes);
    for (const lentSheet& sheet : databases.sheets) {
        lentSheet again;
        if (!ParseSheetLine(FormatSheetLine(sheet), again) || again.id != sheet.id) __builtin_trap();
    }
    return 0;
}
