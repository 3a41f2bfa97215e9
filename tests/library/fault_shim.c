// SPDX-License-Identifier: MIT
// Faults for a command run with this library in LD_PRELOAD: the disk that
// fails one write, one sync, one rename or one open, and the power cut that
// loses what was written since the last sync. Counted from the start of the
// process, by kind:
//   FAULT_FAIL=KIND:N[+]  fails the Nth call of KIND (write, sync, rename or
//                         open), and with '+' every one after it too, as a
//                         full disk does
//   FAULT_ERRNO=NAME      the error it fails with (EIO, ENOSPC, EMFILE...);
//                         by default ENOSPC for a write, EIO otherwise
//   FAULT_COUNTS=FILE     writes how many of each kind the process made, at
//                         its end ("write 12" a line), and the writes to the
//                         watched files ("watched 7")
// The power cut watches a library's files (FILE, FILE-journal, FILE-wal):
//   FAULT_WATCH=FILE      the library, as an absolute path
//   FAULT_UNSYNCED=FILE   what the watched files' writes overwrote and no sync
//                         has made durable yet: read at the start, written at
//                         the end, so that a run goes on from the last one's
//                         page cache
//   FAULT_CUT=N           before the Nth write to a watched file, copies the
//                         watched files as the disk holds them (every write
//                         since the file's last sync undone) to the folder
//   FAULT_CUT_COPY=FOLDER and ends the process at once (SIGKILL); FAULT_CUT=end
//                         copies them so as the process ends, as a power cut
//                         right after the command said it was done leaves them
// A cut loses every write that no sync of its file followed, and only those:
// the disk is not taken to reorder writes, to tear one or to keep some of the
// unsynced ones, and a folder's entries (a journal made or deleted) are taken
// as durable at once. What it holds SQLite to is a sync of each file before
// anything relies on what was written to it.
// Writes to a terminal, a pipe, standard output or standard error are never
// counted nor failed: the command must still be able to say what happened.
#undef _FORTIFY_SOURCE
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

enum Kind { kWrite, kSync, kRename, kOpen, kKinds };
static const char* const kKindNames[kKinds] = {"write", "sync", "rename", "open"};

static unsigned long counts[kKinds];
static unsigned long watchedWrites;
static int failKind = -1;
static unsigned long failAt;
static int failOnward;
static int failErrno;

// The watched files: the library and the two journals SQLite keeps beside it.
enum { kWatched = 3 };
static const char* const kSuffixes[kWatched] = {"", "-journal", "-wal"};
static char watched[kWatched][PATH_MAX];
static int watching;
static unsigned long cutAt;
static int cutAtEnd;
static const char* cutCopy;
static const char* unsyncedLog;
// Which watched file each descriptor is open on, or -1.
enum { kDescriptors = 1024 };
static signed char watchedOf[kDescriptors];

// What one write or truncation replaced: the bytes it overwrote and the
// file's size before it. SQLite writes a library from one thread, so the
// record is kept without a lock.
struct Undo {
    int file;
    off_t offset;
    off_t sizeBefore;
    size_t length;
    unsigned char* bytes;
};
static struct Undo* undos;
static size_t undoCount;
static size_t undoCapacity;

#define REAL(name) real_##name
#define DECLARE_REAL(ret, name, ...) static ret (*REAL(name))(__VA_ARGS__)
DECLARE_REAL(ssize_t, write, int, const void*, size_t);
DECLARE_REAL(ssize_t, pwrite, int, const void*, size_t, off_t);
DECLARE_REAL(ssize_t, pwrite64, int, const void*, size_t, off64_t);
DECLARE_REAL(ssize_t, writev, int, const struct iovec*, int);
DECLARE_REAL(ssize_t, pread, int, void*, size_t, off_t);
DECLARE_REAL(int, fsync, int);
DECLARE_REAL(int, fdatasync, int);
DECLARE_REAL(int, rename, const char*, const char*);
DECLARE_REAL(int, renameat, int, const char*, int, const char*);
DECLARE_REAL(int, renameat2, int, const char*, int, const char*, unsigned int);
DECLARE_REAL(int, open, const char*, int, ...);
DECLARE_REAL(int, open64, const char*, int, ...);
DECLARE_REAL(int, openat, int, const char*, int, ...);
DECLARE_REAL(int, openat64, int, const char*, int, ...);
DECLARE_REAL(FILE*, fopen, const char*, const char*);
DECLARE_REAL(FILE*, fopen64, const char*, const char*);
DECLARE_REAL(int, close, int);
DECLARE_REAL(int, ftruncate, int, off_t);
DECLARE_REAL(int, ftruncate64, int, off64_t);
DECLARE_REAL(int, unlink, const char*);
DECLARE_REAL(int, unlinkat, int, const char*, int);

static void* next(const char* name) {
    void* found = dlsym(RTLD_NEXT, name);
    if (!found) {
        fputs("fault shim: a call of libc not found\n", stderr);
        _exit(70);
    }
    return found;
}
#define RESOLVE(name) (REAL(name) ? REAL(name) : (*(void**)&REAL(name) = next(#name), REAL(name)))

static int errnoNamed(const char* name) {
    static const struct {
        const char* name;
        int value;
    } kNames[] = {{"EIO", EIO}, {"ENOSPC", ENOSPC}, {"EMFILE", EMFILE}, {"EACCES", EACCES},
                  {"EDQUOT", EDQUOT}, {"EROFS", EROFS}, {"ENFILE", ENFILE}};
    for (size_t k = 0; k < sizeof kNames / sizeof kNames[0]; ++k) {
        if (strcmp(kNames[k].name, name) == 0) return kNames[k].value;
    }
    return EIO;
}

// Counts a call of its kind, and says whether it is the one to fail.
static int failsNow(enum Kind kind) {
    const unsigned long n = __atomic_add_fetch(&counts[kind], 1, __ATOMIC_SEQ_CST);
    if ((int)kind != failKind) return 0;
    if (n == failAt || (failOnward && n > failAt)) {
        errno = failErrno;
        return 1;
    }
    return 0;
}

// A write to a regular file other than standard output or standard error.
static int isAFileWrite(int fd) {
    if (fd <= 2) return 0;
    struct stat status;
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

static int watchedFile(int fd) { return fd >= 0 && fd < kDescriptors ? watchedOf[fd] : -1; }

static void noteOpened(int fd) {
    if (!watching || fd < 0 || fd >= kDescriptors) return;
    watchedOf[fd] = -1;
    char link[64];
    char path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0) return;
    path[length] = '\0';
    for (int k = 0; k < kWatched; ++k) {
        if (strcmp(path, watched[k]) == 0) watchedOf[fd] = (signed char)k;
    }
}

static int watchedPath(const char* path) {
    if (!watching || !path) return -1;
    char absolute[2 * PATH_MAX];
    if (path[0] == '/') {
        snprintf(absolute, sizeof absolute, "%s", path);
    } else {
        char folder[PATH_MAX];
        if (!getcwd(folder, sizeof folder)) return -1;
        snprintf(absolute, sizeof absolute, "%s/%s", folder, path);
    }
    for (int k = 0; k < kWatched; ++k) {
        if (strcmp(absolute, watched[k]) == 0) return k;
    }
    return -1;
}

static void keep(struct Undo undo) {
    if (undoCount == undoCapacity) {
        undoCapacity = undoCapacity ? undoCapacity * 2 : 256;
        undos = realloc(undos, undoCapacity * sizeof *undos);
        if (!undos) abort();
    }
    undos[undoCount++] = undo;
}

// A sync makes every write to the file durable, this process's or another's;
// a file unlinked takes its writes with it (its directory entry is taken as
// durable at once).
static void forget(int file) {
    size_t kept = 0;
    for (size_t k = 0; k < undoCount; ++k) {
        if (undos[k].file == file) {
            free(undos[k].bytes);
        } else {
            undos[kept++] = undos[k];
        }
    }
    undoCount = kept;
}

static off_t sizeOf(int fd) {
    struct stat status;
    return fstat(fd, &status) == 0 ? status.st_size : 0;
}

// Keeps what a write of length bytes at offset (or a truncation to offset,
// length 0) is about to replace.
static void keepWhatIsReplaced(int fd, int file, off_t offset, size_t length, int truncation) {
    struct Undo undo = {.file = file, .offset = offset, .sizeBefore = sizeOf(fd), .length = 0, .bytes = NULL};
    size_t replaced = 0;
    if (truncation) {
        replaced = undo.sizeBefore > offset ? (size_t)(undo.sizeBefore - offset) : 0;
    } else if (undo.sizeBefore > offset) {
        const size_t there = (size_t)(undo.sizeBefore - offset);
        replaced = there < length ? there : length;
    }
    if (replaced > 0) {
        undo.bytes = malloc(replaced);
        if (!undo.bytes) abort();
        const ssize_t read = RESOLVE(pread)(fd, undo.bytes, replaced, offset);
        undo.length = read > 0 ? (size_t)read : 0;
    }
    keep(undo);
}

static int copyFile(const char* from, const char* to) {
    const int in = RESOLVE(open)(from, O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno == ENOENT ? 0 : -1;
    const int out = RESOLVE(open)(to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        RESOLVE(close)(in);
        return -1;
    }
    char buffer[65536];
    ssize_t got;
    int status = 0;
    while ((got = read(in, buffer, sizeof buffer)) > 0) {
        if (RESOLVE(write)(out, buffer, (size_t)got) != got) status = -1;
    }
    RESOLVE(close)(in);
    RESOLVE(close)(out);
    return got < 0 ? -1 : status;
}

// The watched files as the disk holds them after a power cut now: each
// copied, then every write no sync followed undone, the latest first.
static void copyAsTheDiskHoldsThem(void) {
    char copies[kWatched][PATH_MAX];
    for (int k = 0; k < kWatched; ++k) {
        const char* name = strrchr(watched[k], '/');
        snprintf(copies[k], sizeof copies[k], "%s%s", cutCopy, name ? name : "/library");
        if (copyFile(watched[k], copies[k]) != 0) abort();
    }
    for (size_t k = undoCount; k-- > 0;) {
        const struct Undo* undo = &undos[k];
        const int fd = RESOLVE(open)(copies[undo->file], O_WRONLY | O_CLOEXEC);
        if (fd < 0) continue;
        if (undo->length > 0 && RESOLVE(pwrite)(fd, undo->bytes, undo->length, undo->offset) < 0) abort();
        if (RESOLVE(ftruncate)(fd, undo->sizeBefore) != 0) abort();
        RESOLVE(close)(fd);
    }
}

static void cutThePower(void) {
    copyAsTheDiskHoldsThem();
    raise(SIGKILL);
}

static void beforeWrite(int fd, off_t offset, size_t length) {
    const int file = watchedFile(fd);
    if (file < 0) return;
    const unsigned long n = __atomic_add_fetch(&watchedWrites, 1, __ATOMIC_SEQ_CST);
    if (cutAt && n == cutAt) cutThePower();
    keepWhatIsReplaced(fd, file, offset, length, 0);
}

static int readAll(int fd, void* into, size_t length) {
    return read(fd, into, length) == (ssize_t)length ? 0 : -1;
}

static void readUnsynced(void) {
    const int fd = RESOLVE(open)(unsyncedLog, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct Undo undo;
    while (readAll(fd, &undo, sizeof undo) == 0) {
        undo.bytes = NULL;
        if (undo.length > 0) {
            undo.bytes = malloc(undo.length);
            if (!undo.bytes || readAll(fd, undo.bytes, undo.length) != 0) abort();
        }
        keep(undo);
    }
    RESOLVE(close)(fd);
}

static void writeUnsynced(void) {
    const int fd = RESOLVE(open)(unsyncedLog, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    for (size_t k = 0; k < undoCount; ++k) {
        if (RESOLVE(write)(fd, &undos[k], sizeof undos[k]) < 0 ||
            (undos[k].length > 0 && RESOLVE(write)(fd, undos[k].bytes, undos[k].length) < 0)) {
            break;
        }
    }
    RESOLVE(close)(fd);
}

static void writeCounts(void) {
    const char* file = getenv("FAULT_COUNTS");
    if (!file || !*file) return;
    const int fd = RESOLVE(open)(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    char text[256];
    int length = 0;
    for (int k = 0; k < kKinds; ++k) {
        length += snprintf(text + length, sizeof text - (size_t)length, "%s %lu\n", kKindNames[k], counts[k]);
    }
    length += snprintf(text + length, sizeof text - (size_t)length, "watched %lu\n", watchedWrites);
    if (RESOLVE(write)(fd, text, (size_t)length) < 0) {
        // Nothing to say it with: the loop finds no counts and fails.
    }
    RESOLVE(close)(fd);
}

__attribute__((constructor)) static void start(void) {
    memset(watchedOf, -1, sizeof watchedOf);
    const char* fail = getenv("FAULT_FAIL");
    if (fail && *fail) {
        for (int k = 0; k < kKinds; ++k) {
            const size_t length = strlen(kKindNames[k]);
            if (strncmp(fail, kKindNames[k], length) == 0 && fail[length] == ':') {
                char* end = NULL;
                failKind = k;
                failAt = strtoul(fail + length + 1, &end, 10);
                failOnward = end && *end == '+';
            }
        }
        const char* name = getenv("FAULT_ERRNO");
        failErrno = name && *name ? errnoNamed(name) : failKind == kWrite ? ENOSPC : EIO;
    }
    const char* watch = getenv("FAULT_WATCH");
    if (watch && *watch == '/') {
        watching = 1;
        for (int k = 0; k < kWatched; ++k) snprintf(watched[k], sizeof watched[k], "%s%s", watch, kSuffixes[k]);
        const char* cut = getenv("FAULT_CUT");
        cutAtEnd = cut && strcmp(cut, "end") == 0;
        cutAt = cut && !cutAtEnd ? strtoul(cut, NULL, 10) : 0;
        cutCopy = getenv("FAULT_CUT_COPY");
        if (!cutCopy || !*cutCopy) {
            cutAt = 0;
            cutAtEnd = 0;
        }
        unsyncedLog = getenv("FAULT_UNSYNCED");
        if (unsyncedLog && *unsyncedLog) readUnsynced();
    }
}

__attribute__((destructor)) static void end(void) {
    writeCounts();
    if (cutAtEnd) copyAsTheDiskHoldsThem();
    if (unsyncedLog && *unsyncedLog) writeUnsynced();
}

ssize_t write(int fd, const void* data, size_t length) {
    if (isAFileWrite(fd)) {
        if (failsNow(kWrite)) return -1;
        beforeWrite(fd, lseek(fd, 0, SEEK_CUR), length);
    }
    return RESOLVE(write)(fd, data, length);
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
    if (isAFileWrite(fd)) {
        if (failsNow(kWrite)) return -1;
        size_t length = 0;
        for (int k = 0; k < count; ++k) length += parts[k].iov_len;
        beforeWrite(fd, lseek(fd, 0, SEEK_CUR), length);
    }
    return RESOLVE(writev)(fd, parts, count);
}

ssize_t pwrite(int fd, const void* data, size_t length, off_t offset) {
    if (isAFileWrite(fd)) {
        if (failsNow(kWrite)) return -1;
        beforeWrite(fd, offset, length);
    }
    return RESOLVE(pwrite)(fd, data, length, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t length, off64_t offset) {
    if (isAFileWrite(fd)) {
        if (failsNow(kWrite)) return -1;
        beforeWrite(fd, offset, length);
    }
    return RESOLVE(pwrite64)(fd, data, length, offset);
}

int ftruncate(int fd, off_t length) {
    const int file = watchedFile(fd);
    if (file >= 0) keepWhatIsReplaced(fd, file, length, 0, 1);
    return RESOLVE(ftruncate)(fd, length);
}

int ftruncate64(int fd, off64_t length) {
    const int file = watchedFile(fd);
    if (file >= 0) keepWhatIsReplaced(fd, file, length, 0, 1);
    return RESOLVE(ftruncate64)(fd, length);
}

int fsync(int fd) {
    if (failsNow(kSync)) return -1;
    const int done = RESOLVE(fsync)(fd);
    if (done == 0 && watchedFile(fd) >= 0) forget(watchedFile(fd));
    return done;
}

int fdatasync(int fd) {
    if (failsNow(kSync)) return -1;
    const int done = RESOLVE(fdatasync)(fd);
    if (done == 0 && watchedFile(fd) >= 0) forget(watchedFile(fd));
    return done;
}

int rename(const char* from, const char* to) {
    if (failsNow(kRename)) return -1;
    return RESOLVE(rename)(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    if (failsNow(kRename)) return -1;
    return RESOLVE(renameat)(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
    if (failsNow(kRename)) return -1;
    return RESOLVE(renameat2)(fromFolder, from, toFolder, to, flags);
}

// The mode is read only where the flags say one was given.
#define MODE_OF(flags, last)                        \
    mode_t mode = 0;                                \
    if ((flags) & (O_CREAT | O_TMPFILE)) {          \
        va_list rest;                               \
        va_start(rest, last);                       \
        mode = (mode_t)va_arg(rest, unsigned int);  \
        va_end(rest);                               \
    }

int open(const char* path, int flags, ...) {
    MODE_OF(flags, flags)
    if (failsNow(kOpen)) return -1;
    const int fd = RESOLVE(open)(path, flags, mode);
    noteOpened(fd);
    return fd;
}

int open64(const char* path, int flags, ...) {
    MODE_OF(flags, flags)
    if (failsNow(kOpen)) return -1;
    const int fd = RESOLVE(open64)(path, flags, mode);
    noteOpened(fd);
    return fd;
}

int openat(int folder, const char* path, int flags, ...) {
    MODE_OF(flags, flags)
    if (failsNow(kOpen)) return -1;
    const int fd = RESOLVE(openat)(folder, path, flags, mode);
    noteOpened(fd);
    return fd;
}

int openat64(int folder, const char* path, int flags, ...) {
    MODE_OF(flags, flags)
    if (failsNow(kOpen)) return -1;
    const int fd = RESOLVE(openat64)(folder, path, flags, mode);
    noteOpened(fd);
    return fd;
}

// The forms a build with _FORTIFY_SOURCE calls.
int __open_2(const char* path, int flags) { return open(path, flags); }
int __open64_2(const char* path, int flags) { return open64(path, flags); }
int __openat_2(int folder, const char* path, int flags) { return openat(folder, path, flags); }
int __openat64_2(int folder, const char* path, int flags) { return openat64(folder, path, flags); }

FILE* fopen(const char* path, const char* mode) {
    if (failsNow(kOpen)) return NULL;
    FILE* file = RESOLVE(fopen)(path, mode);
    if (file) noteOpened(fileno(file));
    return file;
}

FILE* fopen64(const char* path, const char* mode) {
    if (failsNow(kOpen)) return NULL;
    FILE* file = RESOLVE(fopen64)(path, mode);
    if (file) noteOpened(fileno(file));
    return file;
}

int close(int fd) {
    if (fd >= 0 && fd < kDescriptors) watchedOf[fd] = -1;
    return RESOLVE(close)(fd);
}

int unlink(const char* path) {
    const int file = watchedPath(path);
    const int done = RESOLVE(unlink)(path);
    if (done == 0 && file >= 0) forget(file);
    return done;
}

int unlinkat(int folder, const char* path, int flags) {
    const int file = folder == AT_FDCWD ? watchedPath(path) : -1;
    const int done = RESOLVE(unlinkat)(folder, path, flags);
    if (done == 0 && file >= 0) forget(file);
    return done;
}
