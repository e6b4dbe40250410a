// Save game: keeps a small state between runs in a text file beside the program.
title = "Save game";
width = 320;
height = 240;
