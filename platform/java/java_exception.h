#pragma once

// A Java exception thrown across into C++: whatever the runtime threw (an argument the platform
// rejected, a missing class or member, a security error) surfaces as one of these, carrying the
// Java class and message, so callers can tell Android's errors apart from their own.

#include <stdexcept>
#include <string>

namespace vornik::java {

class JavaException : public std::runtime_error {
  public:
    // className is the binary name, "java.lang.IllegalArgumentException"; message may be empty
    // (a Java exception without a message).
    JavaException(std::string className, std::string message);

    const std::string& ClassName() const { return _className; }
    const std::string& Message() const { return _message; }

  private:
    std::string _className;
    std::string _message;
};

}  // namespace vornik::java
