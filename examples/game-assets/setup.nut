// The asset maker for examples/game: it needs no window of its own size, only IO and Math.
title  = "Falling Stars assets";
width  = 64;
height = 64;
