// The listing program: a small window, nothing else.
width = 64;
height = 64;
