// A static web server on 127.0.0.1 for the browser tests: it serves the site under a
// path prefix (the site must work from any path), can replace or withhold files, and
// records what was asked of it.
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
export async function startServer(root, { prefix = '/ecole/varilexe/', overrides = {} } = {}) {
  const requests = [];
  const server = http.createServer(async (request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    requests.push(url.pathname);
    const send = (status, body, type = 'text/plain') => {
      response.writeHead(status, { 'Content-Type': type, 'Cache-Control': 'no-store' });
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
      send(200, await fs.readFile(file), type);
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
