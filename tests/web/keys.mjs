// Every key the calculator or one of its boxes answers, and a few it ignores: how Playwright
// presses it, the key text the terminal gives for it, and how often the random scripts draw it
// (the weights of the soak's key table).

const F = (n) => '\0' + String.fromCharCode(58 + n);

function characters(chars, weight) {
  return [...chars].map((c) => ({ press: c, text: c, weight }));
}

export const everyKey = [
  ...characters('09', 5),
  ...characters('12345678', 3),
  ...characters('.', 4),
  ...characters('+', 20),
  ...characters('-', 8),
  ...characters('=', 4),
  ...characters('*/', 2),
  ...characters('%xqOiNrlhmPn', 1),
  ...characters('sTy', 3),
  ...characters('#G', 1),
  // Tax in and out, and the item count.
  ...characters('Vu', 1),
  ...characters('K', 0.5),
  ...characters('w', 0.5),
  ...characters('AbCdEf', 0.5),
  ...characters('a', 0.5),
  ...characters(' ', 0.3),
  // The keypad with NumLock on (Playwright holds Shift for it) and off.
  { press: 'Shift+Numpad7', text: '7', weight: 1 },
  { press: 'Shift+NumpadDecimal', text: '.', weight: 1 },
  { press: 'Numpad8', text: '\0\x48', weight: 0.3 },
  { press: 'NumpadAdd', text: '+', weight: 3 },
  { press: 'NumpadSubtract', text: '-', weight: 1 },
  { press: 'NumpadMultiply', text: '*', weight: 0.5 },
  { press: 'NumpadDivide', text: '/', weight: 0.5 },
  { press: 'NumpadEnter', text: '\r', weight: 1 },
  { press: 'Tab', text: '\t', weight: 0.3 },
  { press: 'Backspace', text: '\b', weight: 0.3 },
  ...[1, 2, 3, 4, 5, 6, 7, 10].map((n) => ({ press: `F${n}`, text: F(n), weight: 0.7 })),
  { press: 'Enter', text: '\r', weight: 1 },
  { press: 'Escape', text: '\x1b', weight: 1 },
  { press: 'ArrowUp', text: '\0\x48', weight: 3 },
  { press: 'ArrowDown', text: '\0\x50', weight: 2 },
  { press: 'PageUp', text: '\0\x49', weight: 1 },
  { press: 'PageDown', text: '\0\x51', weight: 0.7 },
  { press: 'Home', text: '\0\x47', weight: 0.3 },
  { press: 'End', text: '\0\x4f', weight: 0.5 },
  { press: 'F8', text: F(8), weight: 0.02 },
  { press: 'F9', text: F(9), weight: 1 },
  { press: 'Alt+c', text: '\0\x2e', weight: 0.3 },
  { press: 'Alt+F10', text: '\0\x71', weight: 0.02 },
  { press: 'Alt+v', text: '\0\x2f', weight: 0.5 },
  { press: 'Alt+r', text: '\0\x13', weight: 0.3 },
  { press: 'ArrowLeft', text: '\0\x4b', weight: 0.3 },
  { press: 'ArrowRight', text: '\0\x4d', weight: 0.3 },
];

// A small generator of its own, so that a seed gives the same script on every machine.
export function randomFrom(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export function drawKey(random, table = everyKey) {
  const total = table.reduce((sum, key) => sum + key.weight, 0);
  let at = random() * total;
  for (const key of table) {
    at -= key.weight;
    if (at < 0) return key;
  }
  return table[table.length - 1];
}
