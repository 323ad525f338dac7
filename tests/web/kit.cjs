// The web development kit as one's own programs meet it: made by cpack,
// unpacked out of the tree, and a program's page built against it with
// emcmake, find_package and pcdialoge_add_page.
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const SOURCE = path.join(__dirname, '..', '..');
const KIT_ZIP = 'pcdialoge-dev-1.0.0-web.zip';

function run(command, args, options = {}) {
  try {
    return execFileSync(command, args, { stdio: 'pipe', ...options }).toString();
  } catch (error) {
    throw new Error(command + ' ' + args.join(' ') + ' failed:\n' + error.stdout + error.stderr);
  }
}

// Packs the kit into `out` and unpacks it there; the kit's own folder.
function unpackKit(out) {
  run('cpack', ['-G', 'ZIP', '-D', 'PCDIALOGE_KIT=ON', '-B', out, '--config',
                path.join(process.env.BUILD_DIR, 'CPackConfig.cmake')]);
  const unpacked = path.join(out, 'unpacked');
  fs.mkdirSync(unpacked);
  run('cmake', ['-E', 'tar', 'xf', path.join(out, KIT_ZIP)], { cwd: unpacked });
  return path.join(unpacked, KIT_ZIP.replace(/\.zip$/, ''));
}

// Configures and builds the project in `source` for the browser as the
// README says (or with the build type given); the page folder that
// pcdialoge_add_page made for `target`.
function buildPage(kit, source, build, target, buildType = 'MinSizeRel') {
  run('emcmake', ['cmake', '-S', source, '-B', build, '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=' + buildType,
                  '-Dpcdialoge_DIR=' + path.join(kit, 'lib', 'cmake', 'pcdialoge')]);
  run('cmake', ['--build', build]);
  return path.join(build, target + '-page');
}

// Every file below `root`, as paths relative to it.
function filesBelow(root) {
  return fs.readdirSync(root, { recursive: true }).filter(name => fs.statSync(path.join(root, name)).isFile()).sort();
}

module.exports = { SOURCE, KIT_ZIP, run, unpackKit, buildPage, filesBelow };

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

module.exports.installNative = installNative;
module.exports.buildNative = buildNative;
module.exports.atPty = atPty;
