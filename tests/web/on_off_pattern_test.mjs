// The conversion of a native trace's bridge calls to the browser's patterns, which the page's
// tour test holds the page to: a fault here would make both sides agree on a wrong pattern.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { browserCalls, browserPattern, firstDifference } from './on_off_pattern.mjs';

test('Android timings become on-first browser patterns', () => {
  const cases = [
    // [Android's off-first timings, the browser's on-first pattern]
    [[0, 5], [5]],
    [[10, 5], [0, 10, 5]], // starts off: an on of 0 first
    [[0, 5, 0, 5, 0, 5, 5, 0, 5, 0], [15, 10]], // zeros drop, neighbours of one state join
    [[0, 20, 30, 40], [20, 30, 40]],
    [[0, 0, 0, 7], [7]],
    [[0, 0, 0, 0], [0]], // nothing on at all
    [[], [0]],
    [[3, 0, 4, 6], [0, 7, 6]],
  ];
  for (const [timings, pattern] of cases) {
    assert.deepEqual(browserPattern(timings), pattern, JSON.stringify(timings));
  }
  assert.throws(() => browserPattern([0, -1]), /timing 1/);
  assert.throws(() => browserPattern([0, 2.5]), /timing 1/);
});

test('a trace gives one call per vibrate and per cancel, in order', () => {
  const lines = [
    { t: 0.5, frame: 30, event: 'android', call: 'hasVibrator' },
    { t: 0.5, frame: 30, event: 'android', call: 'createWaveform', timings: [0, 5, 5, 5], repeat: -1 },
    { t: 0.5, frame: 30, event: 'android', call: 'vibrate', effect: true },
    { t: 0.6, frame: 36, event: 'input', action: 'press' },
    { t: 0.7, frame: 42, event: 'android', call: 'cancel' },
    { t: 0.8, frame: 48, event: 'android', call: 'createOneShot', duration: 40, amplitude: 255 },
    { t: 0.8, frame: 48, event: 'android', call: 'vibrate', effect: true },
  ];
  const calls = browserCalls(lines.map((line) => JSON.stringify(line)).join('\n') + '\n');
  assert.deepEqual(calls.map((call) => call.pattern), [[5, 5, 5], [0], [40]]);
  assert.deepEqual(calls.map((call) => call.frame), [30, 42, 48]);
});

test('traces the browser cannot match are refused, saying why', () => {
  const trace = (call) => JSON.stringify({ t: 1, frame: 60, event: 'android', ...call });
  const cases = [
    [{ call: 'createWaveform', timings: [0, 5], amplitudes: [0, 255], repeat: -1 },
     /without amplitude control/],
    [{ call: 'createWaveform', timings: [0, 5, 5], repeat: 1 }, /repeating waveform/],
    [{ call: 'vibrate', effect: true }, /no effect made before it/],
    [{ call: 'createPredefined', id: 0 }, /not played on a phone without amplitude control/],
  ];
  for (const [call, message] of cases) {
    assert.throws(() => browserCalls(trace(call)), message, JSON.stringify(call));
  }
  assert.throws(() => browserCalls('{"t":1,\n'), /trace line 1 is not JSON/);
});

test('differences name the first call that differs', () => {
  const expected = [{ pattern: [5], frame: 30, t: 0.5 }, { pattern: [0], frame: 40, t: 0.66 }];
  assert.equal(firstDifference([[5], [0]], expected), '');
  assert.match(firstDifference([[5], [1]], expected), /call 2 of 2 \(native frame 40/);
  assert.match(firstDifference([[5]], expected), /vibrated 1 times, the native run 2/);
  assert.match(firstDifference([[5], [0], [9]], expected), /page's call 3 was \[9\]/);
});
