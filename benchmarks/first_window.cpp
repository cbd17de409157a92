// first_window TITLE PROGRAM [ARGS...]
// first_window --actions X,Y TITLE PROGRAM [ARGS...]
//
// Starts PROGRAM and prints, on one line, the milliseconds from the start to the first Expose of
// its window titled TITLE (mapped, ready to be drawn), the milliseconds to the first drawing in
// that window after it (the first frame the user sees), and the program's resident memory at
// that moment in KiB; then ends the program. Times come from the X server's own events (core
// and Damage): the helper watches the root window's children before it starts the program, so
// it never polls. Like a window manager, it takes the program's requests to map and configure
// its windows and carries them out itself, after it has chosen the events it needs of each
// window, so that no window can be mapped unwatched however late the helper runs; where a window
// manager already does so, it only watches.
//
// With --actions it goes on as a user would, through the X server's input (XTest), and times
// each action from the input event that makes it to the first frame it draws: a click on the
// tree's first entry (at X,Y in the window, once the tree is expanded from the keyboard), the
// Print menu's preview (Alt+P) opened, closed by its Cancel button and opened again, the preview's
// Print button to the Print dialog's first frame, Enter in that dialog to the preview's first
// frame once the document is printed, and the Language menu (Alt+L) switching to French (F).
// It prints "start click preview preview-again print-dialog print language-switch", the first
// the start to the first frame, all in milliseconds. Each action waits until the program has
// drawn nothing for a while after the one before. FIRST_WINDOW_DEBUG=1 in the environment
// lists, at the end or where an action showed nothing, every window seen and its times.
//
// Exit status: 0 measured, 1 the program ended or failed first, or an action showed nothing,
// 2 usage or X error, 3 a window was mapped before its Expose could be watched (only under a
// window manager, rare; measure again).

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double NowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

long ResidentKiB(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", int(pid));
    FILE* f = std::fopen(path, "r");
    if (!f)
        return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmRSS: %ld", &kib) == 1)
            break;
    std::fclose(f);
    return kib;
}

void Stop(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

// A top-level window of the program, as the server reported it.
struct Window {
    bool overrideRedirect = false; // a menu or a tooltip, not a window of its own
    bool watchedLate = false;      // mapped before its events could be selected
    bool mapped = false;
    double mappedMs = -1; // of its latest mapping, as are the two after
    double exposedMs = -1;
    double frameMs = -1; // the first drawing after that Expose
    std::string title;   // when it was mapped
    std::vector<double> drawnMs;
    xcb_damage_damage_t damage = 0;
};

enum Status { Measured = 0, Ended = 1, XError = 2, WatchedLate = 3, NothingShown = 4 };

class Session {
public:
    explicit Session(xcb_connection_t* c) : m_c(c)
    {
        m_screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        m_netWmName = Atom(c, "_NET_WM_NAME");
        m_utf8 = Atom(c, "UTF8_STRING");
    }

    bool Prepare()
    {
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(m_c, &xcb_damage_id);
        if (!damage || !damage->present) {
            std::fprintf(stderr, "first_window: the X server has no Damage extension\n");
            return false;
        }
        std::free(xcb_damage_query_version_reply(m_c, xcb_damage_query_version(m_c, 1, 1), nullptr));
        m_damageNotify = damage->first_event + XCB_DAMAGE_NOTIFY;
        // The maps and configurations of the root's children come to the helper, as to a window
        // manager; only one client may take them, so under a window manager it watches alone.
        // The check is a round trip, so the server watches the root before the program starts.
        uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        std::unique_ptr<xcb_generic_error_t, FreeDeleter> refused(xcb_request_check(
            m_c, xcb_change_window_attributes_checked(m_c, m_screen->root, XCB_CW_EVENT_MASK, &rootMask)));
        if (refused) {
            rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
            xcb_change_window_attributes(m_c, m_screen->root, XCB_CW_EVENT_MASK, &rootMask);
            std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
        }
        return true;
    }

    bool Run(char** argv)
    {
        m_start = NowMs();
        m_pid = fork();
        if (m_pid < 0) {
            std::perror("first_window: fork");
            return false;
        }
        if (m_pid == 0) {
            execvp(argv[0], argv);
            std::fprintf(stderr, "first_window: cannot run %s: %s\n", argv[0], std::strerror(errno));
            _exit(127);
        }
        return true;
    }

    pid_t Pid() const { return m_pid; }
    double Now() const { return NowMs() - m_start; }
    Window& Of(xcb_window_t w) { return m_windows[w]; }

private:
    std::string Title(xcb_window_t w)
    {
        for (const auto& [property, type] :
             {std::pair{m_netWmName, m_utf8}, std::pair{xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(XCB_ATOM_ANY)}}) {
            Reply<xcb_get_property_reply_t> reply(
                xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, w, property, type, 0, 1024), nullptr));
            if (reply && xcb_get_property_value_length(reply.get()) > 0)
                return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                   size_t(xcb_get_property_value_length(reply.get())));
        }
        return {};
    }

public:
    // Handles the events until `done` holds, for at most timeoutMs.
    Status Until(const std::function<bool()>& done, double timeoutMs)
    {
        const double end = Now() + timeoutMs;
        for (;;) {
            if (done())
                return Measured;
            const double left = end - Now();
            if (left <= 0)
                return NothingShown;
            const Status status = Pump(std::min(left, 200.0));
            if (status != Measured)
                return status;
        }
    }

    // Waits until nothing has been drawn, nor input sent, for quietMs.
    Status Quiet(double quietMs = 200)
    {
        return Until([&] { return Now() - std::max(m_lastDrawnMs, m_lastInputMs) >= quietMs; }, 10000);
    }

    // The first drawing in `w` after `since`, or -1.
    double DrawnAfter(xcb_window_t w, double since)
    {
        const std::vector<double>& drawn = m_windows[w].drawnMs;
        const auto found = std::upper_bound(drawn.begin(), drawn.end(), since);
        return found == drawn.end() ? -1 : *found;
    }

    // The top-level window first mapped after `since` (override-redirect ones aside), or none.
    xcb_window_t MappedAfter(double since)
    {
        xcb_window_t found = XCB_WINDOW_NONE;
        double first = 0;
        for (const auto& [w, window] : m_windows)
            if (!window.overrideRedirect && window.mappedMs > since && (!found || window.mappedMs < first)) {
                found = w;
                first = window.mappedMs;
            }
        return found;
    }

    // Input through XTest; each returns when it was sent, in ms since the start.
    double Key(xcb_keysym_t keysym, bool press)
    {
        return Fake(press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, Keycode(keysym), 0, 0);
    }
    // What a window manager does when a window closes: the keyboard back to the one below.
    void Focus(xcb_window_t w)
    {
        xcb_set_input_focus(m_c, XCB_INPUT_FOCUS_POINTER_ROOT, w, XCB_CURRENT_TIME);
        m_lastInputMs = Now();
        xcb_flush(m_c);
    }
    double Button(bool press) { return Fake(press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1, 0, 0); }
    double MoveTo(xcb_window_t w, int x, int y)
    {
        Reply<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
            m_c, xcb_translate_coordinates(m_c, w, m_screen->root, int16_t(x), int16_t(y)), nullptr));
        return at ? Fake(XCB_MOTION_NOTIFY, 0, at->dst_x, at->dst_y) : Now();
    }

    void Dump()
    {
        std::fprintf(stderr, "now %.1f\n", Now());
        for (const auto& [w, window] : m_windows)
            std::fprintf(stderr, "%#x \"%s\" or %d mapped %d at %.1f exposed %.1f frame %.1f drawn %zu last %.1f\n", w,
                         window.title.c_str(), window.overrideRedirect, window.mapped, window.mappedMs,
                         window.exposedMs, window.frameMs, window.drawnMs.size(),
                         window.drawnMs.empty() ? -1 : window.drawnMs.back());
    }

private:
    xcb_keycode_t Keycode(xcb_keysym_t keysym)
    {
        const xcb_setup_t* setup = xcb_get_setup(m_c);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        Reply<xcb_get_keyboard_mapping_reply_t> map(xcb_get_keyboard_mapping_reply(
            m_c, xcb_get_keyboard_mapping(m_c, setup->min_keycode, uint8_t(count)), nullptr));
        if (!map)
            return 0;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
        const int per = map->keysyms_per_keycode;
        for (int column = 0; column < per; ++column)
            for (int k = 0; k < count; ++k)
                if (syms[k * per + column] == keysym)
                    return xcb_keycode_t(setup->min_keycode + k);
        return 0;
    }

    double Fake(uint8_t type, uint8_t detail, int16_t x, int16_t y)
    {
        xcb_test_fake_input(m_c, type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? m_screen->root : XCB_NONE,
                            x, y, 0);
        m_lastInputMs = Now();
        xcb_flush(m_c);
        return m_lastInputMs;
    }

    Status Pump(double waitMs)
    {
        xcb_generic_event_t* raw = xcb_poll_for_event(m_c);
        if (!raw) {
            if (xcb_connection_has_error(m_c)) {
                std::fprintf(stderr, "first_window: lost the X display\n");
                return XError;
            }
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return Ended;
            }
            pollfd p{xcb_get_file_descriptor(m_c), POLLIN, 0};
            poll(&p, 1, int(waitMs) + 1);
            return Measured;
        }
        std::unique_ptr<xcb_generic_event_t, FreeDeleter> event(raw);
        const uint8_t type = event->response_type & 0x7f;
        if (type == m_damageNotify) {
            auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(raw);
            // Emptied at once, so the next drawing is reported too.
            xcb_damage_subtract(m_c, e->damage, XCB_NONE, XCB_NONE);
            xcb_flush(m_c);
            Window& window = m_windows[e->drawable];
            const double now = Now();
            window.drawnMs.push_back(now);
            m_lastDrawnMs = now;
            // Drawing before the Expose (a background, say) is not the first frame.
            if (window.exposedMs >= 0 && window.frameMs < 0)
                window.frameMs = now;
            return Measured;
        }
        switch (type) {
        case XCB_MAP_REQUEST: {
            // Its events were chosen at its CreateNotify, which came first: the server takes
            // that choice before this map.
            auto* e = reinterpret_cast<xcb_map_request_event_t*>(raw);
            xcb_map_window(m_c, e->window);
            xcb_flush(m_c);
            break;
        }
        case XCB_CONFIGURE_REQUEST: {
            auto* e = reinterpret_cast<xcb_configure_request_event_t*>(raw);
            uint32_t values[7];
            int n = 0;
            const uint16_t mask = e->value_mask;
            if (mask & XCB_CONFIG_WINDOW_X)
                values[n++] = uint32_t(int32_t(e->x));
            if (mask & XCB_CONFIG_WINDOW_Y)
                values[n++] = uint32_t(int32_t(e->y));
            if (mask & XCB_CONFIG_WINDOW_WIDTH)
                values[n++] = e->width;
            if (mask & XCB_CONFIG_WINDOW_HEIGHT)
                values[n++] = e->height;
            if (mask & XCB_CONFIG_WINDOW_BORDER_WIDTH)
                values[n++] = e->border_width;
            if (mask & XCB_CONFIG_WINDOW_SIBLING)
                values[n++] = e->sibling;
            if (mask & XCB_CONFIG_WINDOW_STACK_MODE)
                values[n++] = e->stack_mode;
            xcb_configure_window(m_c, e->window, mask, values);
            xcb_flush(m_c);
            break;
        }
        case XCB_CIRCULATE_REQUEST: {
            auto* e = reinterpret_cast<xcb_circulate_request_event_t*>(raw);
            const uint32_t stack = e->place == XCB_PLACE_ON_TOP ? XCB_STACK_MODE_ABOVE : XCB_STACK_MODE_BELOW;
            xcb_configure_window(m_c, e->window, XCB_CONFIG_WINDOW_STACK_MODE, &stack);
            xcb_flush(m_c);
            break;
        }
        case XCB_CREATE_NOTIFY: {
            auto* e = reinterpret_cast<xcb_create_notify_event_t*>(raw);
            if (e->parent != m_screen->root)
                break;
            const uint32_t mask = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(m_c, e->window, XCB_CW_EVENT_MASK, &mask);
            Window& window = m_windows[e->window];
            window.overrideRedirect = e->override_redirect;
            window.damage = xcb_generate_id(m_c);
            xcb_damage_create(m_c, window.damage, e->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            // Was it mapped before the server took the mask? Then its first Expose is lost to us.
            Reply<xcb_get_window_attributes_reply_t> attributes(
                xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, e->window), nullptr));
            if (attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED)
                window.watchedLate = true;
            break;
        }
        case XCB_MAP_NOTIFY: {
            auto* e = reinterpret_cast<xcb_map_notify_event_t*>(raw);
            if (e->event != m_screen->root)
                break;
            Window& window = m_windows[e->window];
            window.mapped = true;
            window.title = Title(e->window);
            window.mappedMs = Now();
            window.exposedMs = window.frameMs = -1;
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            auto* e = reinterpret_cast<xcb_unmap_notify_event_t*>(raw);
            if (e->event == m_screen->root)
                m_windows[e->window].mapped = false;
            break;
        }
        case XCB_EXPOSE: {
            auto* e = reinterpret_cast<xcb_expose_event_t*>(raw);
            Window& window = m_windows[e->window];
            if (window.mapped && window.exposedMs < 0)
                window.exposedMs = Now();
            break;
        }
        default:
            break;
        }
        return Measured;
    }

    xcb_connection_t* m_c;
    xcb_screen_t* m_screen;
    xcb_atom_t m_netWmName;
    xcb_atom_t m_utf8;
    uint8_t m_damageNotify = 0;
    double m_start = 0;
    pid_t m_pid = -1;
    std::map<xcb_window_t, Window> m_windows;
    double m_lastDrawnMs = 0;
    double m_lastInputMs = 0;
};

// X keysyms, from <X11/keysymdef.h>.
constexpr xcb_keysym_t KeyDown = 0xff54, KeyAsterisk = 0xffaa, KeyReturn = 0xff0d, KeyAlt = 0xffe9;

// Runs the actions after the start; prints their times after `startFrame`.
Status Actions(Session& s, xcb_window_t main, double startFrame, int entryX, int entryY)
{
    std::vector<double> times{startFrame};
    Status status = Measured;
    const auto check = [&](Status st, const char* what) {
        if (st == NothingShown) {
            std::fprintf(stderr, "first_window: %s showed nothing\n", what);
            if (std::getenv("FIRST_WINDOW_DEBUG"))
                s.Dump();
        }
        status = st;
        return st == Measured;
    };
    // A user's first click comes well after the first frame.
    if (!check(s.Until([&] { return s.Now() > startFrame + 500; }, 2000), "the wait after the start")
        || !check(s.Quiet(), "the start"))
        return status;

    // The first entry in view: the tree expanded from the keyboard, which the program does not
    // see as a click.
    s.MoveTo(main, entryX, entryY);
    for (xcb_keysym_t key : {KeyDown, KeyAsterisk}) {
        s.Key(key, true);
        s.Key(key, false);
    }
    if (!check(s.Quiet(), "expanding the tree"))
        return status;

    // One click, timed from the release that makes it.
    const auto click = [&](xcb_window_t w, int x, int y) {
        s.MoveTo(w, x, y);
        s.Button(true);
        if (!check(s.Quiet(), "a mouse press"))
            return -1.0;
        return s.Button(false);
    };
    // The time to the first drawing in `w` after `since`.
    const auto drawnIn = [&](xcb_window_t w, double since, const char* what) {
        if (!check(s.Until([&] { return s.DrawnAfter(w, since) >= 0; }, 10000), what))
            return false;
        times.push_back(s.DrawnAfter(w, since) - since);
        return check(s.Quiet(), what);
    };
    // The time to the first frame of a window mapped after `since`.
    xcb_window_t opened = XCB_WINDOW_NONE;
    const auto opens = [&](double since, const char* what) {
        if (!check(s.Until([&] {
                       opened = s.MappedAfter(since);
                       return opened && (s.Of(opened).watchedLate || s.Of(opened).frameMs >= 0);
                   }, 10000), what))
            return false;
        if (s.Of(opened).watchedLate)
            return check(WatchedLate, what);
        times.push_back(s.Of(opened).frameMs - since);
        return check(s.Quiet(), what);
    };
    const auto altKey = [&](xcb_keysym_t key) {
        s.Key(KeyAlt, true);
        const double sent = s.Key(key, true);
        s.Key(key, false);
        s.Key(KeyAlt, false);
        return sent;
    };
    // Where Quillmark's preview has its buttons, as the yardstick's.
    constexpr int ButtonX = 652, PrintY = 52, CancelY = 84;

    double since = click(main, entryX, entryY);
    if (since < 0 || !drawnIn(main, since, "the click on an entry"))
        return status;

    if (!opens(altKey('p'), "the Print menu"))
        return status;
    // Closed, the preview hands the keyboard back to the main window.
    const auto cancel = [&](xcb_window_t preview) {
        if (click(preview, ButtonX, CancelY) < 0 || !check(s.Quiet(), "the preview's Cancel"))
            return false;
        s.Focus(main);
        return check(s.Quiet(), "the focus back to the main window");
    };
    if (!cancel(opened) || !opens(altKey('p'), "the Print menu, again"))
        return status;
    const xcb_window_t preview = opened;

    since = click(preview, ButtonX, PrintY);
    if (since < 0 || !opens(since, "the preview's Print button"))
        return status;
    // The keys go where the pointer is, when the program does not take the focus itself.
    s.MoveTo(opened, 10, 10);
    if (!check(s.Quiet(), "a move into the Print dialog"))
        return status;
    since = s.Key(KeyReturn, true);
    s.Key(KeyReturn, false);
    if (!drawnIn(preview, since, "Enter in the Print dialog"))
        return status;
    if (!cancel(preview))
        return status;

    altKey('l');
    if (!check(s.Quiet(), "the Language menu"))
        return status;
    since = s.Key('f', true);
    s.Key('f', false);
    if (!drawnIn(main, since, "the switch to French"))
        return status;

    if (std::getenv("FIRST_WINDOW_DEBUG"))
        s.Dump();
    for (size_t i = 0; i < times.size(); ++i)
        std::printf("%.1f%c", times[i], i + 1 < times.size() ? ' ' : '\n');
    std::fflush(stdout);
    return Measured;
}

} // namespace

int main(int argc, char* argv[])
{
    int first = 1;
    bool actions = false;
    int entryX = 0, entryY = 0;
    if (argc > 2 && std::strcmp(argv[1], "--actions") == 0) {
        actions = std::sscanf(argv[2], "%d,%d", &entryX, &entryY) == 2;
        if (!actions) {
            std::fprintf(stderr, "first_window: --actions takes the entry's place, X,Y\n");
            return 2;
        }
        first = 3;
    }
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: %s [--actions X,Y] TITLE PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const std::string wanted = argv[first];

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "first_window: cannot open the X display\n");
        return 2;
    }
    Session s(c);
    if (!s.Prepare() || !s.Run(argv + first + 1))
        return 2;

    // The window titled `wanted`, once it has drawn its first frame.
    xcb_window_t main = XCB_WINDOW_NONE;
    Status status = s.Until([&] {
        for (double since = -1; (main = s.MappedAfter(since)) != XCB_WINDOW_NONE; since = s.Of(main).mappedMs)
            if (s.Of(main).title == wanted)
                return s.Of(main).watchedLate || s.Of(main).frameMs >= 0;
        return false;
    }, 60000);
    if (status == Measured && s.Of(main).watchedLate)
        status = WatchedLate;
    if (status == Measured) {
        const Window& window = s.Of(main);
        if (actions) {
            status = Actions(s, main, window.frameMs, entryX, entryY);
        } else {
            std::printf("%.1f %.1f %ld\n", window.exposedMs, window.frameMs, ResidentKiB(s.Pid()));
            std::fflush(stdout);
        }
    }
    switch (status) {
    case Ended:
        std::fprintf(stderr, "first_window: the program ended before its window \"%s\" showed\n", wanted.c_str());
        break;
    case WatchedLate:
        std::fprintf(stderr, "first_window: a window was mapped before it could be watched\n");
        break;
    case NothingShown:
        if (main == XCB_WINDOW_NONE || s.Of(main).frameMs < 0)
            std::fprintf(stderr, "first_window: no window \"%s\" showed\n", wanted.c_str());
        break;
    default:
        break;
    }
    if (s.Pid() > 0)
        Stop(s.Pid());
    xcb_disconnect(c);
    return status == NothingShown ? 1 : int(status);
}
