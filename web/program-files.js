// @ts-check
// The site's files that the program reads, put in its file system: the logo in /site
// before it starts, the bases of bases/ (drive C:, read-only) in /bases once fetched,
// while the logo shows. The bases are those that bases/index.txt names; a name that
// cannot be fetched is left out, and a name holding a path is never fetched.

/** @typedef {import('./types').FileSystem} FileSystem */
/** @typedef {{ name: string, bytes: Uint8Array }} Base */

// Asked of the server each time (a 304 when unchanged): a browser's HTTP cache would
// otherwise answer for days with the list and bases of an earlier visit.
/** @param {string} url */
async function fetchBytes(url) {
  const response = await fetch(url, { cache: 'no-cache' });
  if (!response.ok) throw new Error(url + ': ' + response.status);
  return new Uint8Array(await response.arrayBuffer());
}

// A base's name as bases/index.txt gives it: a plain file name, never a path.
/** @param {string} name */
export function isBaseName(name) {
  // eslint-disable-next-line no-control-regex -- control characters are what it refuses
  return name !== '' && name !== '.' && name !== '..' && !name.startsWith('.') && !/[/\\\u0000-\u001f\u007f]/.test(name);
}

/** @returns {Promise<Base[]>} */
export async function fetchBases() {
  let list = '';
  try {
    list = new TextDecoder().decode(await fetchBytes('bases/index.txt'));
  } catch (error) {
    return [];
  }
  const names = [...new Set(list.split(/\r?\n/).map(function (line) { return line.trim(); }).filter(isBaseName))];
  const results = await Promise.all(names.map(async function (name) {
    try {
      return { name: name, bytes: await fetchBytes('bases/' + encodeURIComponent(name)) };
    } catch (error) {
      return null;  // a base that cannot be fetched is left out
    }
  }));
  /** @type {Base[]} */
  const fetched = [];
  for (const base of results) if (base !== null) fetched.push(base);
  return fetched;
}

/** @returns {Promise<Uint8Array | null>} */
export function fetchLogo() {
  return fetchBytes('varilogo').catch(function () { return null; });
}

/** Before the start: the logo, and drive C:'s directory, empty until its bases come.
 *  @param {FileSystem} fs @param {Uint8Array | null} logo */
export function writeLogo(fs, logo) {
  fs.mkdir('/site');
  if (logo !== null) fs.writeFile('/site/varilogo', logo);
  fs.mkdir('/bases');
  fs.chmod('/bases', 0o555);
}

/** @param {FileSystem} fs @param {Base[]} bases */
export function writeBases(fs, bases) {
  fs.chmod('/bases', 0o755);
  for (const base of bases) {
    fs.writeFile('/bases/' + base.name, base.bytes);
    fs.chmod('/bases/' + base.name, 0o444);
  }
  fs.chmod('/bases', 0o555);
}
