// How the page's call of main reaches the program, for the two ends of a run
// that the call alone would get wrong:
//
// - A static constructor runs while the page makes the instance, before the
//   page has given its calls. One that reads (or exits) waits until the page
//   calls main, and main then waits until the constructors have ended:
//   Asyncify puts aside one stack at a time. What they write before that is
//   kept for the page until then.
// - A fault (a trap such as a division by zero, abort(), an exception that
//   nothing caught, in main or in an atexit handler or destructor) ends the
//   run as exit does, through quit, with the status a Linux program gets
//   from the signal of the same fault; the page shows it as it shows any end.
//
// Both are in the page's ccall of main, which a constructor of the layer
// wraps before any of the program's own runs; the call ends with exit of
// main's return value, so that what exit runs is within it too.
#include "console/web/run.h"

#include <emscripten.h>

// The page's script, in its own language's style.
// clang-format off
EM_JS(void, page_take_the_call_of_main, (), {
    const call = Module.ccall;
    const run = Module.pcdialogeRun = { mainCalled: false, constructorsGoOn: null, written: [] };
    const faultStatus = fault => {
        const message = String(fault && fault.message);
        if (/divide by zero|remainder by zero|divide result unrepresentable|integer overflow/.test(message))
            return 136; // SIGFPE
        if (/out of bounds|call stack|stack size|signature mismatch/.test(message))
            return 139; // SIGSEGV
        return 134; // SIGABRT: abort(), an exception that nothing caught, any other trap
    };
    const end = fault => {
        if (fault && fault.name === 'ExitStatus')
            throw fault;
        if (run.tellUncaught) // what a program that may catch exceptions threw (web/uncaught.cpp)
            run.tellUncaught(fault);
        procExit(faultStatus(fault));
    };
    const main = args => call(...args).then(status => Module._exit(status));
    Module.ccall = (...args) => {
        if (args[0] !== 'main')
            return call(...args);
        run.mainCalled = true;
        for (const bytes of run.written.splice(0))
            Module.pcdialoge.write(bytes);
        let ran;
        try {
            if (run.constructorsGoOn) {
                run.constructorsGoOn();
                ran = Asyncify.whenDone().then(() => main(args));
            } else {
                ran = main(args);
            }
        } catch (fault) {
            ran = Promise.reject(fault);
        }
        return ran.catch(end);
    };
});

EM_JS(int, page_has_called_main, (), { return Module.pcdialogeRun.mainCalled ? 1 : 0; });

EM_ASYNC_JS(void, page_wait_for_main, (), {
    await new Promise(resolve => { Module.pcdialogeRun.constructorsGoOn = resolve; });
});
// clang-format on

namespace pcdialoge::run {

// Before every constructor of the program's own (101 is the first priority
// that is not the C++ run time's).
[[gnu::constructor(101)]] static void take_the_call_of_main()
{
    page_take_the_call_of_main();
}

void wait_for_page()
{
    if (!page_has_called_main())
        page_wait_for_main();
    state.main_called = true;
}

} // namespace pcdialoge::run
