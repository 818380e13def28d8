// A virtual X server (Xvfb) of the test's own, for browsers with windows: its keyboard
// layout set with setxkbmap and real key events typed with xdotool, so that the keys go
// through the browser's own input method (GTK's) as a user's do.
import { spawn, execFile } from 'node:child_process';
import { promisify } from 'node:util';

const run = promisify(execFile);

// Starts Xvfb on a free display (-displayfd); -noreset keeps the layout when the last
// client goes.
export async function startXServer() {
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x800x24', '-nolisten', 'tcp', '-noreset'],
                       { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let errors = '';
  server.stderr.on('data', (data) => { errors += data; });
  const display = await new Promise((resolve, reject) => {
    let number = '';
    server.stdio[3].on('data', (data) => {
      number += data;
      if (number.includes('\n')) resolve(':' + number.trim());
    });
    server.on('exit', () => reject(new Error('Xvfb did not start: ' + errors)));
  });
  const env = { ...process.env, DISPLAY: display };
  const x = (command, ...args) => run(command, args, { env });
  return {
    display,
    env,
    /** @param {string} layout @param {string} [variant] */
    setLayout: (layout, variant = '') => x('setxkbmap', '-layout', layout, '-variant', variant),
    // Gives the keyboard focus to the browser's only window (there is no window manager):
    // a click in the middle of it, which Firefox needs to take the focus as its own.
    focusWindow: async (windowClass) => {
      const { stdout } = await x('xdotool', 'search', '--onlyvisible', '--class', windowClass);
      const window = stdout.trim().split('\n').pop();
      await x('xdotool', 'mousemove', '--window', window, '600', '400', 'click', '1');
      await x('xdotool', 'windowfocus', '--sync', window);
    },
    // Keys by their X names ("dead_circumflex", "shift+a", "space"), one after the other.
    keys: (keys) => x('xdotool', 'key', '--delay', '30', ...keys),
    close: () => new Promise((resolve) => {
      if (server.exitCode !== null) return resolve();
      server.on('exit', resolve);
      server.kill();
    }),
  };
}
