// Falling Stars, the example game. debug = true makes Log write log.txt beside the game;
// set it to false when you ship.
title   = "Falling Stars";
width   = 640;
height  = 480;
debug   = true;
scripts = ["text.nut", "input.nut", "scores.nut"];
