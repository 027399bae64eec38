#pragma once
#include <optional>
#include <string>

#include "platform/app/app_options.h"

struct AutoplayOptions;

// Parses the game's flags into `options`, and the automatic player's into `autoplay`. Returns an
// exit code when the game should stop at once: 0 after --help or --version, 2 after a bad flag
// (with the usage on standard error). `checkAssets` is set by --check-assets: to its folder, or
// to an empty text for the shipped root.
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& options, AutoplayOptions& autoplay,
                                    std::optional<std::string>* checkAssets = nullptr);
