// SPDX-License-Identifier: MIT
#include "generate_command.h"

#include "control_table_ui.h"
#include "ridgecal10_session.h"

namespace ridgecal {

int RunGenerateCommand(ProgramForm form, const RidgecalStorage& storage, const std::filesystem::path& output,
                       std::ostream& errors) {
    HeadlessUi ui(errors);
    bool written = false;
    if (form == ProgramForm::Current) {
        RidgecalSession session(ui, storage);
        session.start();
        written = session.generate(output);
    } else {
        Ridgecal10Session session(ui, storage);
        session.start();
        written = session.save(output);
    }
    return written && ui.messageCount() == 0 ? 0 : 1;
}

} // namespace ridgecal
