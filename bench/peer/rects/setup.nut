title  <- "rects";
width  <- 640;
height <- 480;
