// A material saved while the page is open reaches it: the server watches a copy of the assets
// folder, a material of it is rewritten, and the page's player reloads it through
// web_reload_material, which the page reports in its status lines. An edit that is no material
// is refused with the reason, the last good version kept.

import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import {
  artifactsFolder, ensureFolder, openPage, prepareRun, runUrl, waitUntilDone,
  withServerAndBrowser,
} from './browser.mjs';

const { options, puppeteer, chromium } = prepareRun({ artifacts: artifactsFolder });
ensureFolder(options.artifacts);

const copy = mkdtempSync(join(tmpdir(), 'vornik-web-reload-'));
const assets = join(copy, 'assets');
cpSync(options.assets, assets, { recursive: true });
const material = join(assets, 'haptics', 'tap.json');
// The copy goes however the test ends, a failure's exit included.
process.on('exit', () => rmSync(copy, { recursive: true, force: true }));

// The page's status lines, each {text, problem}.
const statusLines = (page) => page.evaluate(() => Array.from(
  document.querySelectorAll('#status > div'),
  (line) => ({ text: line.textContent, problem: line.classList.contains('problem') })));

// The deadline only turns a page that never says it into a message; it is far beyond the second a
// reload takes, so a loaded machine does not fail the test.
async function waitForStatus(page, matches, what) {
  const deadline = Date.now() + 60000;
  while (Date.now() < deadline) {
    const line = (await statusLines(page)).find(matches);
    if (line) return line;
    await new Promise((done) => setTimeout(done, 100));
  }
  throw new Error(`no status line ${what} within 60 s; the page shows ` +
                  JSON.stringify(await statusLines(page)) + '\n' + page.consoleLines.join('\n'));
}

// The server serves the copy, and watches it.
const served = { page: options.page, assets, puppeteer, chromium };
await withServerAndBrowser(served, async (server, browser) => {
  const page = await openPage(browser, 1280, 900);
  await page.goto(runUrl(server.url, 'tours/screens/1-vibrations.tour', 1, 0));
  await waitUntilDone(page, 120000);
  await page.waitForFunction(() => window.__eventSources.some((stream) => stream.readyState === 1),
                             { timeout: 10000 });

  // A good edit: the tap a little longer.
  const text = readFileSync(material, 'utf8');
  const longer = text.replace('[0.03, 0]', '[0.05, 0]');
  if (longer === text) throw new Error('tap.json no longer has the key this test lengthens');
  const saved = Date.now();
  writeFileSync(material, longer);
  const reloaded = await waitForStatus(page, (line) => /^reloaded tap\.json in [1-9]/.test(line.text),
                                       'saying tap.json was reloaded');
  if (reloaded.problem) throw new Error(`the reload is shown as a problem: ${reloaded.text}`);
  console.log(`"${reloaded.text}" ${Date.now() - saved} ms after the save`);

  // A broken edit: refused, saying why, the last good version kept.
  writeFileSync(material, '{"version": 1, "name": "tap", ');
  const refused = await waitForStatus(page, (line) => line.problem && /tap\.json/.test(line.text),
                                      'refusing the broken tap.json');
  if (!/last good version keeps playing/.test(refused.text)) {
    throw new Error(`the refusal does not say the last good version plays on: ${refused.text}`);
  }
  console.log(`"${refused.text}"`);
  await page.screenshot({ path: join(options.artifacts, 'reload.png') });
});
