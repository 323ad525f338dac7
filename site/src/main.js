// @ts-check
// The page: the list of the programs, or one program at a terminal that
// behaves like the PC's text screen (80 by 25, light grey on black).
// A program is a WebAssembly module in a script of its own (NAME.js, made by
// the factory createProgram); it reads the keys typed at the terminal
// through takeBytes and readByte and writes to it through write. The page
// knows a program by its name alone: its manual page (manual/NAME.html) and
// the description taken from it (manual/NAME.about.js) are shown when there.
// A page made for one program of one's own names it, its title and its
// manual page (if any) on the page element, and runs it alone.
import { PROGRAMS } from 'pcdialoge-programs';
import { chosenProgram, showList } from './list_page.js';
import { keepForOffline } from './offline.js';
import { showProgram } from './program_page.js';

const page = /** @type {HTMLElement} */ (document.getElementById('page'));
const { program, title, manual } = page.dataset;
const chosen = chosenProgram(new URLSearchParams(location.search).get('program'), PROGRAMS.map(([name]) => name));
if (!program)
  keepForOffline();
if (program)
  showProgram(page, program, { title: title ?? '', manual });
else if (chosen.known)
  showProgram(page, chosen.known);
else
  showList(page, PROGRAMS, chosen.unknown);
