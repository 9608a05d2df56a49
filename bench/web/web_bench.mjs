// The web build's figures, measured in one run:
//   - a headless frame of the WebAssembly build against the native one: the same scene and
//     script played by the page (?script=..., its frames run back to back, nothing drawn until
//     the end) and by `showcase --headless` (the release build), timed in alternation, round
//     after round; the medians per frame and their ratio (goal: at most 2);
//   - the page's download as the server sends it to a browser that takes gzip (goal: at most
//     8 MB), file by file;
//   - the time from the start of the page's load to its first drawn frame in headless Chromium
//     (the end of the first animation frame after the program reports "running").
//
//     node bench/web/web_bench.mjs --showcase build/release/bin/showcase [--rounds 5]
//
// The page's time is the page's own clock between its "running" and "done" states, which
// bracket the script's frames; the native time is the whole process, start-up included, so the
// ratio leans in the page's favour by the program's start (a few ms against seconds of frames).

import { spawnSync } from 'node:child_process';
import { readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import {
  fail, openPage, prepareRun, runUrl, sourceRoot, waitUntilDone, withServerAndBrowser,
} from '../../tests/web/browser.mjs';

const { options, puppeteer, chromium } = prepareRun({
  showcase: join(sourceRoot, 'build', 'release', 'bin', 'showcase'),
  script: 'tours/showcase.tour',
  rounds: '5',
});
const rounds = Number(options.rounds);
if (!Number.isInteger(rounds) || rounds < 1) fail('--rounds needs a whole number of at least 1');

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// The frames a headless run of the script plays, from its summary line.
function nativeRun() {
  const started = process.hrtime.bigint();
  const run = spawnSync(options.showcase, ['--headless', '--script', options.script,
                                           '--frames', '0'],
                        { encoding: 'utf8', env: { ...process.env, VORNIK_ANALYTICS: 'off' } });
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  if (run.status !== 0) fail(`the native showcase failed: ${run.stderr}`);
  const match = /\((\d+) frames of 1\/60 s\)/.exec(run.stdout);
  if (!match) fail(`the native summary gives no frame count: ${run.stdout.split('\n')[0]}`);
  return { seconds, frames: Number(match[1]) };
}

async function pageRun(browser, server) {
  const page = await openPage(browser, 1280, 900);
  try {
    await page.goto(runUrl(server.url, options.script, 0, 0));
    await waitUntilDone(page, 600000);
    const states = await page.evaluate(() => window.__states);
    const running = states.find((entry) => entry.state === 'running');
    const done = states.find((entry) => entry.state === 'done');
    if (!running || !done) fail(`the page's states were ${JSON.stringify(states)}`);
    return (done.at - running.at) / 1000;
  } finally {
    await page.close();
  }
}

// Loads the page unscripted (as a phone opens it) and times its first drawn frame: the end of
// the first animation frame that runs once the program says "running".
async function firstFrame(browser, server) {
  const page = await openPage(browser, 1280, 900);
  try {
    await page.evaluateOnNewDocument(() => {
      const original = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (callback) => original((time) => {
        callback(time);
        if (window.__firstFrame === undefined &&
            document.documentElement.dataset.state === 'running') {
          window.__firstFrame = performance.now();
        }
      });
    });
    await page.goto(`${server.url}index.html`);
    await page.waitForFunction(() => window.__firstFrame !== undefined,
                               { timeout: 120000, polling: 50 });
    return await page.evaluate(() => window.__firstFrame);
  } finally {
    await page.close();
  }
}

const native = [];
const wasm = [];
const loads = [];
let frames = 0;
await withServerAndBrowser({ ...options, puppeteer, chromium }, async (server, browser) => {
  // One of each untimed, so neither side pays for a cold cache in the figures.
  frames = nativeRun().frames;
  await pageRun(browser, server);
  for (let round = 0; round < rounds; ++round) {
    native.push(nativeRun().seconds);
    wasm.push(await pageRun(browser, server));
    loads.push(await firstFrame(browser, server));
  }
});

const nativeFrame = (median(native) / frames) * 1000;
const wasmFrame = (median(wasm) / frames) * 1000;
console.log(`web benchmark: ${options.script}, ${frames} frames, ${rounds} rounds in ` +
            'alternation, medians');
console.log(`  headless frame: native ${nativeFrame.toFixed(3)} ms, wasm ` +
            `${wasmFrame.toFixed(3)} ms; wasm/native ${(wasmFrame / nativeFrame).toFixed(2)}x ` +
            '(goal <= 2x)');

let raw = 0;
let packed = 0;
const files = [];
for (const name of ['index.html', 'showcase.js', 'showcase.wasm', 'showcase.data']) {
  const bytes = readFileSync(join(options.page, name));
  // As the server sends it: gzip level 6 (scripts/web_server.py).
  const size = gzipSync(bytes, { level: 6 }).length;
  raw += statSync(join(options.page, name)).size;
  packed += size;
  files.push(`${name} ${(size / 1e6).toFixed(2)}`);
}
console.log(`  download: ${(packed / 1e6).toFixed(2)} MB gzip (goal <= 8 MB), ` +
            `${(raw / 1e6).toFixed(2)} MB as built; gzip MB: ${files.join(', ')}`);
console.log(`  load to first drawn frame: ${median(loads).toFixed(0)} ms ` +
            `(${loads.map((value) => value.toFixed(0)).join(', ')})`);
