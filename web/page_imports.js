// The page's module imports its devices: the worker (web/worker.js) answers them from the
// terminal on the page. Named here only so that the link knows they come from the host.
mergeInto(LibraryManager.library, {
  calc_device_read: function () {},
  calc_device_write: function () {},
  calc_device_seek: function () {},
  calc_device_is_character_device: function () {},
});
