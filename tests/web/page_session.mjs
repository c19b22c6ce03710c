// The web page in Debian's Chromium, headless, driven by playwright-core: what
// the tests and the benchmark share. The screen is read back from the page's
// own cells, as the player sees them (text and computed colours).
import { chromium } from 'playwright-core';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { pathToFileURL } from 'node:url';

// The page build (the web preset's build folder) and the browser, from the
// environment the lane sets; the defaults are the lane's.
export const pageFolder = process.env.PARTIALSHIFT_PAGE ?? new URL('../../build/web/page', import.meta.url).pathname;
export const singleFilePage = pathToFileURL(`${pageFolder}/partialshift.html`).href;
const chromiumPath = process.env.CHROMIUM ?? '/usr/bin/chromium';

export const colours = {
  black: 'rgb(0, 0, 0)',
  blue: 'rgb(0, 0, 170)',
  red: 'rgb(170, 0, 0)',
  lightGrey: 'rgb(170, 170, 170)',
};

// The split build as a web server hands it out, on a port of its own, for
// the time `work(url, asked)` takes; `asked` lists the paths requested.
export async function servingSplitBuild(work) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  const asked = [];
  const server = createServer(async (request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname.replace(/^\/$/, '/partialshift.html');
    asked.push(name);
    try {
      const body = await readFile(`${pageFolder}/serve${name}`);
      response.writeHead(200, { 'Content-Type': types[name.slice(name.lastIndexOf('.'))] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  try {
    await work(`http://127.0.0.1:${server.address().port}/`, asked);
  } finally {
    server.close();
  }
}

export function launch() {
  return chromium.launch({ executablePath: chromiumPath });
}

export class pageSession {
  // Opens the page at this address in a window of this size and waits for the
  // first screen. Errors of the page's script fail the session.
  static async open(browser, url = singleFilePage, viewport = { width: 1280, height: 800 }) {
    const page = await browser.newPage({ viewport });
    const session = new pageSession(page);
    page.on('pageerror', (e) => session.errors.push(e.message + (process.env.PAGE_STACKS ? e.stack : '')));
    await page.goto(url);
    await session.settle();
    return session;
  }

  constructor(page) {
    this.page = page;
    this.errors = [];
    this.shown = null;
  }

  // Until the program has taken every key and waits for the next, or has
  // ended; then `shown` is the screen as it stands.
  async settle() {
    await this.page.waitForFunction(() => window.partialshift && window.partialshift.shows > 0 &&
                                          window.partialshift.idle());
    this.shown = await this.screen();
  }

  async type(text) {
    await this.page.keyboard.type(text);
    await this.settle();
  }

  async press(key) {
    await this.page.keyboard.press(key);
    await this.settle();
  }

  // Types an entry and Enter.
  async enter(entry) {
    if (entry !== '') await this.page.keyboard.type(entry);
    await this.press('Enter');
  }

  // Text pasted into the page, as the browser hands it over.
  async paste(text) {
    await this.page.evaluate((text) => {
      const data = new DataTransfer();
      data.setData('text/plain', text);
      document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
    }, text);
    await this.settle();
  }

  // The whole screen as it stands: every cell's text and colours, the cursor.
  async screen() {
    return new screenSnapshot(await this.page.evaluate(() => {
      const rows = [];
      for (let r = 1; r <= 25; ++r) {
        const row = [];
        for (let c = 1; c <= 80; ++c) row.push(window.partialshift.cellAt(r, c));
        rows.push(row);
      }
      return { rows, cursor: window.partialshift.cursorAt() };
    }));
  }

  status() {
    return this.page.evaluate(() => window.partialshift.status);
  }

  close() {
    return this.page.close();
  }
}

export class screenSnapshot {
  constructor({ rows, cursor }) {
    this.rows = rows;
    this.cursor = cursor;
  }

  // Columns first..last of a row: each cell's text and colours.
  cells(row, first = 1, last = 80) {
    return this.rows[row - 1].slice(first - 1, last);
  }

  text(row, first = 1, last = 80) {
    return this.cells(row, first, last).map((c) => c.text).join('');
  }

  // A row's text without its trailing blanks.
  rowText(row) {
    return this.text(row).trimEnd();
  }
}
