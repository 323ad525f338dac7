// @ts-check
// The page's two ways with the document: an element made, and a file of the
// site loaded.

/**
 * A new element of `tag` with `properties` set and `children` appended.
 * @template {keyof HTMLElementTagNameMap} K
 * @param {K} tag
 * @param {Record<string, unknown>} [properties]
 * @param {...(Node | string)} children
 * @returns {HTMLElementTagNameMap[K]}
 */
export function element(tag, properties = {}, ...children) {
  const made = Object.assign(document.createElement(tag), properties);
  made.append(...children);
  return made;
}

/**
 * A script or style sheet of the site, loaded; the promise fails with its name.
 * @param {'script' | 'link'} tag
 * @param {{ src?: string, href?: string, rel?: string }} properties
 * @returns {Promise<unknown>}
 */
export function load(tag, properties) {
  return new Promise((resolve, reject) => {
    const made = element(tag, properties);
    made.addEventListener('load', resolve);
    made.addEventListener('error', () => reject(new Error(properties.src || properties.href)));
    document.head.append(made);
  });
}
