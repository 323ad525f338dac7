// @ts-check
// The list page: the programs, each with its name linked to its page, a
// picture of its screen and its description; and a word for a program
// asked for that is not there.
import { element } from './dom.js';

/** @typedef {readonly (readonly [name: string, description: string])[]} Programs */

/**
 * What the list shows of each program: its name, its page, its picture and its description.
 * @param {Programs} programs
 * @returns {{ name: string, href: string, picture: string, description: string }[]}
 */
export function listEntries(programs) {
  return programs.map(([name, description]) => ({
    name, href: 'index.html?program=' + name, picture: 'screens/' + name + '.png', description,
  }));
}

/**
 * The program that `?program=` asks for, among `names`: the one of that name
 * in whatever case (`known`), or the name that is not there (`unknown`); an
 * empty or missing name asks for the list, with no word on it.
 * @param {string | null} asked
 * @param {readonly string[]} names
 * @returns {{ known: string | null, unknown: string | null }}
 */
export function chosenProgram(asked, names) {
  const name = (asked ?? '').trim();
  if (name === '')
    return { known: null, unknown: null };
  const known = names.find(one => one === name.toLowerCase()) ?? null;
  return { known, unknown: known ? null : name };
}

/**
 * The list of `programs` on `page`, and a word on `unknown` (the name asked for, or null).
 * @param {HTMLElement} page
 * @param {Programs} programs
 * @param {string | null} unknown
 */
export function showList(page, programs, unknown) {
  document.title = 'pcdialoge';
  page.append(element('h1', {}, 'pcdialoge: neun kleine Dialoge wie an der Textkonsole eines alten PCs'));
  if (unknown !== null)
    page.append(element('p', { className: 'error', role: 'alert' },
                        'Ein Programm „' + unknown + '“ gibt es hier nicht. Wählen Sie eines aus der Liste.'));
  const list = element('dl', { className: 'programs' });
  for (const entry of listEntries(programs)) {
    // The program's screen, pictured by the build.
    // The program's screen, pictured by the build at its own aspect (the
    // terminal's frame with its scrollbar's room, at a third), and a
    // way to the program for a tap or a click (the name is the one for the keyboard).
    const picture = element('img', { src: entry.picture, alt: '', width: 247, height: 179 });
    const pictured = element('a', { href: entry.href, tabIndex: -1, ariaHidden: 'true' }, picture);
    picture.addEventListener('error', () => pictured.remove());
    list.append(element('dt', {}, element('a', { href: entry.href }, entry.name)),
                element('dd', {}, pictured, element('span', {}, entry.description)));
  }
  page.append(list,
              element('p', {}, element('a', { href: 'einmaleins-page/index.html' }, 'Ihr eigenes Programm: ein Beispiel')));
}
