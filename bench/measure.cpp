// Start-up, throughput, memory and size of the programs against their
// baselines.
//
// Every figure is the median of many runs, timed from spawn to exit with the
// input fed through a pipe; runs of the contenders alternate so that the
// machine's noise falls on all of them alike. Before anything is timed, the
// contenders must give the same output for the same input.
//
//   measure            all figures
//   measure --check    the output checks and the memory of huge lines (as a test)
#include "quotient_turns.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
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

// Where a run's output goes: kept to be compared, a file on disk, or a pipe
// that this process drains as fast as it comes.
enum class Sink { kept, file, pipe };

// Reads a pipe to its end (run on a thread of its own while the run is fed).
void drain(int fd)
{
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n == 0 || (n < 0 && errno != EINTR))
            return;
    }
}

// The descriptor a run writes into, and the one this process keeps of it.
std::pair<int, int> open_sink(Sink sink)
{
    if (sink == Sink::kept) {
        const int fd = memfd_create("output", MFD_CLOEXEC);
        return {fd, fd};
    }
    if (sink == Sink::file) {
        const int fd = open(BENCH_DIR "/output", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        return {fd, fd};
    }
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) < 0)
        return {-1, -1};
    return {ends[1], ends[0]};
}

// Runs the program once; `through_launcher` to read its own peak memory.
Run run(const std::string& path, const Input& input, Sink sink, bool through_launcher = false)
{
    int in[2];
    const auto [out, kept] = open_sink(sink);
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
    std::thread reader;
    if (sink == Sink::pipe) {
        close(out);
        reader = std::thread(drain, kept);
    }
    feed(in[1], input);
    close(in[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (reader.joinable())
        reader.join();
    result.seconds = now() - start;
    if (sink == Sink::kept)
        result.output = contents(out);
    if (through_launcher)
        std::sscanf(contents(err).c_str(), "peak %ld", &result.peak_kib);
    close(kept);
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
    Input input;
    input.head = quotient_turns_text(turns);
    return input;
}

bool same_output(const char* what, const std::vector<std::string>& paths, const Input& input)
{
    const Run first = run(paths[0], input, Sink::kept);
    bool same = true;
    for (std::size_t i = 1; i < paths.size(); ++i) {
        const Run other = run(paths[i], input, Sink::kept);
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

// A contender, and the one of its race that is its floor (itself, for a floor).
struct Contender {
    const char* name;
    std::string file;
    std::size_t floor;
};

constexpr bool static_linking = STATIC_LINKING;
constexpr bool own_lto = OWN_LTO;

// Each race's contenders; a floor comes before those measured against it.
std::vector<Contender> start_up_contenders()
{
    std::vector<Contender> all;
    if (static_linking) {
        all.push_back({"C program, static", "baseline_limit_static", 0});
        all.push_back({"limit, static", "limit_static", 0});
    }
    // The dynamic C program's floor is the static one, where there is one.
    const std::size_t floor = all.size();
    all.push_back({"C program", "baseline_limit", 0});
    all.push_back({"limit", "limit", floor});
    return all;
}

std::vector<Contender> throughput_contenders()
{
    std::vector<Contender> all = {{"C loop over read/write", "baseline_quotient", 0},
                                  {"quotient", "quotient", 0},
                                  {"own program, -O2", "own_quotient", 1}};
    if (own_lto)
        all.push_back({"own program, -O2 -flto", "own_quotient_lto", 1});
    return all;
}

// Where a contender's program lies: the nine with the programs, the rest here.
std::string path_of(const Contender& c)
{
    return c.file == "limit" || c.file == "quotient" ? in_programs(c.file.c_str()) : in_bench(c.file.c_str());
}

std::vector<std::string> paths_of(const std::vector<Contender>& contenders)
{
    std::vector<std::string> paths;
    for (const Contender& c : contenders)
        paths.push_back(path_of(c));
    return paths;
}

bool check(std::size_t turns)
{
    Input one_number;
    one_number.head = "150\n";
    bool ok = same_output("limit and the C program", paths_of(start_up_contenders()), one_number);
    std::vector<std::string> quotients = paths_of(throughput_contenders());
    quotients.push_back(in_bench("iostream_quotient"));
    ok = same_output("quotient, the C loop, own programs and the iostream port", quotients,
                     quotient_turns(turns)) && ok;
    return ok;
}

// Times the contenders in alternation; prints each median and its ratio to its floor.
void race(const char* what, const std::vector<Contender>& contenders, const Input& input, Sink sink, int runs)
{
    std::vector<std::vector<double>> seconds(contenders.size());
    std::vector<std::vector<long>> peaks(contenders.size());
    for (int r = 0; r < runs; ++r) {
        for (std::size_t c = 0; c < contenders.size(); ++c)
            seconds[c].push_back(run(path_of(contenders[c]), input, sink).seconds);
    }
    for (int r = 0; r < 5; ++r) {
        for (std::size_t c = 0; c < contenders.size(); ++c)
            peaks[c].push_back(run(path_of(contenders[c]), input, sink, true).peak_kib);
    }
    std::printf("\n%s, median of %d timed runs and 5 for peak memory, each, and the ratio to its floor:\n", what,
                runs);
    for (const Contender& c : contenders) {
        const std::size_t i = static_cast<std::size_t>(&c - contenders.data());
        const double t = median(seconds[i]);
        const long p = median(peaks[i]);
        std::printf("  %-26s %10.3f ms %5.2fx   peak %6ld KiB %5.2fx   floor: %s\n", c.name, t * 1e3,
                    t / median(seconds[c.floor]), p,
                    static_cast<double>(p) / static_cast<double>(median(peaks[c.floor])), contenders[c.floor].name);
    }
}

// The contenders' sizes as installed (stripped), against their floors.
void sizes()
{
    std::printf("\nsize, stripped, and the ratio to its floor:\n");
    for (const std::vector<Contender>& contenders : {start_up_contenders(), throughput_contenders()}) {
        std::vector<long> bytes;
        for (const Contender& c : contenders) {
            struct stat st{};
            stat((bench_dir + "/stripped/" + c.file).c_str(), &st);
            bytes.push_back(static_cast<long>(st.st_size));
            std::printf("  %-26s %8ld bytes %5.2fx   floor: %s\n", c.name, bytes.back(),
                        static_cast<double>(bytes.back()) / static_cast<double>(bytes[c.floor]),
                        contenders[c.floor].name);
        }
    }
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
            const Run done = run(in_programs(c.name), line, Sink::kept, true);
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
    race("start-up: limit with one number piped in", start_up_contenders(), one_number, Sink::file, 2000);

    const Input turns = quotient_turns(1000000);
    std::printf("\n1,000,000 turns of quotient: %zu bytes of input\n", turns.head.size());
    std::vector<Contender> with_iostream = throughput_contenders();
    with_iostream.push_back({"iostream port", "iostream_quotient", 0});
    race("throughput: quotient, output to a file", with_iostream, turns, Sink::file, 7);
    race("throughput: quotient, output to a pipe", throughput_contenders(), turns, Sink::pipe, 7);
    sizes();
    return 0;
}
