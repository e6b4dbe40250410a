title  <- "text";
width  <- 640;
height <- 480;
