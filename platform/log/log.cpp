/*
 * Routes each log line from the free Write to the calling thread's current logger, or to a
 * temporary StderrSink when none is set. A Logger packs the line into an Entry and passes it to
 * its sinks in turn. ScopedLogger swaps the thread's pointer and puts the old one back, so nested
 * scopes must end in reverse order. Capture is a sink that stores entries and, by default, brings
 * its own logger and scope.
 */
#include "platform/log/log.h"

#include <algorithm>
#include <cstdio>

namespace vornik::log {
namespace {
// Thread-local, so a ScopedLogger on one thread leaves the others on their own logger or standard
// error.
thread_local Logger* current = nullptr;
}

std::string_view LevelName(Level level) {
    switch (level) {
        case Level::Info:
            return "info";
        case Level::Warning:
            return "warning";
        case Level::Error:
            return "error";
    }
    return "info";
}

void Logger::AddSink(Sink* sink) {
    // Null and already registered sinks are ignored, so a sink added twice still gets one copy of
    // a line.
    if (sink != nullptr && std::find(_sinks.begin(), _sinks.end(), sink) == _sinks.end()) {
        _sinks.push_back(sink);
    }
}

void Logger::RemoveSink(Sink* sink) {
    std::erase(_sinks, sink);
}

void Logger::Write(Level level, std::string_view text, std::string_view context) {
    const Entry entry{level, std::string(text), std::string(context)};
    // A sink may remove itself while writing; iterate a snapshot.
    const std::vector<Sink*> sinks = _sinks;
    for (Sink* sink : sinks) {
        try {
            sink->Write(entry);
        } catch (...) {
            // A failing sink must not take the caller down with it.
        }
    }
}

Logger* Current() {
    return current;
}

ScopedLogger::ScopedLogger(Logger& logger) : _previous(current) {
    current = &logger;
}
ScopedLogger::~ScopedLogger() {
    current = _previous;
}

void Write(Level level, std::string_view text, std::string_view context) {
    if (current != nullptr) {
        current->Write(level, text, context);
        return;
    }
    StderrSink sink;
    sink.Write(Entry{level, std::string(text), std::string(context)});
}

void StderrSink::Write(const Entry& entry) {
    const std::string_view name = LevelName(entry.level);
    if (entry.context.empty()) {
        // The precision argument bounds the name, because a string_view need not end in a null
        // character.
        std::fprintf(stderr, "[%.*s] %s\n", static_cast<int>(name.size()), name.data(),
                     entry.text.c_str());
    } else {
        std::fprintf(stderr, "[%.*s] %s (%s)\n", static_cast<int>(name.size()), name.data(),
                     entry.text.c_str(), entry.context.c_str());
    }
}

Capture::Capture() : _logger(&_own) {
    _own.AddSink(this);
    _scope.emplace(_own);
}

Capture::Capture(Logger& logger) : _logger(&logger) {
    _logger->AddSink(this);
}

Capture::~Capture() {
    _logger->RemoveSink(this);
    // Puts the previous logger back in the default form; with a given logger _scope is empty and
    // this does nothing.
    _scope.reset();
}

std::vector<std::string> Capture::Texts() const {
    std::vector<std::string> texts;
    for (const Entry& entry : _entries)
        texts.push_back(entry.text);
    return texts;
}

std::vector<std::string> Capture::Texts(Level level) const {
    std::vector<std::string> texts;
    for (const Entry& entry : _entries) {
        if (entry.level == level)
            texts.push_back(entry.text);
    }
    return texts;
}

bool Capture::Contains(Level level, std::string_view text) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& entry) {
        return entry.level == level && entry.text == text;
    });
}

}  // namespace vornik::log
