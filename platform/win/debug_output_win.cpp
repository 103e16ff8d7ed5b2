#include "platform/win/debug_output_win.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <thread>
#include <windows.h>

namespace kb {

namespace {

void say(const std::string& line) {
    // The program writes its lines in the system's code page (932 in Japan).
    const int n = MultiByteToWideChar(CP_ACP, 0, line.data(), int(line.size()), nullptr, 0);
    std::wstring text(std::size_t(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, line.data(), int(line.size()), text.data(), n);
    OutputDebugStringW(text.c_str());
}

// Hands each line on as it is complete; a thread that sleeps in ReadFile costs nothing idle.
void relay(HANDLE from) {
    std::string line;
    char buffer[512];
    DWORD got = 0;
    while (ReadFile(from, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        for (DWORD i = 0; i < got; ++i) {
            line += buffer[i];
            if (buffer[i] == '\n') {
                say(line);
                line.clear();
            }
        }
    }
    if (!line.empty()) say(line);
    CloseHandle(from);
}

// Puts the pipe's descriptor under stderr. A program without a console has no stream there at
// all (its descriptor is -2), and the older C runtime cannot reopen a stream that was never
// open: it is then marked open for writing on descriptor 2 by hand.
bool bindStandardError(int fd) {
    if (_fileno(stderr) >= 0) return _dup2(fd, _fileno(stderr)) == 0;
    if (std::freopen("NUL", "wb", stderr)) return _dup2(fd, _fileno(stderr)) == 0;
#ifndef _UCRT
    if (_dup2(fd, 2) != 0) return false;
    stderr->_file = 2;
    stderr->_flag = _IOWRT;
    return true;
#else
    return false;
#endif
}

} // namespace

bool standardErrorIsSeen() {
    const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    return GetConsoleWindow() ||
           (err && err != INVALID_HANDLE_VALUE && GetFileType(err) != FILE_TYPE_UNKNOWN);
}

void sendStandardErrorToDebugOutput() {
    if (standardErrorIsSeen()) return;
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, nullptr, 0)) return;
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(writeEnd), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(writeEnd);
        CloseHandle(readEnd);
        return;
    }
    if (!bindStandardError(fd)) {
        _close(fd);
        CloseHandle(readEnd);
        return;
    }
    _close(fd);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stderr))));
    std::thread(relay, readEnd).detach();
}

} // namespace kb
