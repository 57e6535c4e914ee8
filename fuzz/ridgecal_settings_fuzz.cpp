// SPDX-License-Identifier: MIT
// "Ridgecal.ini": any bytes as the settings file of both forms, read into their
// controls and taken through the Generate and Save flows: the checks always, the
// drawing itself when the picture is small.
#include "control_table_ui.h"
#include "fuzz_support.h"
#include "render/generate_lpi_test.h"
#include "ridgecal10_session.h"
#include "ridgecal_session.h"

namespace {

// Draws for real only what takes a moment: a few strips of a small picture.
bool renderSmall(const ridgecal::LpiTestParams& params, const std::filesystem::path& path,
                 ridgecal::LpiTestCallbacks& callbacks, bool current) {
    const ridgecal::LpiTestGeometry g = ridgecal::ComputeGeometry(params, current);
    if (static_cast<double>(g.width) * g.height > 100'000 || params.stripCount > 4) return true;
    return current ? ridgecal::GenerateLpiTest(params, path, callbacks)
                   : ridgecal::GenerateLpiTest10(params, path, callbacks);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ridgecal;
    const auto folder = fuzz::workFolder() / "ridgecal";
    std::filesystem::create_directories(folder);
    fuzz::inputFile(data, size, "ridgecal/" + std::string(kSettingsFileName));
    const RidgecalStorage storage = RidgecalStorage::inFolder(folder);
    const auto output = folder / "pitch.tif";
    {
        ControlTableUi ui;
        RidgecalSession session(ui, storage, [](const auto& params, const auto& path, auto& callbacks) {
            return renderSmall(params, path, callbacks, true);
        });
        session.start();
        session.generate(output);
    }
    {
        ControlTableUi ui;
        Ridgecal10Session session(ui, storage, [](const auto& params, const auto& path, auto& callbacks) {
            return renderSmall(params, path, callbacks, false);
        });
        session.start();
        session.save(output);
    }
    return 0;
}
