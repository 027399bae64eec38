/*
 * Puts a bracketed time or frame number before each text and passes it to the engine log. The
 * plain and yellow lines share Stamped, which takes its time from the game's current clock.
 */
#include "core/gg_log.h"

#include "platform/scene/time.h"
#include "platform/system/clock.h"

std::string GGLog::TimeStamp() { return Clock::FormatDate(Clock::current().now(), "hh:mm:ss"); }

std::string GGLog::Stamped(std::string_view str) { return "[" + TimeStamp() + "] :" + std::string(str); }

void GGLog::Log(std::string_view str) {
  if (::Log::enabled) ::Log::Info(Stamped(str));
}

void GGLog::LogY(std::string_view str) {
  if (::Log::enabled) ::Log::Info("<color=yellow>" + Stamped(str) + "</color>");
}

void GGLog::LogWarning(std::string_view str) {
  if (::Log::enabled) ::Log::Warning(Stamped(str));
}

void GGLog::LogError(std::string_view str) {
  ::Log::Error(Stamped(str));  // errors are kept even with the log off
}

// `str` goes in as an argument, so braces in it print unchanged.
void GGLog::LogFrameWarning(std::string_view str) {
  if (::Log::enabled) ::Log::Warning(::Log::Format("[Frame:{0}] :{1}", Time::frameCount, str));
}
