// Bounce: a ball moving inside a box, tested against the walls with the Collision library.
title = "Bounce";
width = 320;
height = 240;
