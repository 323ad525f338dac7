// @ts-check
// A program's page: one of the nine, or one's own program (`own`: its
// page's title and manual), which has no list of programs to go back to.
// The program's terminal, the controls of its runs, and the help beside it.
import { Keyboard } from './byte_source.js';
import { element, load } from './dom.js';
import { help, kbd } from './help.js';
import { keyBar } from './key_bar.js';
import { LEAVE_KEY } from './key_bytes.js';
import { leave, watchLeaving } from './leaving.js';
import { instance } from './run.js';
import { printTranscript } from './printed.js';
import { Runs, afterShown } from './runs.js';
import { spokenRegion } from './spoken.js';
import { keepPageKeys, middleClickPastes } from './terminal_keys.js';
import { makeTerminal, openTerminal } from './terminal_setup.js';
import { touchField, touchFirst } from './touch_field.js';
import { keepTypedAhead } from './typed_ahead.js';
import { LINE_PROGRAMS, PROGRAMS } from 'pcdialoge-programs';

/** @typedef {import('@xterm/xterm').Terminal} XTerminal */
/** @typedef {import('./help.js').OwnProgram} OwnProgram */
/** @typedef {import('./run.js').Program} Program */
/**
 * @typedef {object} View
 * @property {boolean} touch whether the page is laid out for touch (the key bar, the page's own field)
 * @property {HTMLElement} status @property {HTMLElement} ended @property {HTMLButtonElement} again
 * @property {HTMLElement} screen @property {HTMLElement} loading @property {HTMLElement} about
 * @property {(text: string) => void} announce puts a text into the live region, for a screen reader
 */
/**
 * @typedef {object} ProgramPage
 * @property {string} name @property {OwnProgram | null} own @property {View} view @property {Keyboard} keyboard
 * @property {{ field: HTMLInputElement, reset: () => void } | null} touch the page's own field, on phones and tablets
 * @property {(terminal: XTerminal) => void} showBeside
 * @property {() => void} typedAheadEnds the keys typed before the terminal opened are its from then on
 */


/**
 * The page of the program `name` on `page`.
 * @param {HTMLElement} page
 * @param {string} name
 * @param {OwnProgram | null} [own]
 */
export function showProgram(page, name, own = null) {
  // The files are asked for before anything else: the program's first (it is
  // the smaller one, and its instance is made while the terminal still
  // loads), then the terminal's.
  const script = load('script', { src: name + '.js' });
  const terminalFiles = [load('script', { src: 'xterm.js' }), load('link', { rel: 'stylesheet', href: 'xterm.css' })];
  document.title = own ? own.title : name + ' – pcdialoge';
  const keyboard = new Keyboard();
  const send = (/** @type {string} */ text) => keyboard.send(text);
  // A number is what the prompts of the programs that read a line ask for.
  const numbers = !own && LINE_PROGRAMS.includes(name);
  const touch = touchFirst(query => matchMedia(query).matches) ? touchField(send, numbers) : null;
  const view = programView(page, name, own, touch ? keyBar(send, numbers) : null);
  showProgress(view.loading, [script, ...terminalFiles]);
  /** @type {ProgramPage} */
  const shown = { name, own, view, keyboard, touch, showBeside: besideOnce(page, name, own, view.about),
                  typedAheadEnds: keepTypedAhead(send) };
  whenLoaded(shown, script, Promise.all(terminalFiles));
}

/**
 * How many of the page's `files` have loaded, in `loading`'s words and bar.
 * @param {HTMLElement} loading
 * @param {Promise<unknown>[]} files
 */
function showProgress(loading, files) {
  const bar = element('progress', { max: files.length, value: 0 });
  const count = element('span', {});
  let done = 0;
  const told = () => { count.textContent = ` (${done} von ${files.length} Dateien)`; bar.value = done; };
  told();
  loading.append(count, element('br'), bar);
  for (const file of files)
    file.then(() => { ++done; told(); }, () => {});
}

/**
 * The program's elements on `page`: its name, the way back to the list,
 * the word that it loads, the terminal's frame, the key bar (on phones and
 * tablets), the controls and the word on its end.
 * @param {HTMLElement} page
 * @param {string} name
 * @param {OwnProgram | null} own
 * @param {HTMLElement | null} bar
 * @returns {View}
 */
function programView(page, name, own, bar) {
  const { region, announce } = spokenRegion();
  const view = {
    touch: bar !== null,
    status: element('span', { id: 'status' }),
    ended: element('p', { id: 'ended', role: 'status' }),
    again: element('button', { type: 'button', id: 'again', disabled: true }, 'Neu starten'),
    screen: element('div', { id: 'terminal' }),
    loading: element('p', { className: 'loading', role: 'status' }, 'Das Programm wird geladen …'),
    about: element('div', { id: 'about', lang: 'en' }),
    announce,
  };
  page.append(element('h1', {}, own ? own.title : name),
              own ? '' : element('p', {}, element('a', { href: 'index.html' }, 'Alle Programme')),
              wayOut(bar !== null),
              region, view.screen);
  // The word that it loads holds the terminal's place, the size it will have: nothing moves when it comes.
  view.screen.append(view.loading);
  if (bar)
    page.append(element('p', { className: 'hint' }, 'Tippen Sie auf das Terminal, dann erscheint die Bildschirmtastatur. ',
                        'Wischen blättert durch die Zeilen, ein langer Druck auf eine Zeile kopiert sie.'),
                element('p', { className: 'hint turn' }, 'Quer gehalten zeigt das Telefon die Schrift größer. ',
                        'Mit zwei Fingern lässt sie sich auch vergrößern.'),
                bar);
  page.append(element('div', { className: 'controls' }, view.again, element('span', {}, 'Status: ', view.status)),
              view.ended);
  return view;
}

/**
 * How to get from the terminal to the page's controls: the leave key, or by
 * touch, where the F-keys hide behind the key bar, a tap.
 * @param {boolean} touch
 * @returns {HTMLElement}
 */
function wayOut(touch) {
  return touch ? element('p', { id: 'way-out' }, 'Unter dem Terminal: die Tastenleiste, „Neu starten“ und die Hilfe.')
               : element('p', { id: 'way-out' }, kbd(LEAVE_KEY), ' führt aus dem Terminal hinaus, zu „Neu starten“ und zur Hilfe.');
}

/**
 * What the page shows beside the program, once the program has begun: the
 * help and the program's description. They come after the frame that draws
 * the first prompt, so that laying out the longer page and loading the
 * description do not hold that frame back: the terminal takes in what it
 * was given in a task of its own, and only then asks for the frame that
 * draws it.
 * @param {HTMLElement} page
 * @param {string} name
 * @param {OwnProgram | null} own
 * @param {HTMLElement} about
 * @returns {(terminal: XTerminal) => void} shows it, the first time only
 */
function besideOnce(page, name, own, about) {
  let shown = false;
  return terminal => {
    if (shown)
      return;
    shown = true;
    afterShown(terminal, () => {
      const description = PROGRAMS.find(([known]) => known === name)?.[1] ?? '';
      page.append(help(name, description, about, own));
      if (own)
        return;
      window.pcdialogeAbout = paragraphs => about.replaceChildren(...paragraphs.map(text => element('p', {}, text)));
      load('script', { src: 'manual/' + name + '.about.js' }).catch(() => {});
    });
  };
}

/**
 * The program run once its script and the terminal's files are there. A
 * program whose script is there (its instance made, or moments from it)
 * writes its first output before the terminal is opened (see running), so
 * that the frame that first draws the terminal draws the prompt too;
 * without the script the empty terminal is shown at once.
 * @param {ProgramPage} shown
 * @param {Promise<unknown>} script
 * @param {Promise<unknown>} terminalFiles
 */
function whenLoaded(shown, script, terminalFiles) {
  // The first run's instance is made as soon as its script is there.
  const first = script.then(() => instance());
  first.catch(() => {}); // a script that failed to load is told below
  let scriptLoaded = false;
  script.then(() => { scriptLoaded = true; }, () => {});
  const loaded = terminalFiles.then(() => {
    const terminal = makeTerminal(shown.view.screen, shown.keyboard);
    if (!scriptLoaded)
      opened(shown, terminal);
    return terminal;
  });
  Promise.all([loaded, script]).then(([terminal]) => running(shown, terminal, first),
                                     failed => loadFailed(shown, failed));
}

/**
 * The terminal opened in its frame (once).
 * @param {ProgramPage} shown
 * @param {XTerminal} terminal
 */
function opened(shown, terminal) {
  shown.typedAheadEnds();
  openTerminal(terminal, shown.view.screen, shown.name, shown.touch?.field ?? null, shown.keyboard);
}

/**
 * Where the terminal would be, in words that say what to do: a file that
 * did not load, a program file that is damaged (cut short, empty, a
 * server's error page in its place, its WebAssembly corrupted), or a
 * WebAssembly that a policy forbids. "Neu starten" then loads the page anew.
 * @param {ProgramPage} shown
 * @param {Error} failed
 */
function loadFailed({ name, own, view }, failed) {
  view.loading.remove();
  view.screen.replaceChildren(element('p', { className: 'error', role: 'alert' }, ...failedWords(name, own, failed)));
  view.again.disabled = false;
  view.again.addEventListener('click', () => location.reload());
}

/**
 * @param {string} name
 * @param {OwnProgram | null} own
 * @param {Error} failed
 * @returns {string[]}
 */
function failedWords(name, own, failed) {
  const what = 'Das Programm „' + name + '“ konnte nicht geladen werden: ';
  const again = own ? 'Drücken Sie „Neu starten“, um die Seite neu zu laden.'
                    : 'Drücken Sie „Neu starten“, um die Seite neu zu laden, oder wählen Sie unter „Alle Programme“ ein anderes.';
  if (/unsafe-eval|Content Security Policy/.test(failed.message))
    return [what + 'Dieser Browser oder der Server der Seite verbietet hier WebAssembly, mit dem die Programme laufen. ',
            'Wer die Seite betreibt, muss „wasm-unsafe-eval“ erlauben (siehe die README); danach lädt ',
            '„Neu starten“ die Seite neu. Oder öffnen Sie die Seite in einem anderen Browser.'];
  const file = /\.(js|css)$/.test(failed.message) ? failed.message : name + '.js';
  return [what + 'die Datei „' + file + '“ fehlt oder ist beschädigt. ', again,
          ' Hilft das nicht, holen Sie die Dateien der Seite neu vom Server oder aus dem Zip.'];
}

/**
 * The program's runs at `terminal`, the first in the instance `first`, and
 * the page's keys and ways out around them.
 * @param {ProgramPage} shown
 * @param {XTerminal} terminal
 * @param {Promise<Program>} first
 */
function running(shown, terminal, first) {
  const { view, touch } = shown;
  const focus = () => (touch ? touch.field.focus() : terminal.focus());
  const runs = new Runs(terminal, shown.keyboard, view, () => shown.showBeside(terminal), beginOnce(shown, terminal));
  const alive = () => runs.alive;
  const leaveTerminal = () => leave(view.screen, view.again);
  keepPageKeys(terminal, alive, leaveTerminal, shown.keyboard);
  touch?.field.addEventListener('keydown', event => {
    if (event.key === LEAVE_KEY) {
      event.preventDefault();
      leaveTerminal();
    }
  });
  middleClickPastes(view.screen, terminal, focus);
  const transcriptAnew = printTranscript(terminal, view.screen);
  watchLeaving(alive, focus, view.again);
  // An instance that could not be made (a damaged file) runs nothing, and says so.
  first.then(() => {
    view.again.addEventListener('click', () => runs.restart(() => { touch?.reset(); transcriptAnew(); }, focus));
    runs.start(first);
  }, failed => loadFailed(shown, failed));
}

/**
 * The terminal shown and the program begun, once: when the terminal has
 * taken in the first output of the first run, in the task that does so,
 * and before the frame that draws it; the page changes nothing before
 * then, since a change would have that frame drawn first.
 * @param {ProgramPage} shown
 * @param {XTerminal} terminal
 * @returns {() => void}
 */
function beginOnce(shown, terminal) {
  let begun = false;
  return () => {
    if (begun)
      return;
    begun = true;
    opened(shown, terminal);
    shown.view.loading.remove();
    shown.view.again.disabled = false;
  };
}
