/* Closes a program's window as a window manager does: finds the viewable
 * top-level window of process PID whose title ends in SUFFIX (waiting for it
 * up to SECONDS) and sends it the WM_DELETE_WINDOW client message.
 *
 *   x_close_window PID SUFFIX [SECONDS]   exit 0: sent; 1: no such window
 *   x_close_window --wait PID SUFFIX [SECONDS]   only waits for the window
 *   x_close_window --wait-other PID SUFFIX [SECONDS]   waits for another
 *       window of PID, one whose title does not end in SUFFIX */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static Atom s_atomPid, s_atomProtocols, s_atomDelete, s_atomName, s_atomUtf8;
static int s_bOther; /* look for a window whose title does not end in the suffix */

static int HasPid(Display* d, Window w, unsigned long nPid) {
    Atom type;
    int nFormat;
    unsigned long nItems, nAfter;
    unsigned char* p = NULL;
    int bMatch = 0;
    if (XGetWindowProperty(d, w, s_atomPid, 0, 1, False, XA_CARDINAL, &type, &nFormat, &nItems,
                           &nAfter, &p) == Success &&
        p != NULL && nItems == 1)
        bMatch = *(unsigned long*)p == nPid;
    if (p)
        XFree(p);
    return bMatch;
}

static int TitleEndsWith(Display* d, Window w, const char* pszSuffix) {
    Atom type;
    int nFormat;
    unsigned long nItems, nAfter;
    unsigned char* p = NULL;
    int bMatch = 0;
    if (XGetWindowProperty(d, w, s_atomName, 0, 4096, False, s_atomUtf8, &type, &nFormat, &nItems,
                           &nAfter, &p) == Success &&
        p != NULL) {
        size_t n = strlen((const char*)p), nSuffix = strlen(pszSuffix);
        bMatch = n >= nSuffix && strcmp((const char*)p + n - nSuffix, pszSuffix) == 0;
    }
    if (p)
        XFree(p);
    return bMatch;
}

static int IsShown(Display* d, Window w) {
    XWindowAttributes a;
    return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

/* Depth-first: a window manager puts the client windows inside its frames. */
static Window Find(Display* d, Window w, unsigned long nPid, const char* pszSuffix, int nDepth) {
    if (HasPid(d, w, nPid) && TitleEndsWith(d, w, pszSuffix) != s_bOther && IsShown(d, w))
        return w;
    if (nDepth > 3)
        return 0;
    Window root, parent, *children = NULL;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !found; ++i)
            found = Find(d, children[i], nPid, pszSuffix, nDepth + 1);
        if (children)
            XFree(children);
    }
    return found;
}

static int IgnoreErrors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0; /* a window may vanish while it is looked at */
}

int main(int argc, char** argv) {
    s_bOther = argc > 1 && strcmp(argv[1], "--wait-other") == 0;
    int bWaitOnly = s_bOther || (argc > 1 && strcmp(argv[1], "--wait") == 0);
    if (bWaitOnly) {
        --argc;
        ++argv;
    }
    if (argc < 3) {
        fprintf(stderr, "usage: x_close_window [--wait | --wait-other] PID SUFFIX [SECONDS]\n");
        return 2;
    }
    unsigned long nPid = strtoul(argv[1], NULL, 10);
    double dSeconds = argc > 3 ? atof(argv[3]) : 10;
    Display* d = XOpenDisplay(NULL);
    if (d == NULL) {
        fprintf(stderr, "x_close_window: no display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    s_atomPid = XInternAtom(d, "_NET_WM_PID", False);
    s_atomProtocols = XInternAtom(d, "WM_PROTOCOLS", False);
    s_atomDelete = XInternAtom(d, "WM_DELETE_WINDOW", False);
    s_atomName = XInternAtom(d, "_NET_WM_NAME", False);
    s_atomUtf8 = XInternAtom(d, "UTF8_STRING", False);
    struct timespec start, now;
    clock_gettime(CLOCK_MONOTONIC, &start);
    Window w = 0;
    for (;;) {
        w = Find(d, DefaultRootWindow(d), nPid, argv[2], 0);
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (w || (now.tv_sec - start.tv_sec) + (now.tv_nsec - start.tv_nsec) / 1e9 > dSeconds)
            break;
        usleep(50000);
    }
    if (!w) {
        fprintf(stderr, "x_close_window: no window of %lu ending in \"%s\"\n", nPid, argv[2]);
        XCloseDisplay(d);
        return 1;
    }
    if (!bWaitOnly) {
        XEvent e;
        memset(&e, 0, sizeof e);
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = s_atomProtocols;
        e.xclient.format = 32;
        e.xclient.data.l[0] = (long)s_atomDelete;
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, w, False, NoEventMask, &e);
    }
    printf("0x%lx\n", (unsigned long)w);
    XCloseDisplay(d);
    return 0;
}
