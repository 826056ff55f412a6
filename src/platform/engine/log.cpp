/*
 * Hands each logged line to every live capture and, while echo is on, prints it to stderr.
 * Captures enter a shared list when built and leave it when destroyed, and they keep the raw text,
 * while stderr gets the printable form. A capture doesn't silence stderr; only the echo switch
 * does.
 */
#include "platform/engine/log.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/printable.h"

namespace engine {
namespace {

// Built on first use, so logging works even during static initialisation. The pointers aren't
// owned: each capture must take itself out before it dies.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

bool& Echo() {
    static bool echo = true;
    return echo;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enum; it keeps the "%s" in Log from getting a null
    // pointer.
    return "info";
}

}  // namespace

void Log(LogLevel level, std::string_view text) {
    for (LogCapture* capture : Captures()) capture->lines_.push_back({level, std::string(text)});
    if (Echo()) {
        // Lines carry paths, keys and names from files: never let their bytes drive the
        // terminal.
        const std::string shown = Printable(text);
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), shown.c_str());
    }
}

void SetLogEcho(bool echo) {
    Echo() = echo;
}

LogCapture::LogCapture() {
    Captures().push_back(this);
}

// Removes by address, so captures may end in any order.
LogCapture::~LogCapture() {
    auto& list = Captures();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.text == text; }));
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.text == text;
    }));
}

// An empty fragment is found in every line, so it counts them all.
int LogCapture::CountContaining(std::string_view fragment) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}

int LogCapture::CountLevel(LogLevel level) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace engine
