/* Frame-buffer driver stand-in for tests, loaded with LD_PRELOAD.
 *
 * For descriptors of the plain file $K4_SYSROOT/dev/fb0 it answers the
 * screen-information requests, records the colour map and the blanking mode
 * in files beside it and fails one chosen request on demand; every other
 * descriptor goes to the C library unchanged. Mapping the plain file works
 * without help.
 *
 * Environment (all optional):
 *   K4_FBSHIM_XRES, K4_FBSHIM_YRES, K4_FBSHIM_BPP  visible size (320, 240, 8)
 *   K4_FBSHIM_TYPE        fixed type (0, packed pixels)
 *   K4_FBSHIM_FAIL        "FBIOGET_FSCREENINFO", "FBIOGET_VSCREENINFO",
 *                         "FBIOPUTCMAP" or "FBIOBLANK": that request fails
 *   K4_FBSHIM_ERRNO       its error number (EIO)
 * Records:
 *   dev/fb0.cmap   start, length (uint32), then the red, green and blue
 *                  arrays (uint16 each), host byte order; one per request,
 *                  the last one kept
 *   dev/fb0.blank  the blanking mode as decimal text
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/fb.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

typedef int (*fbshim_ioctl_fn)(int, unsigned long, ...);

static fbshim_ioctl_fn fbshim_next(void)
{
    static fbshim_ioctl_fn next;
    if (!next)
        next = (fbshim_ioctl_fn)dlsym(RTLD_NEXT, "ioctl");
    return next;
}

static long fbshim_env(const char* name, long fallback)
{
    const char* text = getenv(name);
    if (!text || !*text)
        return fallback;
    return strtol(text, NULL, 0);
}

/* "$K4_SYSROOT/dev/fb0" followed by suffix; 0 when there is no sysroot. */
static int fbshim_path(char* out, size_t size, const char* suffix)
{
    const char* root = getenv("K4_SYSROOT");
    if (!root || !*root)
        return 0;
    const int n = snprintf(out, size, "%s/dev/fb0%s", root, suffix);
    return n > 0 && (size_t)n < size;
}

static int fbshim_is_fb(int fd, struct stat* st)
{
    char path[4096];
    struct stat file;
    if (!fbshim_path(path, sizeof path, "") || stat(path, &file) != 0 || fstat(fd, st) != 0)
        return 0;
    return st->st_dev == file.st_dev && st->st_ino == file.st_ino;
}

static int fbshim_should_fail(const char* request)
{
    const char* fail = getenv("K4_FBSHIM_FAIL");
    if (!fail || strcmp(fail, request) != 0)
        return 0;
    errno = (int)fbshim_env("K4_FBSHIM_ERRNO", EIO);
    return 1;
}

static int fbshim_record(const char* suffix, const void* bytes, size_t size)
{
    char path[4096];
    if (!fbshim_path(path, sizeof path, suffix))
        return -1;
    FILE* f = fopen(path, "wb");
    if (!f)
        return -1;
    const int ok = fwrite(bytes, 1, size, f) == size;
    return (fclose(f) == 0 && ok) ? 0 : -1;
}

static int fbshim_put_cmap(const struct fb_cmap* map)
{
    if (!map || map->len > 4096 || !map->red || !map->green || !map->blue) {
        errno = EINVAL;
        return -1;
    }
    const size_t words = map->len;
    const size_t size = 8 + 3 * 2 * words;
    unsigned char* out = malloc(size ? size : 1);
    if (!out) {
        errno = ENOMEM;
        return -1;
    }
    memcpy(out, &map->start, 4);
    memcpy(out + 4, &map->len, 4);
    memcpy(out + 8, map->red, 2 * words);
    memcpy(out + 8 + 2 * words, map->green, 2 * words);
    memcpy(out + 8 + 4 * words, map->blue, 2 * words);
    const int result = fbshim_record(".cmap", out, size);
    free(out);
    if (result != 0)
        errno = EIO;
    return result;
}

int ioctl(int fd, unsigned long request, ...)
{
    va_list args;
    va_start(args, request);
    void* arg = va_arg(args, void*);
    va_end(args);

    struct stat st;
    if (!fbshim_is_fb(fd, &st))
        return fbshim_next()(fd, request, arg);

    const unsigned xres = (unsigned)fbshim_env("K4_FBSHIM_XRES", 320);
    const unsigned yres = (unsigned)fbshim_env("K4_FBSHIM_YRES", 240);
    const unsigned bpp = (unsigned)fbshim_env("K4_FBSHIM_BPP", 8);
    switch (request) {
    case FBIOGET_FSCREENINFO: {
        if (fbshim_should_fail("FBIOGET_FSCREENINFO"))
            return -1;
        struct fb_fix_screeninfo* fix = arg;
        memset(fix, 0, sizeof *fix);
        strncpy(fix->id, "k4fbshim", sizeof fix->id - 1);
        fix->smem_start = 0x20000000UL; /* page-aligned, as a real driver's */
        fix->smem_len = (uint32_t)st.st_size;
        fix->type = (uint32_t)fbshim_env("K4_FBSHIM_TYPE", FB_TYPE_PACKED_PIXELS);
        fix->visual = bpp <= 8 ? FB_VISUAL_PSEUDOCOLOR : FB_VISUAL_TRUECOLOR;
        fix->line_length = xres * bpp / 8;
        return 0;
    }
    case FBIOGET_VSCREENINFO: {
        if (fbshim_should_fail("FBIOGET_VSCREENINFO"))
            return -1;
        struct fb_var_screeninfo* var = arg;
        memset(var, 0, sizeof *var);
        var->xres = var->xres_virtual = xres;
        var->yres = var->yres_virtual = yres;
        var->bits_per_pixel = bpp;
        return 0;
    }
    case FBIOPUTCMAP:
        if (fbshim_should_fail("FBIOPUTCMAP"))
            return -1;
        return fbshim_put_cmap(arg);
    case FBIOBLANK: {
        if (fbshim_should_fail("FBIOBLANK"))
            return -1;
        char text[32];
        const int n = snprintf(text, sizeof text, "%d", (int)(intptr_t)arg);
        if (fbshim_record(".blank", text, (size_t)n) != 0) {
            errno = EIO;
            return -1;
        }
        return 0;
    }
    default:
        errno = ENOTTY;
        return -1;
    }
}
