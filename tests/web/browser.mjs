// What the web tests and the benchmark share: the server (scripts/web_server.py) on 127.0.0.1,
// Debian's Chromium driven by puppeteer-core (from the build folder's node_modules), and a
// recorder of navigator.vibrate installed before any of the page's scripts run.

import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
export const sourceRoot = resolve(here, '..', '..');

// A test that cannot run here says why on one line and exits with this code, which CTest counts
// as skipped (SKIP_RETURN_CODE).
export const SKIP = 77;

export function skip(reason) {
  console.log(`skipped: ${reason}`);
  process.exit(SKIP);
}

export function fail(message) {
  console.error(`FAILED: ${message}`);
  process.exit(1);
}

// The command line as --name value pairs; flags without a value are true.
export function parseArguments(argv, defaults) {
  const options = { ...defaults };
  for (let i = 0; i < argv.length; ++i) {
    const name = argv[i].replace(/^--/, '');
    if (!(name in defaults)) fail(`unknown option ${argv[i]}`);
    if (typeof defaults[name] === 'boolean') {
      options[name] = true;
    } else {
      if (i + 1 >= argv.length) fail(`${argv[i]} needs a value`);
      options[name] = argv[++i];
    }
  }
  return options;
}

// The folders a web test or the benchmark reads, where the build puts them; --page, --assets
// and --node on the command line stand in for them.
export const buildFolders = {
  page: join(sourceRoot, 'build', 'web', 'page'),
  assets: join(sourceRoot, 'assets'),
  node: join(sourceRoot, 'build', 'web', 'node'),
};
export const artifactsFolder = join(sourceRoot, 'build', 'web', 'artifacts');

// The command line over `buildFolders` and `more`, once the page is known to be built and
// puppeteer and Chromium to be here (or the run is skipped): `options`, `puppeteer`, `chromium`.
export function prepareRun(more = {}) {
  const options = parseArguments(process.argv.slice(2), { ...buildFolders, ...more });
  requirePage(options.page);
  return { options, puppeteer: loadPuppeteer(options.node), chromium: findChromium() };
}

// The server over `page` and `assets` and a browser, for as long as `body(server, browser)`
// runs; both are ended however it ends, and what it throws fails the run with its message.
export async function withServerAndBrowser({ page, assets, puppeteer, chromium }, body) {
  const server = await startServer(page, assets);
  let browser = null;
  let failure = null;
  try {
    browser = await launchBrowser(puppeteer, chromium);
    return await body(server, browser);
  } catch (error) {
    failure = error;
  } finally {
    await browser?.close();
    server.stop();
  }
  return fail(failure.message);
}

// puppeteer-core from the folder scripts/test installs it into (build/web/node), or skipped.
export function loadPuppeteer(nodeFolder) {
  const require = createRequire(join(nodeFolder, 'package.json'));
  try {
    return require('puppeteer-core');
  } catch {
    skip(`puppeteer-core is not installed in ${nodeFolder} (tests/web/install installs it)`);
  }
  return null;
}

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const folder of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = join(folder, name);
      if (existsSync(candidate)) return candidate;
    }
  }
  skip('no chromium on PATH (Debian package chromium) and CHROMIUM is not set');
  return null;
}

// The page folder of the web build, or skipped when it was not built.
export function requirePage(page) {
  if (!existsSync(join(page, 'index.html')) || !existsSync(join(page, 'showcase.wasm'))) {
    skip(`no web build at ${page} (scripts/web --build makes it)`);
  }
}

// Starts the server over `page` and `assets` on a free port of 127.0.0.1.
export function startServer(page, assets) {
  return new Promise((resolvePromise, reject) => {
    const server = spawn('python3', [join(sourceRoot, 'scripts', 'web_server.py'), '--page', page,
                                     '--assets', assets, '--host', '127.0.0.1', '--port', '0'],
                         { stdio: ['ignore', 'pipe', 'pipe'] });
    let output = '';
    let errors = '';
    server.stderr.on('data', (chunk) => { errors += chunk; });
    server.stdout.on('data', (chunk) => {
      output += chunk;
      const match = /serving on (http:\/\/127\.0\.0\.1:\d+\/)/.exec(output);
      if (match) {
        resolvePromise({ url: match[1], stop: () => server.kill() });
      }
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code}): ${errors}`)));
  });
}

// Runs before any script of the page: every navigator.vibrate call is kept (a number as a
// pattern of one) and answered true, as a phone's browser answers. The page's state changes are
// timed too, on the page's clock, and its event streams kept.
const RECORDER = `(() => {
  const calls = [];
  Object.defineProperty(window, '__vibrations', { value: calls });
  const record = function vibrate(pattern) {
    const list = typeof pattern === 'number' ? [pattern] : Array.from(pattern, Number);
    calls.push(list.map((value) => Math.max(0, Math.trunc(value))));
    return true;
  };
  Object.defineProperty(Navigator.prototype, 'vibrate',
                        { value: record, configurable: true, writable: true });
  // The program sets its state through the page's vornikPage.setState, within one task from
  // "running" to "done" in a scripted run: timed as it is called, which no observer could do.
  const states = [];
  Object.defineProperty(window, '__states', { value: states });
  let vornikPage;
  Object.defineProperty(window, 'vornikPage', {
    configurable: true,
    get: () => vornikPage,
    set: (value) => {
      vornikPage = value;
      if (value && typeof value.setState === 'function') {
        const setState = value.setState;
        value.setState = function (state, reason) {
          states.push({ state, at: performance.now() });
          return setState.call(this, state, reason);
        };
      }
    },
  });
  // The page's event streams, so a test knows when the reload channel is open.
  const streams = [];
  Object.defineProperty(window, '__eventSources', { value: streams });
  if (typeof window.EventSource === 'function') {
    const Original = window.EventSource;
    window.EventSource = function EventSource(url, init) {
      const stream = new Original(url, init);
      streams.push(stream);
      return stream;
    };
    window.EventSource.prototype = Original.prototype;
  }
})();`;

// Debian's Chromium, headless, drawing WebGL 2 in software (SwiftShader): there is no GPU here.
export async function launchBrowser(puppeteer, chromium) {
  const profile = mkdtempSync(join(tmpdir(), 'vornik-web-chromium-'));
  const args = [
    '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--ignore-gpu-blocklist', `--user-data-dir=${profile}`,
  ];
  // Chromium refuses to start as root with its sandbox; the project's users are not root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true, args, defaultViewport: null,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page of `width` x `height` CSS pixels with the recorder, its console kept for messages.
export async function openPage(browser, width, height) {
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  await page.evaluateOnNewDocument(RECORDER);
  page.consoleLines = [];
  page.on('console', (message) => page.consoleLines.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => page.consoleLines.push(`pageerror: ${error.message}`));
  return page;
}

// Waits for the page's state to be "done"; "error" (or a timeout) throws with the page's reason
// and the end of its console.
export async function waitUntilDone(page, timeoutMs) {
  try {
    await page.waitForFunction(
      () => ['done', 'error'].includes(document.documentElement.dataset.state),
      { timeout: timeoutMs, polling: 100 });
  } catch (error) {
    const state = await page.evaluate(() => document.documentElement.dataset.state);
    throw new Error(`the page is still "${state}" after ${timeoutMs / 1000} s\n` +
                    page.consoleLines.slice(-20).join('\n'));
  }
  const { state, reason } = await page.evaluate(() => ({
    state: document.documentElement.dataset.state,
    reason: document.getElementById('error')?.textContent || '',
  }));
  if (state === 'error') {
    throw new Error(`the page says "error": ${reason}\n` + page.consoleLines.slice(-20).join('\n'));
  }
}

export function ensureFolder(folder) {
  mkdirSync(folder, { recursive: true });
  return folder;
}

// The URL of a scripted run of the page; `onOff` ("threshold" or "pulse") when given.
export function runUrl(base, script, frames, seed, onOff = '') {
  const query = new URLSearchParams({ script, frames: String(frames), seed: String(seed) });
  if (onOff) query.set('on-off', onOff);
  return `${base}index.html?${query}`;
}
