// SPDX-License-Identifier: MIT
#include "program_main.h"

// Starts the shared program entry point in its 1.0 form.
int main(int argc, char** argv) {
    return ridgecal::RidgecalMain(argc, argv, ridgecal::ProgramForm::Version10);
}
