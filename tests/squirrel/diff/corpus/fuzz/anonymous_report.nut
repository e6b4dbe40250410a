// exit: 255
// Found by the differential pass: the report names anonymous functions and lambdas.
local f = function(x) { local y = x + 1; return (@(z) z.missing)(y); };
local g = function() { return f(1); };
g();
