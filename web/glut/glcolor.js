// glcolor.js: the legacy GL emulation's current colour, which its glGetFloatv does not report.
mergeInto(LibraryManager.library, {
  vevo_glcolor__deps: ['$GLImmediate'],
  vevo_glcolor: function (p) {
    HEAPF32.set(GLImmediate.clientColor, p >> 2);
  },
});
