// The page: the list of the programs, or one program at a terminal that
// behaves like the PC's text screen (80 by 25, light grey on black).
// A program is a WebAssembly module in a script of its own (NAME.js, made by
// the factory createProgram); it reads the keys typed at the terminal
// through takeBytes and readByte and writes to it through write. The page
// knows a program by its name alone: its manual page (manual/NAME.html) and
// the description taken from it (manual/NAME.about.js) are shown when there.
// A page made for one program of one's own names it, its title and its
// manual page (if any) on the page element, and runs it alone.
'use strict';

const PROGRAMS = []; // the build fills in [name, description] of each program in programs.txt

// The key that moves the focus out of the terminal; it never reaches a program.
const LEAVE_KEY = 'F6';

const page = document.getElementById('page');

function element(tag, properties, ...children) {
  const made = Object.assign(document.createElement(tag), properties);
  made.append(...children);
  return made;
}

function showList(unknown) {
  document.title = 'pcdialoge';
  page.append(element('h1', {}, 'pcdialoge: neun kleine Dialoge wie an der Textkonsole eines alten PCs'));
  if (unknown !== null)
    page.append(element('p', { className: 'error', role: 'alert' },
                        'Ein Programm „' + unknown + '“ gibt es hier nicht. Wählen Sie eines aus der Liste.'));
  const list = element('dl', { className: 'programs' });
  for (const [name, summary] of PROGRAMS) {
    // The program's screen, pictured by the build.
    const picture = element('img', { src: 'screens/' + name + '.png', alt: '', width: 244, height: 154, loading: 'lazy' });
    picture.addEventListener('error', () => picture.remove());
    list.append(element('dt', {}, element('a', { href: 'index.html?program=' + name }, name)),
                element('dd', {}, picture, element('span', {}, summary)));
  }
  page.append(list,
              element('p', {}, element('a', { href: 'einmaleins-page/index.html' }, 'Ihr eigenes Programm: ein Beispiel')));
}

// A script or style sheet of the site, loaded; the promise fails with its name.
function load(tag, properties) {
  return new Promise((resolve, reject) => {
    const made = element(tag, properties);
    made.addEventListener('load', resolve);
    made.addEventListener('error', () => reject(new Error(properties.src || properties.href)));
    document.head.append(made);
  });
}

const NONE_TYPED = new Uint8Array(0);

// The bytes typed, kept in order until the program reads them, also those
// typed before it has loaded.
class Keyboard {
  constructor() {
    this.bytes = new Uint8Array(4096);
    this.head = 0;
    this.tail = 0;
    this.wake = null;
  }

  type(bytes) {
    if (this.tail + bytes.length > this.bytes.length) {
      const left = this.bytes.subarray(this.head, this.tail);
      const room = new Uint8Array(Math.max(this.bytes.length, 2 * (left.length + bytes.length)));
      room.set(left);
      this.bytes = room;
      this.tail = left.length;
      this.head = 0;
    }
    this.bytes.set(bytes, this.tail);
    this.tail += bytes.length;
    if (this.wake && this.head < this.tail)
      this.wake();
  }

  // Up to n of the bytes typed, none when none are there (a view, to be
  // copied before the next call).
  take(n) {
    const taken = this.bytes.subarray(this.head, Math.min(this.tail, this.head + n));
    this.head += taken.length;
    return taken;
  }

  // A promise of the next byte, or of -1 when none came within timeout ms
  // (never, when timeout is negative).
  readByte(timeout) {
    if (this.head < this.tail)
      return Promise.resolve(this.take(1)[0]);
    return new Promise(resolve => {
      let timer = null;
      this.wake = () => {
        this.wake = null;
        clearTimeout(timer);
        resolve(this.take(1)[0]);
      };
      if (timeout >= 0)
        timer = setTimeout(() => {
          this.wake = null;
          resolve(-1);
        }, timeout);
    });
  }
}

// What the program writes, held until it waits for a key or ends (or shows
// the echo of a key it waited for), and then given to the terminal in one
// write: the terminal's cost is by the write, not by the byte. The program
// runs without a break until then, so no frame could show what is held
// sooner.
class Output {
  constructor(terminal) {
    this.terminal = terminal;
    this.drop();
  }

  // Copies bytes, a view of the program's memory.
  write(bytes) {
    if (this.used + bytes.length > this.held.length) {
      const more = new Uint8Array(Math.max(2 * this.held.length, this.used + bytes.length));
      more.set(this.held.subarray(0, this.used));
      this.held = more;
    }
    this.held.set(bytes, this.used);
    this.used += bytes.length;
  }

  flush() {
    if (this.used === 0)
      return;
    const all = this.held.slice(0, this.used);
    this.used = 0;
    if (this.held.length > 65536)
      this.held = new Uint8Array(4096);
    this.terminal.write(all);
  }

  drop() {
    this.held = new Uint8Array(4096);
    this.used = 0;
  }
}

// The bell: a short tone, or a flash of the screen where the page may not
// sound; at most a few a second, however many bells the program writes.
function bell(screen) {
  const rings = [];
  let audio = null;
  return () => {
    const now = performance.now();
    while (rings.length > 0 && now - rings[0] > 1000)
      rings.shift();
    if (rings.length >= 3)
      return;
    rings.push(now);
    screen.dataset.bells = String(Number(screen.dataset.bells || 0) + 1);
    try {
      audio = audio || new AudioContext();
    } catch {
      audio = null;
    }
    if (audio && audio.state === 'running') {
      const tone = audio.createOscillator();
      const volume = audio.createGain();
      volume.gain.value = 0.1;
      tone.frequency.value = 880;
      tone.connect(volume).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.08);
    } else {
      audio?.resume?.();
      screen.classList.add('flash');
      setTimeout(() => screen.classList.remove('flash'), 120);
    }
  };
}

// The bytes xterm.js sends for the keys a phone's keyboard lacks: the key bar's.
const BAR_KEYS = [
  ['Enter', '\r'], ['Esc', '\x1b'], ['⌫', '\x7f', 'Rücktaste'], ['←', '\x1b[D', 'Pfeil links'],
  ['↑', '\x1b[A', 'Pfeil hoch'], ['↓', '\x1b[B', 'Pfeil runter'], ['→', '\x1b[C', 'Pfeil rechts'],
  ['n', 'n'], ['s', 's'], ['o', 'o'], ['w', 'w'],
];
const MORE_KEYS = [
  ['F1', '\x1bOP'], ['F2', '\x1bOQ'], ['F3', '\x1bOR'], ['F4', '\x1bOS'], ['F5', '\x1b[15~'], ['F6', '\x1b[17~'],
  ['F7', '\x1b[18~'], ['F8', '\x1b[19~'], ['F9', '\x1b[20~'], ['F10', '\x1b[21~'],
  ['Strg-C', '\x03'], ['Strg-D', '\x04'],
];
// The same for a keyboard attached to a tablet, whose keys reach the page's own field.
const FIELD_KEYS = {
  Enter: '\r', Escape: '\x1b', Tab: '\t', ArrowUp: '\x1b[A', ArrowDown: '\x1b[B', ArrowRight: '\x1b[C',
  ArrowLeft: '\x1b[D', Home: '\x1b[H', End: '\x1b[F', Insert: '\x1b[2~', Delete: '\x1b[3~', PageUp: '\x1b[5~',
  PageDown: '\x1b[6~', ...Object.fromEntries(MORE_KEYS.slice(0, 10)),
};

function keyBar(send) {
  const button = ([label, bytes, name]) => {
    const made = element('button', { type: 'button', className: 'key' }, label);
    if (name)
      made.setAttribute('aria-label', name);
    // The focus stays where it is, and with it the soft keyboard.
    made.addEventListener('pointerdown', event => event.preventDefault());
    made.addEventListener('click', () => send(bytes));
    return made;
  };
  const more = element('div', { className: 'more', hidden: true }, ...MORE_KEYS.map(button));
  const toggle = element('button', { type: 'button', className: 'key', ariaExpanded: 'false' }, 'F1–F10 …');
  toggle.addEventListener('pointerdown', event => event.preventDefault());
  toggle.addEventListener('click', () => {
    more.hidden = !more.hidden;
    toggle.ariaExpanded = String(!more.hidden);
  });
  return element('div', { id: 'keybar', role: 'group', ariaLabel: 'Tasten' }, ...BAR_KEYS.map(button), toggle, more);
}

// A text field of the page's own for the soft keyboards of phones and
// tablets: what their input events change in it is sent, each character
// once and in order, whatever composing the keyboard does on the way.
function touchField(send) {
  const KEEP = ' '; // stands before the caret, so that Backspace always has something to take
  const field = element('input', {
    type: 'text', id: 'touch-input', value: KEEP, autocomplete: 'off', spellcheck: false,
    ariaLabel: 'Eingabe für das Programm',
  });
  field.setAttribute('autocorrect', 'off');
  field.setAttribute('autocapitalize', 'off');
  field.setAttribute('enterkeyhint', 'enter');
  let held = KEEP;
  let composing = false;
  const reset = () => {
    field.value = held = KEEP;
    field.setSelectionRange(KEEP.length, KEEP.length);
  };
  // Emptied once the keyboard is done with what it changed: an input event
  // that comes with the end of a composition still finds the text it knows.
  let emptying = 0;
  const empty = () => {
    clearTimeout(emptying);
    emptying = setTimeout(() => {
      if (!composing)
        reset();
    });
  };
  const changed = () => {
    const now = field.value;
    let same = 0;
    while (same < held.length && same < now.length && held[same] === now[same])
      ++same;
    const erased = [...held.slice(same)].length;
    send('\x7f'.repeat(erased) + now.slice(same).replace(/\n/g, '\r'));
    held = now;
    if (!composing)
      empty();
  };
  field.addEventListener('compositionstart', () => { composing = true; });
  field.addEventListener('compositionend', () => {
    composing = false;
    changed();
  });
  field.addEventListener('input', changed);
  field.addEventListener('keydown', event => {
    if (event.keyCode === 229 || event.isComposing)
      return; // the input events that follow tell what it did
    let bytes = FIELD_KEYS[event.key];
    if (!bytes && event.ctrlKey && /^[a-z]$/i.test(event.key))
      bytes = String.fromCharCode(event.key.toUpperCase().charCodeAt(0) - 64);
    if (bytes && event.key !== LEAVE_KEY) {
      event.preventDefault();
      send(bytes);
    }
  });
  field.reset = reset;
  return field;
}

// A program's instance, its WebAssembly compiled and its static objects
// made; the run that takes it gives it its calls (the page's end of
// pcdialoge, and what to do at the end) before it runs main. Every end comes
// through quit: the return from main, which the page follows with exit, and
// exit called within the program.
function instance() {
  const program = {
    pcdialoge: {
      takeBytes: n => program.calls.takeBytes(n),
      readByte: timeout => program.calls.readByte(timeout),
      write: bytes => program.calls.write(bytes),
      show: bytes => program.calls.show(bytes),
    },
    quit: (code, thrown) => {
      program.calls.ended(code);
      throw thrown;
    },
    print: text => console.log(text),
    printErr: text => console.error(text),
  };
  return createProgram(program);
}

const isTouch = () => navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;

function help(name, about, own) {
  const keys = element('ul', {},
    element('li', {}, element('kbd', {}, LEAVE_KEY), ' führt aus dem Terminal hinaus zum nächsten Bedienelement; ',
            'nach dem Ende des Programms geht das auch mit ', element('kbd', {}, 'Tab'), '.'),
    element('li', {}, element('kbd', {}, 'Strg+C'), ' (oder ', element('kbd', {}, '⌘+C'), ') kopiert markierten Text; ',
            'ohne Markierung bricht es das Programm ab (Status 130).'),
    element('li', {}, element('kbd', {}, 'Strg+V'), ', ', element('kbd', {}, '⌘+V'), ', das Kontextmenü oder die mittlere ',
            'Maustaste fügen Text ein: eingefügte Zeilen sind Zeilen, eingefügte Zeichen Tasten.'),
    element('li', {}, element('kbd', {}, 'F5'), ', ', element('kbd', {}, 'Strg+R'), ', ', element('kbd', {}, 'Alt+←'),
            ' und ', element('kbd', {}, 'Strg+L'), ' gehören dem Browser (neu laden, zurück, Adresszeile).'),
    element('li', {}, 'Auf Telefon und Tablet: auf das Terminal tippen öffnet die Bildschirmtastatur; die Tastenleiste ',
            'darunter hat Enter, Esc, Rücktaste, die Pfeile, n, s, o, w und hinter „F1–F10 …“ die Funktionstasten, ',
            'Strg-C und Strg-D.'));
  const statuses = element('dl', {},
    element('dt', {}, '0'), element('dd', {}, 'Der Dialog ist wie beschrieben zu Ende gegangen.'),
    element('dt', {}, '1'), element('dd', {}, 'Eine Eingabe fehlte oder war keine Zahl (auch Strg+D am Zeilenanfang).'),
    element('dt', {}, '130'), element('dd', {}, 'Mit Strg+C abgebrochen.'));
  const manual = own ? element('p', {}, element('a', { href: own.manual }, 'Die Handbuchseite von ' + own.title))
                     : element('p', {}, element('a', { href: 'manual/' + name + '.html', hreflang: 'en' },
                                                'Die ganze Handbuchseite von ' + name + ' (englisch)'));
  // One's own program has no description taken from its manual: only the manual itself, if it has one.
  const aboutIt = own ? (own.manual ? [manual] : []) : [element('h3', {}, 'Über ' + name), about, manual];
  return element('section', { id: 'help' }, element('h2', {}, 'Hilfe'), element('h3', {}, 'Tasten'),
                 element('p', {}, 'Alle Tasten gehen an das Programm, wie an der Konsole des alten PCs, außer diesen:'), keys,
                 element('h3', {}, 'Der Status am Ende'), statuses, ...aboutIt);
}

// The cursor blinks as xterm.js' own blinking cursor does (half a second
// shown, half a second not, shown anew whenever its row is drawn), by a
// timer: xterm.js blinks it by a CSS animation, for which the browser makes
// a frame at every refresh of the display, and the echo of a key then waits
// for the next refresh instead of being drawn at once.
function blink(terminal, screen) {
  let timer = 0;
  const restart = () => {
    screen.classList.remove('cursor-off');
    clearInterval(timer);
    timer = setInterval(() => screen.classList.toggle('cursor-off'), 500);
  };
  terminal.onRender(({ start, end }) => {
    const buffer = terminal.buffer.active;
    const row = buffer.baseY + buffer.cursorY - buffer.viewportY;
    if (start <= row && row <= end)
      restart();
  });
  restart();
}

// The terminal's font as large as lets its 80 columns and 25 rows fit the
// window (a phone's too), never larger than on a desktop.
function fit(terminal, screen) {
  const padding = 2 * parseFloat(getComputedStyle(screen).paddingLeft);
  const wide = screen.parentElement.clientWidth - padding;
  const high = window.innerHeight - padding;
  const inner = screen.querySelector('.xterm-screen');
  let size = 15;
  for (let tries = 0; tries < 6; ++tries) {
    terminal.options.fontSize = size;
    const scale = Math.min(wide / inner.offsetWidth, high / inner.offsetHeight);
    if (scale >= 1)
      return;
    size = Math.max(4, Math.floor(size * scale * 2) / 2 - (tries > 2 ? 0.5 : 0));
  }
}

// One of the nine, or one's own program (`own`: its page's title and
// manual), which has no list of programs to go back to.
function showProgram(name, own = null) {
  // The files are asked for before anything else: the program's first (it is
  // the smaller one, and its instance is made while the terminal still
  // loads), then the terminal's.
  const script = load('script', { src: name + '.js' });
  const terminalFiles = Promise.all([load('script', { src: 'xterm.js' }), load('link', { rel: 'stylesheet', href: 'xterm.css' })]);
  document.title = own ? own.title : name + ' – pcdialoge';
  const status = element('span', { id: 'status' });
  const ended = element('p', { id: 'ended', role: 'status' });
  const again = element('button', { type: 'button', id: 'again', disabled: true }, 'Neu starten');
  const screen = element('div', { id: 'terminal' });
  const loading = element('p', { className: 'loading', role: 'status' }, 'Das Programm wird geladen …');
  const about = element('div', { id: 'about', lang: 'en' });
  page.append(element('h1', {}, own ? own.title : name),
              own ? '' : element('p', {}, element('a', { href: 'index.html' }, 'Alle Programme')),
              loading, screen);
  const touch = isTouch();
  const keyboardHolder = { keyboard: new Keyboard() };
  // Text typed, as UTF-8: from the terminal, the key bar and the page's own field alike.
  const encoder = new TextEncoder();
  const send = text => keyboardHolder.keyboard.type(encoder.encode(text));
  const field = touch ? touchField(send) : null;
  if (touch)
    page.append(element('p', { className: 'hint' }, 'Tippen Sie auf das Terminal, dann erscheint die Bildschirmtastatur.'),
                keyBar(send));
  page.append(element('div', { className: 'controls' }, again, element('span', {}, 'Status: ', status)), ended);
  // What the page shows beside the program, once the program has begun: the
  // help and the program's description. They come after the frame that
  // draws the first prompt, so that laying out the longer page and loading
  // the description do not hold that frame back: the terminal takes in what
  // it was given in a task of its own, and only then asks for the frame that
  // draws it.
  let besideShown = false;
  const showBeside = terminal => {
    if (besideShown)
      return;
    besideShown = true;
    terminal.write('', () => requestAnimationFrame(() => setTimeout(() => {
      page.append(help(name, about, own));
      if (own)
        return;
      window.pcdialogeAbout = paragraphs => about.replaceChildren(...paragraphs.map(text => element('p', {}, text)));
      load('script', { src: 'manual/' + name + '.about.js' }).catch(() => {});
    })));
  };

  // The first run's instance is made as soon as its script is there.
  const first = script.then(() => instance());
  first.catch(() => {}); // a script that failed to load is told below
  let scriptLoaded = false;
  script.then(() => { scriptLoaded = true; }, () => {});
  // A program whose script is there (its instance made, or moments from it)
  // writes its first output before the terminal is opened (see running), so
  // that the frame that first draws the terminal draws the prompt too;
  // without the script the empty terminal is shown at once.
  const loaded = terminalFiles.then(() => {
    const terminal = makeTerminal();
    if (!scriptLoaded)
      openTerminal(terminal);
    return terminal;
  });
  Promise.all([loaded, script]).then(([terminal]) => running(terminal, first), failed => {
    loading.remove();
    screen.replaceChildren(element('p', { className: 'error', role: 'alert' },
      'Das Programm „' + name + '“ konnte nicht geladen werden (' + failed.message + ' fehlt oder ist beschädigt). ',
      own ? 'Laden Sie die Seite neu.' : 'Laden Sie die Seite neu, oder wählen Sie unter „Alle Programme“ ein anderes.'));
  });

  function makeTerminal() {
    // The cursor blinks by the page's own timer (see blink), not by xterm.js'.
    const terminal = new Terminal({
      cols: 80, rows: 25, scrollback: 1000, cursorBlink: false, fontFamily: 'monospace', fontSize: 15,
      screenReaderMode: true, theme: { foreground: '#aaaaaa', background: '#000000', cursor: '#aaaaaa' },
    });
    screen.terminal = terminal; // for whoever reads the screen's history
    terminal.onData(send);
    terminal.onBinary(data => keyboardHolder.keyboard.type(Array.from(data, c => c.charCodeAt(0) & 0xff)));
    terminal.onBell(bell(screen));
    return terminal;
  }

  // Once: the terminal in its place, its font fitted, the focus on it.
  function openTerminal(terminal) {
    if (terminal.element)
      return;
    terminal.open(screen);
    terminal.textarea.setAttribute('aria-label', 'Terminal von ' + name);
    blink(terminal, screen);
    fit(terminal, screen);
    let width = window.innerWidth;
    window.addEventListener('resize', () => {
      // Only the width: a soft keyboard that comes up leaves the font as it is.
      if (window.innerWidth !== width)
        fit(terminal, screen);
      width = window.innerWidth;
    });
    // In its screen reader mode xterm.js leaves text that comes without a
    // key press (an emoji picker, a character the system inserts) to the
    // page: it is typed as xterm.js would type it.
    let keyHeld = false;
    terminal.textarea.addEventListener('keydown', () => { keyHeld = true; });
    terminal.textarea.addEventListener('keyup', () => { keyHeld = false; });
    terminal.textarea.addEventListener('input', event => {
      if (event.inputType === 'insertText' && event.data && !event.isComposing && !keyHeld &&
          !terminal.options.disableStdin)
        send(event.data);
    });
    if (field) {
      terminal.textarea.setAttribute('inputmode', 'none');
      screen.append(field);
      screen.addEventListener('click', () => field.focus());
      field.focus();
    } else {
      terminal.focus();
    }
  }

  function running(terminal, first) {
    const output = new Output(terminal);
    const focus = () => (field ? field.focus() : terminal.focus());
    let alive = false;

    terminal.attachCustomKeyEventHandler(event => {
      const command = event.ctrlKey || event.metaKey;
      if (event.key === LEAVE_KEY && !command && !event.altKey) {
        if (event.type === 'keydown') {
          event.preventDefault();
          leave();
        }
        return false;
      }
      if (command && !event.altKey && event.key === 'c' && terminal.hasSelection()) {
        if (event.type === 'keydown')
          copy(event);
        return false;
      }
      // The browser pastes (the paste event reaches the terminal), reloads, goes back, goes to its address bar.
      if ((command && !event.altKey && !event.shiftKey && (event.key === 'v' || event.key === 'r' || event.key === 'l')) ||
          event.key === 'F5' || (event.altKey && !command && event.key === 'ArrowLeft'))
        return false;
      if (!alive && event.key === 'Tab')
        return false; // the program has ended: Tab leaves
      return true;
    });

    function copy(event) {
      event.preventDefault();
      const text = terminal.getSelection();
      navigator.clipboard?.writeText(text).catch(() => document.execCommand('copy'));
    }

    // Past the terminal (and the page's own field) to the next thing that takes the focus.
    function leave() {
      const all = [...document.querySelectorAll('a[href], button:not([disabled]), input, textarea')]
        .filter(e => e.offsetParent !== null || e === again);
      const next = all.find(e => !screen.contains(e) && (screen.compareDocumentPosition(e) & Node.DOCUMENT_POSITION_FOLLOWING));
      (next || again).focus();
    }
    field?.addEventListener('keydown', event => {
      if (event.key === LEAVE_KEY) {
        event.preventDefault();
        leave();
      }
    });

    // A middle click pastes too, where the system does not do it itself.
    screen.addEventListener('mousedown', event => { if (event.button === 1) event.preventDefault(); });
    screen.addEventListener('auxclick', event => {
      if (event.button !== 1 || !navigator.clipboard?.readText)
        return;
      event.preventDefault();
      focus();
      navigator.clipboard.readText().then(text => terminal.paste(text), () => {});
    });

    window.addEventListener('beforeunload', event => {
      if (alive) {
        event.preventDefault();
        event.returnValue = '';
      }
    });
    window.addEventListener('pageshow', event => {
      if (event.persisted)
        (alive ? focus() : again.focus());
    });

    // The terminal shown and the program begun, once: when the terminal has
    // taken in the first output of the first run, in the task that does so,
    // and before the frame that draws it; the page changes nothing before
    // then, since a change would have that frame drawn first.
    let begun = false;
    function begin() {
      if (begun)
        return;
      begun = true;
      openTerminal(terminal);
      loading.remove();
      again.disabled = false;
    }

    // Each run is an instance of its own; one left behind by a new start
    // waits for a key that never comes, and is dropped with all it holds.
    let run = 0;
    function start(made = instance()) {
      const mine = ++run;
      const keys = keyboardHolder.keyboard;
      alive = true;
      status.textContent = '';
      ended.textContent = '';
      terminal.options.disableStdin = false;
      // Once the terminal shows all that the program wrote: the cursor off,
      // no more input, the status in words, and the focus on a new start.
      const finish = code => {
        if (mine !== run)
          return;
        alive = false;
        showBeside(terminal);
        output.flush();
        terminal.options.disableStdin = true;
        terminal.write('\x1b[?25l', () => requestAnimationFrame(() => {
          if (mine !== run)
            return;
          status.textContent = String(code);
          ended.textContent = 'Programm beendet, Status ' + code + '.';
          again.focus();
        }));
      };
      made.then(program => {
        program.calls = {
          takeBytes: n => (mine === run ? keys.take(n) : NONE_TYPED),
          readByte: timeout => {
            if (mine !== run)
              return new Promise(() => {});
            output.flush();
            showBeside(terminal);
            return keys.readByte(timeout);
          },
          write: bytes => { if (mine === run) output.write(bytes); },
          show: bytes => {
            if (mine !== run)
              return;
            output.write(bytes);
            output.flush();
          },
          ended: code => {
            program._pcdialoge_page_flush(); // what the program held at its end
            finish(code);
          },
        };
        let ran;
        try {
          ran = program.ccall('main', 'number', [], [], { async: true });
        } finally {
          terminal.write('', begin); // after all the program wrote before its first wait
        }
        return ran.then(code => program._exit(code))
          .catch(thrown => { if (thrown.name !== 'ExitStatus') throw thrown; });
      });
    }
    first.catch(begin); // an instance that could not be made runs nothing
    again.addEventListener('click', () => {
      keyboardHolder.keyboard = new Keyboard();
      output.drop();
      terminal.reset();
      field?.reset();
      focus();
      start();
    });
    start(first);
  }
}

const chosen = new URLSearchParams(location.search).get('program');
if (page.dataset.program)
  showProgram(page.dataset.program, page.dataset);
else if (PROGRAMS.some(([name]) => name === chosen))
  showProgram(chosen);
else
  showList(chosen);
