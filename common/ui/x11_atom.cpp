/*
 * Asks the X server for the atom of a name over Qt's own connection and waits for the reply.
 */
#include "common/ui/x11_atom.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

#ifdef ZV_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

uint32_t X11_Atom(const char* name) {
#ifdef ZV_HAVE_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return XCB_ATOM_NONE;
    xcb_connection_t* c = x11->connection();
    // The 0 after the connection lets the server create a name it does not know yet.
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
#else
    (void)name;
    return 0;
#endif
}
