title  <- "idle60";
width  <- 640;
height <- 480;
