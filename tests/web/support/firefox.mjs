// Debian's Firefox ESR driven by puppeteer-core over WebDriver BiDi, and the page's
// program seen through the same test hooks as in Chromium: every key a real key event.
import puppeteer from 'puppeteer-core';

export const firefoxPath = process.env.VARILEXE_FIREFOX || '/usr/bin/firefox-esr';

// prefs: more of Firefox's settings.
export async function launchFirefox(prefs = {}) {
  return puppeteer.launch({
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: firefoxPath,
    headless: true,
    // No viewport of puppeteer's own: setFirefoxViewport sets it.
    defaultViewport: null,
    extraPrefsFirefox: { 'browser.shell.checkDefaultBrowser': false, 'datareporting.policy.dataSubmissionEnabled': false,
                         ...prefs },
  });
}

// The page's size and device scale, through WebDriver BiDi's browsingContext.setViewport
// alone: puppeteer's page.setViewport also overrides the screen's orientation, a command
// that the Firefox ESR of Debian 12's first release (140) does not know.
export async function setFirefoxViewport(page, { width, height, deviceScaleFactor = 1 }) {
  await page.mainFrame().browsingContext.setViewport({ viewport: { width, height }, devicePixelRatio: deviceScaleFactor });
}

export class FirefoxVarilexe {
  constructor(page) {
    this.page = page;
    this.errors = [];
    page.on('pageerror', (error) => this.errors.push(error.message));
  }

  static async open(browser, url, { width = 1024, height = 640, deviceScaleFactor = 1 } = {}) {
    const page = await browser.newPage();
    await setFirefoxViewport(page, { width, height, deviceScaleFactor });
    const program = new FirefoxVarilexe(page);
    await page.goto(url);
    await program.idle();
    return program;
  }

  async idle(timeout = 30000) {
    await this.page.waitForFunction(() => window.varilexe && window.varilexe.waiting(), { timeout, polling: 10 });
  }

  async press(...keys) {
    for (const key of keys) {
      await this.page.keyboard.press(key);
      await this.idle();
    }
  }

  async screen() {
    return this.page.evaluate(() => window.varilexe.screen());
  }

  async text(column, row, length) {
    const rows = await this.screen();
    return rows[row - 1].slice(column - 1, column - 1 + length);
  }

  async contains(text) {
    return (await this.screen()).some((row) => row.includes(text));
  }

  async dump() {
    return '\n' + (await this.screen()).join('\n');
  }

  async waitForText(text, timeout = 30000) {
    try {
      await this.page.waitForFunction((t) => window.varilexe.screen().some((row) => row.includes(t)),
                                      { timeout, polling: 20 }, text);
    } catch {
      throw new Error(`"${text}" never came on the screen:` + await this.dump());
    }
  }
}
