#pragma once

#include <cstdlib>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

// The master side of a new pseudo-terminal of the given size, read without waiting; its slave is
// ptsname(fd). -1 when the machine gives none.
inline int openPseudoTerminal(unsigned short columns, unsigned short rows) {
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (terminal < 0)
        return -1;
    winsize size{};
    size.ws_col = columns;
    size.ws_row = rows;
    if (::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0 ||
        ::fcntl(terminal, F_SETFL, ::fcntl(terminal, F_GETFL) | O_NONBLOCK) != 0 ||
        ::ioctl(terminal, TIOCSWINSZ, &size) != 0) {
        ::close(terminal);
        return -1;
    }
    return terminal;
}
