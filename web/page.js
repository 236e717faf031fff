// The page around the game: the loading bar while the asset bundle downloads, the command line
// from the address (?arg=--seed&arg=3), and sound that starts with the first touch.
(function () {
  var loading = document.getElementById('loading');
  var message = document.getElementById('message');
  var fill = document.getElementById('fill');

  function fail(text) {
    loading.style.display = '';
    loading.className = 'failed';
    message.textContent = text;
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: new URLSearchParams(location.search).getAll('arg'),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    // The bundle's loader reports "Downloading data... (received/total)".
    setStatus: function (text) {
      var progress = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
      if (progress && Number(progress[2]) > 0) {
        fill.style.width = (100 * Number(progress[1]) / Number(progress[2])).toFixed(1) + '%';
      }
    },
    postRun: [function () {
      loading.style.display = 'none';
      console.log('Page: the game started ' + Math.round(performance.now()) + ' ms after the page began loading');
    }],
    onAbort: function () { fail('The game stopped. Reload the page to play again.'); }
  };
  window.addEventListener('error', function () {
    if (loading.style.display !== 'none') fail('The game could not load. Reload the page to try again.');
  });

  // Browsers keep sound off until the player touches the page; a touch's end, a click or a
  // key counts as that touch.
  function resumeAudio() {
    var sdl = window.Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') {
      sdl.audioContext.resume();
    }
  }
  ['touchend', 'pointerup', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeAudio, true);
  });
  // Nothing on the page scrolls or zooms under a finger.
  document.addEventListener('touchmove', function (event) { event.preventDefault(); }, { passive: false });
  document.addEventListener('gesturestart', function (event) { event.preventDefault(); });
})();
