#include "engine/core/log.h"

#include <iostream>
#include <mutex>

namespace engine::Debug {

namespace {

void WriteToStderr(LogLevel level, std::string_view message) {
    const char* tag = level == LogLevel::Info ? "[info] " : level == LogLevel::Warning ? "[warning] " : "[error] ";
    std::cerr << tag << message << '\n';
}

// Background clients may log too, so the sink is read and replaced under a lock. Both live until the
// process ends so destructors running at exit can still log.
std::mutex& SinkMutex() {
    static auto* m = new std::mutex;
    return *m;
}
Sink& CurrentSink() {
    static auto* sink = new Sink(WriteToStderr);
    return *sink;
}

void Write(LogLevel level, std::string_view message) {
    Sink sink;
    {
        std::lock_guard lock(SinkMutex());
        sink = CurrentSink();
    }
    sink(level, message);
}

}  // namespace

void Log(std::string_view message) { Write(LogLevel::Info, message); }
void LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void LogError(std::string_view message) { Write(LogLevel::Error, message); }

Sink SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = sink ? std::move(sink) : Sink(WriteToStderr);
    return previous;
}

}  // namespace engine::Debug
