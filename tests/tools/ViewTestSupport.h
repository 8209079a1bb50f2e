#pragma once

// Driving vorlen-view's window as a person would, for the tests: an X display (a private Xvfb
// of the test's own, or the DISPLAY the tests run under when there is no Xvfb), the window
// found by its title, mouse and keys sent through XTest, the window's pixels read back, and the
// window closed as a window manager closes it.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#undef None
#undef Status
#undef Bool

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vorlen::tools::test {

// Waits (checking every 10 ms) until `done` answers true or the time is up.
inline bool waitFor(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A program started with extra environment variables; killed when still running at the end.
class Child {
public:
    Child() = default;
    ~Child() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Standard output and error go to the files given (empty: inherited).
    bool start(const std::vector<std::string>& args, const std::vector<std::string>& environment,
               const std::string& outFile = "", const std::string& errFile = "") {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            bool replaced = false;
            for (const std::string& extra : environment)
                replaced |= entry.substr(0, entry.find('=')) == extra.substr(0, extra.find('='));
            if (!replaced)
                env.push_back(entry);
        }
        env.insert(env.end(), environment.begin(), environment.end());
        std::vector<char*> argv, envp;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!outFile.empty())
            posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (!errFile.empty())
            posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int result =
            posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (result != 0)
            m_pid = -1;
        return result == 0;
    }
    // The exit status once the program has ended within the time; nothing otherwise.
    std::optional<int> wait(double seconds) {
        std::optional<int> status;
        waitFor(
            [&] {
                int raw = 0;
                if (m_pid <= 0 || ::waitpid(m_pid, &raw, WNOHANG) != m_pid)
                    return false;
                m_pid = -1;
                status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
                return true;
            },
            seconds);
        return status;
    }
    int pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
};

// A window's pixels, RGBA, rows top-down.
struct Capture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

class XDisplay {
public:
    XDisplay() = default;
    ~XDisplay() {
        if (m_display)
            XCloseDisplay(m_display);
    }
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // A private Xvfb when the machine has one, else the DISPLAY of the environment. False with
    // the reason when neither can be had.
    bool open(std::string* reason) {
        if (startXvfb(reason) || useEnvironment(reason))
            return true;
        return false;
    }
    // "DISPLAY=:N" for the programs under test.
    std::string environment() const { return "DISPLAY=" + m_name; }
    Display* display() const { return m_display; }

    // The top-level window on screen whose title starts with `prefix`, waiting up to `seconds`.
    ::Window findWindow(const std::string& prefix, double seconds) const {
        ::Window found = 0;
        waitFor(
            [&] {
                found = search(DefaultRootWindow(m_display), prefix, 0);
                XWindowAttributes a;
                return found != 0 && XGetWindowAttributes(m_display, found, &a) &&
                       a.map_state == IsViewable;
            },
            seconds);
        return found;
    }
    std::string title(::Window window) const {
        XTextProperty property;
        std::string text;
        const Atom utf8Name = XInternAtom(m_display, "_NET_WM_NAME", False);
        if (XGetTextProperty(m_display, window, &property, utf8Name) && property.value) {
            text.assign(reinterpret_cast<const char*>(property.value), property.nitems);
            XFree(property.value);
            return text;
        }
        char* name = nullptr;
        if (XFetchName(m_display, window, &name) && name) {
            text = name;
            XFree(name);
        }
        return text;
    }
    Capture capture(::Window window) const {
        Capture result;
        XWindowAttributes attributes;
        // Only a window on screen has pixels (a window just made may not be mapped yet).
        if (!XGetWindowAttributes(m_display, window, &attributes) ||
            attributes.map_state != IsViewable)
            return result;
        XImage* image = XGetImage(m_display, window, 0, 0, attributes.width, attributes.height,
                                  AllPlanes, ZPixmap);
        if (!image)
            return result;
        result.width = attributes.width;
        result.height = attributes.height;
        result.rgba.resize(static_cast<std::size_t>(result.width) * result.height * 4);
        for (int y = 0; y < result.height; ++y) {
            for (int x = 0; x < result.width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                std::uint8_t* out =
                    &result.rgba[(static_cast<std::size_t>(y) * result.width + x) * 4];
                out[0] = static_cast<std::uint8_t>((p & image->red_mask) >> shift(image->red_mask));
                out[1] =
                    static_cast<std::uint8_t>((p & image->green_mask) >> shift(image->green_mask));
                out[2] =
                    static_cast<std::uint8_t>((p & image->blue_mask) >> shift(image->blue_mask));
                out[3] = 255;
            }
        }
        XDestroyImage(image);
        return result;
    }
    // The window's state, for failure messages.
    std::string describe(::Window window) const {
        XWindowAttributes a;
        if (!XGetWindowAttributes(m_display, window, &a))
            return "no such window";
        return "window \"" + title(window) + "\" " + std::to_string(a.width) + "x" +
               std::to_string(a.height) + " at " + std::to_string(a.x) + "," + std::to_string(a.y) +
               ", map state " + std::to_string(a.map_state);
    }
    // The pointer to the window point; the left button pressed and released there.
    void moveTo(::Window window, int x, int y) const {
        int rootX = 0, rootY = 0;
        ::Window child = 0;
        XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), x, y, &rootX, &rootY,
                              &child);
        XTestFakeMotionEvent(m_display, DefaultScreen(m_display), rootX, rootY, CurrentTime);
        XSync(m_display, False);
    }
    void button(bool down) const {
        XTestFakeButtonEvent(m_display, 1, down ? True : False, CurrentTime);
        XSync(m_display, False);
    }
    void click(::Window window, int x, int y) const {
        moveTo(window, x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        button(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        button(false);
    }
    void key(const char* keysym) const {
        const KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(keysym));
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XSync(m_display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        XSync(m_display, False);
    }
    // What a window manager sends when the window's close button is pressed.
    void close(::Window window) const {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] =
            static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, window, False, NoEventMask, &event);
        XSync(m_display, False);
    }

private:
    static int shift(unsigned long mask) {
        int s = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++s;
        }
        return s;
    }

    ::Window search(::Window window, const std::string& prefix, int depth) const {
        if (depth > 0) {
            const std::string name = title(window);
            if (!name.empty() && name.rfind(prefix, 0) == 0)
                return window;
        }
        if (depth >= 2)
            return 0;
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, window, &root, &parent, &children, &count))
            return 0;
        ::Window found = 0;
        for (unsigned i = 0; i < count && !found; ++i)
            found = search(children[i], prefix, depth + 1);
        if (children)
            XFree(children);
        return found;
    }

    // The window may go away between two requests (the program under test quits): an X error
    // fails that request instead of ending the test program.
    static int ignoreError(Display*, XErrorEvent*) { return 0; }
    static Display* openDisplay(const std::string& name) {
        XSetErrorHandler(&ignoreError);
        return XOpenDisplay(name.c_str());
    }

    bool startXvfb(std::string* reason) {
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        const std::string fd = std::to_string(fds[1]);
        // The server writes the display number it chose to the pipe once it is ready.
        if (!m_server.start({"Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten",
                             "tcp", "-noreset"},
                            {}, "/dev/null", "/dev/null")) {
            ::close(fds[0]);
            ::close(fds[1]);
            *reason = "no Xvfb on this machine";
            return false;
        }
        ::close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (::poll(&p, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (number.empty()) {
            *reason = "Xvfb did not start";
            return false;
        }
        m_name = ":" + number;
        m_display = openDisplay(m_name);
        if (!m_display)
            *reason = "cannot open Xvfb's display " + m_name;
        return m_display != nullptr;
    }

    bool useEnvironment(std::string* reason) {
        const char* name = std::getenv("DISPLAY");
        if (!name || !*name) {
            *reason += " and DISPLAY is not set";
            return false;
        }
        m_name = name;
        m_display = openDisplay(m_name);
        if (!m_display)
            *reason += " and DISPLAY " + m_name + " cannot be opened";
        return m_display != nullptr;
    }

    Child m_server;
    std::string m_name;
    Display* m_display = nullptr;
};

} // namespace vorlen::tools::test
