#pragma once

// The log every subsystem writes to. It depends on nothing, so the vibration bridge and the
// renderer wrapper can log without an engine. Lines go to the log that is current on this thread:
// the engine installs its own for its lifetime, tests install a capture, and without either the
// lines go to standard error.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vornik::log {

enum class Level { Info = 0, Warning = 1, Error = 2 };

std::string_view LevelName(Level level);  // "info", "warning", "error"

struct Entry {
    Level level = Level::Info;
    std::string text;
    // Who wrote the line, as the writer describes it (an object's name and component type, say);
    // empty when the line has no context.
    std::string context;
};

// A destination for log lines. Sinks are called on the writing thread, in the order they were
// added; one that throws loses its line, never the others'.
class Sink {
  public:
    virtual ~Sink() = default;
    virtual void Write(const Entry& entry) = 0;
};

// An ordered set of sinks. Not owning: a sink must outlive its registration.
class Logger {
  public:
    void AddSink(Sink* sink);
    void RemoveSink(Sink* sink);
    void Write(Level level, std::string_view text, std::string_view context = {});

  private:
    std::vector<Sink*> _sinks;
};

// The logger that the free functions below write to on this thread, or null for standard error.
Logger* Current();

// Makes a logger current for the scope's lifetime, restoring the previous one afterwards.
class ScopedLogger {
  public:
    explicit ScopedLogger(Logger& logger);
    ~ScopedLogger();
    ScopedLogger(const ScopedLogger&) = delete;
    ScopedLogger& operator=(const ScopedLogger&) = delete;

  private:
    Logger* _previous;
};

void Write(Level level, std::string_view text, std::string_view context = {});
inline void Info(std::string_view text, std::string_view context = {}) {
    Write(Level::Info, text, context);
}
inline void Warning(std::string_view text, std::string_view context = {}) {
    Write(Level::Warning, text, context);
}
inline void Error(std::string_view text, std::string_view context = {}) {
    Write(Level::Error, text, context);
}

// Writes "[level] text (context)" lines to standard error.
class StderrSink : public Sink {
  public:
    void Write(const Entry& entry) override;
};

// Forwards every line to a callable; the hosts use it to put log lines in their trace.
class CallbackSink : public Sink {
  public:
    explicit CallbackSink(std::function<void(const Entry&)> callback)
        : _callback(std::move(callback)) {}
    void Write(const Entry& entry) override { _callback(entry); }

  private:
    std::function<void(const Entry&)> _callback;
};

// Keeps every line for assertions. While alive it is attached to the logger it was given, or, by
// default, to a logger of its own made current for its lifetime.
class Capture : public Sink {
  public:
    Capture();
    explicit Capture(Logger& logger);
    ~Capture() override;
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    void Write(const Entry& entry) override { _entries.push_back(entry); }

    const std::vector<Entry>& Entries() const { return _entries; }
    std::vector<std::string> Texts() const;
    std::vector<std::string> Texts(Level level) const;
    bool Contains(Level level, std::string_view text) const;
    void Clear() { _entries.clear(); }

  private:
    Logger _own;
    Logger* _logger;
    std::optional<ScopedLogger> _scope;
    std::vector<Entry> _entries;
};

}  // namespace vornik::log
