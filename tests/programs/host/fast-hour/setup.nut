// an hour of sleep and ten seconds of paced frames: only a run with --fast ends in time
title = "fast hour";
width = 160;
height = 120;
