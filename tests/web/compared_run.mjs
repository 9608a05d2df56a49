// One script played natively and in the page, their vibrations compared call for call (see
// tour_test.mjs); the page's last frame kept as a screenshot.

import { spawnSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { openPage, runUrl, waitUntilDone } from './browser.mjs';
import { browserCalls, firstDifference } from './on_off_pattern.mjs';

// The native showcase's run of `script` on a phone without amplitude control, as the browser
// calls its bridge calls make; `onOff` as --on-off when given.
export function nativeCalls(showcase, script, frames, seed, traceFile, onOff = '') {
  const native = spawnSync(showcase,
                           ['--headless', '--script', script, '--frames', String(frames),
                            '--seed', String(seed), '--no-amplitude-control', '--trace',
                            traceFile, ...(onOff ? ['--on-off', onOff] : [])],
                           { encoding: 'utf8', env: { ...process.env, VORNIK_ANALYTICS: 'off' } });
  if (native.status !== 0) {
    throw new Error(`the native showcase failed on ${script} (${native.status}): ${native.stderr}`);
  }
  return browserCalls(readFileSync(traceFile, 'utf8'));
}

// Plays `script` in a new page of `browser`; returns the page's calls and the screenshot's
// bytes. Throws with the reason when the runs differ or the page fails.
export async function comparedRun({ browser, server, showcase, artifacts, script, frames, seed,
                                    name, onOff = '' }) {
  const expected = nativeCalls(showcase, script, frames, seed,
                               join(artifacts, `${name}-native-trace.jsonl`), onOff);
  const page = await openPage(browser, 1280, 900);
  try {
    await page.goto(runUrl(server.url, script, frames, seed, onOff));
    await waitUntilDone(page, 240000);
    const recorded = await page.evaluate(() => window.__vibrations);
    // The frozen last frame as the page shows it, drawn at the next animation frame.
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
    const screenshot = await page.screenshot({ path: join(artifacts, `${name}.png`) });
    writeFileSync(join(artifacts, `${name}-calls.json`),
                  JSON.stringify({ page: recorded, native: expected.map((call) => call.pattern) }));
    const difference = firstDifference(recorded, expected);
    if (difference) throw new Error(`${script}: ${difference}`);
    return { recorded, screenshot };
  } finally {
    await page.close();
  }
}
