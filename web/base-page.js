// The teachers' page: a word-base source checked as it is typed by the word-base tool's
// own checks (base-tool.js, built from the same code as varilexe-base), its messages
// beside their lines, sentences from the program's own generator, and the compiled
// base to download or to open on drive D: of the program. A source with errors gives
// no base.
'use strict';

var varilexeBasePage = (function () {
  const DraftKey = 'varilexe-base-source';
  const SampleCount = 8;

  const sourceElement = document.getElementById('source');
  const notesElement = document.getElementById('notes');
  const nameElement = document.getElementById('base-name');
  const countsElement = document.getElementById('counts');
  const messagesText = document.getElementById('messages-text');
  const samplesElement = document.getElementById('samples');
  const samplesNote = document.getElementById('samples-note');
  const moreSamples = document.getElementById('more-samples');
  const downloadButton = document.getElementById('download-base');
  const openOnD = document.getElementById('open-on-d');
  const sourceFile = document.getElementById('source-file');
  const messageElement = document.getElementById('page-message');

  let tool = null;
  let sourceName = null;  // the opened text's name, for the messages
  let base = null;  // { name, bytes } of the last source without errors
  let seed = 1;

  // The name the base is written under: eight characters at most, and .VLX.
  function baseFileName() {
    const name = nameElement.value.trim().toUpperCase().replace(/\.VLX$/, '') || 'MABASE';
    return name + '.VLX';
  }

  function writeInput(texts) {
    const sizes = texts.map(function (text) { return tool.lengthBytesUTF8(text); });
    const total = sizes.reduce(function (a, b) { return a + b; }, 0);
    let place = tool._varilexe_base_input(total + 1);
    texts.forEach(function (text, i) {
      tool.stringToUTF8(text, place, sizes[i] + 1);
      place += sizes[i];
    });
    return sizes;
  }

  function compile() {
    if (tool === null) return;
    const source = sourceElement.value;
    const shownName = sourceName || baseFileName().replace(/\.VLX$/, '.txt');
    const sizes = writeInput([source, baseFileName(), shownName]);
    const report = JSON.parse(tool.UTF8ToString(tool._varilexe_base_compile(sizes[0], sizes[1], sizes[2])));
    const size = tool._varilexe_base_records_size();
    base = report.errors === 0 && size > 0
      ? { name: baseFileName(), bytes: tool.HEAPU8.slice(tool._varilexe_base_records(), tool._varilexe_base_records() + size) }
      : null;
    showReport(source, report);
    showSamples();
    try { localStorage.setItem(DraftKey, source); } catch (error) { /* the draft is not kept */ }
  }

  function showReport(source, report) {
    const lineCount = source.split('\n').length;
    const notes = Array.from({ length: lineCount }, function () { return []; });
    for (const message of report.messages)
      if (message.line >= 1 && message.line <= lineCount) notes[message.line - 1].push(message);
    notesElement.replaceChildren(...notes.map(function (messages) {
      const line = document.createElement('div');
      if (messages.length > 0) {
        line.className = messages.some(function (m) { return m.error; }) ? 'error' : 'warning';
        line.textContent = messages.map(function (m) { return (m.error ? 'erreur : ' : 'attention : ') + m.message; }).join(' · ');
        line.title = line.textContent;
      }
      return line;
    }));
    notesElement.scrollTop = sourceElement.scrollTop;
    countsElement.textContent = report.errors === 0
      ? baseFileName() + '\u00a0: ' + report.groups + ' groupes, ' + report.counts
      : report.counts + '\u00a0: la base n’est pas faite tant qu’il reste des erreurs.';
    countsElement.className = 'counts ' + (report.errors === 0 ? 'good' : 'bad');
    messagesText.textContent = report.text;
    downloadButton.disabled = openOnD.disabled = base === null;
  }

  function showSamples() {
    samplesElement.replaceChildren();
    moreSamples.disabled = base === null;
    if (base === null) {
      samplesNote.textContent = 'Les phrases viennent quand la base n’a plus d’erreur.';
      return;
    }
    const sentences = JSON.parse(tool.UTF8ToString(tool._varilexe_base_samples(SampleCount, seed)));
    if (sentences === null) {
      samplesNote.textContent = 'Le programme refuserait cette base comme incomplète : chaque catégorie doit avoir au moins un groupe de mots.';
      moreSamples.disabled = true;
      return;
    }
    samplesNote.textContent = '';
    for (const sentence of sentences) {
      const item = document.createElement('li');
      item.textContent = sentence;
      samplesElement.appendChild(item);
    }
  }

  let pending = 0;
  function compileSoon() {
    // Until the new text is checked, the base of the old one is no longer offered.
    base = null;
    downloadButton.disabled = openOnD.disabled = true;
    clearTimeout(pending);
    pending = setTimeout(compile, 150);
  }

  async function loadExample() {
    try {
      const response = await fetch('exemple-base.txt');
      if (!response.ok) throw new Error(response.status);
      sourceElement.value = await response.text();
      sourceName = 'exemple-base.txt';
      compile();
    } catch (error) {
      messageElement.textContent = 'L’exemple n’a pas pu être chargé.';
    }
  }

  function downloadBase() {
    if (base === null) return;
    const url = URL.createObjectURL(new Blob([base.bytes], { type: 'application/octet-stream' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = base.name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  }

  // Kept where the program's page takes its bases from, then the program.
  async function openBaseOnD() {
    if (base === null) return;
    const kept = base;
    const db = await varilexeBaseStorage.open();
    if (db === null || !(await varilexeBaseStorage.put(db, kept.name, kept.bytes))) {
      messageElement.textContent = 'Le navigateur ne garde pas les bases (stockage refusé ou plein)\u00a0: ' +
                                   'téléchargez la base, puis ouvrez-la dans le programme avec «\u00a0Ouvrir une base…\u00a0».';
      return;
    }
    if ('BroadcastChannel' in window) new BroadcastChannel(varilexeBaseStorage.channelName).postMessage(kept);
    window.location.href = './';
  }

  function start() {
    if (typeof WebAssembly !== 'object' || typeof createBaseTool !== 'function') return failed();
    createBaseTool({ locateFile: function (path) { return path; }, print: function () {}, printErr: function () {} })
      .then(function (module) {
        tool = module;
        let draft = null;
        try { draft = localStorage.getItem(DraftKey); } catch (error) { /* no draft */ }
        if (draft !== null && draft !== '') {
          sourceElement.value = draft;
          compile();
        } else {
          loadExample();
        }
      }, failed);
  }

  function failed() {
    messageElement.textContent = 'L’outil des bases n’a pas pu être chargé\u00a0: ce navigateur n’exécute pas WebAssembly, ou un fichier du site manque.';
  }

  sourceElement.addEventListener('input', compileSoon);
  sourceElement.addEventListener('scroll', function () { notesElement.scrollTop = sourceElement.scrollTop; });
  nameElement.addEventListener('input', compileSoon);
  document.getElementById('load-example').addEventListener('click', loadExample);
  document.getElementById('open-source').addEventListener('click', function () { sourceFile.click(); });
  sourceFile.addEventListener('change', async function () {
    const file = sourceFile.files[0];
    sourceFile.value = '';
    if (!file) return;
    sourceElement.value = await file.text();
    sourceName = file.name;
    compile();
  });
  moreSamples.addEventListener('click', function () {
    seed = (seed * 7919 + Date.now()) % 32768;
    showSamples();
  });
  downloadButton.addEventListener('click', downloadBase);
  openOnD.addEventListener('click', openBaseOnD);

  return { start: start, failed: failed };
})();
