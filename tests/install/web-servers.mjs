// Apache and nginx as Debian configures them, each started on a free port of 127.0.0.1
// with the varilexe-web snippet enabled as the guide says, from a copy of its
// configuration folder: the machine's own configuration and servers are left alone.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs/promises';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

export async function freePort() {
  const probe = net.createServer().listen(0, '127.0.0.1');
  await new Promise((resolve) => probe.once('listening', resolve));
  const { port } = probe.address();
  await new Promise((resolve) => probe.close(resolve));
  return port;
}

// Until the server answers, or its process ends (with what it wrote).
async function untilServing(url, child, output) {
  for (let tries = 0; tries < 400; ++tries) {
    if (child.exitCode !== null) throw new Error(`the server stopped (${child.exitCode}):\n${output.join('')}`);
    if ((await fetch(url).catch(() => null))?.ok) return;
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
  throw new Error(`the server never answered at ${url}:\n${output.join('')}`);
}

function started(command, args, env) {
  const child = spawn(command, args, { env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'pipe'] });
  const output = [];
  child.stdout.on('data', (data) => output.push(String(data)));
  child.stderr.on('data', (data) => output.push(String(data)));
  return { child, output };
}

async function stopped(child) {
  if (child.exitCode !== null) return;
  const exited = new Promise((resolve) => child.once('exit', resolve));
  child.kill('SIGTERM');
  await exited;
}

// Apache with `a2enmod headers && a2enconf varilexe-web` done in its copied folder.
export async function startApache() {
  const top = await fs.mkdtemp(path.join(os.tmpdir(), 'varilexe-apache-'));
  const confdir = path.join(top, 'apache2');
  await fs.cp('/etc/apache2', confdir, { recursive: true, verbatimSymlinks: true });
  const port = await freePort();
  await fs.writeFile(path.join(confdir, 'ports.conf'), `Listen 127.0.0.1:${port}\n`);
  for (const site of await fs.readdir(path.join(confdir, 'sites-enabled')))
    await fs.rm(path.join(confdir, 'sites-enabled', site));
  for (const folder of ['run', 'lock', 'log', 'state']) await fs.mkdir(path.join(top, folder));
  await fs.appendFile(path.join(confdir, 'envvars'),
                      `export APACHE_PID_FILE=${top}/run/apache2.pid APACHE_RUN_DIR=${top}/run ` +
                      `APACHE_LOCK_DIR=${top}/lock APACHE_LOG_DIR=${top}/log\n`);
  const env = { APACHE_CONFDIR: confdir, APACHE_STATE_DIRECTORY: path.join(top, 'state') };
  for (const [command, name] of [['a2enmod', 'headers'], ['a2enconf', 'varilexe-web']])
    execFileSync(command, ['-q', name], { env: { ...process.env, ...env } });
  const { child, output } = started('sh', ['-c', `. "${confdir}/envvars" && exec apache2 -d "${confdir}" -DFOREGROUND`],
                                    env);
  const url = `http://127.0.0.1:${port}/varilexe/`;
  await untilServing(url, child, output);
  return { name: 'Apache', url, stop: async () => { await stopped(child); await fs.rm(top, { recursive: true, force: true }); } };
}

// nginx with `include snippets/varilexe-web*.conf;` in the server block of its site.
export async function startNginx() {
  const top = await fs.mkdtemp(path.join(os.tmpdir(), 'varilexe-nginx-'));
  const confdir = path.join(top, 'nginx');
  await fs.cp('/etc/nginx', confdir, { recursive: true, verbatimSymlinks: true });
  const port = await freePort();
  const main = (await fs.readFile(path.join(confdir, 'nginx.conf'), 'utf8'))
    .replaceAll('/etc/nginx/', confdir + '/')
    .replace(/^\s*pid .*;$/m, `pid ${top}/nginx.pid;`)
    .replace(/^\s*error_log .*;$/m, `error_log ${top}/error.log;`)
    .replace(/^\s*access_log .*;$/m, 'access_log off;');
  await fs.writeFile(path.join(confdir, 'nginx.conf'), main);
  for (const site of await fs.readdir(path.join(confdir, 'sites-enabled')))
    await fs.rm(path.join(confdir, 'sites-enabled', site));
  await fs.writeFile(path.join(confdir, 'sites-enabled', 'school'),
                     `server {\n    listen 127.0.0.1:${port};\n    root /var/www/html;\n` +
                     '    include snippets/varilexe-web*.conf;\n}\n');
  const { child, output } = started('nginx', ['-p', confdir, '-c', path.join(confdir, 'nginx.conf'), '-g', 'daemon off;']);
  const url = `http://127.0.0.1:${port}/varilexe/`;
  await untilServing(url, child, output);
  return { name: 'nginx', url, stop: async () => { await stopped(child); await fs.rm(top, { recursive: true, force: true }); } };
}
