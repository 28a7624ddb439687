// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LockKeys.h"

#include <QGuiApplication>

// Xlib's macros clash with Qt's names: it comes last.
#include <X11/XKBlib.h>

namespace {

// Asks the X keyboard extension whether the lock keys' indicators are lit. QueryLockKeys takes the
// X11 display from Qt and queries each indicator by name; without an application or an X11
// display, all three values stay empty.
std::optional<bool> NamedIndicator(Display* display, const char* name) {
    // True asks for an existing atom only: a name the server does not know gives None instead of
    // being created.
    const Atom atom = XInternAtom(display, name, True);
    Bool on = False;
    if (atom == None || !XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) {
        return std::nullopt;
    }
    return on != False;
}

} // namespace

LockKeyState QueryLockKeys() {
    const auto* x11 = qGuiApp != nullptr
                          ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                          : nullptr;
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr) {
        return {};
    }
    return {NamedIndicator(display, "Caps Lock"), NamedIndicator(display, "Num Lock"),
            NamedIndicator(display, "Scroll Lock")};
}
