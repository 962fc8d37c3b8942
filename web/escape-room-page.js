'use strict';
// The game's host in a web page: it loads the WebAssembly build, keeps the progress in
// localStorage, hands the game's frame loop the browser's animation clock and shows each new
// frame in the canvas, turns mouse, touch and keys into the game's input, plays the sound the game
// asks for with Web Audio, and answers the game's host calls as the phone's host activity would.
(function () {
  const DESIGN_WIDTH = 320;
  const DESIGN_HEIGHT = 480;
  // The surface is always the large one, so the game always draws its 640 x 960 pictures.
  const SURFACE_WIDTH = 640;
  const SURFACE_HEIGHT = 960;
  const RESOURCE_ROOT = '/assets';
  const WRITABLE_PATH = '/save';
  const CACHES_PATH = WRITABLE_PATH + '/caches';
  const STORE_KEY_PREFIX = 'escape-room/';
  // One game per browser profile: the page that holds this lock runs it.
  const GAME_LOCK = 'escape-room/game';
  const NOTICE_MS = 4000;
  const MOUSE_FINGER = 1;

  // The engine's statuses (engine::HostStatus).
  const Status = { Done: 0, Idle: 1, NotStarted: 2, Ended: 3, WrongThread: 4, Invalid: 5, Failed: 6, Unchanged: 7 };
  const STATUS_NAMES = ['done', 'idle', 'not started', 'ended', 'wrong thread', 'invalid', 'failed', 'unchanged'];
  const Phase = { Began: 0, Moved: 1, Ended: 2, Cancelled: 3 };

  const ACTIVITY = 'jp/co/kestrowe/commonlib/ActivityBase';
  const AD_ACTIVITY = 'jp/co/kestrowe/commonlib/AdActivity';
  // An absolute http or https address made only of the characters an address may hold (the Java host's pattern).
  const WEB_ADDRESS = /^https?:\/\/[A-Za-z0-9\-._~:?#[\]@!$&'()*+,;=%][A-Za-z0-9\-._~:/?#[\]@!$&'()*+,;=%]*$/;
  // A plain file name, never a path: a sound the game names by itself, a file of the store kept in localStorage.
  const PLAIN_FILE = /^[A-Za-z0-9_-][A-Za-z0-9_.-]*$/;

  // The page's own words, which the strings files do not hold: [Japanese, English].
  const PAGE_TEXTS = {
    loading: ['読み込み中…', 'Loading…'],
    noWebAssembly: ['このブラウザは WebAssembly を使えないため、ゲームを動かせません。',
      'This browser cannot run WebAssembly, which the game needs.'],
    failed: ['ゲームを始められませんでした: ', 'The game could not start: '],
    ended: ['ゲームを終了しました。', 'The game has ended.'],
    playAgain: ['もう一度遊ぶ', 'Play again'],
    otherTab: ['このゲームはすでに別のタブで開かれています。同じブラウザで遊べるのは一度に一つのタブだけです。',
      'The game is already open in another tab. This browser plays it in one tab at a time.'],
    playHere: ['このタブで遊ぶ', 'Play in this tab'],
    copied: ['クリップボードにコピーしました: ', 'Copied to the clipboard: '],
    notCopied: ['クリップボードにコピーできませんでした: ', 'Could not copy to the clipboard: '],
    // What the notice says while a problem with the progress stands.
    notKept: ['ブラウザが進行状況を保存できません (保存容量がいっぱいか、保存が許可されていません)。'
      + 'このまま遊べますが、再読み込みすると最後に保存できたところから始まります。',
    'The browser cannot keep your progress (its storage is full or not allowed). You can play on, but a reload '
      + 'starts from the last progress it kept.'],
    noStorage: ['このブラウザはこのページの進行状況を保存しません。再読み込みすると最初から始まります。',
      'This browser keeps no progress for this page: a reload starts the game from the beginning.'],
    notSaved: ['進行状況を保存できませんでした。', 'Your progress could not be saved.'],
    damagedReset: ['保存されていたゲームが壊れていて読めなかったため、最初から始めます。',
      'The saved game was damaged and could not be read: the game starts from the beginning.'],
    close: ['閉じる', 'Close'],
    adSpace: ['広告枠', 'Ad space'],
  };
  const QUIT_FALLBACKS = { QuitQuestion: 'Quit the game?', QuitYes: 'Yes', QuitNo: 'No' };

  const parameters = new URLSearchParams(window.location.search);
  const settings = {
    // seed=N plays the same game again frame for frame; without it the game seeds from the clock.
    seed: parseSeed(parameters.get('seed')),
    language: parameters.get('lang') === 'ja' ? 0 : parameters.get('lang') === 'en' ? 1
      : (navigator.language || '').toLowerCase().startsWith('ja') ? 0 : 1,
    offline: parameters.has('offline'),
    // No frames run by themselves: a test advances them with escapeRoom.frames(n).
    manual: parameters.has('manual'),
    // The game keeps every host call and sound it asked for, for escapeRoom.stateReport() (a script's run).
    record: parameters.has('record'),
    // Another promotion server (an http or https address); the game's own without it.
    promoServer: parsePromoServer(parameters.get('promo')),
    // Placeholders where the phone shows its ads; there are no ads in the page.
    ads: parameters.get('ads') === '1',
  };

  const elements = {
    stage: document.getElementById('stage'),
    canvas: document.getElementById('screen'),
    adStrip: document.getElementById('ad-strip'),
    adStripText: document.getElementById('ad-strip-text'),
    adPopup: document.getElementById('ad-popup'),
    adPopupText: document.getElementById('ad-popup-text'),
    adPopupClose: document.getElementById('ad-popup-close'),
    quitVeil: document.getElementById('quit-veil'),
    quitQuestion: document.getElementById('quit-question'),
    quitYes: document.getElementById('quit-yes'),
    quitNo: document.getElementById('quit-no'),
    message: document.getElementById('message-text'),
    panelVeil: document.getElementById('panel-veil'),
    panelText: document.getElementById('panel-text'),
    panelButton: document.getElementById('panel-button'),
    notice: document.getElementById('notice'),
    noticeText: document.getElementById('notice-text'),
    noticeClose: document.getElementById('notice-close'),
  };
  const context2d = elements.canvas.getContext('2d');
  // The game's frame as it drew it; the canvas shows it scaled to the window.
  const frameCanvas = document.createElement('canvas');
  frameCanvas.width = SURFACE_WIDTH;
  frameCanvas.height = SURFACE_HEIGHT;
  const frameContext = frameCanvas.getContext('2d');
  // The nearest step of the sharp-pixel filter, when the picture is not a whole scale.
  const stepCanvas = document.createElement('canvas');

  let game = null;
  let started = false;
  let ended = false;
  // The page could not go on: no game can be started again.
  let failed = false;
  let paused = false;
  let image = null;
  const hostCalls = [];
  const ads = { network: '', bannerShown: false, popupType: null };
  let quitAsked = false;
  let noticeTimer = 0;
  // A short notice (a text copied to share), shown for a while.
  let passingNotice = '';
  // The problems with the progress that the player is told of until they close the notice (their
  // PAGE_TEXTS names), in the order they came.
  const problems = new Set();
  // The language the notice was last written in.
  let noticeLanguage = null;
  // The game's language as last seen while it ran, or the stored game's when this page runs none.
  let knownLanguage = null;
  // Where the picture goes (escape_fit_picture), in device pixels; none before the module is loaded.
  let fit = null;
  let hasFrame = false;

  let resolveReady;
  let rejectReady;
  const ready = new Promise((resolve, reject) => {
    resolveReady = resolve;
    rejectReady = reject;
  });

  function parseSeed(text) {
    if (text === null)
      return -1;
    if (!/^[0-9]{1,10}$/.test(text) || Number(text) > 0xFFFFFFFF) {
      console.warn('escape-room: seed must be a whole number from 0 to 4294967295; seeding from the clock');
      return -1;
    }
    return Number(text);
  }

  function parsePromoServer(text) {
    if (text === null)
      return '';
    if (!/^https?:\/\//.test(text)) {
      console.warn('escape-room: promo must be an http:// or https:// address; using the game\'s own server');
      return '';
    }
    return text;
  }

  // The game's own language setting while it runs (its options change it), the last one it had
  // once it ended; the browser's before it starts.
  function gameLanguage() {
    const language = game && started && !ended ? game._escape_game_language() : -1;
    if (language === 0 || language === 1)
      knownLanguage = language;
    return knownLanguage !== null ? knownLanguage : settings.language;
  }

  function pageText(name) {
    return PAGE_TEXTS[name][gameLanguage()];
  }

  function setMessage(text) {
    elements.message.textContent = text;
  }

  function statusName(status) {
    return STATUS_NAMES[status] || 'status ' + status;
  }

  // Throws unless the entry point answered one of `accepted` (Done by default).
  function check(what, status, ...accepted) {
    if (status !== Status.Done && !accepted.includes(status))
      throw new Error(what + ': ' + statusName(status));
    return status;
  }

  // Control characters (line breaks, escape sequences) become spaces, so a text stays one line.
  function oneLine(text) {
    return String(text).replace(/[\u0000-\u001f\u007f]/g, ' ');
  }

  // ---- The screen ----

  // The picture's place in the window by the rule of every host (escape_fit_picture), worked out
  // in device pixels so that the sharp pixels are the screen's own. Until the module is there, the
  // stage (with its message) takes the whole window.
  function fitScreen() {
    const stage = elements.stage.style;
    if (!game) {
      Object.assign(stage, { left: '0', top: '0', width: '100%', height: '100%' });
      return;
    }
    const ratio = window.devicePixelRatio || 1;
    const place = new Int32Array(6);
    const memory = game._malloc(place.byteLength);
    try {
      game._escape_fit_picture(Math.round(window.innerWidth * ratio), Math.round(window.innerHeight * ratio), memory);
      place.set(game.HEAP32.subarray(memory / 4, memory / 4 + place.length));
    } finally {
      game._free(memory);
    }
    const [x, y, width, height, wholeScale, smooth] = place;
    if (width <= 0 || height <= 0)
      return;
    fit = { x, y, width, height, wholeScale, smooth: smooth !== 0 };
    Object.assign(stage, {
      left: x / ratio + 'px',
      top: y / ratio + 'px',
      width: width / ratio + 'px',
      height: height / ratio + 'px',
    });
    // The overlays' texts grow with the picture: CSS pixels per point of the 320 x 480 screen.
    stage.setProperty('--scale', String(height / ratio / DESIGN_HEIGHT));
    const canvas = elements.canvas;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    drawPicture();
  }

  // The frame on the canvas: at a whole scale of the art, pixel for pixel larger; otherwise the
  // sharp-pixel filter, nearest up to the whole scale above the picture, then smoothly down to it.
  // With `band`, the frame's rows [top, bottom) that changed, only the part of the canvas they
  // show is drawn again: the whole picture drawn through a clip, so each pixel is what a whole
  // draw makes of it.
  function drawPicture(band) {
    if (!fit || !hasFrame)
      return;
    let source = frameCanvas;
    if (fit.smooth) {
      const width = DESIGN_WIDTH * fit.wholeScale;
      const height = DESIGN_HEIGHT * fit.wholeScale;
      // The frame itself is the art at twice its size.
      if (width !== frameCanvas.width || height !== frameCanvas.height) {
        if (stepCanvas.width !== width || stepCanvas.height !== height) {
          stepCanvas.width = width;
          stepCanvas.height = height;
        }
        const step = stepCanvas.getContext('2d');
        step.imageSmoothingEnabled = false;
        step.drawImage(frameCanvas, 0, 0, width, height);
        source = stepCanvas;
      }
      context2d.imageSmoothingEnabled = true;
      context2d.imageSmoothingQuality = 'medium';
    } else {
      context2d.imageSmoothingEnabled = false;
    }
    if (!band) {
      context2d.drawImage(source, 0, 0, fit.width, fit.height);
      return;
    }
    // A canvas pixel takes the frame rows around its centre: a few rows' margin holds them all.
    const scale = fit.height / frameCanvas.height;
    const margin = 2 + Math.ceil(scale);
    const top = Math.max(0, Math.floor(band.top * scale) - margin);
    const bottom = Math.min(fit.height, Math.ceil(band.bottom * scale) + margin);
    context2d.save();
    context2d.beginPath();
    context2d.rect(0, top, fit.width, bottom - top);
    context2d.clip();
    context2d.drawImage(source, 0, 0, fit.width, fit.height);
    context2d.restore();
  }

  // The rows of the game's last frame that differ from the frame taken before, which it now is:
  // { top, bottom }, or null when it looks the same.
  function takeFrame() {
    const memory = game._malloc(8);
    try {
      if (game._escape_take_frame(memory) === 0)
        return null;
      return { top: game.HEAP32[memory / 4], bottom: game.HEAP32[memory / 4 + 1] };
    } finally {
      game._free(memory);
    }
  }

  // Puts the game's last frame on the canvas; with `onlyWhenNew`, not when it looks as the one
  // there, and only the rows that changed (putting a frame there and scaling it costs the page far
  // more than comparing it).
  function showFrame(onlyWhenNew) {
    const changed = takeFrame();
    if (onlyWhenNew && !changed)
      return;
    const pixels = game._escape_frame_pixels();
    if (!pixels)
      return;
    const width = game._escape_frame_width();
    const height = game._escape_frame_height();
    let band = onlyWhenNew ? changed : null;
    if (frameCanvas.width !== width || frameCanvas.height !== height) {
      frameCanvas.width = width;
      frameCanvas.height = height;
      band = null;
    }
    if (!image || image.width !== width || image.height !== height) {
      image = frameContext.createImageData(width, height);
      band = null;
    }
    const top = band ? band.top : 0;
    const bottom = band ? band.bottom : height;
    const rowBytes = width * 4;
    // HEAPU8 is looked up each time: a growing memory replaces it.
    image.data.set(game.HEAPU8.subarray(pixels + top * rowBytes, pixels + bottom * rowBytes), top * rowBytes);
    frameContext.putImageData(image, 0, 0, 0, top, width, bottom - top);
    hasFrame = true;
    drawPicture(band);
    // Kept for the page's own texts once the game has ended; a notice follows the game's options.
    if (problems.size > 0 && gameLanguage() !== noticeLanguage)
      showNotices();
  }

  // One frame of the game's fixed interval; true when a new frame was drawn.
  function runFrame() {
    const status = game._escape_draw_frame();
    performSoundRequests();
    if (status === Status.Ended) {
      endGame();
      return false;
    }
    check('frame', status, Status.Unchanged, Status.Idle);
    return status === Status.Done;
  }

  // Runs `count` frames and shows the last one drawn; the frame number after them.
  function runFrames(count) {
    if (!started)
      throw new Error('the game has not started yet');
    let drawn = false;
    for (let index = 0; index < count && !ended; ++index)
      drawn = runFrame() || drawn;
    if (drawn)
      showFrame(false);
    return frameNumber();
  }

  function frameNumber() {
    return game ? game._escape_frame_number() : 0;
  }

  // The time of the last animation frame (ms), none before the first and after the background.
  let lastTime = null;
  // An animation frame is asked for: one loop at a time, however often a game starts.
  let ticking = false;

  function startTicking() {
    if (ticking)
      return;
    ticking = true;
    window.requestAnimationFrame(tick);
  }

  // The frame loop of a player's page: the engine's loop takes the time since the last animation
  // frame, runs the fixed frames it owes and draws once; a new picture goes on the canvas.
  function tick(now) {
    ticking = false;
    if (ended)
      return;
    // A clock that steps back counts as no time.
    const elapsedSeconds = lastTime === null ? 0 : Math.max(0, now - lastTime) / 1000;
    lastTime = now;
    try {
      const status = game._escape_advance(elapsedSeconds);
      performSoundRequests();
      if (status === Status.Ended) {
        endGame();
        return;
      }
      check('frame', status, Status.Unchanged, Status.Idle);
      if (status === Status.Done) {
        showFrame(true);
        resolveReady();
      }
    } catch (problem) {
      fail(problem);
      return;
    }
    startTicking();
  }

  // The boxed panel over the dimmed picture: `text`, and a button that does `action` when there is
  // one; none hides it.
  let panelAction = null;

  function showPanel(text, button = null, action = null) {
    elements.panelVeil.hidden = text === null;
    elements.panelText.textContent = text || '';
    elements.panelButton.hidden = button === null;
    elements.panelButton.textContent = button || '';
    panelAction = action;
    setMessage('');
    if (button !== null)
      elements.panelButton.focus({ preventScroll: true });
  }

  function endGame() {
    if (ended)
      return;
    ended = true;
    stopAllSound();
    showPanel(pageText('ended'), pageText('playAgain'), playOn);
  }

  function fail(problem) {
    const what = problem && problem.message ? problem.message : problem;
    console.error('escape-room: ' + what);
    showPanel(pageText('failed') + what);
    ended = true;
    failed = true;
    stopAllSound();
    rejectReady(problem);
  }

  // ---- Input ----

  // Pointer id -> the finger number the game sees; the mouse is finger 1, fingers take the lowest free number.
  const fingers = new Map();

  function freeFinger() {
    const taken = new Set(fingers.values());
    let finger = 1;
    while (taken.has(finger))
      ++finger;
    return finger;
  }

  function surfacePoint(event) {
    const box = elements.canvas.getBoundingClientRect();
    return {
      x: (event.clientX - box.left) * SURFACE_WIDTH / box.width,
      y: (event.clientY - box.top) * SURFACE_HEIGHT / box.height,
    };
  }

  // One finger's touch through `entry` (escape_touches: surface pixels, escape_touches_in_view:
  // view points); its status, or none before the start and after the end.
  function touchThrough(entry, phase, finger, point) {
    if (!started || ended)
      return null;
    const ids = new Int32Array([finger]);
    const xs = new Float32Array([point.x]);
    const ys = new Float32Array([point.y]);
    return game.ccall(entry, 'number', ['number', 'number', 'array', 'array', 'array'],
      [phase, 1, new Uint8Array(ids.buffer), new Uint8Array(xs.buffer), new Uint8Array(ys.buffer)]);
  }

  function sendTouch(phase, finger, point) {
    const status = touchThrough('escape_touches', phase, finger, point);
    if (status !== null && status !== Status.Done && status !== Status.Ended)
      console.error('escape-room: touch: ' + statusName(status));
  }

  function onPointerDown(event) {
    startAudio();
    if (event.pointerType === 'mouse' && event.button !== 0)
      return;
    if (fingers.has(event.pointerId) || quitAsked)
      return;
    event.preventDefault();
    elements.canvas.focus({ preventScroll: true });
    // Captured, so the finger's moves and its end arrive even once it leaves the canvas.
    try {
      elements.canvas.setPointerCapture(event.pointerId);
    } catch (problem) {
      // A pointer that is already gone: its end comes as a cancel or not at all.
    }
    const finger = event.pointerType === 'mouse' ? MOUSE_FINGER : freeFinger();
    fingers.set(event.pointerId, finger);
    sendTouch(Phase.Began, finger, surfacePoint(event));
  }

  function onPointerMove(event) {
    const finger = fingers.get(event.pointerId);
    if (finger !== undefined)
      sendTouch(Phase.Moved, finger, surfacePoint(event));
  }

  function pointerFinished(phase) {
    return (event) => {
      const finger = fingers.get(event.pointerId);
      if (finger === undefined)
        return;
      fingers.delete(event.pointerId);
      sendTouch(phase, finger, surfacePoint(event));
    };
  }

  function onKeyDown(event) {
    startAudio();
    if (quitAsked) {
      if (event.key === 'Enter' || event.key === 'Escape') {
        event.preventDefault();
        answerQuit(event.key === 'Enter');
      }
      return;
    }
    if (event.key !== 'Escape' || event.repeat)
      return;
    event.preventDefault();
    if (started && !ended)
      callGame('back key', game._escape_back_key, Status.Ended);
  }

  // ---- Background and foreground ----

  // Calls an entry point outside a frame, plays the sound it asked for, and reports a status
  // other than Done and `accepted`: the page goes on, as the game does.
  function callGame(what, entry, ...accepted) {
    const status = entry();
    performSoundRequests();
    if (status !== Status.Done && !accepted.includes(status))
      console.error('escape-room: ' + what + ': ' + statusName(status));
    return status;
  }

  function toBackground() {
    if (!started || ended || paused)
      return;
    paused = true;
    // The game saves here; the store reaches localStorage through escapeStoreSaved.
    callGame('pause', game._escape_pause, Status.Idle, Status.Ended);
    if (audio.context)
      audio.context.suspend().catch(() => {});
  }

  function toForeground() {
    if (!started || ended || !paused || document.hidden)
      return;
    paused = false;
    lastTime = null;
    callGame('resume', game._escape_resume, Status.Idle, Status.Ended);
    if (audio.context)
      audio.context.resume().catch(() => {});
  }

  // ---- Sound ----

  const audio = {
    context: null,
    // Resource path -> a promise of its decoded buffer (null when it cannot be had).
    buffers: new Map(),
    effects: new Set(),
    // The music the game wants: { path, loop, paused, source, startedAt, offset }.
    music: null,
  };

  // The browser lets sound start only after the player did something, so the context starts on the first gesture.
  function startAudio() {
    if (audio.context)
      return;
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass)
      return;
    try {
      audio.context = new AudioContextClass();
    } catch (problem) {
      console.warn('escape-room: no sound: ' + problem.message);
      return;
    }
    if (audio.music && !audio.music.paused)
      startMusic(audio.music, 0);
  }

  function resourcePath(path) {
    return path.startsWith('/') ? path : RESOURCE_ROOT + '/' + path;
  }

  function soundBuffer(path) {
    const fullPath = resourcePath(path);
    let buffer = audio.buffers.get(fullPath);
    if (buffer)
      return buffer;
    let bytes;
    try {
      bytes = game.FS.readFile(fullPath);
    } catch (problem) {
      console.error('escape-room: no sound file ' + fullPath);
      buffer = Promise.resolve(null);
      audio.buffers.set(fullPath, buffer);
      return buffer;
    }
    // decodeAudioData takes the buffer over, so it gets a copy of the file's bytes.
    buffer = audio.context.decodeAudioData(bytes.slice().buffer).catch((problem) => {
      console.error('escape-room: cannot decode ' + fullPath + ': ' + (problem && problem.message ? problem.message : problem));
      return null;
    });
    audio.buffers.set(fullPath, buffer);
    return buffer;
  }

  function playEffect(path, loop) {
    if (!audio.context)
      return;
    soundBuffer(path).then((buffer) => {
      if (!buffer || ended)
        return;
      const source = audio.context.createBufferSource();
      source.buffer = buffer;
      source.loop = loop;
      source.connect(audio.context.destination);
      source.onended = () => audio.effects.delete(source);
      audio.effects.add(source);
      source.start();
    });
  }

  function stopEffects() {
    for (const source of audio.effects)
      source.stop();
    audio.effects.clear();
  }

  function startMusic(music, offset) {
    if (!audio.context)
      return;
    soundBuffer(music.path).then((buffer) => {
      // Only if the game still wants this music, unpaused, and it is not playing yet.
      if (!buffer || audio.music !== music || music.paused || music.source || ended)
        return;
      const source = audio.context.createBufferSource();
      source.buffer = buffer;
      source.loop = music.loop;
      source.connect(audio.context.destination);
      music.source = source;
      music.startedAt = audio.context.currentTime - offset;
      source.start(0, offset % buffer.duration);
    });
  }

  function stopMusic() {
    const music = audio.music;
    if (music && music.source)
      music.source.stop();
    audio.music = null;
  }

  function pauseMusic() {
    const music = audio.music;
    if (!music || music.paused)
      return;
    music.paused = true;
    if (music.source) {
      music.offset = audio.context.currentTime - music.startedAt;
      music.source.stop();
      music.source = null;
    }
  }

  function resumeMusic() {
    const music = audio.music;
    if (!music || !music.paused)
      return;
    music.paused = false;
    startMusic(music, music.offset);
  }

  function stopAllSound() {
    stopEffects();
    stopMusic();
  }

  // Plays what the game's sound queue asked for: lines of "kind TAB id TAB loop TAB path".
  function performSoundRequests() {
    const requests = game.ccall('escape_take_sound_requests', 'string', [], []);
    if (!requests)
      return;
    for (const request of requests.split('\n')) {
      const [kind, , loop, path] = request.split('\t');
      switch (kind) {
      case 'preload':
        if (audio.context && path)
          soundBuffer(path);
        break;
      case 'effect':
        if (path)
          playEffect(path, loop === '1');
        break;
      case 'stopEffects':
        stopEffects();
        break;
      case 'music':
        stopMusic();
        if (path) {
          audio.music = { path, loop: loop === '1', paused: false, source: null, startedAt: 0, offset: 0 };
          startMusic(audio.music, 0);
        }
        break;
      case 'stopMusic':
        stopMusic();
        break;
      case 'pauseMusic':
        pauseMusic();
        break;
      case 'resumeMusic':
        resumeMusic();
        break;
      default:
        console.warn('escape-room: unknown sound request ' + oneLine(request));
      }
    }
  }

  // ---- The store in localStorage ----

  function storage() {
    try {
      return window.localStorage;
    } catch (problem) {
      return null;
    }
  }

  function toBase64(bytes) {
    let text = '';
    const chunk = 0x8000;
    for (let index = 0; index < bytes.length; index += chunk)
      text += String.fromCharCode.apply(null, bytes.subarray(index, index + chunk));
    return btoa(text);
  }

  function fromBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let index = 0; index < binary.length; ++index)
      bytes[index] = binary.charCodeAt(index);
    return bytes;
  }

  // The store's files as kept in localStorage: file name -> base64.
  function storeFiles() {
    const files = {};
    const store = storage();
    if (!store)
      return files;
    for (let index = 0; index < store.length; ++index) {
      const key = store.key(index);
      if (key && key.startsWith(STORE_KEY_PREFIX))
        files[key.slice(STORE_KEY_PREFIX.length)] = store.getItem(key);
    }
    return files;
  }

  function exists(path) {
    return game.FS.analyzePath(path).exists;
  }

  // The game's downloads as they lie in the caches folder: path below it -> base64 (for tests).
  function cachesFiles() {
    const files = {};
    const visit = (folder, prefix) => {
      for (const name of game.FS.readdir(folder)) {
        if (name === '.' || name === '..')
          continue;
        const path = folder + '/' + name;
        const mode = game.FS.stat(path).mode;
        if (game.FS.isDir(mode))
          visit(path, prefix + name + '/');
        else if (game.FS.isFile(mode))
          files[prefix + name] = toBase64(game.FS.readFile(path));
      }
    };
    if (game && exists(CACHES_PATH))
      visit(CACHES_PATH, '');
    return files;
  }

  // Writes the kept files back into the writable folder before the game starts.
  function restoreStore() {
    if (!exists(WRITABLE_PATH))
      game.FS.mkdir(WRITABLE_PATH);
    if (!storage()) {
      console.warn('escape-room: this browser keeps no localStorage here: the progress will not survive a reload');
      showProblem('noStorage');
      return;
    }
    for (const [name, contents] of Object.entries(storeFiles())) {
      if (!PLAIN_FILE.test(name)) {
        console.warn('escape-room: ignoring a kept file with a name that is not a plain file name');
        continue;
      }
      try {
        game.FS.writeFile(WRITABLE_PATH + '/' + name, fromBase64(contents));
      } catch (problem) {
        console.warn('escape-room: ignoring the kept file ' + name + ': ' + problem.message);
      }
    }
  }

  // After every save: the store's files (the writable folder's plain files) replace the kept ones.
  function keepStore() {
    const store = storage();
    if (!store)
      return;
    const files = new Map();
    for (const name of game.FS.readdir(WRITABLE_PATH)) {
      const path = WRITABLE_PATH + '/' + name;
      if (PLAIN_FILE.test(name) && game.FS.isFile(game.FS.stat(path).mode))
        files.set(name, toBase64(game.FS.readFile(path)));
    }
    try {
      // Each file is one item, so a refusal leaves every file whole, the new one or the one before.
      for (const [name, contents] of files)
        store.setItem(STORE_KEY_PREFIX + name, contents);
      for (const name of Object.keys(storeFiles())) {
        if (!files.has(name))
          store.removeItem(STORE_KEY_PREFIX + name);
      }
    } catch (problem) {
      console.error('escape-room: the browser refused to keep the progress (' + problem.name + '): '
        + 'the game goes on, but a reload starts from the last progress it kept');
      showProblem('notKept');
      return;
    }
    clearProblem('notKept');
  }

  function storeSaved(ok, message) {
    if (!ok) {
      console.error('escape-room: the progress could not be saved: ' + oneLine(message));
      showProblem('notSaved');
      return;
    }
    clearProblem('notSaved');
    try {
      keepStore();
    } catch (problem) {
      console.error('escape-room: the store could not be read back to keep it: ' + problem.message);
      showProblem('notKept');
    }
  }

  // After a start: a stored game that neither the store's file nor its last good copy could give
  // back has been reset, which the player is told; a game continued from the copy is only logged.
  function reportStoreLoad() {
    const text = game._escape_store_report();
    if (!text)
      return;
    let load;
    try {
      load = JSON.parse(game.UTF8ToString(text));
    } catch (problem) {
      console.error('escape-room: the store\'s load report is not JSON');
      return;
    }
    const damaged = load.files.filter((file) => file.state === 'damaged');
    if (damaged.length === 0)
      return;
    const what = damaged.map((file) => file.path + ' (' + oneLine(file.reason) + ')').join(', ');
    if (load.source === 'none') {
      console.warn('escape-room: the saved game was damaged and is reset: ' + what);
      showProblem('damagedReset');
    } else {
      console.warn('escape-room: the game continues from ' + load.loaded_from + '; damaged: ' + what);
    }
  }

  // ---- The host's answers ----

  // A text of the generated strings files in the game's language order (0 Japanese, 1 English;
  // -1 the page's), read by the game's own reader of them; null when there is none.
  function localizedString(key, index) {
    const chosen = index === -1 ? settings.language : index;
    if (key === null || !Number.isInteger(chosen))
      return null;
    const text = game.ccall('escape_localized_string', 'number', ['string', 'string', 'number'], [RESOURCE_ROOT, key, chosen]);
    return text === 0 ? null : game.UTF8ToString(text);
  }


  function cachesPath() {
    try {
      if (!exists(CACHES_PATH))
        game.FS.mkdir(CACHES_PATH);
      return CACHES_PATH;
    } catch (problem) {
      console.warn('escape-room: no caches folder: ' + problem.message);
      return null;
    }
  }

  function openURL(url) {
    if (typeof url !== 'string' || !WEB_ADDRESS.test(url)) {
      // Not echoed: it may hold anything.
      console.warn('escape-room: not opening an address that is not a plain http(s) page');
      return;
    }
    window.open(url, '_blank', 'noopener,noreferrer');
  }

  // The notice at the top of the picture: the problems with the progress, which stay until the
  // player closes them, then a passing notice.
  function showNotices() {
    noticeLanguage = gameLanguage();
    const lines = [...problems].map(pageText);
    if (passingNotice)
      lines.push(passingNotice);
    elements.noticeText.textContent = lines.join('\n');
    elements.notice.hidden = lines.length === 0;
    elements.noticeClose.hidden = problems.size === 0;
    elements.noticeClose.textContent = pageText('close');
  }

  function showProblem(name) {
    problems.add(name);
    showNotices();
  }

  function clearProblem(name) {
    if (problems.delete(name))
      showNotices();
  }

  function showNotice(text) {
    passingNotice = text;
    showNotices();
    window.clearTimeout(noticeTimer);
    noticeTimer = window.setTimeout(() => {
      passingNotice = '';
      showNotices();
    }, NOTICE_MS);
  }

  function shareText(text) {
    if (text === null)
      return;
    // Pasted into a terminal, a line break would run what follows it.
    const line = oneLine(text);
    const clipboard = navigator.clipboard;
    if (!clipboard || !clipboard.writeText) {
      showNotice(pageText('notCopied') + line);
      return;
    }
    clipboard.writeText(line).then(() => showNotice(pageText('copied') + line), (problem) => {
      console.warn('escape-room: the clipboard refused the text: ' + problem.message);
      showNotice(pageText('notCopied') + line);
    });
  }

  function quitText(key) {
    const value = localizedString(key, gameLanguage());
    return value !== null ? value : QUIT_FALLBACKS[key];
  }

  function askToQuit() {
    quitAsked = true;
    elements.quitQuestion.textContent = quitText('QuitQuestion');
    elements.quitYes.textContent = quitText('QuitYes');
    elements.quitNo.textContent = quitText('QuitNo');
    // Asked inside a frame: only the page changes here, the game is called again from the answer.
    elements.quitVeil.hidden = false;
  }

  function answerQuit(quit) {
    if (!quitAsked)
      return;
    quitAsked = false;
    elements.quitVeil.hidden = true;
    if (!quit || ended)
      return;
    // Leaving saves through the background path, then the game ends.
    callGame('pause', game._escape_pause, Status.Idle);
    paused = true;
    callGame('quit', game._escape_quit);
    endGame();
  }

  // The placeholders, with ads=1 only: where the banner and a popup ad would be, never which network
  // the game chose (it is in the host calls).
  function showAds() {
    elements.adStrip.hidden = !settings.ads || !ads.bannerShown;
    elements.adStripText.textContent = pageText('adSpace');
    elements.adPopup.hidden = !settings.ads || ads.popupType === null;
    elements.adPopupText.textContent = pageText('adSpace');
    elements.adPopupClose.textContent = pageText('close');
  }

  // Each host method: its class, name and signature, and its answer from the arguments.
  const HOST_METHODS = [
    [ACTIVITY, 'LocalizedString', '(Ljava/lang/String;I)Ljava/lang/String;', ([key, index]) => {
      return localizedString(key, index);
    }],
    [ACTIVITY, 'GetCachesPath', '()Ljava/lang/String;', () => cachesPath()],
    [ACTIVITY, 'IsInternetConnection', '()Z', () => !settings.offline && navigator.onLine],
    [ACTIVITY, 'OpenURL', '(Ljava/lang/String;)V', ([url]) => openURL(url)],
    // Played by the game's own effect player, whose request comes back to the page after the frame.
    [ACTIVITY, 'PlayEffectAsync', '(ILjava/lang/String;)V', ([loop, file]) => {
      if (typeof file === 'string' && PLAIN_FILE.test(file))
        game.ccall('escape_play_effect_file', null, ['string', 'number'], [file, loop !== 0 ? 1 : 0]);
    }],
    [ACTIVITY, 'SendShareText', '(Ljava/lang/String;Ljava/lang/String;)V', ([text]) => shareText(text)],
    // No store to ask: every promoted app counts as not installed.
    [ACTIVITY, 'IsInstalledApp', '(Ljava/lang/String;)Z', () => false],
    [ACTIVITY, 'ShowQuitMessageBox', '()V', () => askToQuit()],
    // The canvas always shows the whole frame, so the view point has nothing to move.
    [ACTIVITY, 'SetGLViewPoint', '(IIII)V', () => {}],
    // There are no ad networks in the page: placeholders show where the ads would be.
    [AD_ACTIVITY, 'SelectViewAd', '(Ljava/lang/String;)V', ([network]) => {
      ads.network = network === null ? '' : oneLine(network);
      showAds();
    }],
    [AD_ACTIVITY, 'showAdBanner', '()V', () => {
      ads.bannerShown = true;
      showAds();
    }],
    [AD_ACTIVITY, 'hideAdBanner', '()V', () => {
      ads.bannerShown = false;
      showAds();
    }],
    [AD_ACTIVITY, 'ShowPopupAdView', '(I)V', ([type]) => {
      ads.popupType = type;
      showAds();
    }],
  ];
  const hostMethods = new Map(HOST_METHODS.map(([classPath, method, signature, answer]) =>
    [classPath + '.' + method + signature, answer]));

  const NOT_FOUND = '{"found":false}';

  // What the game's host-call service asks: one call, answered as {"found":true,"value":V}.
  function hostCall(classPath, method, signature, argumentsJson) {
    let args;
    try {
      args = JSON.parse(argumentsJson);
    } catch (problem) {
      console.error('escape-room: a host call with unreadable arguments: ' + oneLine(method));
      return NOT_FOUND;
    }
    if (!Array.isArray(args))
      return NOT_FOUND;
    hostCalls.push(method + '(' + args.map((value) => value === null ? '<null>' : oneLine(value)).join(',') + ')');
    const answer = hostMethods.get(classPath + '.' + method + signature);
    if (!answer)
      return NOT_FOUND;
    try {
      const value = answer(args);
      return JSON.stringify({ found: true, value: value === undefined ? null : value });
    } catch (problem) {
      console.error('escape-room: the host call ' + method + ' failed: ' + problem.message);
      return NOT_FOUND;
    }
  }

  // ---- Start-up ----

  function loadScript(source) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = source;
      script.onload = resolve;
      script.onerror = () => reject(new Error(source + ' could not be loaded'));
      document.body.appendChild(script);
    });
  }

  async function start() {
    setMessage(pageText('loading'));
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function')
      throw new Error(pageText('noWebAssembly'));
    await loadScript('escape-room.js');
    if (typeof window.createEscapeRoom !== 'function')
      throw new Error('escape-room.js holds no game');
    game = await window.createEscapeRoom({
      escapeHostCall: hostCall,
      escapeStoreSaved: storeSaved,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: (what) => fail(new Error('the game stopped: ' + what)),
    });
    fitScreen();
    restoreStore();
    if (!await holdGameLock()) {
      showOtherTab();
      resolveReady();
      return;
    }
    launch();
    if (settings.manual)
      resolveReady();
  }

  // Takes the profile's game lock for as long as the page lives; false when another tab holds it.
  // Without Web Locks (an old browser, a page not served securely) nothing can tell, and the page plays.
  function holdGameLock() {
    const cannotTell = (why) => {
      console.warn('escape-room: this browser cannot tell whether the game is open in another tab (' + why + ')');
      return true;
    };
    if (!navigator.locks || typeof navigator.locks.request !== 'function')
      return Promise.resolve(cannotTell('no Web Locks'));
    return new Promise((resolve) => {
      navigator.locks.request(GAME_LOCK, { ifAvailable: true }, (lock) => {
        resolve(lock !== null);
        // Held until the page goes.
        return lock ? new Promise(() => {}) : null;
      }).catch((problem) => resolve(cannotTell(problem.name)));
    });
  }

  // Another tab runs the game on this profile's progress: this one says so, in the stored game's
  // language, and runs none. Its button tries again, once the other tab is closed.
  function showOtherTab() {
    const text = game.ccall('escape_saved_progress', 'number', ['string', 'string'], [RESOURCE_ROOT, WRITABLE_PATH]);
    if (text) {
      try {
        const saved = JSON.parse(game.UTF8ToString(text));
        if (saved.saved && (saved.language === 0 || saved.language === 1))
          knownLanguage = saved.language;
      } catch (problem) {
        console.warn('escape-room: the saved progress could not be read for its language');
      }
    }
    console.warn('escape-room: the game is open in another tab of this browser; this tab does not run it');
    showPanel(pageText('otherTab'), pageText('playHere'), () => window.location.reload());
  }

  // Starts a game on the loaded module: when the page starts, and again after a game ended, when
  // the fresh game continues from the save, as a phone relaunches its activity.
  function launch() {
    const status = game.ccall('escape_init', 'number', ['string', 'string', 'number', 'number', 'string'],
      [RESOURCE_ROOT, WRITABLE_PATH, settings.seed, settings.record ? 1 : 0, settings.promoServer]);
    if (status === Status.Failed)
      throw new Error(game.UTF8ToString(game._escape_start_failure()));
    check('init', status);
    check('surface', game._escape_surface_created(SURFACE_WIDTH, SURFACE_HEIGHT));
    started = true;
    ended = false;
    paused = false;
    lastTime = null;
    setMessage('');
    showPanel(null);
    reportStoreLoad();
    if (document.hidden)
      toBackground();
    if (!settings.manual)
      startTicking();
  }

  // After the game ended: a fresh game; false when there is none to start.
  function playOn() {
    if (!ended || failed)
      return false;
    try {
      launch();
    } catch (problem) {
      fail(problem);
      return false;
    }
    return true;
  }

  fitScreen();
  window.addEventListener('resize', fitScreen);
  // A zoom or a move to a screen of another density changes the device pixels without a resize.
  const watchDensity = () => {
    window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)')
      .addEventListener('change', () => {
        fitScreen();
        watchDensity();
      }, { once: true });
  };
  watchDensity();
  const canvas = elements.canvas;
  canvas.addEventListener('pointerdown', onPointerDown);
  canvas.addEventListener('pointermove', onPointerMove);
  canvas.addEventListener('pointerup', pointerFinished(Phase.Ended));
  canvas.addEventListener('pointercancel', pointerFinished(Phase.Cancelled));
  // A capture lost without an end (the canvas taken away, a system gesture) cancels the finger.
  canvas.addEventListener('lostpointercapture', pointerFinished(Phase.Cancelled));
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  window.addEventListener('keydown', onKeyDown);
  elements.quitYes.addEventListener('click', () => answerQuit(true));
  elements.quitNo.addEventListener('click', () => answerQuit(false));
  elements.panelButton.addEventListener('click', () => {
    if (panelAction)
      panelAction();
  });
  elements.noticeClose.addEventListener('click', () => {
    problems.clear();
    showNotices();
  });
  elements.adPopup.addEventListener('click', () => {
    ads.popupType = null;
    showAds();
  });
  document.addEventListener('visibilitychange', () => (document.hidden ? toBackground() : toForeground()));
  // Leaving or reloading the page: the game saves on its way to the background.
  window.addEventListener('pagehide', toBackground);
  window.addEventListener('pageshow', (event) => {
    if (event.persisted)
      toForeground();
  });

  // What a script's player does (view points of the 320 x 480 screen, as scripts name them); each
  // answers the engine's status, none before the start or after the end.
  function touchInView(phase, finger, x, y) {
    return touchThrough('escape_touches_in_view', phase, finger, { x, y });
  }

  function backKey() {
    return started && !ended ? callGame('back key', game._escape_back_key, Status.Ended) : null;
  }

  // The game's state as JSON text (the fields of a script's `state`), none before the start.
  function stateReport() {
    const report = started ? game._escape_state_report() : 0;
    return report ? game.UTF8ToString(report) : null;
  }

  window.escapeRoom = {
    ready,
    frames: (count) => runFrames(count),
    frameNumber,
    hostCalls: () => hostCalls.slice(),
    storeFiles,
    cachesFiles,
    touchInView,
    backKey,
    background: toBackground,
    foreground: toForeground,
    stateReport,
    hasEnded: () => ended,
    hasStarted: () => started,
    playOn,
    // The game's last frame as it drew it, as a PNG data address (the canvas shows it scaled).
    framePicture: () => frameCanvas.toDataURL('image/png'),
    // The page's own words, [Japanese, English] by name.
    texts: PAGE_TEXTS,
  };

  start().catch(fail);
})();
