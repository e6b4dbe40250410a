// exit: 255
// An error raised inside a generator and not caught.
function g() { local k = 1; yield k; local bad = null; yield bad.field; }
local it = g();
resume it;
resume it;
