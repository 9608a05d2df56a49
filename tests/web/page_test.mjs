// The web host as a person uses the page: progress kept in the browser's storage across a reload,
// analytics recorded only when asked, a phone's finger pressing the page's controls (the first
// finger is the pointer) after the start screen's tap, and parameters the program does not take
// ending in "error" with the reason.

import { openPage, prepareRun, runUrl, waitUntilDone, withServerAndBrowser } from './browser.mjs';

const { options, puppeteer, chromium } = prepareRun();

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
// The store's file as the program sees it, or null.
const storedValues = (page) => page.evaluate(() => {
  try {
    return JSON.parse(Module.FS.readFile('/data/key_values.json', { encoding: 'utf8' }));
  } catch (error) {
    return null;
  }
});
// The analytics events the program wrote, or null for none.
const analyticsEvents = (page) => page.evaluate(() => {
  try {
    return Module.FS.readFile('/data/analytics/events.jsonl', { encoding: 'utf8' });
  } catch (error) {
    return null;
  }
});
const waitUntilRunning = (page) => page.waitForFunction(
  () => document.documentElement.dataset.state === 'running', { timeout: 120000, polling: 100 });

await withServerAndBrowser({ ...options, puppeteer, chromium }, async (server, browser) => {
  // The tour's runner collects crystals; the next visit finds them where the page left them.
  const first = await openPage(browser, 1280, 900);
  await first.goto(runUrl(server.url, 'tours/showcase.tour', 1, 0));
  await waitUntilDone(first, 120000);
  const played = await storedValues(first);
  if (!played || !(played.crystals > 0)) {
    throw new Error(`the tour left no crystals in the store: ${JSON.stringify(played)}`);
  }
  // The runner's levels start the analytics client: off in the browser unless asked.
  if ((await analyticsEvents(first)) !== null) {
    throw new Error('the page recorded analytics without analytics=1');
  }
  await sleep(1500);  // the copy to IndexedDB runs after the frame that wrote
  await first.close();
  const again = await openPage(browser, 1280, 900);
  await again.goto(`${server.url}index.html?frame=desktop`);
  await waitUntilRunning(again);
  const kept = await storedValues(again);
  if (!kept || kept.crystals !== played.crystals) {
    throw new Error(`after a reload the store holds ${JSON.stringify(kept)}, ` +
                    `not the ${played.crystals} crystals the tour collected`);
  }
  console.log(`${kept.crystals} crystals kept across a reload`);
  await again.close();

  // Asked for, the level's start is recorded.
  const asked = await openPage(browser, 1280, 900);
  await asked.goto(runUrl(server.url, 'tours/screens/8-level.tour', 1, 0) + '&analytics=1');
  await waitUntilDone(asked, 120000);
  const events = await analyticsEvents(asked);
  if (!events || !/"event"/.test(events)) {
    throw new Error(`analytics=1 recorded nothing: ${JSON.stringify(events)}`);
  }
  console.log(`analytics=1: ${events.trim().split('\n').length} events recorded`);
  await asked.close();

  // A phone: the start screen takes the first tap, the next is the phone's, on its first page's
  // first button (the top left of the button grid).
  const phone = await openPage(browser, 390, 844);
  await phone.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true,
                            hasTouch: true });
  await phone.goto(`${server.url}index.html?frame=phone&on-off=threshold`);
  await waitUntilRunning(phone);
  await sleep(300);
  await phone.touchscreen.tap(195, 422);
  if (await phone.evaluate(() => !document.getElementById('start').hidden)) {
    throw new Error('the start screen is still up after a tap');
  }
  if ((await phone.evaluate(() => window.__vibrations.length)) !== 0) {
    throw new Error('the start screen\'s tap vibrated: it is the browser\'s gesture, not a press');
  }
  await phone.touchscreen.tap(100, 150);
  await phone.waitForFunction(() => window.__vibrations.length > 0, { timeout: 5000 })
    .catch(() => { throw new Error('a finger on the phone\'s first button played nothing'); });
  console.log(`a finger's tap: navigator.vibrate(${JSON.stringify(
    await phone.evaluate(() => window.__vibrations[0]))})`);
  await phone.close();

  // Parameters the program does not take.
  const wrong = await openPage(browser, 800, 600);
  await wrong.goto(`${server.url}index.html?script=tours/showcase.tour&frames=soon`);
  const reason = await waitUntilDone(wrong, 60000).then(
    () => { throw new Error('frames=soon ran as if it were a number'); },
    (error) => error.message);
  if (!/--frames: 'soon'/.test(reason)) {
    throw new Error(`the error does not name the parameter: ${reason}`);
  }
  console.log(`frames=soon: ${reason.split('\n')[0]}`);
});
