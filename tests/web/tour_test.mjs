// The page plays an input script with the same felt patterns as the native showcase: the
// script run headless on a phone without amplitude control (the bridge's on/off path) and in
// the page in headless Chromium; every navigator.vibrate call of the page must equal, call for
// call, what the browser's vibrator makes of the native run's bridge calls. The page's last
// frame and both call lists are kept in the artifacts folder.

import {
  artifactsFolder, ensureFolder, fail, prepareRun, withServerAndBrowser,
} from './browser.mjs';
import { comparedRun } from './compared_run.mjs';

const { options, puppeteer, chromium } = prepareRun({
  artifacts: artifactsFolder,
  showcase: '',
  script: 'tours/showcase.tour',
  frames: '60',
  seed: '0',
  name: 'tour',
  // "pulse" or "threshold": how both play amplitudes on/off; empty for each one's default.
  'on-off': '',
});
if (!options.showcase) fail('--showcase: the native showcase program is needed');
const artifacts = ensureFolder(options.artifacts);

await withServerAndBrowser({ ...options, puppeteer, chromium }, async (server, browser) => {
  const { recorded } = await comparedRun({ browser, server, artifacts, ...options,
                                          onOff: options['on-off'] });
  console.log(`${options.script}: the page vibrated ${recorded.length} times, as the native ` +
              `run on its on/off path${options['on-off'] ? ` (${options['on-off']})` : ''}, ` +
              'call for call');
});
