'use strict';
// The play-script language of the desktop driver (README "Scripts"), read as the driver reads it,
// so that a script means the same under the page's player: the same commands, the same limits and
// the same messages for a line that is wrong.
//   parseScript(text) -> { steps, error, errorLine }
// Each step is { kind, line } and, by its kind, frames, x and y (view points, as single-precision
// floats), finger or path. `error` is '' when the whole script was understood; otherwise steps is
// empty and errorLine is the line with what is wrong.

const FRAMES_PER_SECOND = 60;
// A script is for playing a scene, not for running a day; this keeps a typo from hanging a run.
const MAX_WAIT_SECONDS = 3600;
const MAX_FINGER = 10;
const FINGER_RULE = 'a finger is a whole number from 1 to 10';
const FLOAT_MAX = 3.4028234663852886e38;
// The whitespace between words (C's isspace): the driver's reading splits at these only.
const SPACES = /[ \t\n\v\f\r]+/;
// A decimal number as the driver reads one: an optional minus, digits with an optional point,
// an optional exponent; the whole word.
const DECIMAL = /^-?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][-+]?[0-9]+)?$/;
const WHOLE = /^-?[0-9]+$/;
const BARE_COMMANDS = ['back', 'background', 'foreground', 'quit'];

// A finite number, or null. A word whose value lies beyond a double's range either way (an
// overflow, or digits that are not all zero rounded to zero) is not a number to the driver either.
function parseNumber(word) {
  if (!DECIMAL.test(word))
    return null;
  const value = Number(word);
  if (!Number.isFinite(value))
    return null;
  if (value === 0 && /[1-9]/.test(word.replace(/[eE].*$/, '')))
    return null;
  return value;
}

function parseFinger(word) {
  if (!WHOLE.test(word))
    return null;
  const value = Number(word);
  return value >= 1 && value <= MAX_FINGER ? value : null;
}

function parseScript(text) {
  const steps = [];
  const lines = String(text).split('\n');
  // As a line reader does: a last line break ends the last line, it starts none.
  if (lines.length > 0 && lines[lines.length - 1] === '')
    lines.pop();
  for (let number = 1; number <= lines.length; ++number) {
    let line = lines[number - 1];
    const hash = line.indexOf('#');
    if (hash >= 0)
      line = line.slice(0, hash);
    const parts = line.split(SPACES).filter((word) => word !== '');
    if (parts.length === 0)
      continue;
    const fail = (what) => ({ steps: [], error: what, errorLine: number });
    const command = parts[0];
    const step = { kind: null, line: number };
    if (command === 'wait' || command === 'frames') {
      const amount = parts.length === 2 ? parseNumber(parts[1]) : null;
      if (amount === null || amount < 0)
        return fail(command + ' needs one number of ' + (command === 'wait' ? 'seconds' : 'frames'));
      if (command === 'wait') {
        if (amount > MAX_WAIT_SECONDS)
          return fail('wait is limited to an hour');
        step.frames = Math.max(1, Math.round(amount * FRAMES_PER_SECOND));
      } else {
        if (amount !== Math.floor(amount) || amount < 1 || amount > MAX_WAIT_SECONDS * FRAMES_PER_SECOND)
          return fail('frames needs a whole number from 1 to 216000');
        step.frames = amount;
      }
      step.kind = 'frames';
    } else if (['tap', 'down', 'move', 'up'].includes(command)) {
      const tap = command === 'tap';
      const x = parts.length < 3 ? null : parseNumber(parts[1]);
      const y = parts.length < 3 ? null : parseNumber(parts[2]);
      if (parts.length > (tap ? 3 : 4) || x === null || y === null)
        return fail(tap ? 'tap needs a view point: X Y' : command + ' needs a view point and may name a finger: X Y [FINGER]');
      // A coordinate beyond a float's range would reach the game as infinity.
      if (Math.abs(x) > FLOAT_MAX || Math.abs(y) > FLOAT_MAX)
        return fail(command + ' has a view point out of range');
      step.x = Math.fround(x);
      step.y = Math.fround(y);
      step.finger = 1;
      if (parts.length === 4) {
        step.finger = parseFinger(parts[3]);
        if (step.finger === null)
          return fail(FINGER_RULE);
      }
      step.kind = command;
    } else if (command === 'cancel') {
      if (parts.length > 2)
        return fail('cancel takes at most a finger: cancel [FINGER]');
      step.finger = parts.length === 2 ? parseFinger(parts[1]) : 1;
      if (step.finger === null)
        return fail(FINGER_RULE);
      step.kind = 'cancel';
    } else if (BARE_COMMANDS.includes(command)) {
      if (parts.length !== 1)
        return fail(command + ' takes nothing');
      step.kind = command;
    } else if (command === 'screenshot' || command === 'state') {
      if (parts.length !== 2)
        return fail(command + ' needs one file name');
      step.kind = command;
      step.path = parts[1];
    } else {
      return fail('unknown command "' + command + '"');
    }
    steps.push(step);
  }
  return { steps, error: '', errorLine: 0 };
}

// The steps of a script the test writes itself, line by line; a mistake in it is the test's own.
function scriptSteps(lines) {
  const script = parseScript(lines.join('\n'));
  if (script.error)
    throw new Error('line ' + script.errorLine + ': ' + script.error);
  return script.steps;
}

module.exports = { parseScript, scriptSteps };
