"""The types a program of one's own writes and reads, built against the
installed library: a table of what must compile (and what it then does,
through a pipe and at a terminal) and of what must not (and what the
compiler says instead)."""
import concurrent.futures
import os
import subprocess
import unittest

from dialogue import RUNNER
from own_program import LibraryInScratch, compiler, installed_library, run
from session import Session

# name: (the body of a function, the input piped in, what it writes)
COMPILES = {
    "characters": (r'''
        cout << 'x' << static_cast<signed char>('y') << static_cast<unsigned char>('z') << '\n'
             << static_cast<char>(0x81) << static_cast<unsigned char>(0x94) << std::int8_t{65};
    ''', b"", "xyz\nüöA"),
    "texts": (r'''
        const std::string held = "Anna";
        const std::string_view view = "Otto";
        const char* none = nullptr;
        const char* pointer = "Eva";
        char filled[8] = "Udo";
        cout << held << ' ' << view << none << ' ' << pointer << ' ' << filled << "\nEnde\n";
    ''', b"", "Anna Otto Eva Udo\nEnde\n"),
    "numbers": (r'''
        const std::int16_t whole = -3;
        const int i = 7;
        const std::int32_t long_whole = -2147483647 - 1;
        cout << whole << ' ' << i * whole << ' ' << whole + 1 << ' ' << long_whole << ' ' << 'a' + 1;
    ''', b"", "-3 -21 -2 -2147483648 98"),
    "reads": (r'''
        char c;
        unsigned char u;
        signed char s;
        std::int16_t whole;
        int i;
        std::int32_t long_whole;
        std::string word, line;
        cin >> c >> u >> s >> whole >> i >> long_whole >> word;
        console::getline(cin, line);
        cout << c << u << s << ' ' << whole << ' ' << i << ' ' << long_whole << " [" << word << "][" << line << "]";
    ''', b"j y\nn 40000 0x10 -7 Anna Maria\n", "jyn -25536 16 -7 [Anna][ Maria]"),
    # What a learner writes: the standard namespace and console's, side by side.
    "both_namespaces": (r'''
        using namespace std;
        string name;
        getline(cin, name);
        cout << "Hallo " << name << "!\n";
    ''', b"Eva\n", "Hallo Eva!\n"),
    # endl and flush, console's and std's, and a plain endl with both namespaces in use.
    "manipulators": (r'''
        cout << "eins" << endl << "zwei" << std::endl << "drei" << flush << std::flush << '!' << std::ends << '\n';
        using namespace std;
        cout << "vier" << endl << "fuenf" << flush << '\n';
    ''', b"", "eins\nzwei\ndrei!\0\nvier\nfuenf\n"),
    # What endl and flush write out is out: _Exit writes out nothing more.
    "written_out": (r'''
        cout << "eins" << endl << "zwei" << std::flush;
        cout << "drei";
        std::_Exit(0);
    ''', b"", "eins\nzwei"),
    "name": (r'''
        cout << "Wie heissen Sie? ";
        std::string name;
        console::getline(cin, name);
        cout << "Guten Tag, " << name << "!\n";
    ''', b"Anna Maria\n", "Wie heissen Sie? Guten Tag, Anna Maria!\n"),
    "line_after_key": (r'''
        cout << "Taste: ";
        getche();
        cout << "\nName: ";
        std::string name;
        console::getline(cin, name);
        cout << "[" << name << "]\n";
    ''', b"xAnna Maria\n", "Taste: x\nName: [Anna Maria]\n"),
    "line_after_number": (r'''
        int age;
        std::string rest, next;
        cout << "Alter? ";
        cin >> age;
        console::getline(cin, rest);
        console::getline(cin, next);
        cout << age << " [" << rest << "][" << next << "]\n";
    ''', b"42\nAnna\n", "Alter? 42 [][Anna]\n"),
}

# (declarations, the statement, what the compiler must say)
REFUSED_OUTPUT = "console::cout writes texts"
REFUSED_INPUT = "console::cin reads"
REFUSED_MANIPULATOR = "console::cout takes the manipulators endl and flush only"
REFUSED = [
    ("", "cout << 1u;", REFUSED_OUTPUT),
    ("", "cout << 1L;", REFUSED_OUTPUT),
    ("", "cout << 1LL;", REFUSED_OUTPUT),
    ("std::size_t n = 3;", "cout << n;", REFUSED_OUTPUT),
    ("", "cout << static_cast<unsigned short>(1);", REFUSED_OUTPUT),
    ("", "cout << 1.5;", REFUSED_OUTPUT),
    ("", "cout << 1.5f;", REFUSED_OUTPUT),
    ("", "cout << true;", REFUSED_OUTPUT),
    ("", "cout << nullptr;", REFUSED_OUTPUT),
    ("int i = 0;", "cout << &i;", REFUSED_OUTPUT),
    ("", "cout << u8\"x\";", REFUSED_OUTPUT),
    ("", "cout << std::hex << 10;", REFUSED_MANIPULATOR),
    ("", "cout << std::boolalpha;", REFUSED_MANIPULATOR),
    ("", "cout << std::setw(3) << 10;", REFUSED_MANIPULATOR),
    ("", "cout << \"x\" << std::setfill('0');", REFUSED_MANIPULATOR),
    ("using namespace std;", "cout << hex;", REFUSED_MANIPULATOR),
    ("unsigned u;", "cin >> u;", REFUSED_INPUT),
    ("long l;", "cin >> l;", REFUSED_INPUT),
    ("double d;", "cin >> d;", REFUSED_INPUT),
    ("bool b;", "cin >> b;", REFUSED_INPUT),
    ("std::uint16_t w;", "cin >> w;", REFUSED_INPUT),
    ("char name[16];", "cin >> name;", REFUSED_INPUT),
]


def program_source():
    functions = "".join("static void %s()\n{%s}\n\n" % (name, body) for name, (body, _, _) in COMPILES.items())
    calls = "".join('    if (which == "%s")\n        %s();\n' % (name, name) for name in COMPILES)
    return ('#include "console/console.h"\n\n#include <string>\n#include <string_view>\n\nusing namespace console;\n\n'
            + functions + "int main(int argc, char** argv)\n{\n"
            + '    const std::string_view which = argc > 1 ? argv[1] : "";\n' + calls + "}\n")


class Types(LibraryInScratch, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.include = os.path.join(cls.prefix, "include", "pcdialoge")
        cls.library = installed_library(cls.prefix)
        cls.program = os.path.join(cls.scratch.name, "types")
        cls.source = cls.program + ".cpp"
        with open(cls.source, "w", encoding="utf-8") as f:
            f.write(program_source())
        cxx, flags, link = compiler()
        cls.cxx = [cxx] + flags
        run(cls.cxx + ["-std=c++20", "-Wall", "-Wextra", "-Wpedantic", "-Werror", "-I", cls.include, cls.source,
                       cls.library] + link + ["-o", cls.program])

    def test_what_must_compile_compiles_without_a_warning_and_does_what_it_says(self):
        for name, (_, given, shown) in COMPILES.items():
            with self.subTest(name):
                done = subprocess.run(RUNNER + [self.program, name], input=given, capture_output=True, timeout=60, check=False)
                self.assertEqual((done.stdout.decode("utf-8"), done.returncode), (shown.replace("\n", "\r\n"), 0))

    def test_the_header_asks_for_no_more_than_cpp17(self):
        run(self.cxx + ["-std=c++17", "-fsyntax-only", "-Wall", "-Wextra", "-Wpedantic", "-Werror", "-I", self.include,
                        self.source])

    def test_what_must_not_compile_is_refused_with_the_list_of_the_supported_types(self):
        def compile_one(case):
            declarations, statement, _ = case
            index = REFUSED.index(case)
            source = os.path.join(self.scratch.name, "refused%d.cpp" % index)
            with open(source, "w", encoding="utf-8") as f:
                f.write('#include "console/console.h"\n\n#include <iomanip>\n\nusing namespace console;\n\n'
                        'int main()\n{\n    %s\n    %s\n}\n'
                        % (declarations, statement))
            return subprocess.run(self.cxx + ["-std=c++20", "-fsyntax-only", "-I", self.include, source],
                                  capture_output=True, check=False)

        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            results = list(pool.map(compile_one, REFUSED))
        for (declarations, statement, message), done in zip(REFUSED, results):
            with self.subTest(statement):
                said = done.stderr.decode(errors="replace")
                self.assertNotEqual(done.returncode, 0, "compiled: %s %s" % (declarations, statement))
                self.assertIn(message, said)
                self.assertNotIn("ambiguous", said)
                # One message: a manipulator is not told it is a value, nor a value that it is a manipulator.
                for other in {REFUSED_OUTPUT, REFUSED_MANIPULATOR} - {message}:
                    self.assertNotIn(other, said)

    def test_a_line_typed_at_a_terminal_is_read_with_the_terminals_own_editing(self):
        # The erase key takes back the x.
        self.at_a_terminal("name", [(b"Wie heissen Sie? ", b"Anna Mx\x7faria\n")], b"Guten Tag, Anna Maria!")

    def test_at_a_terminal_a_line_after_a_key_is_typed_in_line_mode(self):
        self.at_a_terminal("line_after_key", [(b"Taste: ", b"x"), (b"Name: ", b"Anna Mx\x7faria\n")], b"[Anna Maria]")

    def test_at_a_terminal_a_line_typed_ahead_in_key_mode_ends_at_its_enter(self):
        # Typed in key mode, Enter is a carriage return, which reaches the
        # line mode unchanged; the line ends there all the same. The line
        # comes in one piece, before the line mode.
        self.at_a_terminal("line_after_key", [(b"Taste: ", b"xAnna Maria\r")], b"[Anna Maria]")

    def test_at_a_terminal_a_line_after_a_number_is_the_rest_of_the_numbers_line(self):
        self.at_a_terminal("line_after_number", [(b"Alter? ", b"42\n"), (None, b"Anna\n")], b"42 [][Anna]")

    def at_a_terminal(self, case, steps, shown):
        """Runs the case at a terminal: for each step waits for its output (if
        any) and types its bytes; then the case shows `shown` and ends with 0."""
        session = Session(case, path=self.program, args=[case])
        try:
            for awaited, typed in steps:
                if awaited is not None:
                    session.wait_for_output(awaited)
                session.type(typed)
            session.wait_for_output(shown)
            self.assertEqual(session.report(), "exit 0")
        finally:
            session.close()


if __name__ == "__main__":
    unittest.main()
