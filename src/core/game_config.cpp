/*
 * Fetches the version text from the platform; the header caches it.
 */
#include "core/game_config.h"

#include "platform/system/system_info.h"

std::string GameConfig::ReadVersion() { return SystemInfo::version(); }
