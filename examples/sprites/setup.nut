title  <- "Sprites";
width  <- 320;
height <- 240;
