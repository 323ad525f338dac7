// The window in which keys typed at a walk's start still meet the terminal's
// line mode (echoed by the terminal, Enter as 10, Ctrl-C a signal): from the
// program's start, and from its first prompt on the screen, to its key mode.
//
// Each run starts the program at a pty of its own and watches both the screen
// and the terminal's settings without a pause; a program in key mode before
// its prompt shows has no window after the prompt. Runs of the contenders
// alternate; with busy processes beside them, the machine is under load.
//
//   key_mode_window                       compass, idle and with 4 busy processes
//   key_mode_window BUSY other/compass... these programs, with BUSY busy processes
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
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

struct Window {
    double from_start = 0;
    double from_prompt = 0;
};

pid_t start_at(int master, const std::string& path)
{
    const std::string slave = ptsname(master);
    const pid_t pid = fork();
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
    return pid;
}

bool one_run(const std::string& path, Window& window)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return false;
    fcntl(master, F_SETFL, O_NONBLOCK);
    const double start = now();
    const pid_t pid = start_at(master, path);
    double prompt = 0, keys = 0;
    std::string seen;
    while ((prompt == 0 || keys == 0) && now() - start < 5) {
        char buf[4096];
        const ssize_t n = read(master, buf, sizeof buf);
        if (n > 0)
            seen.append(buf, static_cast<std::size_t>(n));
        termios settings = {};
        if (keys == 0 && tcgetattr(master, &settings) == 0 && !(settings.c_lflag & ICANON))
            keys = now();
        if (prompt == 0 && seen.find("(n, s, o, w): ") != std::string::npos)
            prompt = now();
    }
    const char enter = '\r';
    if (write(master, &enter, 1) != 1)
        kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(master);
    window.from_start = keys - start;
    window.from_prompt = std::max(0.0, keys - prompt);
    return prompt != 0 && keys != 0;
}

std::vector<pid_t> busy(int count)
{
    std::vector<pid_t> pids;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            volatile unsigned long spin = 0;
            for (;;)
                spin = spin + 1;
        }
        pids.push_back(pid);
    }
    return pids;
}

void stop(const std::vector<pid_t>& pids)
{
    for (pid_t pid : pids) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double most(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

bool measure(const std::vector<std::string>& contenders, int load, int runs)
{
    const std::vector<pid_t> hogs = busy(load);
    std::vector<std::vector<double>> from_start(contenders.size()), from_prompt(contenders.size());
    bool all = true;
    for (int r = 0; r < runs && all; ++r) {
        for (std::size_t c = 0; c < contenders.size(); ++c) {
            Window w;
            all = all && one_run(contenders[c], w);
            from_start[c].push_back(w.from_start);
            from_prompt[c].push_back(w.from_prompt);
        }
    }
    stop(hogs);
    if (!all) {
        std::printf("a run never showed its prompt or never entered key mode\n");
        return false;
    }
    std::printf("%d runs each, %d busy processes beside them (median, at most):\n", runs, load);
    for (std::size_t c = 0; c < contenders.size(); ++c)
        std::printf("  %-40s start to key mode %7.3f ms %7.3f ms   prompt to key mode %7.3f ms %7.3f ms\n",
                    contenders[c].c_str(), median(from_start[c]) * 1e3, most(from_start[c]) * 1e3,
                    median(from_prompt[c]) * 1e3, most(from_prompt[c]) * 1e3);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    constexpr int runs = 200;
    std::vector<std::string> contenders = {PROGRAM_DIR "/compass"};
    if (argc > 2)
        contenders.assign(argv + 2, argv + argc);
    const int load = argc > 1 ? std::atoi(argv[1]) : 4;
    return measure(contenders, 0, runs) && measure(contenders, load, runs) ? 0 : 1;
}
