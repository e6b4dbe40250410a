title <- "lit_cube";
width <- 64;
height <- 64;
