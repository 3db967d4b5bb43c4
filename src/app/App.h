#pragma once

namespace ks {

/// The program: command line, then the windowed game, the headless runner or a scenario.
int runApp(int argc, char** argv);

}  // namespace ks
