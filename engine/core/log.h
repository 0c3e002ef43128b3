// The debug log. Messages are fixed texts with values (ids, counters), never secrets.
// Tests can capture what is written through a sink.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace Debug {
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);

using Sink = std::function<void(LogLevel, std::string_view)>;
// Replaces the sink (stderr by default); an empty sink restores the default. Returns the previous one.
Sink SetSink(Sink sink);
}  // namespace Debug

}  // namespace engine
