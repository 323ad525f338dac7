// The Windows build against its floors, measured where it runs (under wine
// on the build machine): start-up, throughput and size.
//
// Every figure is the median of many runs, timed from CreateProcess to the
// process's end with the input fed through a pipe; runs of the contenders
// alternate so that the machine's noise falls on all of them alike. Before
// anything is timed, the contenders must give the same output for the same
// input.
//
//   measure            all figures
//   measure --check    the output checks alone (as a test)
#include <windows.h>

#include "../quotient_turns.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Compares programs by running each as a child process with redirected standard handles. Each call
// of run starts one child, feeds its input from one thread and, when output goes to a pipe, drains
// it on another, so that neither side stalls on a full pipe. main first lets check compare output
// and exit status, and only when these agree does race time the contenders and sizes compare their
// files. The first contender of a race is the base of its ratios.
enum class Output { discarded, to_nul, to_pipe };

struct Run {
    double seconds = 0;
    DWORD status = 0;
    std::string output;
};

double now()
{
    // The counter's frequency is fixed while the system runs, so it is asked for once, on the
    // first call.
    static const double ticks_per_second = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / ticks_per_second;
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "measure: %s failed (error %lu)\n", what, GetLastError());
    std::exit(2);
}

// A pipe whose one end the child inherits.
void pipe_for_child(HANDLE& read_end, HANDLE& write_end, bool child_reads)
{
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    if (!CreatePipe(&read_end, &write_end, &inherit, 1 << 16))
        fail("CreatePipe");
    // Both ends are created inheritable, so the parent's end is taken back here. A child holding a
    // copy of its own input's write end would never see that input end.
    SetHandleInformation(child_reads ? write_end : read_end, HANDLE_FLAG_INHERIT, 0);
}

struct Feed {
    HANDLE pipe;
    const std::string* input;
};

// Writes the whole input, then closes the pipe; stops early when the child
// has stopped reading.
DWORD WINAPI feed(void* argument)
{
    const Feed& f = *static_cast<Feed*>(argument);
    const char* p = f.input->data();
    std::size_t left = f.input->size();
    while (left > 0) {
        DWORD put = 0;
        // WriteFile takes a 32-bit count, so the input goes out in pieces of at most 64 KiB;
        // 100000 bytes go as 65536 and then 34464.
        const DWORD most = left < (1u << 16) ? static_cast<DWORD>(left) : 1u << 16;
        if (!WriteFile(f.pipe, p, most, &put, nullptr))
            break;
        p += put;
        left -= put;
    }
    // Closing the last write end is what tells the child that its input is over.
    CloseHandle(f.pipe);
    return 0;
}

struct Drain {
    HANDLE pipe;
    std::string* kept; // null: what comes is dropped
};

DWORD WINAPI drain(void* argument)
{
    const Drain& d = *static_cast<Drain*>(argument);
    // Thread storage keeps the 64 KiB off the stack and gives each draining thread a buffer of its
    // own.
    static thread_local char buf[1 << 16];
    DWORD got = 0;
    // ReadFile fails once all write ends are closed and the pipe is empty, which is the usual way
    // out of this loop.
    while (ReadFile(d.pipe, buf, sizeof buf, &got, nullptr) && got > 0) {
        if (d.kept)
            d.kept->append(buf, got);
    }
    CloseHandle(d.pipe);
    return 0;
}

// Runs the program once with `input` on its standard input.
Run run(const std::string& path, const std::string& input, Output output, bool keep)
{
    HANDLE child_in = nullptr, feeder = nullptr;
    pipe_for_child(child_in, feeder, true);
    HANDLE child_out = nullptr, drained = nullptr;
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    const HANDLE nul = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                                   0, nullptr);
    // With NUL as the target, drained stays null, and further down no draining thread is started
    // or waited for.
    if (output == Output::to_nul)
        child_out = nul;
    else
        pipe_for_child(drained, child_out, false);

    STARTUPINFOA start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = child_in;
    start.hStdOutput = child_out;
    start.hStdError = nul;
    PROCESS_INFORMATION process = {};
    // The quotes keep a path with spaces together as the child's first argument.
    std::string line = "\"" + path + "\"";
    Run result;
    Feed f = {feeder, &input};
    Drain d = {drained, keep ? &result.output : nullptr};
    const double started = now();
    if (!CreateProcessA(path.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process))
        fail(("starting " + path).c_str());
    // The parent must give up its copies of the child's ends: otherwise the feeder could block on
    // a pipe that nobody reads, and the drain would never see the end of the output.
    CloseHandle(child_in);
    if (child_out != nul)
        CloseHandle(child_out);
    const HANDLE threads[2] = {CreateThread(nullptr, 0, feed, &f, 0, nullptr),
                               drained ? CreateThread(nullptr, 0, drain, &d, 0, nullptr) : nullptr};
    WaitForSingleObject(process.hProcess, INFINITE);
    // The clock stops at the process's end, before the threads are joined, so leftover draining is
    // not counted.
    result.seconds = now() - started;
    // The threads use f, d, input and result.output, which must outlive them, and the output is
    // complete only once the drain has ended.
    WaitForMultipleObjects(drained ? 2 : 1, threads, TRUE, INFINITE);
    GetExitCodeProcess(process.hProcess, &result.status);
    for (HANDLE h : {process.hProcess, process.hThread, threads[0], threads[1], nul}) {
        if (h)
            CloseHandle(h);
    }
    return result;
}

// The vector must not be empty. An even count gives the upper of the two middle values: of 200
// runs, the one at index 100.
template <typename T> T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// ---- the contenders ---------------------------------------------------------

std::string folder_of_this_program()
{
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path, n);
    // The separator is kept, so names can be appended directly: C:\\b\\measure.exe gives C:\\b\\.
    return s.substr(0, s.find_last_of("\\/") + 1);
}

const std::string bench_dir = folder_of_this_program();
// Built from bench_dir, which must stay defined above it, as globals in one file are initialised
// in order.
const std::string program_dir = bench_dir + PROGRAMS_FROM_BENCH;

std::string in_programs(const char* name) { return program_dir + name + ".exe"; }
std::string in_bench(const char* name) { return bench_dir + name + ".exe"; }


// The first path is the reference for all others. Every mismatch is printed before false is
// returned, and paths must hold at least one entry.
bool same_output(const char* what, const std::vector<std::string>& paths, const std::string& input)
{
    const Run first = run(paths[0], input, Output::to_pipe, true);
    bool same = true;
    for (std::size_t i = 1; i < paths.size(); ++i) {
        const Run other = run(paths[i], input, Output::to_pipe, true);
        if (other.output != first.output || other.status != first.status) {
            std::printf("DIFFERENT %s: %s (%zu bytes, status %lu) and %s (%zu bytes, status %lu)\n", what,
                        paths[0].c_str(), first.output.size(), first.status, paths[i].c_str(), other.output.size(),
                        other.status);
            same = false;
        }
    }
    if (same)
        std::printf("same output: %s (%zu bytes)\n", what, first.output.size());
    return same;
}

bool check(std::size_t turns)
{
    bool ok = same_output("limit and the Win32 C program", {in_programs("limit"), in_bench("minimal_limit")}, "150\n");
    // The call stands before ok, so the second comparison runs and reports even when the first has
    // failed.
    return same_output("quotient and the ReadFile/WriteFile loop", {in_programs("quotient"), in_bench("raw_quotient")},
                       quotient_turns_text(turns)) && ok;
}

// Times the contenders in alternation; prints each median and its ratio to the first.
void race(const char* what, const std::vector<std::pair<const char*, std::string>>& contenders,
          const std::string& input, Output output, int runs)
{
    std::vector<std::vector<double>> seconds(contenders.size());
    // The rounds are the outer loop, so each contender runs once before any runs again.
    for (int r = 0; r < runs; ++r) {
        for (std::size_t c = 0; c < contenders.size(); ++c)
            seconds[c].push_back(run(contenders[c].second, input, output, false).seconds);
    }
    std::printf("\n%s, median of %d runs each:\n", what, runs);
    const double base = median(seconds[0]);
    for (std::size_t c = 0; c < contenders.size(); ++c) {
        const double t = median(seconds[c]);
        // Seconds are shown as milliseconds; medians of 0.002 and 0.003 print as 2.000 ms at 1.00x
        // and 3.000 ms at 1.50x.
        std::printf("  %-30s %10.3f ms  %5.2fx\n", contenders[c].first, t * 1e3, t / base);
    }
}

long long size_of(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    // The size comes in two 32-bit halves, and the high one is widened before the shift: halves 1
    // and 5 give 4294967301.
    return static_cast<long long>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

// The stripped copies that the bench's build makes beside this program.
void sizes()
{
    std::printf("\nsize, stripped:\n");
    // All four programs are set against the small limit program, quotient and compass included.
    const long long floor = size_of(bench_dir + "stripped\\minimal_limit.exe");
    for (const char* name : {"minimal_limit", "limit", "quotient", "compass"}) {
        const long long size = size_of(bench_dir + "stripped\\" + name + ".exe");
        std::printf("  %-30s %10lld B     %5.2fx\n", name, size, static_cast<double>(size) / static_cast<double>(floor));
    }
}

} // namespace

int main(int argc, char** argv)
{
    const bool check_only = argc > 1 && std::strcmp(argv[1], "--check") == 0;
    if (!check(check_only ? 20000 : 100000))
        return 1;
    if (check_only)
        return 0;

    // Output goes to NUL, so no draining thread takes part in the start-up figures.
    race("start-up: limit with one number piped in",
         {{"Win32 C program", in_bench("minimal_limit")}, {"limit", in_programs("limit")}}, "150\n", Output::to_nul,
         200);

    // Made once, outside the timed stretch, and shared by both throughput races.
    const std::string turns = quotient_turns_text(1000000);
    std::printf("\n1,000,000 turns of quotient: %zu bytes of input\n", turns.size());
    const std::vector<std::pair<const char*, std::string>> loops = {
        {"ReadFile/WriteFile loop", in_bench("raw_quotient")}, {"quotient", in_programs("quotient")}};
    race("throughput: quotient, output to NUL", loops, turns, Output::to_nul, 21);
    race("throughput: quotient, output to a pipe", loops, turns, Output::to_pipe, 21);
    sizes();
    return 0;
}
