#pragma once
#include <stdexcept>
#include <string>

namespace zorv::platform {

// Base of every exception the program raises; the message is UTF-8 text for the user.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& msg) : std::runtime_error(msg) {}
    std::string Message() const { return what(); }
};

// The silent stop: callers unwind without showing anything.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
    explicit EAbort(const std::string& msg) : Exception(msg) {}
};

// A text that does not convert to a number or a date.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

}  // namespace zorv::platform
