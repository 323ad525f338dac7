// @ts-check
// The help beside a program's terminal, in German: the keys the page keeps
// from the program, the status at the end, and the program's description
// and manual page.
import { element } from './dom.js';
import { LEAVE_KEY } from './key_bytes.js';

/** @typedef {{ title: string, manual?: string }} OwnProgram */

/**
 * A key's name as the page writes it.
 * @param {string} key
 * @returns {HTMLElement}
 */
export const kbd = key => element('kbd', {}, key);

/** @returns {HTMLUListElement} */
function keys() {
  return element('ul', {},
    element('li', {}, kbd(LEAVE_KEY), ' führt aus dem Terminal hinaus zum nächsten Bedienelement; ',
            'nach dem Ende des Programms geht das auch mit ', kbd('Tab'), '.'),
    element('li', {}, kbd('Strg+C'), ' (am Mac ', kbd('⌘+C'), ') kopiert markierten Text. ',
            'Ist nichts markiert, bricht es das Programm ab (Status 130).'),
    element('li', {}, kbd('Strg+V'), ' (am Mac ', kbd('⌘+V'), '), das Kontextmenü oder die mittlere ',
            'Maustaste fügen Text ein, als wäre er getippt: nach jeder Zeile des Textes kommt Enter.'),
    ...(window.isSecureContext ? [] : [element('li', { id: 'no-clipboard' },
      'Diese Seite kommt über http, nicht über https: Die Zwischenablage steht ihr nicht zur Verfügung. ',
      kbd('Strg+C'), ', ', kbd('Strg+V'), ' und das Kontextmenü kopieren und fügen ein, die mittlere Maustaste nicht.')]),
    element('li', {}, kbd('F5'), ', ', kbd('Strg+R'), ', ', kbd('Alt+←'),
            ' und ', kbd('Strg+L'), ' gehören dem Browser (neu laden, zurück, Adresszeile).'),
    element('li', {}, 'Auf Telefon und Tablet: Tippen Sie auf das Terminal, dann erscheint die Bildschirmtastatur. ',
            'Die Tastenleiste darunter hat Enter, Esc, die Rücktaste, die Pfeile und die Tasten des Programms, ',
            'hinter „F1–F10 …“ die Funktionstasten, Strg+C und Strg+D. ',
            'Wischen Sie über das Terminal nach unten, sehen Sie frühere Zeilen; Tippen bringt Sie zurück ans Ende. ',
            'Ein langer Druck auf eine Zeile kopiert sie; eingefügter Text kommt Zeile für Zeile, jede mit Enter. ',
            'Neu starten: Tippen Sie auf „Neu starten“.'));
}

/** @returns {HTMLDListElement} */
function statuses() {
  return element('dl', {},
    element('dt', {}, '0'), element('dd', {}, 'Der Dialog ist wie beschrieben zu Ende gegangen.'),
    element('dt', {}, '1'), element('dd', {}, 'Eine Eingabe fehlte oder war keine Zahl (auch Strg+D am Zeilenanfang).'),
    element('dt', {}, '130'), element('dd', {}, 'Mit Strg+C abgebrochen.'));
}

/**
 * What the program `name` does, in the German words of the list (`about`
 * then holds the manual's description, in English, under its own heading),
 * and its manual; one's own program has only its manual, if it has one.
 * Each manual opens in a tab of its own: the running program stays.
 * @param {string} name
 * @param {string} description
 * @param {HTMLElement} about
 * @param {OwnProgram | null} own
 * @returns {HTMLElement[]}
 */
function aboutIt(name, description, about, own) {
  const manual = (/** @type {string} */ href, /** @type {string} */ words, hreflang = '') =>
    element('p', {}, element('a', { href, target: '_blank', rel: 'noopener', hreflang }, words));
  if (own)
    return own.manual ? [manual(own.manual, 'Die Handbuchseite von ' + own.title)] : [];
  return [element('h3', {}, 'Über ' + name), element('p', {}, description),
          element('details', {}, element('summary', {}, 'Aus dem Handbuch (englisch)'), about),
          manual('manual/' + name + '.html', 'Handbuch (englisch)', 'en')];
}

/**
 * The help section of the program `name`, which `description` describes.
 * @param {string} name
 * @param {string} description
 * @param {HTMLElement} about
 * @param {OwnProgram | null} own
 * @returns {HTMLElement}
 */
export function help(name, description, about, own) {
  return element('section', { id: 'help' }, element('h2', {}, 'Hilfe'), element('h3', {}, 'Tasten'),
                 element('p', {}, 'Alle Tasten gehen an das Programm, wie an der Konsole des alten PCs, außer diesen:'),
                 keys(), element('h3', {}, 'Der Status am Ende'), statuses(), ...aboutIt(name, description, about, own));
}
