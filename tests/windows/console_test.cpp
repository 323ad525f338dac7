// The Windows console backend through a fake of its seam: key mode and its
// restore, key events, the echo at the console's cursor, output to a console
// and to a pipe, and line input.
#include "console/console.h"
#include "console/input_stream.h"
#include "console/output_stream.h"
#include "console/windows/terminal.h"
#include "console/windows/window.h"
#include "fake_console.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Key mode is judged by these bits alone, so a test can ask that all three be clear without fixing
// the rest of the mode. Clearing processed input is what lets Ctrl-C arrive as a character instead
// of a control event.
constexpr DWORD key_input_off = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT;

class AtAConsole : public testing::Test {
protected:
    int key() { return console::getche(); }

    fake::Console console_;
    // Declared after console_, which it refers to: members are built in order and destroyed in
    // reverse, so the fake outlives its installation. Swapping the two would leave a reference to
    // a destroyed object.
    fake::Installed installed_{console_};
};

TEST_F(AtAConsole, KeyModeIsEnteredAtTheFirstKeyAndTheOwnModesComeBack)
{
    console_.events = {fake::key('N', L'n')};
    // Installing the console changes no mode; the switch belongs to the first key read.
    EXPECT_EQ(console_.mode, console_.own_mode);
    EXPECT_EQ(key(), 'n');
    EXPECT_EQ(console_.mode & key_input_off, 0u); // Ctrl-C is a key, the console echoes nothing
    EXPECT_EQ(console_.mode & ENABLE_MOUSE_INPUT, console_.own_mode & ENABLE_MOUSE_INPUT);
    pcdialoge::terminal::restore();
    // The second call must change nothing, since several ways of ending may each restore the
    // modes.
    pcdialoge::terminal::restore();
    EXPECT_EQ(console_.mode, console_.own_mode);
}

TEST_F(AtAConsole, TheConsolesControlEventsRestoreExceptCtrlCInKeyMode)
{
    console_.events = {fake::key('N', L'n')};
    key();
    // The handler is called directly below, so a null pointer has to stop the test here. Its
    // result follows the Windows convention: TRUE means handled, FALSE passes the event on to the
    // next handler, by default the one that ends the process.
    ASSERT_NE(console_.handler, nullptr);
    EXPECT_TRUE(console_.handler(CTRL_C_EVENT)); // interrupts nothing
    EXPECT_EQ(console_.mode & key_input_off, 0u);
    EXPECT_FALSE(console_.handler(CTRL_BREAK_EVENT)); // the console ends the program, modes back first
    EXPECT_EQ(console_.mode, console_.own_mode);
    pcdialoge::terminal::enter_key_mode(); // the program is ending: key mode stays off
    EXPECT_EQ(console_.mode, console_.own_mode);
}

TEST_F(AtAConsole, ClosingTheWindowRestoresTheModes)
{
    console_.events = {fake::key('N', L'n')};
    key();
    EXPECT_FALSE(console_.handler(CTRL_CLOSE_EVENT));
    EXPECT_EQ(console_.mode, console_.own_mode);
}

TEST_F(AtAConsole, KeysComeFromKeyDownEventsAsOftenAsTheyRepeat)
{
    // Nine events give eight codes. Mouse, focus, size, Shift alone and the release of N give
    // none; N with a repeat count of 3 gives three; Up gives 0 and 72, Alt-X gives 0 and 45, and
    // Escape 27.
    console_.events = {fake::other_event(MOUSE_EVENT), fake::other_event(FOCUS_EVENT),
                       fake::other_event(WINDOW_BUFFER_SIZE_EVENT), fake::key(VK_SHIFT, 0, SHIFT_PRESSED),
                       fake::key('N', L'n', 0, 3), fake::key('N', L'n', 0, 1, false),
                       fake::key(VK_UP, 0), fake::key('X', L'x', LEFT_ALT_PRESSED), fake::key(VK_ESCAPE, 0)};
    const int expected[] = {'n', 'n', 'n', 0, 72, 0, 45, 27};
    for (int code : expected)
        EXPECT_EQ(key(), code);
    // The codes of an extended key are echoed like others: 0 as a blank, 72 as H, 45 as a hyphen,
    // and 27 as the left arrow.
    EXPECT_EQ(console_.shown, L"nnn H -\u2190");
}

TEST_F(AtAConsole, TheEndOfInputEndsTheProgramWithStatusOne)
{
    // No event is queued, so the read meets the end of input. The exit happens in the death test's
    // child process, and the empty pattern accepts whatever that child prints.
    EXPECT_EXIT(key(), testing::ExitedWithCode(1), "");
}

TEST_F(AtAConsole, TheEchoMovesTheConsolesCursor)
{
    // Positions are column, then row. Where the echo is a mere cursor move, shown stays empty; on
    // row 24 the line feed must be written as text, because placing the cursor cannot scroll the
    // screen.
    struct Case {
        int code;
        COORD before;
        COORD after;
        std::wstring shown;
    } const cases[] = {
        {13, {30, 5}, {0, 5}, L""},          // to the first column of its line
        {8, {30, 5}, {29, 5}, L""},          // one column left
        {8, {0, 5}, {0, 5}, L""},            // never past the first
        {10, {30, 5}, {30, 6}, L""},         // one line down, same column
        {10, {30, 24}, {30, 24}, L"\n"},     // the screen scrolls at the bottom
        {7, {30, 5}, {30, 5}, L"\a"},        // the bell
        {129, {30, 5}, {31, 5}, L"\u00fc"},  // every other code its glyph
        {0, {30, 5}, {31, 5}, L" "},
        {3, {30, 5}, {31, 5}, L"\u2665"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // A console for each case, so that neither cursor nor shown text carries over from the one
        // before.
        fake::Console one;
        fake::Installed installed(one);
        one.cursor = c.before;
        // The event carries a Unicode character while getche gives a code page value, so 129 has
        // to be typed as U+00FC. The other codes stand for themselves here, and the three
        // conditions below replace the event where a real key has a virtual key code.
        one.events = {fake::key(0, static_cast<wchar_t>(c.code == 129 ? L'\u00fc' : c.code))};
        if (c.code == 13)
            one.events = {fake::key(VK_RETURN, L'\r')};
        if (c.code == 8)
            one.events = {fake::key(VK_BACK, L'\b')};
        if (c.code == 0)
            one.events = {fake::key(VK_CLEAR, 0)}; // a key the PC does not know: 0, 0
        // For the unknown key this reads just the first 0 of its pair, hence one blank and one
        // column in the table.
        EXPECT_EQ(console::getche(), c.code);
        EXPECT_EQ(one.cursor.X, c.after.X);
        EXPECT_EQ(one.cursor.Y, c.after.Y);
        EXPECT_EQ(one.shown, c.shown);
    }
}

TEST_F(AtAConsole, OutputReachesTheConsoleAtOnceInUtf16)
{
    console::cout << "\nDrücken Sie: " << std::int16_t{-5};
    EXPECT_EQ(console_.shown, L"\r\nDr\u00fccken Sie: -5");
    EXPECT_EQ(console_.written, "");
}

TEST_F(AtAConsole, ACharacterCutBetweenTwoWritesWaitsForItsRest)
{
    // The three bytes end with 0xC3, the lead of a two-byte character. It must be held back, as
    // converting it alone would show a wrong character.
    pcdialoge::sys::write_all(1, "Dr\xc3", 3);
    EXPECT_EQ(console_.shown, L"Dr");
    // The literal is split because c is a hexadecimal digit and would otherwise be taken into the
    // escape. The five bytes are 0xBC and the four letters.
    pcdialoge::sys::write_all(1, "\xbc" "cken", 5);
    EXPECT_EQ(console_.shown, L"Dr\u00fccken");
}

TEST_F(AtAConsole, LinesAreReadAsUtf8AndCtrlZStartingALineEndsTheInput)
{
    // The first line serves both numbers. The character read then passes over the line end left
    // behind by the 2 and takes the next line's character, whose two UTF-8 bytes come back as one
    // code.
    console_.lines = {L"7 2\r\n", L"\u00fc\r\n", L"\x1a\r\n"};
    std::uint32_t a = 0, b = 0;
    unsigned char c = 0;
    ASSERT_TRUE(pcdialoge::input_stream.read_number(a));
    ASSERT_TRUE(pcdialoge::input_stream.read_number(b));
    EXPECT_EQ(a, 7u);
    EXPECT_EQ(b, 2u);
    ASSERT_TRUE(pcdialoge::input_stream.read_character(c));
    EXPECT_EQ(c, 129); // ü, one typed character
    EXPECT_FALSE(pcdialoge::input_stream.read_number(a));
}

// A character outside the Basic Multilingual Plane cut between two reads is
// one character, as in a UTF-16 file.
TEST_F(AtAConsole, ASurrogatePairCutBetweenTwoReadsIsOneCharacter)
{
    console_.lines = {L"\xd83d", L"\xde00x\r\n"};
    char bytes[64] = {};
    // One call has to return everything: the first piece holds half a pair and yields no bytes,
    // and returning 0 would look like the end of input. The result is 4 bytes for the pair, 1 for
    // x and 2 for the line end.
    const std::size_t got = pcdialoge::sys::read(pcdialoge::sys::standard_input, bytes, sizeof bytes);
    EXPECT_EQ(std::string(bytes, got), "\xf0\x9f\x98\x80x\r\n"); // U+1F600
}

TEST_F(AtAConsole, ALineAfterAKeyHasTheConsolesLineInputAndTheNextKeyKeyMode)
{
    console_.events = {fake::key('1', L'1'), fake::key('X', L'x')};
    console_.lines = {L"25\r\n"};
    EXPECT_EQ(key(), '1');
    std::int16_t number = 0;
    console::cin >> number;
    EXPECT_EQ(number, 25);
    // Checked before the element is read, and it also shows that a single line read was enough for
    // the number.
    ASSERT_EQ(console_.modes_at_line_read.size(), 1u);
    EXPECT_EQ(console_.modes_at_line_read[0], console_.own_mode); // line input, echo, editing
    EXPECT_EQ(key(), 'x');
    EXPECT_EQ(console_.mode & key_input_off, 0u);
    console::leave_key_mode(); // as for a child process
    EXPECT_EQ(console_.mode, console_.own_mode);
    EXPECT_TRUE(console_.handler(CTRL_C_EVENT) == FALSE); // in line mode Ctrl-C interrupts, modes back first
}

TEST_F(AtAConsole, AloneOnItsConsoleTheWindowStaysOnceTheProcessHasEndedUntilAKeyIsPressed)
{
    // Started from Explorer: the window closes with the program.
    console_.processes = 1;
    console_.later = {fake::key(VK_RETURN, L'\r', 0, 1, false), fake::other_event(FOCUS_EVENT),
                      fake::key('X', L'x'), fake::key('Y', L'y')};
    console_.shown = L"Noch einmal? (j/n): ";
    // This call just prepares the hold; the title and the wait for a key come when the process
    // ends, as the checks before and after end_process show.
    pcdialoge::window::hold_if_alone();
    EXPECT_EQ(console_.title, L""); // the process has not ended yet
    EXPECT_EQ(console_.later.size(), 4u);
    fake::end_process(1);
    EXPECT_EQ(console_.title, L"quotient \u2013 beendet mit Status 1. Eine Taste schlie\u00dft das Fenster.");
    EXPECT_EQ(console_.events.size(), 1u); // the release, the focus and the key x
    EXPECT_EQ(console_.shown, L"Noch einmal? (j/n): "); // the screen shows nothing more
    EXPECT_EQ(console_.mode, console_.own_mode);
}

TEST_F(AtAConsole, KeysTypedAheadDoNotCloseTheHeldWindow)
{
    // treasure found with "wwwsx" typed in one go: the x waits in the console.
    console_.processes = 1;
    // These three are already queued when the process ends and must be discarded, including the
    // full press of X. Of the later keys, Y closes the window and Z stays queued.
    console_.events = {fake::key('S', L's', 0, 1, false), fake::key('X', L'x'), fake::key('X', L'x', 0, 1, false)};
    console_.later = {fake::key('Y', L'y'), fake::key('Z', L'z')};
    pcdialoge::window::hold_if_alone();
    fake::end_process(0);
    ASSERT_EQ(console_.events.size(), 1u); // y, pressed after the end, closed it
    EXPECT_EQ(console_.events.front().Event.KeyEvent.uChar.UnicodeChar, L'z');
}

TEST(HeldWindow, TheTitleNamesTheStatusTheProcessEndsWithOrNone)
{
    const std::wstring closing = L". Eine Taste schlie\u00dft das Fenster.";
    // The title can name a status only if something learns it after the end. Without a thread
    // nothing does, and STILL_ACTIVE (259) cannot be told from a process still running, so both
    // cases leave the number out. Statuses print unsigned: 0xC000013A is 3221225786.
    struct Case {
        const char* what;
        DWORD status;
        bool threads_fail;
        std::wstring title;
    } const cases[] = {
        {"return 0 from main", 0, false, L"quotient \u2013 beendet mit Status 0" + closing},
        {"return 9 from main", 9, false, L"quotient \u2013 beendet mit Status 9" + closing},
        {"exit(42)", 42, false, L"quotient \u2013 beendet mit Status 42" + closing},
        {"a closed pipe", 141, false, L"quotient \u2013 beendet mit Status 141" + closing},
        {"Ctrl-Break", 0xc000013a, false, L"quotient \u2013 beendet mit Status 3221225786" + closing},
        {"a status that reads as still running", STILL_ACTIVE, false, L"quotient \u2013 beendet" + closing},
        {"no thread to witness the end", 42, true, L"quotient \u2013 beendet" + closing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake::Console one;
        one.processes = 1;
        one.threads_fail = c.threads_fail;
        fake::Installed installed(one);
        pcdialoge::window::hold_if_alone();
        fake::end_process(c.status);
        EXPECT_EQ(one.title, c.title);
    }
}

TEST_F(AtAConsole, TheRealEndIsHeldWithTheStatusItEndsWith)
{
    console_.processes = 1;
    console_.real_end = true;
    // The exit runs in a child process, so the test can go on to a second end. The pattern is
    // matched against the child's standard error, where the dash of the title appears as a
    // question mark.
    EXPECT_EXIT(std::exit(42), testing::ExitedWithCode(42), "title: quotient \\? beendet mit Status 42\\.");
    console_.lines = {L"\x1a\r\n"};
    std::int32_t number = 0;
    EXPECT_EXIT(console::cin >> number, testing::ExitedWithCode(1), "title: quotient \\? beendet mit Status 1\\.");
}

TEST_F(AtAConsole, StartedFromAShellTheWindowIsTheShells)
{
    console_.events = {fake::key('X', L'x')};
    pcdialoge::window::hold_if_alone();
    fake::end_process(0);
    EXPECT_EQ(console_.title, L"");
    EXPECT_EQ(console_.events.size(), 1u);
}

TEST(RedirectedInput, NoConsoleToHold)
{
    fake::Console c;
    c.input_is_console = false;
    // The process is alone here too, so redirected input is the one reason left not to hold the
    // window.
    c.processes = 1;
    fake::Installed installed(c);
    pcdialoge::window::hold_if_alone();
    fake::end_process(0);
    EXPECT_EQ(c.title, L"");
}

TEST(RedirectedOutput, IsTheLinuxBytesHeldUntilFlushed)
{
    fake::Console c;
    c.output_is_console = false;
    fake::Installed installed(c);
    // The smallest 32-bit number is written as a subtraction because 2147483648 does not fit an
    // int.
    console::cout << "Dr\u00fccken\n" << std::int32_t{-2147483647 - 1};
    EXPECT_EQ(c.written, "");
    pcdialoge::output_stream.flush();
    EXPECT_EQ(c.written, "Dr\xc3\xbc" "cken\r\n-2147483648");
    EXPECT_EQ(c.shown, L"");
}

TEST(RedirectedOutput, AReaderThatHasGoneEndsTheProgramWithStatus141)
{
    // Each error a pipe's writer can meet once the reader has closed its end.
    for (const DWORD error : {DWORD{ERROR_NO_DATA}, DWORD{ERROR_BROKEN_PIPE}, DWORD{ERROR_PIPE_NOT_CONNECTED}}) {
        SCOPED_TRACE(error);
        fake::Console c;
        c.output_is_console = false;
        c.write_error = error;
        fake::Installed installed(c);
        console::cout << "lost";
        // The text was merely buffered above, so the failing write happens inside this statement
        // and ends the child. The status is 128 + 13, as a shell reports a program ended by
        // SIGPIPE.
        EXPECT_EXIT(pcdialoge::output_stream.flush(), testing::ExitedWithCode(141), "");
    }
}

TEST(RedirectedOutput, AnEndTheProgramCannotFinishWritesOutWhatIsHeldAndHandsBackTheFile)
{
    // A control event comes on a thread of its own, with the program's suspended first.
    const auto control_event = [](fake::Console& c) {
        EXPECT_FALSE(c.handler(CTRL_BREAK_EVENT));
        EXPECT_EQ(c.suspended, 1);
    };
    const auto unhandled_exception = [](fake::Console& c) {
        // Continuing the search leaves the exception to the system's usual handling, so the
        // program still dies of it after the output is written.
        EXPECT_EQ(c.exception_filter(nullptr), EXCEPTION_CONTINUE_SEARCH);
    };
    const auto abort = [](fake::Console& c) { c.abort_handler(SIGABRT); };
    // The plus turns each captureless lambda into a plain function pointer. Without it the three
    // have different types and cannot share one list.
    for (const auto& end : {+control_event, +unhandled_exception, +abort}) {
        fake::Console c;
        c.input_is_console = c.output_is_console = false;
        c.input_is_file = true;
        c.piped = {"5\nweiter\n"};
        fake::Installed installed(c);
        std::int16_t number = 0;
        console::cin >> number;
        console::cout << "gelesen\n";
        EXPECT_EQ(c.written, "");
        end(c);
        EXPECT_EQ(c.written, "gelesen\r\n");
        // Reading the number buffered more of the file than it used, so the position has to be
        // moved back to just behind the 5, at offset 1.
        EXPECT_EQ(c.offset, 1); // the line feed after the 5 is the next reader's
    }
}

TEST(RedirectedOutput, AFullDiskDropsWhatItRefuses)
{
    fake::Console c;
    c.output_is_console = false;
    c.write_error = ERROR_DISK_FULL;
    fake::Installed installed(c);
    console::cout << "lost";
    // The refused text must be discarded and not kept for a retry; otherwise the next successful
    // flush would write it before the new text.
    pcdialoge::output_stream.flush();
    c.write_error = 0;
    console::cout << "kept";
    pcdialoge::output_stream.flush();
    EXPECT_EQ(c.written, "kept");
}

TEST(RedirectedInput, AFileIsLeftAtTheFirstByteNotUsedAndAMarkSaysHowToReadIt)
{
    // The offset counts input bytes, not characters: three digits end at 3, while in UTF-16 the
    // 2-byte mark and three 2-byte digits end at 8. A pipe cannot be rewound, so all 9 bytes stay
    // consumed.
    struct Case {
        const char* what;
        std::string input;
        bool file;
        LONGLONG offset;
    } const cases[] = {
        {"a file", "150 rest\n", true, 3},
        {"a file in UTF-16", std::string("\xff\xfe" "1\0" "5\0" "0\0" " \0", 10), true, 8},
        {"a pipe", "150 rest\n", false, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake::Console console;
        console.input_is_console = false;
        console.input_is_file = c.file;
        console.piped = {c.input};
        fake::Installed installed(console);
        static unsigned char buffer[pcdialoge::InputStream::capacity];
        pcdialoge::InputStream in(pcdialoge::sys::standard_input, buffer);
        std::uint32_t v = 0;
        ASSERT_TRUE(in.read_number(v));
        EXPECT_EQ(v, 150u);
        in.hand_back(); // as the end does
        EXPECT_EQ(console.offset, c.offset);
    }
}

TEST(PipedKeys, EachByteIsOneKeyEchoedIntoTheOutput)
{
    fake::Console c;
    c.input_is_console = c.output_is_console = false;
    c.piped = {std::string("\x1b[A\r\xc3\xbc", 6)};
    fake::Installed installed(c);
    const int expected[] = {27, '[', 'A', 13, 0xc3, 0xbc};
    for (int code : expected)
        EXPECT_EQ(console::getche(), code);
    pcdialoge::output_stream.flush();
    // The two bytes of the UTF-8 character are echoed as two separate code page glyphs, 0xC3 as
    // U+251C and 0xBC as U+255D, because piped keys are not decoded. The carriage return goes out
    // as itself.
    EXPECT_EQ(c.written, "\xe2\x86\x90[A\r\xe2\x94\x9c\xe2\x95\x9d");
}

} // namespace
