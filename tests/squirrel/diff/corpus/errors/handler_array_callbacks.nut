// exit: 255
// The array methods that call back into a script (`sort`, `map`, `apply`, `reduce`, `filter`)
// leave the report to the run that called them: caught by a try, an error in the callback is
// not reported; uncaught, it is reported once.
local a = [3, 1, 2];
function boom(...) { throw "boom"; }
try { a.sort(boom); } catch (e) print("sort " + e + "\n");
try { a.map(boom); } catch (e) print("map " + e + "\n");
try { a.apply(boom); } catch (e) print("apply " + e + "\n");
try { a.reduce(boom); } catch (e) print("reduce " + e + "\n");
try { a.filter(boom); } catch (e) print("filter " + e + "\n");
// A callback that calls a closure through `call`: that run has no try, so it reports.
try { a.map(function(x) { return boom.call(this, x); }); } catch (e) print("map/call " + e + "\n");
function mapAll(arr) { return arr.map(function(x) { return x.nofield; }); }
print("last\n");
mapAll(a);
