// @ts-check
// The site's files that the program reads, put in its file system: the logo in /site
// before it starts, the bases of bases/ (drive C:, read-only) in /bases once fetched,
// while the logo shows. The bases are those that bases/index.txt names; a name that
// cannot be fetched is left out, and a name holding a path is never fetched. Each base
// is put there under the DOS name the program gives it, as on drive D:, so that no name
// in the file system is one its own objects use (hasOwnProperty, constructor...); a name
// that no base's name can be made of is left out.
import { newDosName } from './drive-names.js';

/** @typedef {import('./types').FileSystem} FileSystem */
/** @typedef {import('./types').Program} Program */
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

/** Once the program can be asked for names, in the order of bases/index.txt.
 *  @param {Program} program @param {Base[]} bases */
export function writeBases(program, bases) {
  const fs = program.FS;
  /** @type {string[]} */
  const taken = [];
  fs.chmod('/bases', 0o755);
  for (const base of bases) {
    const dosName = newDosName(program, base.name, taken);
    if (dosName === '') {
      console.warn('VARILEXE\u00a0: la base «\u00a0' + base.name + '\u00a0» de bases/index.txt ne peut pas recevoir ' +
                   'de nom sur le lecteur C (il lui faut l’extension .VLX)\u00a0: elle est laissée de côté.');
      continue;
    }
    taken.push(dosName);
    fs.writeFile('/bases/' + dosName, base.bytes);
    fs.chmod('/bases/' + dosName, 0o444);
  }
  fs.chmod('/bases', 0o555);
}
