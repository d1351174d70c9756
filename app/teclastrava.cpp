/*
 * Tells whether a lock key is on, asking the installed hook first and the X11 indicators
 * otherwise.
 */
#include "app/teclastrava.h"

#include <dlfcn.h>

#include <QGuiApplication>

namespace zorv::app {

namespace {
// A local static is built on first use, so the hook can be set or read even during static
// initialisation.
std::function<std::optional<bool>(TeclaTrava)>& gancho() {
    static std::function<std::optional<bool>(TeclaTrava)> f;
    return f;
}

// libX11's XkbGetIndicatorState, loaded when the program runs under X11.
using XkbGetIndicatorStateFn = int (*)(void* display, unsigned int device, unsigned int* state);

// Each failure gives std::nullopt, which keeps "unknown" apart from "off".
std::optional<unsigned int> indicadoresX11() {
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display()) return std::nullopt;
    // Looked up once; a failed lookup is kept as nullptr and not tried again.
    static XkbGetIndicatorStateFn fn = [] {
        void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        return lib ? reinterpret_cast<XkbGetIndicatorStateFn>(dlsym(lib, "XkbGetIndicatorState")) : nullptr;
    }();
    if (!fn) return std::nullopt;
    unsigned int estado = 0;
    constexpr unsigned int kXkbUseCoreKbd = 0x0100;
    if (fn(x11->display(), kXkbUseCoreKbd, &estado) != 0) return std::nullopt;
    return estado;
#else
    return std::nullopt;
#endif
}
}  // namespace

std::optional<bool> EstadoTeclaTrava(TeclaTrava t) {
    // The hook's answer is final, even std::nullopt.
    if (gancho()) return gancho()(t);
    auto ind = indicadoresX11();
    if (!ind) return std::nullopt;
    // Standard indicator order: Caps Lock 1, Num Lock 2, Scroll Lock 4.
    unsigned int bit = t == TeclaTrava::CapsLock ? 1u : t == TeclaTrava::NumLock ? 2u : 4u;
    // An indicator value of 3 means Caps Lock and Num Lock on, Scroll Lock off.
    return (*ind & bit) != 0;
}

void DefineEstadoTeclaTrava(std::function<std::optional<bool>(TeclaTrava)> f) { gancho() = std::move(f); }

}  // namespace zorv::app
