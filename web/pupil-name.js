// @ts-check
// The pupil's name, typed in the page's field « Nom de l'élève » and kept on this
// device: one line above what the page prints or saves of a text, so that a class's
// sheets are told apart. The program's own printout is unchanged.

const NameKey = 'varilexe-eleve';

export function createPupilName() {
  const field = /** @type {HTMLInputElement} */ (document.getElementById('pupil-name'));
  try {
    field.value = localStorage.getItem(NameKey) || '';
  } catch (error) { /* kept for this visit only */ }
  field.addEventListener('input', function () {
    try {
      localStorage.setItem(NameKey, field.value);
    } catch (error) { /* kept for this visit only */ }
  });

  return {
    // The text with the name's line above it, or the text alone when no name is given.
    /** @param {string} text */
    above: function (text) {
      const name = field.value.trim().replace(/\s+/g, ' ');
      return name === '' ? text : 'Nom de l’élève\u00a0: ' + name + '\n' + text;
    },
  };
}
