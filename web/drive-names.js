// @ts-check
// The bases' DOS names on the program's drives, asked of the program itself
// (src/machines/web/UserDriveExports.cpp): the name a file gets when it comes to drive C:
// or D:, and the bases the program lists there. No name on the program's file system is
// anything but a DOS name.

/** @typedef {import('./types').Program} Program */

/** @param {Program} program @param {string} text @param {() => number} ask */
function askProgram(program, text, ask) {
  const size = program.lengthBytesUTF8(text) + 1;
  program.stringToUTF8(text, program._varilexe_names_input(size), size);
  return program.UTF8ToString(ask());
}

// Control characters are in no DOS name, and would cut the lines the program reads.
/** @param {string} name */
// eslint-disable-next-line no-control-regex -- control characters are what it replaces
function plain(name) { return name.replace(/[\u0000-\u001f\u007f]/g, '\ufffd'); }

// The DOS name a file name reads as, or '' when it needs an alias.
/** @param {Program} program @param {string} name */
export function dosNameOf(program, name) {
  return askProgram(program, plain(name), function () { return program._varilexe_dos_name(); });
}

// Whether a name is one the program gives a base on a drive (a DOS name, NAME.VLX).
/** @param {Program} program @param {string} name */
export function isDriveName(program, name) {
  return /\.VLX$/.test(name) && dosNameOf(program, name) === name;
}

// The DOS name of a base that comes to a drive now, or '' when none can be made (a name
// without the bases' extension, "..", an empty name). taken: the DOS names already there.
/** @param {Program} program @param {string} name @param {string[]} taken */
export function newDosName(program, name, taken) {
  return askProgram(program, [plain(name), ...taken].join('\n'), function () { return program._varilexe_user_drive_name(); });
}

// The bases the program lists on the drive, by its own directory search.
/** @param {Program} program @param {'C' | 'D'} drive @returns {Set<string>} */
export function basesOnDrive(program, drive) {
  const listing = program.UTF8ToString(program._varilexe_drive_bases(drive.charCodeAt(0)));
  return new Set(listing.split('\n').filter(function (name) { return name !== ''; }));
}
