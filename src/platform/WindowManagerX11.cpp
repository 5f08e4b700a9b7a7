#include "platform/WindowManager.h"

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>
#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace zt {

namespace {

bool hasAtom(const xcb_ewmh_get_atoms_reply_t &atoms, xcb_atom_t atom)
{
    return std::find(atoms.atoms, atoms.atoms + atoms.atoms_len, atom) != atoms.atoms + atoms.atoms_len;
}

// One connection to the display, opened when first needed and again after it broke.
class X11WindowManager final : public WindowManager {
public:
    ~X11WindowManager() override { disconnect(); }

    QList<TopLevelWindow> topLevelWindows() override
    {
        QList<TopLevelWindow> windows;
        if (!connect())
            return windows;
        xcb_ewmh_get_windows_reply_t clients;
        if (!xcb_ewmh_get_client_list_reply(
                &m_ewmh, xcb_ewmh_get_client_list(&m_ewmh, m_screen), &clients, nullptr))
            return windows;
        for (uint32_t i = 0; i < clients.windows_len; ++i)
            windows << describe(clients.windows[i]);
        xcb_ewmh_get_windows_reply_wipe(&clients);
        return windows;
    }

    bool iconify(WindowId id) override
    {
        if (!connect())
            return false;
        // ICCCM: a client message WM_CHANGE_STATE(IconicState) to the root window asks the
        // window manager to iconify the window.
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = m_wmChangeState;
        event.data.data32[0] = XCB_ICCCM_WM_STATE_ICONIC;
        xcb_send_event(m_conn, 0, m_ewmh.screens[m_screen]->root,
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char *>(&event));
        return xcb_flush(m_conn) > 0;
    }

private:
    bool connect()
    {
        if (m_conn && !xcb_connection_has_error(m_conn))
            return true;
        disconnect();
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return false;
        m_conn = xcb_connect(nullptr, &m_screen);
        if (xcb_connection_has_error(m_conn)) {
            disconnect();
            return false;
        }
        std::memset(&m_ewmh, 0, sizeof m_ewmh);
        xcb_intern_atom_cookie_t *cookies = xcb_ewmh_init_atoms(m_conn, &m_ewmh);
        // The replies call free() on the cookies.
        if (!xcb_ewmh_init_atoms_replies(&m_ewmh, cookies, nullptr)) {
            disconnect();
            return false;
        }
        m_haveEwmh = true;
        const char name[] = "WM_CHANGE_STATE";
        xcb_intern_atom_reply_t *atom
            = xcb_intern_atom_reply(m_conn, xcb_intern_atom(m_conn, 0, sizeof name - 1, name), nullptr);
        m_wmChangeState = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(atom);
        if (m_wmChangeState == XCB_ATOM_NONE) {
            disconnect();
            return false;
        }
        return true;
    }

    void disconnect()
    {
        if (m_haveEwmh)
            xcb_ewmh_connection_wipe(&m_ewmh);
        m_haveEwmh = false;
        if (m_conn)
            xcb_disconnect(m_conn);
        m_conn = nullptr;
    }

    TopLevelWindow describe(xcb_window_t id)
    {
        // Send every request first, then collect the replies, so the server answers in one go.
        const auto typeCookie = xcb_ewmh_get_wm_window_type(&m_ewmh, id);
        const auto stateCookie = xcb_ewmh_get_wm_state(&m_ewmh, id);
        const auto pidCookie = xcb_ewmh_get_wm_pid(&m_ewmh, id);
        const auto nameCookie = xcb_ewmh_get_wm_name(&m_ewmh, id);
        const auto attrCookie = xcb_get_window_attributes(m_conn, id);

        TopLevelWindow w;
        w.id = id;
        xcb_ewmh_get_atoms_reply_t atoms;
        if (xcb_ewmh_get_wm_window_type_reply(&m_ewmh, typeCookie, &atoms, nullptr)) {
            w.kind = kindOf(atoms);
            xcb_ewmh_get_atoms_reply_wipe(&atoms);
        }
        if (xcb_ewmh_get_wm_state_reply(&m_ewmh, stateCookie, &atoms, nullptr)) {
            w.minimised = hasAtom(atoms, m_ewmh._NET_WM_STATE_HIDDEN);
            w.above = hasAtom(atoms, m_ewmh._NET_WM_STATE_ABOVE);
            xcb_ewmh_get_atoms_reply_wipe(&atoms);
        }
        uint32_t pid = 0;
        if (xcb_ewmh_get_wm_pid_reply(&m_ewmh, pidCookie, &pid, nullptr))
            w.pid = pid;
        xcb_ewmh_get_utf8_strings_reply_t name;
        if (xcb_ewmh_get_wm_name_reply(&m_ewmh, nameCookie, &name, nullptr)) {
            w.title = QString::fromUtf8(name.strings, int(name.strings_len));
            xcb_ewmh_get_utf8_strings_reply_wipe(&name);
        }
        xcb_get_window_attributes_reply_t *attr
            = xcb_get_window_attributes_reply(m_conn, attrCookie, nullptr);
        w.viewable = attr && attr->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attr);
        return w;
    }

    // The first standard kind the window names (the list is in order of preference); a
    // list of private kinds alone means "other".
    TopLevelWindow::Kind kindOf(const xcb_ewmh_get_atoms_reply_t &types) const
    {
        if (types.atoms_len == 0)
            return TopLevelWindow::Normal;
        const xcb_atom_t others[] = {m_ewmh._NET_WM_WINDOW_TYPE_TOOLBAR, m_ewmh._NET_WM_WINDOW_TYPE_MENU,
            m_ewmh._NET_WM_WINDOW_TYPE_UTILITY, m_ewmh._NET_WM_WINDOW_TYPE_SPLASH,
            m_ewmh._NET_WM_WINDOW_TYPE_DROPDOWN_MENU, m_ewmh._NET_WM_WINDOW_TYPE_POPUP_MENU,
            m_ewmh._NET_WM_WINDOW_TYPE_TOOLTIP, m_ewmh._NET_WM_WINDOW_TYPE_NOTIFICATION,
            m_ewmh._NET_WM_WINDOW_TYPE_COMBO, m_ewmh._NET_WM_WINDOW_TYPE_DND};
        for (uint32_t i = 0; i < types.atoms_len; ++i) {
            const xcb_atom_t t = types.atoms[i];
            if (std::find(std::begin(others), std::end(others), t) != std::end(others))
                return TopLevelWindow::Other;
            if (t == m_ewmh._NET_WM_WINDOW_TYPE_NORMAL)
                return TopLevelWindow::Normal;
            if (t == m_ewmh._NET_WM_WINDOW_TYPE_DIALOG)
                return TopLevelWindow::Dialog;
            if (t == m_ewmh._NET_WM_WINDOW_TYPE_DESKTOP)
                return TopLevelWindow::Desktop;
            if (t == m_ewmh._NET_WM_WINDOW_TYPE_DOCK)
                return TopLevelWindow::Dock;
        }
        return TopLevelWindow::Other;
    }

    xcb_connection_t *m_conn = nullptr;
    int m_screen = 0;
    xcb_ewmh_connection_t m_ewmh;
    bool m_haveEwmh = false;
    xcb_atom_t m_wmChangeState = XCB_ATOM_NONE;
};

} // namespace

std::unique_ptr<WindowManager> CreateX11WindowManager()
{
    return std::make_unique<X11WindowManager>();
}

} // namespace zt
