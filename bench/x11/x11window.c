/* For scripts/bench, under Xvfb: finds the top-level window of a given title and waits for it to
 * be shown, hides it (unmaps it, as a minimise does when no window manager runs) or shows it
 * again. Xvfb has no window manager and xdotool is not installed, so the bench builds this with
 * the C compiler and Xlib (libx11-dev, which scripts/install-deps installs).
 *   x11window wait TITLE SECONDS | hide TITLE | show TITLE      (exit 1: no such window) */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static Window Find(Display* display, Window under, const char* title) {
    char* name = NULL;
    if (XFetchName(display, under, &name) && name != NULL) {
        const int same = strcmp(name, title) == 0;
        XFree(name);
        if (same) return under;
    }
    Window root = 0, parent = 0, *children = NULL;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, under, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && found == 0; ++i)
            found = Find(display, children[i], title);
        if (children != NULL) XFree(children);
    }
    return found;
}

static int Viewable(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: x11window wait TITLE SECONDS | hide TITLE | show TITLE\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "x11window: no X display\n");
        return 2;
    }
    const char* action = argv[1];
    const char* title = argv[2];
    int result = 1;
    if (strcmp(action, "wait") == 0) {
        const int tenths = argc > 3 ? 10 * atoi(argv[3]) : 100;
        for (int i = 0; i < tenths && result != 0; ++i) {
            const Window window = Find(display, DefaultRootWindow(display), title);
            if (window != 0 && Viewable(display, window)) {
                result = 0;
            } else {
                usleep(100000);
            }
        }
    } else {
        const Window window = Find(display, DefaultRootWindow(display), title);
        if (window != 0) {
            if (strcmp(action, "hide") == 0) {
                XUnmapWindow(display, window);
            } else {
                XMapWindow(display, window);
            }
            XSync(display, False);
            result = 0;
        }
    }
    XCloseDisplay(display);
    return result;
}
