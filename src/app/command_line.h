#pragma once
#include <optional>
#include <string>

#include "platform/app/app_options.h"

// Parses the game's flags into `options`. Returns an exit code when the game should stop at once:
// 0 after --help or --version, 2 after a bad flag (with the usage on standard error).
// `checkAssets` is set by --check-assets: to its folder, or to an empty text for the shipped root.
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& options,
                                    std::optional<std::string>* checkAssets = nullptr);
