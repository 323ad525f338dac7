// Start-up, throughput and memory of the programs against their baselines.
//
// Every figure is the median of many runs, timed from spawn to exit with the
// input fed through a pipe; runs of the contenders alternate so that the
// machine's noise falls on all of them alike. Before anything is timed, the
// contenders must give the same output for the same input.
//
//   measure            all figures
//   measure --check    only the output checks (as a test)
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <signal.h>
#include <spawn.h>
#include <string>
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

// Feeds the input and, when asked, gathers the output, until both are done.
class Pump {
public:
    Pump(const Input& input, int to_child, int from_child) : input_(input), to_(to_child), from_(from_child) {}

    void run(std::string* output)
    {
        fill_chunk();
        while (to_ >= 0 || from_ >= 0) {
            pollfd fds[2] = {{to_, POLLOUT, 0}, {from_, POLLIN, 0}};
            if (poll(fds, 2, -1) < 0 && errno != EINTR)
                break;
            if (to_ >= 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP)))
                feed();
            if (from_ >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)))
                gather(output);
        }
    }

private:
    void fill_chunk()
    {
        chunk_.clear();
        while (chunk_.size() < (1 << 16) && stage_ < 3) {
            if (stage_ == 0) {
                chunk_ += input_.head;
                stage_ = 1;
            } else if (stage_ == 1) {
                const std::size_t take = std::min<std::size_t>(input_.filler_count - filler_done_, (1 << 16));
                chunk_.append(take, input_.filler);
                filler_done_ += take;
                if (filler_done_ == input_.filler_count)
                    stage_ = 2;
            } else {
                chunk_ += input_.tail;
                stage_ = 3;
            }
        }
        sent_ = 0;
    }

    void feed()
    {
        const ssize_t n = write(to_, chunk_.data() + sent_, chunk_.size() - sent_);
        if (n < 0 && errno == EAGAIN)
            return;
        if (n < 0) { // the program stopped reading
            close(to_);
            to_ = -1;
            return;
        }
        sent_ += static_cast<std::size_t>(n);
        if (sent_ == chunk_.size())
            fill_chunk();
        if (chunk_.empty()) {
            close(to_);
            to_ = -1;
        }
    }

    void gather(std::string* output)
    {
        char buf[1 << 16];
        const ssize_t n = read(from_, buf, sizeof buf);
        if (n <= 0) {
            close(from_);
            from_ = -1;
        } else if (output) {
            output->append(buf, static_cast<std::size_t>(n));
        }
    }

    const Input& input_;
    int to_;
    int from_;
    std::string chunk_;
    std::size_t sent_ = 0;
    std::size_t filler_done_ = 0;
    int stage_ = 0;
};

std::string launcher = BENCH_DIR "/launch";

// Runs the program once; `through_launcher` to read its own peak memory.
Run run(const std::string& path, const Input& input, bool keep_output, bool through_launcher = false)
{
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) < 0 || pipe2(out, O_CLOEXEC) < 0 || pipe2(err, O_CLOEXEC) < 0) {
        perror("pipe");
        std::exit(2);
    }
    const int devnull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, keep_output ? out[1] : devnull, 1);
    if (through_launcher)
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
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
    close(out[1]);
    close(err[1]);
    close(devnull);
    fcntl(in[1], F_SETFL, O_NONBLOCK);
    Pump(input, in[1], out[0]).run(keep_output ? &result.output : nullptr);
    int status = 0;
    waitpid(pid, &status, 0);
    result.seconds = now() - start;
    char report[64] = {};
    if (through_launcher && read(err[0], report, sizeof report - 1) > 0)
        std::sscanf(report, "peak %ld", &result.peak_kib);
    close(err[0]);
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
    ok = same_output("quotient, the C loop and the iostream port",
                     {in_programs("quotient"), in_bench("baseline_quotient"), in_bench("iostream_quotient")},
                     quotient_turns(turns)) && ok;
    return ok;
}

// Times the contenders in alternation; prints each median and its ratio to the first.
void race(const char* what, const std::vector<std::pair<const char*, std::string>>& contenders, const Input& input,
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
    for (std::size_t c = 0; c < contenders.size(); ++c) {
        const double t = median(seconds[c]);
        const long p = median(peaks[c]);
        std::printf("  %-28s %10.3f ms  %5.2fx   peak %6ld KiB  %5.2fx\n", contenders[c].first, t * 1e3,
                    t / base_time, p, static_cast<double>(p) / static_cast<double>(base_peak));
    }
}

void peak_memory_by_input_size()
{
    std::printf("\npeak memory by the length of one input line:\n");
    for (std::size_t size : {std::size_t{1} << 20, std::size_t{64} << 20, std::size_t{1} << 30}) {
        Input blanks;
        blanks.filler_count = size;
        blanks.tail = "150\n";
        const Run limit = run(in_programs("limit"), blanks, true, true);
        Input zeros;
        zeros.filler_count = size;
        zeros.filler = '0';
        zeros.tail = "17\n5\nn\n";
        const Run quotient = run(in_programs("quotient"), zeros, true, true);
        std::printf("  %5zu MiB: limit %6ld KiB (%s), quotient %6ld KiB (%s)\n", size >> 20, limit.peak_kib,
                    limit.output.find("grösser") != std::string::npos ? "right answer" : "WRONG",
                    quotient.peak_kib,
                    quotient.output.find("Quotient ist 3 , Der Rest ist 0") != std::string::npos ? "right answer"
                                                                                              : "WRONG");
    }
}

} // namespace

int main(int argc, char** argv)
{
    signal(SIGPIPE, SIG_IGN);
    const bool check_only = argc > 1 && std::strcmp(argv[1], "--check") == 0;
    if (!check(check_only ? 20000 : 100000))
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

    peak_memory_by_input_size();
    return 0;
}
