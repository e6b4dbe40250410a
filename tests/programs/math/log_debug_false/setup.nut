width <- 64;
height <- 48;
debug <- false;
