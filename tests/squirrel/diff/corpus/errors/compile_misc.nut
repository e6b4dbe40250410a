// exit: 255
// A compile error: a break outside a loop.
local a = 1;
break;
