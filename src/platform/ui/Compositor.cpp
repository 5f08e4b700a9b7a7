/*
 * Asks the X server, over Qt's own connection, whether the compositing manager's selection has an
 * owner. Nothing is cached, so each call costs up to two round trips and sees the current state.
 */
#include "platform/ui/Compositor.h"

#include <QGuiApplication>
#include <QString>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

namespace zt {

bool CompositorRunning()
{
    // Null when there is no application object or Qt runs on another platform.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t *c = x11->connection();
    // A compositing manager owns the selection _NET_WM_CM_S<screen>.
    const QByteArray name = "_NET_WM_CM_S0";
    // The 1 asks only for an existing atom; if nobody has interned the name, nobody can own the
    // selection.
    xcb_intern_atom_reply_t *atom
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(name.size()), name.constData()), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t a = atom->atom;
    free(atom);
    if (a == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *owner
        = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, a), nullptr);
    const bool running = owner && owner->owner != XCB_NONE;
    free(owner);
    return running;
}

} // namespace zt
