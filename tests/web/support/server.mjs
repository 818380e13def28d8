// A static web server on 127.0.0.1 for the browser tests: it serves the site under a
// path prefix (the site must work from any path), can replace or withhold files, and
// records what was asked of it. It forbids caching, or (cacheHeaders: false) sends no
// cache headers at all, as plain static servers do (Python's http.server among them):
// only the file's Last-Modified, and 304 to a request whose copy is as recent, which
// lets the browser's HTTP cache keep an old file for a while without asking.
import http from 'node:http';
import fs from 'node:fs/promises';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.woff2': 'font/woff2',
  '.txt': 'text/plain; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};

// overrides: { 'bases/index.txt': 'text or Buffer', 'program.wasm': null (withheld) }
export async function startServer(root, { prefix = '/ecole/varilexe/', overrides = {}, cacheHeaders = true } = {}) {
  const requests = [];
  const server = http.createServer(async (request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    requests.push(url.pathname);
    const send = (status, body, type = 'text/plain', modified = null) => {
      const headers = { 'Content-Type': type };
      if (cacheHeaders) headers['Cache-Control'] = 'no-store';
      if (!cacheHeaders && modified !== null) {
        const seconds = Math.floor(modified.getTime() / 1000) * 1000;
        const since = Date.parse(request.headers['if-modified-since'] || '');
        if (status === 200 && !Number.isNaN(since) && since >= seconds) {
          response.writeHead(304, { 'Last-Modified': modified.toUTCString() });
          return response.end();
        }
        headers['Last-Modified'] = modified.toUTCString();
      }
      response.writeHead(status, headers);
      response.end(body);
    };
    if (!url.pathname.startsWith(prefix)) return send(404, 'not found');
    let relative = decodeURIComponent(url.pathname.slice(prefix.length));
    if (relative === '') relative = 'index.html';
    const type = types[path.extname(relative)] || 'application/octet-stream';
    if (Object.hasOwn(overrides, relative)) {
      if (overrides[relative] === null) return send(404, 'withheld');
      return send(200, overrides[relative], type);
    }
    const file = path.resolve(root, relative);
    if (!file.startsWith(path.resolve(root) + path.sep)) return send(404, 'outside');
    try {
      const [body, status] = await Promise.all([fs.readFile(file), fs.stat(file)]);
      send(200, body, type, status.mtime);
    } catch {
      send(404, 'not found');
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}${prefix}`,
    requests,
    close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
}
