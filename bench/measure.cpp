// Start-up, throughput and memory of the programs against their baselines.
//
// Every figure is the median of many runs, timed from spawn to exit with the
// input fed through a pipe; runs of the contenders alternate so that the
// machine's noise falls on all of them alike. Before anything is timed, the
// contenders must give the same output for the same input.
//
//   measure            all figures
//   measure --check    the output checks and the memory of huge lines (as a test)
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// What a run is fed: head, then `filler_count` copies of `filler`, then tail;
// a gigabyte line is made on the fly and never held.
struct Input {
    std::string head;
    std::size_t filler_count = 0;
    char filler = ' ';
    std::string tail;
};

struct Run {
    double seconds = 0;
    long peak_kib = 0;
    int status = -1;
    std::string output;
};

double now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Writes the whole input into fd, a blocking pipe; stops early when the
// program has stopped reading. The program's output goes to a file, so it
// never waits for this writer.
void feed(int fd, const Input& input)
{
    auto put = [fd](const char* bytes, std::size_t n) {
        while (n > 0) {
            const ssize_t done = write(fd, bytes, n);
            if (done < 0 && errno == EINTR)
                continue;
            if (done < 0)
                return false;
            bytes += done;
            n -= static_cast<std::size_t>(done);
        }
        return true;
    };
    const std::string block(std::min<std::size_t>(input.filler_count, 1 << 16), input.filler);
    bool open = put(input.head.data(), input.head.size());
    for (std::size_t left = input.filler_count; open && left > 0; left -= std::min(left, block.size()))
        open = put(block.data(), std::min(left, block.size()));
    if (open)
        put(input.tail.data(), input.tail.size());
}

// All that a file holds, from its start.
std::string contents(int fd)
{
    std::string all;
    char buf[1 << 16];
    lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
        all.append(buf, static_cast<std::size_t>(n));
    return all;
}

std::string launcher = BENCH_DIR "/launch";

// Runs the program once; `through_launcher` to read its own peak memory.
Run run(const std::string& path, const Input& input, bool keep_output, bool through_launcher = false)
{
    int in[2];
    const int out = keep_output ? memfd_create("output", MFD_CLOEXEC) : open("/dev/null", O_WRONLY | O_CLOEXEC);
    const int err = memfd_create("launcher", MFD_CLOEXEC);
    if (pipe2(in, O_CLOEXEC) < 0 || out < 0 || err < 0) {
        perror("pipe");
        std::exit(2);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    if (through_launcher)
        posix_spawn_file_actions_adddup2(&actions, err, 2);
    char* direct[] = {const_cast<char*>(path.c_str()), nullptr};
    char* launched[] = {const_cast<char*>(launcher.c_str()), const_cast<char*>(path.c_str()), nullptr};
    char** argv = through_launcher ? launched : direct;
    Run result;
    const double start = now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", path.c_str());
        std::exit(2);
    }
    close(in[0]);
    feed(in[1], input);
    close(in[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.seconds = now() - start;
    if (keep_output)
        result.output = contents(out);
    if (through_launcher)
        std::sscanf(contents(err).c_str(), "peak %ld", &result.peak_kib);
    close(out);
    close(err);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

template <typename T> T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// ---- the contenders ---------------------------------------------------------

std::string program_dir = PROGRAM_DIR;
std::string bench_dir = BENCH_DIR;

std::string in_programs(const char* name) { return program_dir + "/" + name; }
std::string in_bench(const char* name) { return bench_dir + "/" + name; }

Input quotient_turns(std::size_t turns)
{
    std::mt19937 random(20261222);
    Input input;
    char line[64];
    for (std::size_t i = 0; i < turns; ++i) {
        const std::int32_t dividend = static_cast<std::int32_t>(random());
        std::int32_t divisor = 0;
        while (divisor == 0 || (divisor == -1 && dividend == INT32_MIN))
            divisor = static_cast<std::int32_t>(random());
        std::snprintf(line, sizeof line, "%d\n%d\n%c\n", dividend, divisor, i + 1 == turns ? 'n' : 'j');
        input.head += line;
    }
    return input;
}

bool same_output(const char* what, const std::vector<std::string>& paths, const Input& input)
{
    const Run first = run(paths[0], input, true);
    bool same = true;
    for (std::size_t i = 1; i < paths.size(); ++i) {
        const Run other = run(paths[i], input, true);
        if (other.output != first.output || other.status != first.status) {
            std::printf("DIFFERENT %s: %s (%zu bytes, status %d) and %s (%zu bytes, status %d)\n", what,
                        paths[0].c_str(), first.output.size(), first.status, paths[i].c_str(),
                        other.output.size(), other.status);
            same = false;
        }
    }
    if (same)
        std::printf("same output: %s (%zu bytes)\n", what, first.output.size());
    return same;
}

bool check(std::size_t turns)
{
    Input one_number;
    one_number.head = "150\n";
    bool ok = same_output("limit and the C program", {in_programs("limit"), in_bench("baseline_limit")}, one_number);
    ok = same_output("quotient, the C loop, the iostream port and one's own quotient",
                     {in_programs("quotient"), in_bench("baseline_quotient"), in_bench("iostream_quotient"),
                      in_bench("own_quotient")},
                     quotient_turns(turns)) && ok;
    return ok;
}

// Times the contenders in alternation; prints each median and its ratio to
// the first, and returns the medians.
std::vector<double> race(const char* what, const std::vector<std::pair<const char*, std::string>>& contenders, const Input& input,
          int runs)
{
    std::vector<std::vector<double>> seconds(contenders.size());
    std::vector<std::vector<long>> peaks(contenders.size());
    for (int r = 0; r < runs; ++r) {
        for (std::size_t c = 0; c < contenders.size(); ++c)
            seconds[c].push_back(run(contenders[c].second, input, false).seconds);
    }
    for (int r = 0; r < 5; ++r) {
        for (std::size_t c = 0; c < contenders.size(); ++c)
            peaks[c].push_back(run(contenders[c].second, input, false, true).peak_kib);
    }
    std::printf("\n%s, median of %d timed runs and 5 for peak memory, each:\n", what, runs);
    const double base_time = median(seconds[0]);
    const long base_peak = median(peaks[0]);
    std::vector<double> medians;
    for (std::size_t c = 0; c < contenders.size(); ++c) {
        const double t = median(seconds[c]);
        const long p = median(peaks[c]);
        std::printf("  %-28s %10.3f ms  %5.2fx   peak %6ld KiB  %5.2fx\n", contenders[c].first, t * 1e3,
                    t / base_time, p, static_cast<double>(p) / static_cast<double>(base_peak));
        medians.push_back(t);
    }
    return medians;
}

// One input line of 1 MiB and of 1 GiB, through a pipe: the right answer
// both times, and peak memory that does not grow with the line.
bool huge_lines_in_flat_memory()
{
    struct Case {
        const char* name;
        char filler;
        const char* tail;
        const char* answer;
    } const cases[] = {
        {"limit", ' ', "150\n", "Geben Sie eine Zahl ein: Diese Zahl ist gr\xc3\xb6sser als 100\r\n"},
        {"quotient", '0', "17 5\nn\n",
         "Geben Sie den Dividend ein: Geben Sie den Divisor ein: Der Quotient ist 3 , Der Rest ist 0\r\n"
         "Noch einmal? (j/n): "},
    };
    bool ok = true;
    std::printf("\npeak memory by the length of one input line:\n");
    for (const Case& c : cases) {
        long peaks[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            Input line;
            line.filler = c.filler;
            line.filler_count = i == 0 ? std::size_t{1} << 20 : std::size_t{1} << 30;
            line.tail = c.tail;
            const Run done = run(in_programs(c.name), line, true, true);
            const bool right = done.output == c.answer && done.status == 0;
            peaks[i] = done.peak_kib;
            std::printf("  %-8s %5zu MiB: peak %6ld KiB, %s\n", c.name, line.filler_count >> 20, done.peak_kib,
                        right ? "right answer" : "WRONG ANSWER");
            ok = ok && right;
        }
        if (peaks[1] > peaks[0] + 1024) {
            std::printf("  %s: memory grows with the line\n", c.name);
            ok = false;
        }
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    signal(SIGPIPE, SIG_IGN);
    const bool check_only = argc > 1 && std::strcmp(argv[1], "--check") == 0;
    if (!check(check_only ? 20000 : 100000) || !huge_lines_in_flat_memory())
        return 1;
    if (check_only)
        return 0;

    Input one_number;
    one_number.head = "150\n";
    race("start-up: limit with one number piped in",
         {{"C program", in_bench("baseline_limit")}, {"limit", in_programs("limit")}}, one_number, 2000);

    const Input turns = quotient_turns(1000000);
    std::printf("\n1,000,000 turns of quotient: %zu bytes of input\n", turns.head.size());
    race("throughput: quotient, output to /dev/null",
         {{"C loop over read/write", in_bench("baseline_quotient")}, {"quotient", in_programs("quotient")},
          {"iostream port", in_bench("iostream_quotient")}},
         turns, 7);

    // The library as its users meet it: their own build has no link-time
    // optimisation, so only what console.h holds inline is inlined.
    const std::vector<double> own = race(
        "one's own quotient, built with -O2 and without LTO against the installed library, output to /dev/null",
        {{"C loop over read/write", in_bench("baseline_quotient")}, {"quotient", in_programs("quotient")},
         {"one's own quotient", in_bench("own_quotient")}},
        turns, 7);
    std::printf("  one's own quotient / quotient: %.2fx\n", own[2] / own[1]);
    return 0;
}
