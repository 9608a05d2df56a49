// What the browser's vibrator must be called with for a native run: the bridge's calls of a
// trace (showcase --headless --no-amplitude-control --trace FILE) turned into the
// navigator.vibrate patterns the web page sends for them.
//
// Without amplitude control the bridge sends Android's on/off timings: createWaveform(timings,
// repeat), whose durations alternate off and on starting with off, then vibrate(effect); or
// createOneShot(duration, amplitude). The browser's pattern alternates on and off starting with
// on: zero durations drop out, neighbours of one state are one duration, and the pattern opens
// with an on duration, 0 when the waveform starts off. A cancel is navigator.vibrate(0), which
// the recorder notes as [0].

// The browser pattern of Android's off-first on/off timings.
export function browserPattern(timings) {
  const pattern = [0];
  let on = true; // the state of the pattern's last duration
  timings.forEach((duration, index) => {
    if (!Number.isInteger(duration) || duration < 0) {
      throw new Error(`timing ${index} is ${JSON.stringify(duration)}, not a duration in ms`);
    }
    if (duration === 0) return;
    const stepOn = index % 2 === 1;
    if (stepOn !== on) {
      pattern.push(0);
      on = stepOn;
    }
    pattern[pattern.length - 1] += duration;
  });
  return pattern;
}

// The browser calls a trace's bridge calls make, in order: {pattern, frame, t} each.
export function browserCalls(traceText) {
  const calls = [];
  let prepared = null; // the effect made by the last create call, played by vibrate(effect)
  traceText.split('\n').forEach((line, index) => {
    if (!line.trim()) return;
    let event;
    try {
      event = JSON.parse(line);
    } catch (error) {
      throw new Error(`trace line ${index + 1} is not JSON: ${error.message}`);
    }
    if (event.event !== 'android' || !event.call) return;
    const where = `trace line ${index + 1} (frame ${event.frame})`;
    switch (event.call) {
      case 'createWaveform':
        if (event.amplitudes !== undefined) {
          throw new Error(`${where}: a waveform with amplitudes; the trace must come from a ` +
                          'phone without amplitude control (--no-amplitude-control)');
        }
        if (event.repeat !== -1) {
          // The page replays a repeating pattern at each pass, at times its frames decide;
          // the tours compared here play none.
          throw new Error(`${where}: a repeating waveform (repeat ${event.repeat}) cannot be ` +
                          'compared call for call');
        }
        prepared = browserPattern(event.timings);
        break;
      case 'createOneShot':
        prepared = event.amplitude === 0 ? [0] : [event.duration];
        break;
      case 'vibrate':
        if (prepared === null) {
          throw new Error(`${where}: vibrate with no effect made before it`);
        }
        calls.push({ pattern: prepared, frame: event.frame, t: event.t });
        prepared = null;
        break;
      case 'cancel':
        calls.push({ pattern: [0], frame: event.frame, t: event.t });
        break;
      case 'createPredefined':
      case 'createComposition':
        throw new Error(`${where}: ${event.call} is not played on a phone without amplitude ` +
                        'control; the trace is not of one');
      default:
        break; // questions asked of the phone (hasVibrator, ...) send nothing
    }
  });
  return calls;
}

// The first difference between the browser's recorded calls and the expected ones, as a
// sentence, or '' when they are the same call for call.
export function firstDifference(recorded, expected) {
  const count = Math.min(recorded.length, expected.length);
  for (let i = 0; i < count; ++i) {
    if (JSON.stringify(recorded[i]) !== JSON.stringify(expected[i].pattern)) {
      return `call ${i + 1} of ${expected.length} (native frame ${expected[i].frame}, ` +
             `t ${expected[i].t.toFixed(3)} s): the page vibrated ${JSON.stringify(recorded[i])}, ` +
             `the native run ${JSON.stringify(expected[i].pattern)}`;
    }
  }
  if (recorded.length !== expected.length) {
    const extra = recorded.length > expected.length
      ? `the page's call ${count + 1} was ${JSON.stringify(recorded[count])}`
      : `the native run's call ${count + 1} was ${JSON.stringify(expected[count].pattern)} ` +
        `(frame ${expected[count].frame})`;
    return `the page vibrated ${recorded.length} times, the native run ${expected.length}; ${extra}`;
  }
  return '';
}
