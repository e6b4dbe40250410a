// Every key set, computed the way a setup script may.
ID = "keys-" + 42;
title = "Keys";
width = 320.7;
height = 70000;
debug = true;
