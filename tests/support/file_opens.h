// How often a file is opened, and read, while a test's work runs, told by
// the kernel (inotify) rather than by the code under test.  The kernel
// merges an event with the same one waiting just before it, so the reads
// of one open count as one and its closes are watched as well: a file
// opened, read, closed, opened and read again counts two reads, while two
// opens that overlap count once.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <string>

class File_Open_Count {
public:
    explicit File_Open_Count(const std::string& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0)
            watch_ = inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_ACCESS | IN_CLOSE_NOWRITE | IN_CLOSE_WRITE);
    }
    ~File_Open_Count() {
        if (fd_ >= 0) close(fd_);
    }
    File_Open_Count(const File_Open_Count&) = delete;
    File_Open_Count& operator=(const File_Open_Count&) = delete;

    // Whether the file is watched (the kernel may refuse: no inotify).
    bool Watching() const { return watch_ >= 0; }
    // The opens since the watch began.
    int Opens() { return Take(), opens_; }
    // Those in which the file was read (a look at whether it can be opened
    // reads nothing).
    int Reads() { return Take(), reads_; }

private:
    void Take() {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = read(fd_, buffer, sizeof buffer);
            if (got <= 0) break;
            for (ssize_t at = 0; at < got;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->mask & IN_OPEN) {
                    ++opens_;
                    read_since_open_ = false;
                }
                if ((e->mask & IN_ACCESS) && !read_since_open_) {
                    ++reads_;
                    read_since_open_ = true;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    }
    int fd_ = -1;
    int watch_ = -1;
    int opens_ = 0, reads_ = 0;
    bool read_since_open_ = false;
};
