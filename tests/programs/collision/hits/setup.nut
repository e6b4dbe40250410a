// Collision from a running program.
width = 64;
height = 64;
