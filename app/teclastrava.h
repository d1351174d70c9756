#pragma once
#include <functional>
#include <optional>

namespace zorv::app {

// The three lock keys of the status bar.
enum class TeclaTrava { NumLock, CapsLock, ScrollLock };

// Whether the lock key is on: the XKB indicators under X11; std::nullopt when unknown.
std::optional<bool> EstadoTeclaTrava(TeclaTrava t);
// Test hook: answers EstadoTeclaTrava in place of the system (an empty function restores it).
void DefineEstadoTeclaTrava(std::function<std::optional<bool>(TeclaTrava)> f);

}  // namespace zorv::app
