// The page: the list of the nine programs, or one program at a terminal
// that behaves like the PC's text screen (80 by 25, light grey on black).
// The program is a WebAssembly module in a script of its own; it reads the
// keys typed at the terminal through readByte and writes to it through write.
'use strict';

const PROGRAMS = [
  ['compass', 'Eine Position mit n, s, o und w über ein Gitter steuern; jede Taste bekommt eine Antwort.'],
  ['dragons', 'Derselbe Weg; außerhalb der Spalten 5 bis 15 lauern Drachen.'],
  ['treasure', 'Derselbe Weg, bis das versteckte Feld 7, 11 gefunden ist.'],
  ['limit', 'Liest eine Zahl und sagt, ob sie größer als 100 ist.'],
  ['limitecho', 'Ebenso, und nennt die Zahl.'],
  ['limitboth', 'Sagt es in beiden Fällen.'],
  ['platters', 'Nennt die Schallplatte zu einer Drehzahl: 33, 45 oder 75.'],
  ['quotient', 'Teilt mit Rest, Runde um Runde, bis die Antwort „n“ ist.'],
  ['shades', 'Ein Zähldurchlauf, der nichts zeigt, dann eine Taste.'],
];

const page = document.getElementById('page');

function element(tag, properties, ...children) {
  const made = Object.assign(document.createElement(tag), properties);
  made.append(...children);
  return made;
}

function showList() {
  document.title = 'pcdialoge';
  const list = element('dl', {});
  for (const [name, summary] of PROGRAMS)
    list.append(element('dt', {}, element('a', { href: 'index.html?program=' + name }, name)), element('dd', {}, summary));
  page.append(element('h1', {}, 'pcdialoge: neun kleine Dialoge wie an der Textkonsole eines alten PCs'), list,
              element('p', {}, element('a', { href: 'einmaleins-page/index.html' }, 'Ihr eigenes Programm: ein Beispiel')));
}

// The bytes typed, kept in order until the program reads them, also those
// typed before it has loaded.
class Keyboard {
  constructor() {
    this.bytes = [];
    this.head = 0;
    this.wake = null;
  }

  type(bytes) {
    for (const byte of bytes)
      this.bytes.push(byte);
    if (this.wake)
      this.wake();
  }

  take() {
    const byte = this.bytes[this.head++];
    if (this.head > 4096 && this.head * 2 > this.bytes.length) {
      this.bytes = this.bytes.slice(this.head);
      this.head = 0;
    }
    return byte;
  }

  // A promise of the next byte, or of -1 when none came within timeout ms
  // (never, when timeout is negative).
  readByte(timeout) {
    if (this.head < this.bytes.length)
      return Promise.resolve(this.take());
    return new Promise(resolve => {
      let timer = null;
      this.wake = () => {
        this.wake = null;
        clearTimeout(timer);
        resolve(this.take());
      };
      if (timeout >= 0)
        timer = setTimeout(() => {
          this.wake = null;
          resolve(-1);
        }, timeout);
    });
  }
}

// One of the nine, or one's own program on a page of its own (no list to go
// back to; its title and manual as its page names them).
function showProgram(name, own = null) {
  document.title = own ? own.title : name + ' – pcdialoge';
  const status = element('span', { id: 'status' });
  const again = element('button', { type: 'button', id: 'again' }, 'Neu starten');
  const screen = element('div', { id: 'terminal' });
  const manual = own ? own.manual : 'manual/' + name + '.html';
  page.append(element('h1', {}, own ? own.title : name),
              own ? '' : element('p', {}, element('a', { href: 'index.html' }, 'Alle Programme')),
              screen,
              element('div', { className: 'controls' }, again, element('span', {}, 'Status: ', status)),
              manual ? element('iframe', { className: 'manual', src: manual, title: 'Handbuch' }) : '');

  const terminal = new Terminal({
    cols: 80, rows: 25, scrollback: 1000, cursorBlink: true, fontFamily: 'monospace',
    theme: { foreground: '#aaaaaa', background: '#000000', cursor: '#aaaaaa' },
  });
  terminal.open(screen);
  terminal.focus();
  screen.terminal = terminal; // for whoever reads the screen's history
  const encoder = new TextEncoder();
  let keyboard = new Keyboard();
  terminal.onData(data => keyboard.type(encoder.encode(data)));
  terminal.onBinary(data => keyboard.type(Array.from(data, c => c.charCodeAt(0) & 0xff)));

  // Each run is an instance of its own; one left behind by a new start waits
  // for a key that never comes and is dropped.
  let run = 0;
  function start() {
    const mine = ++run;
    const keys = keyboard;
    status.textContent = '';
    // The status once the terminal shows all that the program wrote.
    const ended = code => terminal.write('', () => requestAnimationFrame(() => {
      if (mine === run)
        status.textContent = String(code);
    }));
    // Every end comes through quit: the return from main, which the page
    // follows with exit, and exit called within the program.
    createProgram({
      pcdialoge: {
        readByte: timeout => (mine === run ? keys.readByte(timeout) : new Promise(() => {})),
        write: bytes => { if (mine === run) terminal.write(bytes); },
      },
      quit: (code, thrown) => {
        ended(code);
        throw thrown;
      },
      print: text => console.log(text),
      printErr: text => console.error(text),
    }).then(program => program.ccall('main', 'number', [], [], { async: true })
      .then(code => program._exit(code))
      .catch(thrown => { if (thrown.name !== 'ExitStatus') throw thrown; }));
  }
  again.addEventListener('click', () => {
    keyboard = new Keyboard();
    terminal.reset();
    terminal.focus();
    start();
  });

  const script = element('script', { src: name + '.js' });
  script.addEventListener('load', start);
  document.head.append(script);
}

// A page made for one program names it on the page element.
const chosen = new URLSearchParams(location.search).get('program');
if (page.dataset.program)
  showProgram(page.dataset.program, page.dataset);
else if (PROGRAMS.some(([name]) => name === chosen))
  showProgram(chosen);
else
  showList();
