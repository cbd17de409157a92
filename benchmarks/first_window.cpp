// first_window TITLE PROGRAM [ARGS...]
//
// Starts PROGRAM and prints, on one line, the milliseconds from the start to the first Expose of
// its window titled TITLE (mapped, ready to be drawn), the milliseconds to the first drawing in
// that window after it (the first frame the user sees), and the program's resident memory at
// that moment in KiB; then ends the program. Times come from the X server's own events (core
// and Damage): the helper watches the root window's children before it starts the program, so
// it never polls.
// Exit status: 0 measured, 1 the program ended or failed first, 2 usage or X error, 3 the
// window was mapped before its Expose could be watched (rare; measure again).

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <set>
#include <string>

#include <fcntl.h>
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

std::string Title(xcb_connection_t* c, xcb_window_t w, xcb_atom_t netWmName, xcb_atom_t utf8)
{
    for (const auto& [property, type] : {std::pair{netWmName, utf8}, std::pair{xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(XCB_ATOM_ANY)}}) {
        Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 1024), nullptr));
        if (reply && xcb_get_property_value_length(reply.get()) > 0)
            return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                               size_t(xcb_get_property_value_length(reply.get())));
    }
    return {};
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

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TITLE PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const std::string wanted = argv[1];

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "first_window: cannot open the X display\n");
        return 2;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t netWmName = Atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "first_window: the X server has no Damage extension\n");
        return 2;
    }
    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    const uint8_t damageNotify = damage->first_event + XCB_DAMAGE_NOTIFY;
    const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &rootMask);
    // A round trip, so the server watches the root before the program can create anything.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    const double start = NowMs();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("first_window: fork");
        return 2;
    }
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        std::fprintf(stderr, "first_window: cannot run %s: %s\n", argv[2], std::strerror(errno));
        _exit(127);
    }

    std::set<xcb_window_t> mappedBeforeWatched;
    std::set<xcb_window_t> mapped;
    xcb_window_t exposed = XCB_WINDOW_NONE;
    double exposedMs = 0;
    const int fd = xcb_get_file_descriptor(c);
    for (;;) {
        xcb_generic_event_t* raw = xcb_poll_for_event(c);
        if (!raw) {
            if (xcb_connection_has_error(c)) {
                std::fprintf(stderr, "first_window: lost the X display\n");
                Stop(pid);
                return 2;
            }
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                std::fprintf(stderr, "first_window: the program ended before its window \"%s\" showed\n", wanted.c_str());
                return 1;
            }
            // Wakes on the next event, or after a while to notice a program that ended.
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 200);
            continue;
        }
        std::unique_ptr<xcb_generic_event_t, FreeDeleter> event(raw);
        const uint8_t type = event->response_type & 0x7f;
        if (type == damageNotify) {
            auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(raw);
            if (exposed == XCB_WINDOW_NONE || e->drawable != exposed) {
                // Drawing before the Expose (a background, say) is not the first frame; re-arm.
                xcb_damage_subtract(c, e->damage, XCB_NONE, XCB_NONE);
                xcb_flush(c);
                continue;
            }
            const double ms = NowMs() - start;
            std::printf("%.1f %.1f %ld\n", exposedMs, ms, ResidentKiB(pid));
            std::fflush(stdout);
            Stop(pid);
            xcb_disconnect(c);
            return 0;
        }
        switch (type) {
        case XCB_CREATE_NOTIFY: {
            auto* e = reinterpret_cast<xcb_create_notify_event_t*>(raw);
            const uint32_t mask = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(c, e->window, XCB_CW_EVENT_MASK, &mask);
            xcb_damage_create(c, xcb_generate_id(c), e->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            // Was it mapped before the server took the mask? Then its first Expose is lost to us.
            Reply<xcb_get_window_attributes_reply_t> attributes(
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, e->window), nullptr));
            if (attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED)
                mappedBeforeWatched.insert(e->window);
            break;
        }
        case XCB_MAP_NOTIFY: {
            auto* e = reinterpret_cast<xcb_map_notify_event_t*>(raw);
            if (Title(c, e->window, netWmName, utf8) != wanted)
                break;
            if (mappedBeforeWatched.count(e->window)) {
                std::fprintf(stderr, "first_window: \"%s\" was mapped before it could be watched\n", wanted.c_str());
                Stop(pid);
                return 3;
            }
            mapped.insert(e->window);
            break;
        }
        case XCB_EXPOSE: {
            auto* e = reinterpret_cast<xcb_expose_event_t*>(raw);
            if (!mapped.count(e->window) || exposed != XCB_WINDOW_NONE)
                break;
            exposed = e->window;
            exposedMs = NowMs() - start;
            break;
        }
        default:
            break;
        }
    }
}
