// Runs a piece of a test in a child process and measures how far it raised
// the child's peak resident size: how much memory a reader took.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace child_peak {

struct Outcome {
    bool Exited = false;
    int Code = -1;       // what the piece returned
    long Grown_KB = -1;  // growth of the peak resident size
};

// `piece` returns a small exit code (0 for success).
template <class Piece> Outcome Run(Piece&& piece) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return {};
    const pid_t child = ::fork();
    if (child < 0) return {};
    if (child == 0) {
        ::close(pipe_ends[0]);
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        const int code = piece();
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        const long grown = after.ru_maxrss - before.ru_maxrss;
        if (::write(pipe_ends[1], &grown, sizeof grown) != ssize_t(sizeof grown)) ::_exit(99);
        ::_exit(code);
    }
    ::close(pipe_ends[1]);
    Outcome out;
    if (::read(pipe_ends[0], &out.Grown_KB, sizeof out.Grown_KB) != ssize_t(sizeof out.Grown_KB)) out.Grown_KB = -1;
    ::close(pipe_ends[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        out.Exited = true;
        out.Code = WEXITSTATUS(status);
    }
    return out;
}

}  // namespace child_peak
