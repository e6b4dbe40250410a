title  <- "sprites_draw";
width  <- 640;
height <- 480;
