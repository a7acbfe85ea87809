// The page around the calculator: it hands the calculator the keys and pastes, shows the rows of
// cells it sends, sounds its tones, prints, copies, and says when it has ended. The calculator's
// console (web_console.cpp) calls these functions; the calculator itself knows none of them.
Module.quelbexPage = (function () {
  'use strict';

  var page = {
    console: 0,          // the calculator's console, which takes the keys
    waiting: null,       // resolves the calculator's wait
    timer: 0,
    queued: 0,           // keys and pastes taken that the calculator has yet to read
    audio: null,
    touched: false,      // the user has given the page a key or a paste
    rows: [],
    faceAt: 0,           // when the first screen was shown, from the start of the navigation
    shownAt: 0,          // when the last one was
    shown: 0,            // screens shown
  };

  // The largest whole-pixel font at which 80 x 25 cells fit the window, and never smaller than a
  // readable one: below that the page scrolls.
  var readable_font = 10;
  var widest_font = 200;
  // One cell of the screen's font at a size, with no spacing of its own: its advance and height.
  function cell_at(size) {
    var screen = document.getElementById('screen');
    var probe = document.createElement('span');
    probe.style.cssText = 'position:absolute;visibility:hidden;white-space:pre;line-height:normal;' +
        'letter-spacing:0;font-size:' + size + 'px';
    probe.textContent = '\u2550'.repeat(40) + 'M'.repeat(40);
    screen.appendChild(probe);
    var box = probe.getBoundingClientRect();
    screen.removeChild(probe);
    return {width: box.width / 80, height: box.height};
  }

  function fit() {
    var screen = document.getElementById('screen');
    var per_pixel = cell_at(100);
    var cell_width = per_pixel.width / 100;  // per pixel of font size
    var cell_height = per_pixel.height / 100;
    var size = widest_font;
    while (size > readable_font &&
           (80 * Math.floor(cell_width * size) > window.innerWidth ||
            25 * Math.floor(cell_height * size) > window.innerHeight)) {
      size -= 1;
    }
    // Whole pixels for the rows too, so that every row is as tall as the next; no taller than the
    // glyphs, so that the lines of the boxes run on from row to row.
    var row_height = Math.floor(cell_height * size) + "px";
    screen.style.fontSize = size + 'px';
    // And whole pixels for each cell: the glyphs' advance is a fraction of a pixel, and runs of
    // colour that end at different cells in different rows would each round their own way, which
    // steps a box's upright line sideways from row to row. Drawn a fraction closer, every cell
    // starts on a pixel; the glyphs overlap by less than a pixel, so the lines stay unbroken.
    var advance = cell_at(size).width;
    screen.style.letterSpacing = (Math.floor(advance) - advance) + 'px';
    document.getElementById('ended').style.fontSize = size + 'px';
    for (var i = 0; i < page.rows.length; ++i) {
      page.rows[i].style.height = row_height;
      page.rows[i].style.lineHeight = row_height;
    }
  }

  // The modifier bits that the console reads: Alt 1, Ctrl 2, Meta 4, Shift 8, AltGr 16.
  function modifiers(event) {
    return (event.altKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.metaKey ? 4 : 0) |
        (event.shiftKey ? 8 : 0) | (event.getModifierState('AltGraph') ? 16 : 0);
  }

  // Calls the console with texts on the wasm stack, which holds them for the call alone.
  function with_texts(texts, call) {
    var top = stackSave();
    try {
      return call.apply(null, texts.map(function (text) {
        var size = lengthBytesUTF8(text) + 1;
        var at = stackAlloc(size);
        stringToUTF8(text, at, size);
        return at;
      }));
    } finally {
      stackRestore(top);
    }
  }

  function wake() {
    clearTimeout(page.timer);
    var waiting = page.waiting;
    page.waiting = null;
    if (waiting) waiting();
  }

  function keydown(event) {
    if (event.isComposing) return;
    var taken = with_texts([event.key, event.code], function (key, code) {
      return Module._quelbex_keydown(page.console, key, code, modifiers(event));
    });
    if (!taken) return;
    event.preventDefault();
    page.touched = true;
    page.queued += 1;
    wake();
  }

  // A paste is taken whole, the way a terminal brackets it. The console keeps at most
  // `paste_limit` bytes: a longer one arrives cut short, its text left out.
  function paste(event) {
    event.preventDefault();
    page.touched = true;
    var text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
    var whole = lengthBytesUTF8(text) <= Module._quelbex_paste_limit();
    with_texts([whole ? text : ''], function (at) {
      Module._quelbex_paste(page.console, at, whole ? 0 : 1);
    });
    page.queued += 1;
    wake();
  }

  return {
    page: page,

    start: function (console_pointer) {
      page.console = console_pointer;
      page.rows = Array.prototype.slice.call(document.querySelectorAll('#screen > .row'));
      fit();
      window.addEventListener('resize', fit);
      document.addEventListener('keydown', keydown);
      document.addEventListener('paste', paste);
      document.getElementById('screen').focus();
    },

    // Until a key or a paste comes, or `ms` have passed.
    wait: function (ms) {
      return new Promise(function (resolve) {
        page.waiting = resolve;
        page.timer = setTimeout(wake, ms);
      });
    },

    // The calculator has read a key or a paste.
    taken: function () {
      if (page.queued > 0) page.queued -= 1;
    },

    setRow: function (row, html) {
      page.rows[row].innerHTML = html;
    },

    shown: function () {
      page.shown += 1;
      page.shownAt = performance.now();
      if (page.shown === 1) page.faceAt = page.shownAt;
    },

    // A tone of its own for each call. A browser lets a page sound only once the user has done
    // something on it; the audio opens at the first tone after that, not at the first key, which
    // it would keep waiting for a tenth of a second.
    tone: function (frequency, seconds) {
      if (!page.touched || !window.AudioContext) return;
      if (!page.audio) page.audio = new AudioContext();
      var audio = page.audio;
      var oscillator = audio.createOscillator();
      var gain = audio.createGain();
      oscillator.type = 'square';
      oscillator.frequency.value = frequency;
      gain.gain.value = 0.1;
      oscillator.connect(gain);
      gain.connect(audio.destination);
      var now = audio.currentTime;
      oscillator.start(now);
      oscillator.stop(now + seconds);
    },

    // The printout, a page of paper for each page of the job, the form feeds kept in the text;
    // the print dialog opens once the calculator has drawn what follows the job.
    print: function (text) {
      var printout = document.getElementById('printout');
      printout.textContent = '';
      text.split('\f').forEach(function (sheet, i) {
        if (i > 0) {
          var feed = document.createElement('span');
          feed.className = 'feed';
          feed.textContent = '\f';
          printout.appendChild(feed);
        }
        var div = document.createElement('div');
        div.className = 'page';
        div.textContent = sheet;
        printout.appendChild(div);
      });
      setTimeout(function () { window.print(); }, 0);
    },

    copy: function (text) {
      if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(text).catch(function () {});
      }
    },

    // Esc and Y: the screen gives way to a page that starts the calculator again.
    end: function () {
      document.removeEventListener('keydown', keydown);
      document.removeEventListener('paste', paste);
      clearTimeout(page.timer);
      document.getElementById('screen').hidden = true;
      document.getElementById('ended').hidden = false;
      var again = document.getElementById('again');
      again.addEventListener('click', function () { location.reload(); });
      again.focus();
    },
  };
})();
