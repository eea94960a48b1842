// Loaded before the C library, it makes the system fail to give the last good copy of the preferences with an I/O
// error at every opening, as a failing disk may: `LD_PRELOAD=libunreadable_copies.so match3 ...`.
#include <dlfcn.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>

namespace {

bool IsTheCopy(const char* path) {
    const char* name = std::strrchr(path, '/');
    return std::strcmp(name != nullptr ? name + 1 : path, "preferences.json.bak") == 0;
}

} // namespace

// Seen by the dynamic linker even in a build that hides its symbols by default.
extern "C" __attribute__((visibility("default"))) int openat(int folder, const char* path, int flags, ...) {
    static auto* const next = reinterpret_cast<int (*)(int, const char*, int, ...)>(dlsym(RTLD_NEXT, "openat"));
    va_list arguments;
    va_start(arguments, flags);
    const auto mode = static_cast<mode_t>(va_arg(arguments, int));
    va_end(arguments);
    if ((flags & O_CREAT) == 0 && IsTheCopy(path)) {
        errno = EIO;
        return -1;
    }
    return next(folder, path, flags, mode);
}

extern "C" __attribute__((visibility("default"))) int open(const char* path, int flags, ...) {
    static auto* const next = reinterpret_cast<int (*)(const char*, int, ...)>(dlsym(RTLD_NEXT, "open"));
    va_list arguments;
    va_start(arguments, flags);
    const auto mode = static_cast<mode_t>(va_arg(arguments, int));
    va_end(arguments);
    if ((flags & O_CREAT) == 0 && IsTheCopy(path)) {
        errno = EIO;
        return -1;
    }
    return next(path, flags, mode);
}
