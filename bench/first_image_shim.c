// Preloaded into a program under test: the first image that reaches one of the program's own
// windows (a shared-memory or plain put-image, or a copy from an off-screen pixmap) is written,
// then a round trip makes sure the X server has it. At that moment the shim writes
// "<CLOCK_MONOTONIC ns> <VmHWM kB> <width>x<height>" to the file named by
// CORVEXA_FIRST_IMAGE_REPORT and ends the process. Applied the same way to every program timed.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

// The few X client library types this needs, as the library declares them (its development
// headers need not be installed).
typedef struct xcb_connection_t xcb_connection_t;
typedef uint32_t xcb_window_t;
typedef uint32_t xcb_drawable_t;
typedef uint32_t xcb_gcontext_t;
typedef uint32_t xcb_visualid_t;
typedef struct {
    unsigned int sequence;
} xcb_void_cookie_t;
typedef struct {
    unsigned int sequence;
} xcb_get_input_focus_cookie_t;
typedef struct xcb_generic_error_t xcb_generic_error_t;

enum { kMaximumWindows = 256 };

static pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
static uint32_t g_windows[kMaximumWindows];
static int g_windowCount;

// The function the program meant: the next definition, or the one in `library` (loaded by the
// platform plugin into a scope of its own).
static void* real(const char* name, const char* library) {
    void* function = dlsym(RTLD_NEXT, name);
    if (!function) {
        void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
        function = handle ? dlsym(handle, name) : NULL;
    }
    if (!function) {
        fprintf(stderr, "first-image shim: %s not found\n", name);
        _exit(70);
    }
    return function;
}

static int isOwnWindow(uint32_t drawable) {
    pthread_mutex_lock(&g_lock);
    int found = 0;
    for (int index = 0; index < g_windowCount && !found; ++index)
        found = g_windows[index] == drawable;
    pthread_mutex_unlock(&g_lock);
    return found;
}

static long peakKilobytes(void) {
    FILE* status = fopen("/proc/self/status", "r");
    char line[256];
    long peak = -1;
    while (status && fgets(line, sizeof line, status))
        if (strncmp(line, "VmHWM:", 6) == 0)
            peak = strtol(line + 6, NULL, 10);
    if (status)
        fclose(status);
    return peak;
}

// The image request went out: wait until the server has handled it, report and end.
static void reportAndExit(xcb_connection_t* connection, unsigned width, unsigned height) {
    typedef xcb_get_input_focus_cookie_t (*Request)(xcb_connection_t*);
    typedef void* (*Reply)(xcb_connection_t*, xcb_get_input_focus_cookie_t, xcb_generic_error_t**);
    const Request request = (Request)real("xcb_get_input_focus", "libxcb.so.1");
    const Reply reply = (Reply)real("xcb_get_input_focus_reply", "libxcb.so.1");
    free(reply(connection, request(connection), NULL));
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* path = getenv("CORVEXA_FIRST_IMAGE_REPORT");
    FILE* report = path ? fopen(path, "w") : NULL;
    if (report) {
        fprintf(report, "%lld %ld %ux%u\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec,
                peakKilobytes(), width, height);
        fclose(report);
    }
    _exit(report ? 0 : 71);
}

xcb_void_cookie_t xcb_create_window(xcb_connection_t* c, uint8_t depth, xcb_window_t wid,
                                    xcb_window_t parent, int16_t x, int16_t y, uint16_t width,
                                    uint16_t height, uint16_t border_width, uint16_t _class,
                                    xcb_visualid_t visual, uint32_t value_mask,
                                    const void* value_list) {
    typedef xcb_void_cookie_t (*Function)(xcb_connection_t*, uint8_t, xcb_window_t, xcb_window_t,
                                          int16_t, int16_t, uint16_t, uint16_t, uint16_t, uint16_t,
                                          xcb_visualid_t, uint32_t, const void*);
    pthread_mutex_lock(&g_lock);
    if (g_windowCount < kMaximumWindows)
        g_windows[g_windowCount++] = wid;
    pthread_mutex_unlock(&g_lock);
    return ((Function)real("xcb_create_window", "libxcb.so.1"))(c, depth, wid, parent, x, y, width,
                                                                height, border_width, _class,
                                                                visual, value_mask, value_list);
}

xcb_void_cookie_t xcb_put_image(xcb_connection_t* c, uint8_t format, xcb_drawable_t drawable,
                                xcb_gcontext_t gc, uint16_t width, uint16_t height, int16_t dst_x,
                                int16_t dst_y, uint8_t left_pad, uint8_t depth, uint32_t data_len,
                                const uint8_t* data) {
    typedef xcb_void_cookie_t (*Function)(xcb_connection_t*, uint8_t, xcb_drawable_t,
                                          xcb_gcontext_t, uint16_t, uint16_t, int16_t, int16_t,
                                          uint8_t, uint8_t, uint32_t, const uint8_t*);
    const xcb_void_cookie_t cookie = ((Function)real("xcb_put_image", "libxcb.so.1"))(
        c, format, drawable, gc, width, height, dst_x, dst_y, left_pad, depth, data_len, data);
    if (isOwnWindow(drawable))
        reportAndExit(c, width, height);
    return cookie;
}

xcb_void_cookie_t xcb_copy_area(xcb_connection_t* c, xcb_drawable_t src_drawable,
                                xcb_drawable_t dst_drawable, xcb_gcontext_t gc, int16_t src_x,
                                int16_t src_y, int16_t dst_x, int16_t dst_y, uint16_t width,
                                uint16_t height) {
    typedef xcb_void_cookie_t (*Function)(xcb_connection_t*, xcb_drawable_t, xcb_drawable_t,
                                          xcb_gcontext_t, int16_t, int16_t, int16_t, int16_t,
                                          uint16_t, uint16_t);
    const xcb_void_cookie_t cookie = ((Function)real("xcb_copy_area", "libxcb.so.1"))(
        c, src_drawable, dst_drawable, gc, src_x, src_y, dst_x, dst_y, width, height);
    if (isOwnWindow(dst_drawable))
        reportAndExit(c, width, height);
    return cookie;
}

// From the MIT-SHM extension's library.
xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                    uint16_t total_width, uint16_t total_height, uint16_t src_x,
                                    uint16_t src_y, uint16_t src_width, uint16_t src_height,
                                    int16_t dst_x, int16_t dst_y, uint8_t depth, uint8_t format,
                                    uint8_t send_event, uint32_t shmseg, uint32_t offset) {
    typedef xcb_void_cookie_t (*Function)(
        xcb_connection_t*, xcb_drawable_t, xcb_gcontext_t, uint16_t, uint16_t, uint16_t, uint16_t,
        uint16_t, uint16_t, int16_t, int16_t, uint8_t, uint8_t, uint8_t, uint32_t, uint32_t);
    const xcb_void_cookie_t cookie = ((Function)real("xcb_shm_put_image", "libxcb-shm.so.0"))(
        c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height, dst_x,
        dst_y, depth, format, send_event, shmseg, offset);
    if (isOwnWindow(drawable))
        reportAndExit(c, src_width, src_height);
    return cookie;
}
