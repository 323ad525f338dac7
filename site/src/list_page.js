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
    const picture = element('img', { src: entry.picture, alt: '', width: 244, height: 154, loading: 'lazy' });
    picture.addEventListener('error', () => picture.remove());
    list.append(element('dt', {}, element('a', { href: entry.href }, entry.name)),
                element('dd', {}, picture, element('span', {}, entry.description)));
  }
  page.append(list,
              element('p', {}, element('a', { href: 'einmaleins-page/index.html' }, 'Ihr eigenes Programm: ein Beispiel')));
}
