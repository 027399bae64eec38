#pragma once
#include <optional>

#include "platform/app/app_options.h"

struct AutoplayOptions;

// Parses the game's flags into `options`, and the automatic player's into `autoplay`. Returns an
// exit code when the game should stop at once: 0 after --help or --version, 2 after a bad flag
// (with the usage on standard error).
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& options, AutoplayOptions& autoplay);
