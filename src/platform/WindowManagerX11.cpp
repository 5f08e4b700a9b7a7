/*
 * Lists, iconifies and closes top-level windows over an X connection of its own, using EWMH with
 * ICCCM as the fallback. Each public call starts with connect(), which keeps a working connection
 * or builds a new one with its atoms; the helpers rely on that having succeeded. Windows are read
 * with batched requests in describe(), and changes are asked for by client messages, so a true
 * result means the message went out, not that anyone acted on it.
 */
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
        // An empty list can also mean no display, or no window manager that publishes its clients.
        if (!connect())
            return windows;
        xcb_ewmh_get_windows_reply_t clients;
        if (!xcb_ewmh_get_client_list_reply(
                &m_ewmh, xcb_ewmh_get_client_list(&m_ewmh, m_screen), &clients, nullptr))
            return windows;
        // A window may vanish between the listing and its description; describe() copes with
        // failed replies.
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
        return sendClientMessage(m_ewmh.screens[m_screen]->root,
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, id, m_wmChangeState,
            XCB_ICCCM_WM_STATE_ICONIC, 0);
    }

    bool closeWindow(WindowId id) override
    {
        if (!connect())
            return false;
        // Asked afresh at each close, since another window manager may have taken over meanwhile.
        if (supportsCloseWindow()) {
            xcb_ewmh_request_close_window(
                &m_ewmh, m_screen, id, XCB_CURRENT_TIME, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
            // xcb_flush() returns a positive value on success; zero or less means the connection
            // failed.
            return xcb_flush(m_conn) > 0;
        }
        // Without the window manager's help, the ICCCM way: only to a window that takes
        // part in WM_DELETE_WINDOW, since any other would ignore it.
        if (!takesDeleteWindow(id))
            return false;
        // With an empty event mask the X server delivers the event to the client that created the
        // window, so it reaches the program itself and not the window manager.
        return sendClientMessage(
            id, XCB_EVENT_MASK_NO_EVENT, id, m_ewmh.WM_PROTOCOLS, m_wmDeleteWindow, XCB_CURRENT_TIME);
    }

private:
    // A 32-bit client message about `window`, sent to `destination` with `mask`.
    bool sendClientMessage(xcb_window_t destination, uint32_t mask, xcb_window_t window, xcb_atom_t type,
        uint32_t data0, uint32_t data1)
    {
        xcb_client_message_event_t event;
        // Clears the data words not set below, so no stray stack bytes are sent.
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = type;
        event.data.data32[0] = data0;
        event.data.data32[1] = data1;
        xcb_send_event(m_conn, 0, destination, mask, reinterpret_cast<const char *>(&event));
        return xcb_flush(m_conn) > 0;
    }

    bool supportsCloseWindow()
    {
        xcb_ewmh_get_atoms_reply_t supported;
        if (!xcb_ewmh_get_supported_reply(
                &m_ewmh, xcb_ewmh_get_supported(&m_ewmh, m_screen), &supported, nullptr))
            return false;
        const bool yes = hasAtom(supported, m_ewmh._NET_CLOSE_WINDOW);
        xcb_ewmh_get_atoms_reply_wipe(&supported);
        return yes;
    }

    bool takesDeleteWindow(xcb_window_t id)
    {
        // Without the atom the message could not be formed, and a search for XCB_ATOM_NONE would
        // mean nothing.
        if (m_wmDeleteWindow == XCB_ATOM_NONE)
            return false;
        xcb_icccm_get_wm_protocols_reply_t protocols;
        if (!xcb_icccm_get_wm_protocols_reply(
                m_conn, xcb_icccm_get_wm_protocols(m_conn, id, m_ewmh.WM_PROTOCOLS), &protocols, nullptr))
            return false;
        const bool yes = std::find(protocols.atoms, protocols.atoms + protocols.atoms_len, m_wmDeleteWindow)
            != protocols.atoms + protocols.atoms_len;
        xcb_icccm_get_wm_protocols_reply_wipe(&protocols);
        return yes;
    }

    xcb_atom_t intern(const char *name)
    {
        // The 0 lets the server create a missing atom, so XCB_ATOM_NONE here means that the
        // request failed.
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            m_conn, xcb_intern_atom(m_conn, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(atom);
        return result;
    }

    // Makes m_conn, m_screen, m_ewmh and both atoms usable together, or leaves the object
    // disconnected so that the next call tries again.
    bool connect()
    {
        if (m_conn && !xcb_connection_has_error(m_conn))
            return true;
        // A connection in error never recovers, so it is released before a new one is opened.
        disconnect();
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return false;
        m_conn = xcb_connect(nullptr, &m_screen);
        // xcb_connect() returns an object even on failure, which still has to be released with
        // xcb_disconnect().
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
        // From here on disconnect() must also wipe m_ewmh.
        m_haveEwmh = true;
        m_wmChangeState = intern("WM_CHANGE_STATE");
        m_wmDeleteWindow = intern("WM_DELETE_WINDOW");
        // Iconifying cannot work without this atom, so the connection is given up. A missing
        // WM_DELETE_WINDOW is tolerated, because takesDeleteWindow() checks for it.
        if (m_wmChangeState == XCB_ATOM_NONE) {
            disconnect();
            return false;
        }
        return true;
    }

    // Can be called in any state, half-built or already disconnected: the flag and the null
    // pointer say what there is to release.
    void disconnect()
    {
        if (m_haveEwmh)
            xcb_ewmh_connection_wipe(&m_ewmh);
        m_haveEwmh = false;
        if (m_conn)
            xcb_disconnect(m_conn);
        m_conn = nullptr;
    }

    // Builds the description from whatever replies succeed. A failed one leaves the field's
    // default: kind Normal, pid -1, empty title. Only viewable turns false, so a window that has
    // vanished is not chosen by ShouldMinimize().
    TopLevelWindow describe(xcb_window_t id)
    {
        // Send every request first, then collect the replies, so the server answers in one go.
        const auto typeCookie = xcb_ewmh_get_wm_window_type(&m_ewmh, id);
        const auto stateCookie = xcb_ewmh_get_wm_state(&m_ewmh, id);
        const auto pidCookie = xcb_ewmh_get_wm_pid(&m_ewmh, id);
        const auto nameCookie = xcb_ewmh_get_wm_name(&m_ewmh, id);
        const auto oldNameCookie = xcb_icccm_get_wm_name(m_conn, id);
        const auto attrCookie = xcb_get_window_attributes(m_conn, id);

        TopLevelWindow w;
        w.id = id;
        xcb_ewmh_get_atoms_reply_t atoms;
        if (xcb_ewmh_get_wm_window_type_reply(&m_ewmh, typeCookie, &atoms, nullptr)) {
            w.kind = kindOf(atoms);
            xcb_ewmh_get_atoms_reply_wipe(&atoms);
        }
        // The same reply structure is used again, which is why the type list was wiped first.
        if (xcb_ewmh_get_wm_state_reply(&m_ewmh, stateCookie, &atoms, nullptr)) {
            w.minimised = hasAtom(atoms, m_ewmh._NET_WM_STATE_HIDDEN);
            w.above = hasAtom(atoms, m_ewmh._NET_WM_STATE_ABOVE);
            xcb_ewmh_get_atoms_reply_wipe(&atoms);
        }
        uint32_t pid = 0;
        if (xcb_ewmh_get_wm_pid_reply(&m_ewmh, pidCookie, &pid, nullptr))
            w.pid = pid;
        xcb_ewmh_get_utf8_strings_reply_t name;
        bool named = false;
        if (xcb_ewmh_get_wm_name_reply(&m_ewmh, nameCookie, &name, nullptr)) {
            w.title = QString::fromUtf8(name.strings, int(name.strings_len));
            xcb_ewmh_get_utf8_strings_reply_wipe(&name);
            // Set even for an empty text, so an empty _NET_WM_NAME still wins over WM_NAME.
            named = true;
        }
        xcb_icccm_get_text_property_reply_t oldName;
        // Fetched even when the title is already known, because the request was sent and its reply
        // has to be collected and wiped.
        if (xcb_icccm_get_wm_name_reply(m_conn, oldNameCookie, &oldName, nullptr)) {
            // Format 8 means the property holds bytes; anything else is not text that could be
            // decoded here.
            if (!named && oldName.format == 8) {
                // STRING is Latin-1; other encodings (UTF8_STRING, COMPOUND_TEXT) are read
                // as UTF-8, which is right for the first and for the ASCII of the second.
                w.title = oldName.encoding == XCB_ATOM_STRING
                    ? QString::fromLatin1(oldName.name, int(oldName.name_len))
                    : QString::fromUtf8(oldName.name, int(oldName.name_len));
            }
            xcb_icccm_get_text_property_reply_wipe(&oldName);
        }
        xcb_get_window_attributes_reply_t *attr
            = xcb_get_window_attributes_reply(m_conn, attrCookie, nullptr);
        // Viewable means that the window and all its ancestors are mapped, so a window inside an
        // unmapped frame does not count.
        w.viewable = attr && attr->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attr);
        return w;
    }

    // The first standard kind the window names (the list is in order of preference); a
    // list of private kinds alone means "other".
    TopLevelWindow::Kind kindOf(const xcb_ewmh_get_atoms_reply_t &types) const
    {
        // A list without entries counts as no kind named, unlike a list of unknown kinds, which
        // ends as Other.
        if (types.atoms_len == 0)
            return TopLevelWindow::Normal;
        const xcb_atom_t others[] = {m_ewmh._NET_WM_WINDOW_TYPE_TOOLBAR, m_ewmh._NET_WM_WINDOW_TYPE_MENU,
            m_ewmh._NET_WM_WINDOW_TYPE_UTILITY, m_ewmh._NET_WM_WINDOW_TYPE_SPLASH,
            m_ewmh._NET_WM_WINDOW_TYPE_DROPDOWN_MENU, m_ewmh._NET_WM_WINDOW_TYPE_POPUP_MENU,
            m_ewmh._NET_WM_WINDOW_TYPE_TOOLTIP, m_ewmh._NET_WM_WINDOW_TYPE_NOTIFICATION,
            m_ewmh._NET_WM_WINDOW_TYPE_COMBO, m_ewmh._NET_WM_WINDOW_TYPE_DND};
        // Unknown atoms are skipped: a private kind followed by DIALOG gives Dialog, while UTILITY
        // followed by NORMAL gives Other, because the first known one decides.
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
    // Filled in by xcb_connect() from the display name: ":0.1" gives 1. It indexes m_ewmh.screens.
    int m_screen = 0;
    // Has no initial value; connect() clears and fills it before use.
    xcb_ewmh_connection_t m_ewmh;
    bool m_haveEwmh = false;
    // Atoms belong to one X server session, so connect() interns them again for each new
    // connection.
    xcb_atom_t m_wmChangeState = XCB_ATOM_NONE;
    xcb_atom_t m_wmDeleteWindow = XCB_ATOM_NONE;
};

} // namespace

std::unique_ptr<WindowManager> CreateX11WindowManager()
{
    return std::make_unique<X11WindowManager>();
}

} // namespace zt
