// The kit's tests' own helpers, beside those they share with the kit's
// benchmark (site/tools/kit.cjs): the files of a folder, and the same
// programs built for Linux and run at a pseudo-terminal.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { SOURCE, KIT_ZIP, run, unpackKit, buildPage } = require('../../site/tools/kit.cjs');

// Every file below `root`, as paths relative to it.
function filesBelow(root) {
  return fs.readdirSync(root, { recursive: true }).filter(name => fs.statSync(path.join(root, name)).isFile()).sort();
}



// The library built for Linux from this tree and installed into a prefix,
// as the release build installs it: the same programs' Linux builds.
function installNative(scratch) {
  const build = path.join(scratch, 'native');
  const prefix = path.join(scratch, 'native-prefix');
  run('cmake', ['-S', SOURCE, '-B', build, '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=Release', '-DBUILD_TESTING=OFF']);
  run('cmake', ['--build', build]);
  run('cmake', ['--install', build, '--component', 'development', '--prefix', prefix]);
  return prefix;
}

// A program of one's own built for Linux against that prefix.
function buildNative(prefix, source, build, target) {
  run('cmake', ['-S', source, '-B', build, '-G', 'Ninja', '-DCMAKE_PREFIX_PATH=' + prefix]);
  run('cmake', ['--build', build]);
  return path.join(build, target);
}

// Runs a Linux program at a pseudo-terminal: each step's bytes are typed
// once its prompt is on the screen and the terminal is in the mode the
// program reads in (key mode for a key, line mode for a line). What the
// terminal showed, and the exit status.
const AT_PTY = `
import json, os, pty, sys, termios, time
program, steps = sys.argv[1], json.loads(sys.argv[2])
pid, fd = pty.fork()
if pid == 0:
    os.execv(program, [program])
out, seen = b"", 0
def more():
    global out
    try:
        chunk = os.read(fd, 65536)
    except OSError:
        chunk = b""
    out += chunk
    return chunk
for prompt, typed in steps:
    while out.find(prompt.encode(), seen) < 0:
        if not more():
            sys.exit("never shown: " + prompt)
    seen = out.find(prompt.encode(), seen) + len(prompt.encode())
    line, waited = typed.endswith("\\r"), 0
    while bool(termios.tcgetattr(fd)[3] & termios.ICANON) != line:
        waited += 1
        if waited > 2000:
            sys.exit("never in %s mode at: %s" % ("line" if line else "key", prompt))
        time.sleep(0.01)
    os.write(fd, typed.encode())
while more():
    pass
_, status = os.waitpid(pid, 0)
print(json.dumps({"written": out.decode("utf-8"), "status": os.waitstatus_to_exitcode(status)}))
`;

function atPty(program, steps) {
  return JSON.parse(run('python3', ['-c', AT_PTY, program, JSON.stringify(steps)], { timeout: 60000 }));
}

module.exports = { SOURCE, KIT_ZIP, run, unpackKit, buildPage, filesBelow, installNative, buildNative, atPty };
