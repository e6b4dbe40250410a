// Plugin: a native module that counts frames, loaded before start.nut runs.
title = "Plugin";
width = 320;
height = 240;
plugins = ["framecounter"];
