// The standard handles on Win32: GetStdHandle, ReadFile and WriteFile with no C runtime
// in between (no text mode: the streams above translate line ends themselves, as on every
// host), GetFileType for the kind, SetFilePointerEx for the rewind.
#include <windows.h>

#include "platform/handles.h"

namespace calc::platform {
namespace {

HANDLE system_handle(int handle) {
    switch (handle) {
        case 0:
            return GetStdHandle(STD_INPUT_HANDLE);
        case 1:
            return GetStdHandle(STD_OUTPUT_HANDLE);
        case 2:
            return GetStdHandle(STD_ERROR_HANDLE);
        default:
            return INVALID_HANDLE_VALUE;
    }
}

bool usable(HANDLE h) {
    return h != nullptr && h != INVALID_HANDLE_VALUE;
}

// A pipe reports its end as an error (the writer gone), and a console gives no end at all
// but the bytes typed (Ctrl-Z among them): a read of either that succeeds with nothing was
// cut short. A file, or the null device, ends with such a read.
bool ends_only_by_error(HANDLE h) {
    DWORD mode = 0;
    return GetFileType(h) == FILE_TYPE_PIPE || GetConsoleMode(h, &mode) != FALSE;
}

// The largest part a single WriteFile is asked to take. A console refuses very large
// requests outright, and the streams never make one this large.
constexpr DWORD largest_part = 1u << 20;

}  // namespace

// Only a pipe in no-wait mode refuses to wait, and Win32 has no call that waits for one:
// the next try comes after a pause, as a blocking handle would have waited.
bool wait_for_handle(int, Readiness) {
    Sleep(1);
    return true;
}

long read_handle(int handle, char* into, std::size_t n) {
    const HANDLE h = system_handle(handle);
    if (!usable(h)) return -1;
    const DWORD wanted = n > largest_part ? largest_part : static_cast<DWORD>(n);
    for (;;) {
        DWORD got = 0;
        SetLastError(ERROR_SUCCESS);
        const BOOL ok = ReadFile(h, into, wanted, &got, nullptr);
        const DWORD error = GetLastError();
        if (ok && got > 0) return static_cast<long>(got);
        // A read cut short (Ctrl-C at a console, a cancelled call, a signal to the process
        // under Wine) delivers nothing: that is neither the end of input nor a failure, so
        // it is made again, and the interrupt's own handler ends the run if it was one.
        if (error == ERROR_OPERATION_ABORTED) continue;
        if (ok) {
            if (ends_only_by_error(h)) continue;
            return 0;
        }
        // The writer of a pipe has gone: the end of input, as on every other host.
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
        // A pipe in no-wait mode with nothing in it yet.
        if (error == ERROR_NO_DATA && wait_for_handle(handle, Readiness::readable)) continue;
        return -1;
    }
}

std::size_t write_to_handle(int handle, const char* from, std::size_t n) {
    const HANDLE h = system_handle(handle);
    if (!usable(h)) return 0;
    // The last-error value belongs to whatever this may have interrupted.
    const DWORD saved_error = GetLastError();
    std::size_t taken = 0;
    DWORD part = n > largest_part ? largest_part : static_cast<DWORD>(n);
    while (taken < n) {
        if (part > n - taken) part = static_cast<DWORD>(n - taken);
        DWORD wrote = 0;
        if (!WriteFile(h, from + taken, part, &wrote, nullptr)) break;
        if (wrote > 0) {
            taken += wrote;
            part = largest_part;
        } else if (part > 1) {
            // A pipe in no-wait mode takes all of a request or nothing: a smaller part may
            // fit where this one did not.
            part /= 2;
        } else if (!wait_for_handle(handle, Readiness::writable)) {
            break;
        }
    }
    SetLastError(saved_error);
    return taken;
}

// A console and the null device are both character devices to Win32.
HandleKind handle_kind(int handle) {
    const HANDLE h = system_handle(handle);
    if (!usable(h)) return HandleKind::file;
    switch (GetFileType(h)) {
        case FILE_TYPE_CHAR:
            return HandleKind::character_device;
        case FILE_TYPE_PIPE:
            return HandleKind::pipe;
        default:
            return HandleKind::file;
    }
}

void seek_handle(int handle, long offset) {
    const HANDLE h = system_handle(handle);
    if (!usable(h)) return;
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    (void)SetFilePointerEx(h, distance, nullptr, FILE_CURRENT);
}

}  // namespace calc::platform
