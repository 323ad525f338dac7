// The site's figures, side by side in one run, medians: the time from
// navigation to the first prompt against a page that only opens xterm.js,
// the echo of a key against xterm.js echoing it in JavaScript, each
// program's files gzip'd (and what Asyncify costs), and quotient's 10,000
// turns pasted at once against the Linux build at a pseudo-terminal.
//
//   node bench/web/measure.cjs   (SITE_DIR, NODE_MODULES, BUILD_DIR, LINUX_QUOTIENT set as the web build's
//                                 bench target sets them)
'use strict';
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { PROGRAMS, launch, close, rows } = require('../../tests/web/browser.cjs');

const SITE = process.env.SITE_DIR;
const RUNS = 15;

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = value => value.toFixed(1).padStart(9) + ' ms';

// The floor: the same terminal, opened by a page of a few lines, which
// writes the prompt itself and echoes each key in JavaScript.
function floorPage() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pcdialoge-floor-'));
  for (const name of ['xterm.js', 'xterm.css'])
    fs.copyFileSync(path.join(SITE, name), path.join(dir, name));
  fs.writeFileSync(path.join(dir, 'index.html'), `<!DOCTYPE html><html><head><meta charset="utf-8">
<link rel="icon" href="data:,"><link rel="stylesheet" href="xterm.css"><script src="xterm.js"></script></head>
<body><div id="terminal"></div><script>
const terminal = new Terminal({ cols: 80, rows: 25 });
terminal.open(document.getElementById('terminal'));
terminal.focus();
document.getElementById('terminal').terminal = terminal;
terminal.onData(data => terminal.write(data));
terminal.write('Geben Sie eine Zahl ein: ');
</script></body></html>`);
  return 'file://' + path.join(dir, 'index.html');
}

async function untilShown(page, what) {
  await page.waitForFunction(what => Array.from(document.querySelectorAll('.xterm-rows > div'),
                                                d => d.textContent).join('\n').includes(what),
                             { polling: 'mutation', timeout: 20000 }, what);
}

async function startUp(browser, url) {
  const times = [];
  for (let i = 0; i < RUNS; ++i) {
    const page = await browser.newPage();
    const start = performance.now();
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await untilShown(page, 'Geben Sie eine Zahl ein:');
    times.push(performance.now() - start);
    await page.close();
  }
  return median(times);
}

// From the key sent to the first change of the screen, as the page sees both.
async function echo(browser, url, ready) {
  const page = await browser.newPage();
  await page.goto(url);
  await untilShown(page, ready);
  const times = [];
  for (let i = 0; i < RUNS; ++i) {
    await page.evaluate(() => {
      window.changed = new Promise(resolve => new MutationObserver((_, observer) => {
        observer.disconnect();
        resolve(performance.now());
      }).observe(document.querySelector('.xterm-rows'), { childList: true, subtree: true, characterData: true }));
      window.sent = performance.now();
    });
    await page.keyboard.press('x');
    times.push(await page.evaluate(async () => (await window.changed) - window.sent));
    await new Promise(resolve => setTimeout(resolve, 30));
  }
  await page.close();
  return median(times);
}

function sizes() {
  console.log('\neach program\'s own file (its WebAssembly inside), gzip -9:');
  for (const name of PROGRAMS) {
    const file = fs.readFileSync(path.join(SITE, name + '.js'));
    console.log('  %s %s KiB   (%s KiB before gzip)', name.padEnd(10), (zlib.gzipSync(file, { level: 9 }).length / 1024).toFixed(1).padStart(5),
                (file.length / 1024).toFixed(1).padStart(5));
  }
  // What Asyncify costs: limit linked without it (it could not wait for a key then).
  const build = process.env.BUILD_DIR;
  const flags = execFileSync('sed', ['-n', 's/^  LINK_FLAGS = //p', path.join(build, 'build.ninja')]).toString().split('\n')[0];
  const without = path.join(os.tmpdir(), 'pcdialoge-limit-without-asyncify.js');
  execFileSync('em++', ['-Os', path.join(build, 'decisions/CMakeFiles/limit.dir/limit.cpp.o'), path.join(build, 'console/libconsole.a'),
                        ...flags.split(' ').filter(flag => flag && flag !== '-sASYNCIFY'), '-o', without], { stdio: 'ignore' });
  const gz = file => zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length / 1024;
  const withIt = gz(path.join(SITE, 'limit.js'));
  const withoutIt = gz(without);
  console.log('  Asyncify: limit is %s KiB with it, %s KiB without: %s KiB, %s %%', withIt.toFixed(1), withoutIt.toFixed(1),
              (withIt - withoutIt).toFixed(1), (100 * (withIt - withoutIt) / withoutIt).toFixed(0));
}

const TURNS = 10000;
const PASTE = '7\n2\nj\n'.repeat(TURNS - 1) + '7\n2\nn\n';

async function pastedInTheBrowser(browser) {
  const times = [];
  for (let i = 0; i < 5; ++i) {
    const page = await browser.newPage();
    await page.goto('file://' + path.join(SITE, 'index.html') + '?program=quotient');
    await untilShown(page, 'Geben Sie den Dividend ein:');
    const start = performance.now();
    await page.evaluate(text => document.querySelector('.xterm-helper-textarea').dispatchEvent(
      Object.assign(new Event('paste', { bubbles: true }), { clipboardData: { getData: () => text } })), PASTE);
    await page.waitForFunction(() => document.getElementById('status').textContent !== '', { timeout: 600000, polling: 50 });
    times.push(performance.now() - start);
    if (!(await rows(page)).some(row => row.startsWith('Noch einmal? (j/n): n')))
      throw new Error('quotient did not end on the last answer');
    await page.close();
  }
  return median(times);
}

// The Linux build at a pseudo-terminal, the same input typed at once.
function pastedAtAPty() {
  const script = `
import os, pty, select, sys, time
pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], [sys.argv[1]])
data = sys.stdin.buffer.read()
start = time.monotonic()
while True:
    ready_read, ready_write, _ = select.select([fd], [fd] if data else [], [])
    if ready_write:
        data = data[os.write(fd, data[:1024]):]
    if ready_read:
        try:
            if not os.read(fd, 65536):
                break
        except OSError:
            break
os.waitpid(pid, 0)
print(time.monotonic() - start)
`;
  const times = [];
  for (let i = 0; i < 5; ++i) {
    const done = spawnSync('python3', ['-c', script, process.env.LINUX_QUOTIENT], { input: PASTE.replace(/\n/g, '\r') });
    times.push(1000 * Number(done.stdout.toString()));
  }
  return median(times);
}

(async () => {
  const browser = await launch();
  const floor = floorPage();
  const page = 'file://' + path.join(SITE, 'index.html');
  console.log('navigation to the first prompt on the screen, median of %d:', RUNS);
  const floorStart = await startUp(browser, floor);
  const limitStart = await startUp(browser, page + '?program=limit');
  console.log('  xterm.js alone   %s   1.00x\n  limit            %s   %sx', ms(floorStart), ms(limitStart), (limitStart / floorStart).toFixed(2));
  console.log('\nkey echo, from the key sent to the first change on the screen, median of %d:', RUNS);
  const floorEcho = await echo(browser, floor, 'Geben Sie');
  const lineEcho = await echo(browser, page + '?program=limit', 'Geben Sie');
  const keyEcho = await echo(browser, page + '?program=compass', 'Richtungstaste');
  console.log('  xterm.js alone   %s   1.00x\n  limit, a line    %s   %sx\n  compass, a key   %s   %sx', ms(floorEcho),
              ms(lineEcho), (lineEcho / floorEcho).toFixed(2), ms(keyEcho), (keyEcho / floorEcho).toFixed(2));
  sizes();
  console.log('\nquotient, %d turns pasted at once, until the last answer is on the screen, median of 5:', TURNS);
  const linux = pastedAtAPty();
  const web = await pastedInTheBrowser(browser);
  console.log('  Linux, at a pty  %s   1.00x\n  in the browser   %s   %sx', ms(linux), ms(web), (web / linux).toFixed(2));
  await close(browser);
})().catch(error => {
  console.error(error);
  process.exit(1);
});
