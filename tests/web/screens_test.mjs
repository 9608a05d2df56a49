// Every page of the showcase, a runner tutorial, the runner's level and the car, each reached by
// a script of assets/tours/screens/ in the page: each must end "done" vibrating as the native
// run does (compared_run.mjs), and its screenshot, kept in the artifacts folder, must differ from
// every other one (a page that draws nothing, or always the same, fails).

import { createHash } from 'node:crypto';
import { readdirSync } from 'node:fs';
import { basename, join } from 'node:path';

import {
  artifactsFolder, ensureFolder, fail, prepareRun, withServerAndBrowser,
} from './browser.mjs';
import { comparedRun } from './compared_run.mjs';

const { options, puppeteer, chromium } = prepareRun({ artifacts: artifactsFolder, showcase: '' });
if (!options.showcase) fail('--showcase: the native showcase program is needed');
const artifacts = ensureFolder(options.artifacts);
const scripts = readdirSync(join(options.assets, 'tours', 'screens'))
  .filter((file) => file.endsWith('.tour')).sort();
if (scripts.length === 0) fail('no scripts in tours/screens');

const problems = [];
const seen = new Map(); // screenshot digest -> the script that drew it
await withServerAndBrowser({ ...options, puppeteer, chromium }, async (server, browser) => {
  for (const file of scripts) {
    const name = `screen-${basename(file, '.tour')}`;
    try {
      const { recorded, screenshot } = await comparedRun({
        browser, server, artifacts, showcase: options.showcase, script: `tours/screens/${file}`,
        frames: 1, seed: 0, name,
      });
      const digest = createHash('sha256').update(screenshot).digest('hex');
      if (seen.has(digest)) {
        problems.push(`${file} looks exactly as ${seen.get(digest)} does`);
      }
      seen.set(digest, file);
      console.log(`${file}: done, ${recorded.length} vibrations as native, ${name}.png`);
    } catch (error) {
      problems.push(error.message);
    }
  }
});
if (problems.length > 0) fail(problems.join('\n'));
console.log(`${scripts.length} screens in ${artifacts}`);
