// The web development kit as one's own programs meet it, for the kit's
// tests and its benchmark: made by cpack, unpacked out of the tree, and a
// program's page built against it with emcmake, find_package and
// pcdialoge_add_page.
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

module.exports = { SOURCE, KIT_ZIP, run, unpackKit, buildPage };
