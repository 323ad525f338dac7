// The echo of a key at a pseudo-terminal: from the key written into the
// terminal to its echo read back, for compass against a raw C echo loop.
//
// Each contender runs at a pty of its own, in a session of its own; a key is
// sent only once the prompt before it is back, so that every figure is one
// key's way through the terminal and the program. Prints medians and ratios.
//
//   key_echo                 compass against the C echo loop
//   key_echo --report        a key after a 1 MiB report, against a C read loop
//   key_echo --report other/compass   and another build of compass beside them
//   key_echo --first-prompt [other/compass]   the first prompt, TERM asked of the protocol and not
//   key_echo other/compass   and another build of compass beside them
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
#include <utility>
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

    // Waits until the program has the terminal in key mode (1 s at the most).
    void wait_for_key_mode() const
    {
        termios settings{};
        for (int i = 0; i < 1000 && tcgetattr(master, &settings) == 0 && (settings.c_lflag & ICANON); ++i)
            usleep(1000);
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

// The seconds from the first byte of a 1 MiB clipboard report written to the
// echo of the key x that follows it, in a run of its own each.
std::vector<double> keys_after_reports(const std::string& path, int runs)
{
    const std::string report = "\x1b]52;c;" + std::string(1 << 20, 'Q') + "\x07x";
    std::vector<double> seconds;
    for (int run = 0; run < runs; ++run) {
        AtAPty pty(path);
        if (!pty.wait_for("(n, s, o, w): ", 0))
            break;
        const std::size_t from = pty.seen.size();
        const double start = now();
        std::size_t put = 0;
        while (put < report.size()) {
            const ssize_t n = write(pty.master, report.data() + put, report.size() - put);
            if (n <= 0)
                return seconds;
            put += static_cast<std::size_t>(n);
        }
        if (!pty.wait_for("x", from))
            break;
        seconds.push_back(now() - start);
    }
    return seconds;
}

int report_figures(const char* other)
{
    constexpr int runs = 21;
    std::vector<std::pair<const char*, std::string>> contenders = {{"C read loop", BENCH_DIR "/baseline_report"},
                                                                   {"compass", PROGRAM_DIR "/compass"}};
    if (other != nullptr)
        contenders.emplace_back(other, other);
    std::printf("a key after a 1 MiB report at a pty, from its first byte written to the key's echo, median of %d:\n",
                runs);
    double floor = 0;
    for (const auto& [name, path] : contenders) {
        const std::vector<double> got = keys_after_reports(path, runs);
        if (got.size() != runs) {
            std::printf("%s did not answer every key\n", name);
            return 1;
        }
        if (floor == 0)
            floor = median(got);
        std::printf("  %-30s %8.2f ms   %.2fx\n", name, median(got) * 1e3, median(got) / floor);
    }
    return 0;
}

// The seconds from the start of compass at a pty to its first prompt, under
// a TERM that the keyboard protocol is asked of and one that it is not.
int first_prompt_figures(const char* other)
{
    constexpr int runs = 201;
    std::vector<std::string> paths = {PROGRAM_DIR "/compass"};
    if (other != nullptr)
        paths.emplace_back(other);
    std::printf("compass at a pty, from the start to its first prompt, median of %d:\n", runs);
    for (const std::string& path : paths) {
        for (const char* term : {"xterm-256color", "xterm-kitty"}) {
            setenv("TERM", term, 1);
            std::vector<double> seconds;
            for (int run = 0; run < runs; ++run) {
                const double start = now();
                AtAPty pty(path);
                if (!pty.wait_for("(n, s, o, w): ", 0))
                    return 1;
                seconds.push_back(now() - start);
                pty.wait_for_key_mode(); // so that the Enter at the end is Enter
            }
            std::printf("  %-30s TERM=%-16s %8.1f us\n", path.c_str(), term, median(seconds) * 1e6);
        }
    }
    return 0;
}

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--first-prompt")
        return first_prompt_figures(argc > 2 ? argv[2] : nullptr);
    if (argc > 1 && std::string(argv[1]) == "--report")
        return report_figures(argc > 2 ? argv[2] : nullptr);
    constexpr int rounds = 5, keys = 400;
    std::vector<std::string> contenders = {BENCH_DIR "/baseline_echo", PROGRAM_DIR "/compass"};
    if (argc > 1)
        contenders.push_back(argv[1]);
    // In alternation, so that the machine's noise falls on all alike.
    std::vector<std::vector<double>> all(contenders.size());
    for (int r = 0; r < rounds; ++r) {
        for (std::size_t c = 0; c < contenders.size(); ++c) {
            const std::vector<double> got = echoes(contenders[c], keys);
            all[c].insert(all[c].end(), got.begin(), got.end());
        }
    }
    std::printf("key echo at a pty, from the key written to its echo read back, median of %d keys:\n",
                rounds * keys);
    const double floor = median(all[0]);
    for (std::size_t c = 0; c < contenders.size(); ++c) {
        if (all[c].size() != static_cast<std::size_t>(rounds * keys)) {
            std::printf("%s did not echo every key\n", contenders[c].c_str());
            return 1;
        }
        const char* name = c == 0 ? "C echo loop" : c == 1 ? "compass" : argv[1];
        std::printf("  %-30s %8.1f us   %.2fx\n", name, median(all[c]) * 1e6, median(all[c]) / floor);
    }
    return 0;
}
