title  <- "startup";
width  <- 640;
height <- 480;
