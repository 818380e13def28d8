// The page at rest: while the editor waits for a key, the browser draws a frame only
// when the blinking cursor changes, and no more often than that.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useSite, intoEditor } from './support/site.mjs';

const site = useSite();

test('waiting in the editor, the page begins no frame beyond the cursor\'s blinks', async () => {
  const program = await site.open();
  await intoEditor(program);
  await program.page.waitForTimeout(600);

  // Each blink is one change of the cursor's style; anything else drawing on its own
  // (the text field's caret, an animation) shows as frames beyond those changes.
  await program.page.evaluate(() => {
    window.cursorChanges = 0;
    new MutationObserver(() => { window.cursorChanges += 1; })
      .observe(document.querySelector('.cursor'), { attributes: true, attributeFilter: ['style'] });
  });
  const browser = site.browser;
  await browser.startTracing(program.page, { categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline.frame'] });
  await program.page.waitForTimeout(3000);
  const trace = JSON.parse((await browser.stopTracing()).toString());
  const changes = await program.page.evaluate(() => window.cursorChanges);
  const frames = (trace.traceEvents || trace).filter((event) => event.name === 'BeginMainThreadFrame').length;
  assert.ok(changes >= 2, `the cursor blinks (${changes} changes in 3 s)`);
  // One frame may be under way when the trace starts.
  assert.ok(frames <= changes + 1, `${frames} frames begun for ${changes} changes of the cursor`);
  await program.page.close();
});
