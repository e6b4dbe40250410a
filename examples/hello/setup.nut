// The hello example: a small window with its own title.
title = "Hello, Quorvantis";
width = 320;
height = 240;
