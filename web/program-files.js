// @ts-check
// The site's files that the program reads, put in its file system before it starts:
// the logo in /site, the bases of bases/ (drive C:, read-only) in /bases. The bases are
// those that bases/index.txt names; a name that cannot be fetched is left out, and a
// name holding a path is never fetched.

/** @typedef {import('./types').FileSystem} FileSystem */
/** @typedef {{ logo: Uint8Array | null, bases: { name: string, bytes: Uint8Array }[] }} ProgramFiles */

/** @param {string} url */
async function fetchBytes(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(url + ': ' + response.status);
  return new Uint8Array(await response.arrayBuffer());
}

// A base's name as bases/index.txt gives it: a plain file name, never a path.
/** @param {string} name */
export function isBaseName(name) {
  // eslint-disable-next-line no-control-regex -- control characters are what it refuses
  return name !== '' && name !== '.' && name !== '..' && !name.startsWith('.') && !/[/\\\u0000-\u001f\u007f]/.test(name);
}

async function fetchBases() {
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
  /** @type {ProgramFiles['bases']} */
  const fetched = [];
  for (const base of results) if (base !== null) fetched.push(base);
  return fetched;
}

/** @returns {Promise<ProgramFiles>} */
export async function fetchProgramFiles() {
  const logo = fetchBytes('varilogo').catch(function () { return null; });
  const bases = fetchBases();
  return { logo: await logo, bases: await bases };
}

/** @param {FileSystem} fs @param {ProgramFiles} files */
export function writeProgramFiles(fs, files) {
  fs.mkdir('/site');
  if (files.logo !== null) fs.writeFile('/site/varilogo', files.logo);
  fs.mkdir('/bases');
  for (const base of files.bases) {
    fs.writeFile('/bases/' + base.name, base.bytes);
    fs.chmod('/bases/' + base.name, 0o444);
  }
  fs.chmod('/bases', 0o555);
}
