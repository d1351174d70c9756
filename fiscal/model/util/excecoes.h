#pragma once
#include <string>

#include "platform/exception.h"

namespace zorv::fiscal {

// Exception of the fiscal document units; the message is kept unchanged.
class EZorvDFeException : public zorv::platform::Exception {
public:
    explicit EZorvDFeException(const std::string& msg) : zorv::platform::Exception(msg) {}
    // Same as the constructor (the message as it comes).
    static EZorvDFeException CreateMsg(const std::string& msg) { return EZorvDFeException(msg); }
};

// A post the authority never answered (no connection, time-out, connection dropped): nothing came
// back, so what was sent may or may not have been received.
class EZorvDFeSemResposta : public EZorvDFeException {
public:
    using EZorvDFeException::EZorvDFeException;
};

// Raised by the event model (unknown authority code or event type).
class EventoException : public zorv::platform::Exception {
public:
    explicit EventoException(const std::string& msg) : zorv::platform::Exception(msg) {}
};

}  // namespace zorv::fiscal
