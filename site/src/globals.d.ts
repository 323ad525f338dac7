// What the page's script finds beside it: xterm.js' Terminal (xterm.js is a
// script of its own), a program's factory (each program's script), the
// description a manual's script hands over, and the list of the programs
// that the build writes from programs.txt.
declare const Terminal: typeof import('@xterm/xterm').Terminal;
declare function createProgram(module: object): Promise<import('./run.js').Program>;
interface Window {
  pcdialogeAbout?: (paragraphs: string[]) => void;
}
declare module 'pcdialoge-programs' {
  /** Each program's name and description, in the order of programs.txt. */
  export const PROGRAMS: readonly (readonly [name: string, description: string])[];
}
