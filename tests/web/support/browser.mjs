// Headless Chromium (Debian's) driven through the DevTools protocol, and the page's
// program seen through its test hooks: every key is a real key event.
import { chromium } from 'playwright-core';

export const chromiumPath = process.env.VARILEXE_CHROMIUM || '/usr/bin/chromium';

export async function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
           '--disable-sync'],
  });
}

// A fixed clock, and a random source that gives only zeros: the program then draws the
// same text at every start, the one the clock alone seeds, as on the terminal.
export async function fixTime(page, time) {
  await page.clock.setFixedTime(time);
  await page.addInitScript(() => {
    crypto.getRandomValues = (array) => array.fill(0);
  });
}

export class Varilexe {
  constructor(page) {
    this.page = page;
    this.errors = [];
    page.on('pageerror', (error) => this.errors.push(error.message));
  }

  // time: a fixed clock (a Date) and no randomness (fixTime), so that the program draws
  // the same text every time.
  static async open(browser, url, { viewport = { width: 1024, height: 640 }, time = null } = {}) {
    const page = await browser.newPage({ viewport });
    if (time !== null) await fixTime(page, time);
    const program = new Varilexe(page);
    await page.goto(url);
    await program.idle();
    return program;
  }

  // Until the program waits for a key with none left to read.
  async idle(timeout = 30000) {
    await this.page.waitForFunction(() => window.varilexe && window.varilexe.waiting(), null, { timeout, polling: 5 });
  }

  // Each key pressed once the program waits for it, as a user types.
  async press(...keys) {
    for (const key of keys) {
      await this.page.keyboard.press(key);
      await this.idle();
    }
  }

  async type(text) {
    for (const character of text) await this.press(character);
  }

  async screen() {
    return this.page.evaluate(() => window.varilexe.screen());
  }

  // length characters from the 1-based column of the 1-based row.
  async text(column, row, length) {
    const rows = await this.screen();
    return rows[row - 1].slice(column - 1, column - 1 + length);
  }

  async attribute(column, row) {
    return this.page.evaluate(([c, r]) => window.varilexe.attribute(c, r), [column, row]);
  }

  async contains(text) {
    return (await this.screen()).some((row) => row.includes(text));
  }

  async dump() {
    return '\n' + (await this.screen()).join('\n');
  }

  // Fails with the screen as it stands when the text does not come.
  async waitForText(text, timeout = 30000) {
    try {
      await this.page.waitForFunction((t) => window.varilexe.screen().some((row) => row.includes(t)), text,
                                      { timeout, polling: 20 });
    } catch (error) {
      throw new Error(`"${text}" never came on the screen:` + await this.dump());
    }
  }
}
