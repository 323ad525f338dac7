// The echo of a key at a pseudo-terminal: from the key written into the
// terminal to its echo read back, for compass against a raw C echo loop.
//
// Each contender runs at a pty of its own, in a session of its own; a key is
// sent only once the prompt before it is back, so that every figure is one
// key's way through the terminal and the program. Prints medians and ratios.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

double now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct AtAPty {
    int master = -1;
    pid_t pid = -1;
    std::string seen;

    explicit AtAPty(const std::string& path)
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
            std::perror("pty");
            std::exit(2);
        }
        const std::string slave = ptsname(master);
        pid = fork();
        if (pid == 0) {
            setsid();
            const int fd = open(slave.c_str(), O_RDWR);
            ioctl(fd, TIOCSCTTY, 0);
            dup2(fd, 0);
            dup2(fd, 1);
            dup2(fd, 2);
            execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~AtAPty()
    {
        const char enter = '\r';
        if (write(master, &enter, 1) != 1)
            kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        close(master);
    }

    // Reads until `text` has arrived since `from`; false after 5 s without it.
    bool wait_for(const std::string& text, std::size_t from)
    {
        while (seen.find(text, from) == std::string::npos) {
            pollfd p = {master, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0)
                return false;
            char buf[4096];
            const ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0)
                return false;
            seen.append(buf, static_cast<std::size_t>(n));
        }
        return true;
    }
};

// The seconds of each key's echo; the key is one that the walk answers with a retry.
std::vector<double> echoes(const std::string& path, int keys)
{
    AtAPty pty(path);
    std::vector<double> seconds;
    if (!pty.wait_for("(n, s, o, w): ", 0))
        return seconds;
    for (int i = 0; i < keys; ++i) {
        const std::size_t from = pty.seen.size();
        const double start = now();
        if (write(pty.master, "x", 1) != 1 || !pty.wait_for("x", from))
            break;
        seconds.push_back(now() - start);
        if (!pty.wait_for("(n, s, o, w): ", from))
            break;
    }
    return seconds;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main()
{
    constexpr int rounds = 5, keys = 400;
    const std::string floor = BENCH_DIR "/baseline_echo", compass = PROGRAM_DIR "/compass";
    std::vector<double> floor_all, compass_all;
    for (int r = 0; r < rounds; ++r) {
        const std::vector<double> f = echoes(floor, keys), c = echoes(compass, keys);
        floor_all.insert(floor_all.end(), f.begin(), f.end());
        compass_all.insert(compass_all.end(), c.begin(), c.end());
    }
    if (floor_all.size() != rounds * keys || compass_all.size() != rounds * keys) {
        std::printf("a contender did not echo every key\n");
        return 1;
    }
    const double f = median(floor_all), c = median(compass_all);
    std::printf("key echo at a pty, from the key written to its echo read back, median of %d keys:\n",
                rounds * keys);
    std::printf("  C echo loop                     %8.1f us   1.00x\n", f * 1e6);
    std::printf("  compass                         %8.1f us   %.2fx\n", c * 1e6, c / f);
    return 0;
}
