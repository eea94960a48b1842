// Loaded before the C library, it makes `flock` fail on folders as on NFS, where only a file opened for writing can be
// locked: `LD_PRELOAD=libunlockable_folders.so match3 ...`.
#include <dlfcn.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>

// Seen by the dynamic linker even in a build that hides its symbols by default.
extern "C" __attribute__((visibility("default"))) int flock(int handle, int operation) noexcept {
    static auto* const next = reinterpret_cast<int (*)(int, int)>(dlsym(RTLD_NEXT, "flock"));
    struct stat status{};
    if ((operation & LOCK_UN) == 0 && fstat(handle, &status) == 0 && S_ISDIR(status.st_mode)) {
        errno = EBADF;
        return -1;
    }
    return next(handle, operation);
}
