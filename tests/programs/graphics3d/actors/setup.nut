title <- "actors";
width <- 64;
height <- 64;
