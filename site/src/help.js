// @ts-check
// The help beside a program's terminal, in German: the keys the page keeps
// from the program, the status at the end, and the program's description
// and manual page.
import { element } from './dom.js';
import { LEAVE_KEY } from './key_bytes.js';

/** @typedef {{ title: string, manual?: string }} OwnProgram */

const kbd = (/** @type {string} */ key) => element('kbd', {}, key);

/** @returns {HTMLUListElement} */
function keys() {
  return element('ul', {},
    element('li', {}, kbd(LEAVE_KEY), ' führt aus dem Terminal hinaus zum nächsten Bedienelement; ',
            'nach dem Ende des Programms geht das auch mit ', kbd('Tab'), '.'),
    element('li', {}, kbd('Strg+C'), ' (oder ', kbd('⌘+C'), ') kopiert markierten Text; ',
            'ohne Markierung bricht es das Programm ab (Status 130).'),
    element('li', {}, kbd('Strg+V'), ', ', kbd('⌘+V'), ', das Kontextmenü oder die mittlere ',
            'Maustaste fügen Text ein: eingefügte Zeilen sind Zeilen, eingefügte Zeichen Tasten.'),
    element('li', {}, kbd('F5'), ', ', kbd('Strg+R'), ', ', kbd('Alt+←'),
            ' und ', kbd('Strg+L'), ' gehören dem Browser (neu laden, zurück, Adresszeile).'),
    element('li', {}, 'Auf Telefon und Tablet: auf das Terminal tippen öffnet die Bildschirmtastatur; die Tastenleiste ',
            'darunter hat Enter, Esc, Rücktaste, die Pfeile, n, s, o, w und hinter „F1–F10 …“ die Funktionstasten, ',
            'Strg-C und Strg-D.'));
}

/** @returns {HTMLDListElement} */
function statuses() {
  return element('dl', {},
    element('dt', {}, '0'), element('dd', {}, 'Der Dialog ist wie beschrieben zu Ende gegangen.'),
    element('dt', {}, '1'), element('dd', {}, 'Eine Eingabe fehlte oder war keine Zahl (auch Strg+D am Zeilenanfang).'),
    element('dt', {}, '130'), element('dd', {}, 'Mit Strg+C abgebrochen.'));
}

/**
 * The description and manual of the program `name` (the description goes
 * into `about`); one's own program (`own`) has no description taken from
 * its manual: only the manual itself, if it has one.
 * @param {string} name
 * @param {HTMLElement} about
 * @param {OwnProgram | null} own
 * @returns {HTMLElement[]}
 */
function aboutIt(name, about, own) {
  if (own)
    return own.manual ? [element('p', {}, element('a', { href: own.manual }, 'Die Handbuchseite von ' + own.title))] : [];
  const manual = element('p', {}, element('a', { href: 'manual/' + name + '.html', hreflang: 'en' },
                                          'Die ganze Handbuchseite von ' + name + ' (englisch)'));
  return [element('h3', {}, 'Über ' + name), about, manual];
}

/**
 * The help section of the program `name`.
 * @param {string} name
 * @param {HTMLElement} about
 * @param {OwnProgram | null} own
 * @returns {HTMLElement}
 */
export function help(name, about, own) {
  return element('section', { id: 'help' }, element('h2', {}, 'Hilfe'), element('h3', {}, 'Tasten'),
                 element('p', {}, 'Alle Tasten gehen an das Programm, wie an der Konsole des alten PCs, außer diesen:'),
                 keys(), element('h3', {}, 'Der Status am Ende'), statuses(), ...aboutIt(name, about, own));
}
