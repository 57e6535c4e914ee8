// SPDX-License-Identifier: MIT
#include "generate_command.h"

#include "control_table_ui.h"
#include "ridgecal10_session.h"

namespace ridgecal {

const char* ProgramName(ProgramForm form) {
    // Any form other than Current is named "ridgecal-1.0".
    return form == ProgramForm::Current ? "ridgecal" : "ridgecal-1.0";
}

std::string ProgramHelp(ProgramForm form) {
    const std::string name = ProgramName(form);
    // Only this paragraph differs between the two forms' help texts; the usage lines, options and
    // exit codes are shared.
    const std::string dialog = form == ProgramForm::Current
                                   ? "Without arguments the dialog opens.\n"
                                   : "Without arguments the dialog of the program's 1.0 form opens: no gaps\n"
                                     "between the strips, no colour and no compression choice.\n";
    return "Usage: " + name + " [--generate PATH]\n" + "  or:  " + name +
           " --help\n"
           "Draw a pitch test: strips of lines, each for a slightly higher lens pitch,\n"
           "to find the pitch at which a lens sheet matches a printer.\n"
           "\n" +
           dialog +
           "\n"
           "Options:\n"
           "  --generate PATH  write the pitch test of the inputs the dialog kept last\n"
           "                   (in Ridgecal.ini) to the TIFF file PATH, without a window;\n"
           "                   messages go to standard error\n"
           "  --help           print this help and exit\n"
           "\n"
           "Exit status of --generate:\n"
           "  0  the pitch test was written without a message\n"
           "  1  any message (the file may still have been written), or --generate\n"
           "     without exactly one path\n";
}

int RunGenerateCommand(ProgramForm form, const RidgecalStorage& storage, const std::filesystem::path& output,
                       std::ostream& errors) {
    // Both sessions fill the table controls from `storage` just as the dialog would. The output is
    // always given, so neither one asks for a file. Neither session's saveSettings is called here.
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
    // For example, input that fails the check gives false and a message, so the result is 1. A
    // file that was written but came with a message also gives 1.
    return written && ui.messageCount() == 0 ? 0 : 1;
}

} // namespace ridgecal
