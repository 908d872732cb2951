// Reads characters (one per line) on stdin and prints, per line, the
// character, TAB, its default (most common) reading with the tone as a digit.
// Only pinyin-pro is needed, so the tone table can be rebuilt without the
// other character sources. Used by gen_check_data.py.
'use strict';
const { pinyin } = require('pinyin-pro');

const input = require('fs').readFileSync(0, 'utf8');
const out = [];
for (const ch of input.split('\n')) {
    if (!ch) continue;
    const py = pinyin(ch, { toneType: 'num', type: 'array' })[0] || '';
    out.push(`${ch}\t${py === ch ? '' : py}`);
}
process.stdout.write(out.join('\n') + '\n');
